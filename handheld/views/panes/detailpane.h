#pragma once
// DetailPane: the base of the panes that show one record as a column of
// labelled fields (the ID, School and Contacts pages of a record). A pane is
// a list model of exactly one row: every shown field is one column of it,
// titled with the field's label, so a scrolling draw area lays the fields
// out as label and value lines.
//
// 1. The page binds the record it shows (the page owns it; the pane never
//    frees it); binding reads no table and only marks a load. A load
//    rebuilds every field from the tables; Reset discards them.
// 2. Fields are added in display order through AddField and its helpers; an
//    empty value never makes a field. A field's column carries the field's
//    flags, its link kind as style word and a running number that the load
//    passes from field to field as its kind.
// 3. The pane owns its field entries; a field's image belongs to the
//    subclass that added it.
// 4. Names and links resolve through the open school's master lists and the
//    two name formatters (DetailSources); none of them is owned.
// UI thread only.

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "panerecords.h"
#include "xdbindex.h"
#include "xdbrecord.h"
#include "xdbtable.h"
#include "xstring.h"
#include "xuidatasource.h"
#include "xuiobject.h"
#include "xvector.h"

class ClassList;
class IProgress;
class QVDBSchoolDatabase;
class RecordList;
class ViewerApp;
class XDBBlobTable;
class XPersonNameParser;
class XUIImage;

// The kind of link a field carries.
enum LinkKind : uint32_t {
    kLinkNone = 0,
    kLinkPhone = 1,     // dial the number
    kLinkEmail = 2,     // write to the address
    kLinkStudent = 5,   // open a student
    kLinkStaff = 6,     // open a staff member
    kLinkClass = 7,     // open a class
    kLinkIncident = 8,  // open an incident
    kLinkOutcome = 9    // open an outcome
};

// One shown field.
struct DetailField : public XUIObject {
    XString text;
    XUIImage* image = nullptr;  // not owned; only the photo field has one
    uint32_t linkIndex = XDBTable::kNoRecord;
    LinkKind linkKind = kLinkNone;
    // A field naming several records, one per line: line n's record.
    std::vector<uint32_t> lineLinks;
};

// The people of one field, one name per line, and their record numbers.
struct DetailNameLines {
    XString names;
    std::vector<uint32_t> records;
};

// What panes resolve names and links through. Null members are lists the
// school does not have (their links stay unresolved) or formatters not set
// (names then read "Last, First").
struct DetailSources {
    RecordList* students = nullptr;
    RecordList* staff = nullptr;
    ClassList* classes = nullptr;
    RecordList* incidents = nullptr;
    RecordList* outcomes = nullptr;
    XPersonNameParser* shortNames = nullptr;  // names in a pane's own fields
    XPersonNameParser* longNames = nullptr;   // people a custom field links to

    // The application's open school and suite preferences.
    static DetailSources OfApp(ViewerApp& app);
};

class DetailPane : public XUIDataSource {
public:
    // Column flags of the fields.
    enum : uint32_t {
        kFieldFlags = 0x1000000,  // an ordinary labelled field
        kNoteFlags = 0,           // an unlabelled note
        kPhotoFlags = 0x1 | 0x4   // the picture column
    };
    // Cell style of a linked field.
    enum : uint32_t { kLinkStyle = 0x20000000 };

    DetailPane(char const* name, DetailSources const& sources);
    ~DetailPane() override;

    // The base load, then, with a record bound, the fields (BuildFields)
    // and one step of progress.
    void Load(IProgress* progress) override;
    // Deletes the fields and their columns; marks a load.
    void Reset() override;
    int32_t RowCount() override { return 1; }
    // Each requested column's field text and image; a linked field's cell
    // also gets kLinkStyle and the link colours.
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override;

    // The record to open when line (0 the first) of the field at position
    // field is tapped: the field's link index, or for a field naming several
    // records line n's record (none past them); none outside the fields.
    virtual uint32_t LinkIndexOf(int32_t line, int32_t field, LinkKind kind);
    // The field at position, or null.
    virtual DetailField const* FieldAt(int32_t position) const;
    int32_t FieldCount() const { return int32_t(m_fields.Count()); }

    // Shows record (owned by the caller; null: nothing); the subclass
    // decides the person flag. Reads no table.
    virtual void Bind(XDBRecord* record) = 0;
    XDBRecord* Record() const { return m_record; }
    // Set while the bound record is a student, staff member or contact.
    bool IsPerson() const { return m_person; }
    DetailSources const& Sources() const { return m_sources; }

    // Adds the field and its column when value is not empty: the column
    // takes counter's value as kind and counter moves on. The new field's
    // position, or -1.
    int32_t AddField(int32_t& counter, char const* label, uint32_t flags, char const* value,
                     uint32_t linkIndex = XDBTable::kNoRecord, LinkKind kind = kLinkNone);
    // AddField with a column that has no field of its own: the caller adds
    // the column's fields (the choices its label offers).
    int32_t AddChoiceField(int32_t& counter, uint32_t flags, char const* value);
    // The date and time (raw words, 0xFFFFFFFF absent) in the long format;
    // -1 when both are absent.
    int32_t AddDateTimeField(int32_t& counter, char const* label, uint32_t flags, uint32_t date, uint32_t time);
    // A picture field of image (when it holds one): empty text, link index
    // recordNumber, no link, the photo flags, numbered with counter's value
    // without moving it on. The new field's position, or -1.
    int32_t AddImageField(int32_t counter, XUIImage* image, uint32_t recordNumber);
    // Loads the person's photo (record photoIndex of photos) into image at
    // full size and adds it with AddImageField.
    int32_t AddPhotoField(int32_t counter, XUIImage& image, XDBBlobTable* photos, uint32_t photoIndex);
    // Appends the custom fields of one group: the visible values owned by
    // owner in values (its first index) whose definition in definitions is
    // visible and of fieldType, in index order or, with order, sorted by it
    // (equal keys in index order). Both tables are opened and closed here;
    // a pane that lists several groups holds them open around the calls
    // (CustomTablesHeld), so a load opens each once.
    void BuildFieldList(int32_t& counter, XDBTable* values, XDBTable* definitions, uint32_t owner,
                        uint32_t fieldType, XDBCompareFunc order = nullptr);

    // A field naming the student (kLinkStudent) or staff member (kLinkStaff)
    // at index in the short format, linked to it; when that person is not
    // in its list, the stored text without a link.
    int32_t AddPersonField(int32_t& counter, char const* label, LinkKind kind, uint32_t index, char const* stored);

    // Appends the student (kLinkStudent) or staff member (kLinkStaff) at
    // index, when that person's list holds it, to lines in the short
    // format; whether it did.
    bool AppendNameLine(DetailNameLines& lines, LinkKind kind, uint32_t index) const;
    // A field of the people of lines, line n linking to the n-th; without
    // any, the stored text without a link.
    int32_t AddNameLinesField(int32_t& counter, char const* label, LinkKind kind, DetailNameLines const& lines,
                              char const* stored);

    // The Name of record n of table (opened around the read), "" when
    // there is none.
    template <class Rec>
    static XString NameAt(XDBTable* table, uint32_t n);

    // A person's name from last and first name in the short or long format.
    XString ShortName(char const* last, char const* first) const;
    XString LongName(char const* last, char const* first) const;

protected:
    // Stores the record and the person flag and marks a load.
    void BindRecord(XDBRecord* record, bool person);
    // Adds the fields of the bound record, in display order.
    virtual void BuildFields(int32_t& counter) = 0;
    // The column of the field at position (fields and columns match).
    XUIColumn* FieldColumn(int32_t position) const { return Column(position); }

    // Calls f(record) for each visible record that index finds equal to
    // probe under compare, in index order, with index as the table's read
    // index meanwhile. record is a std::unique_ptr<XDBRecord>&: f may take
    // the record over; what it leaves is deleted after the call.
    template <typename F>
    static void ForEachVisible(XDBIndex* index, XDBRecord const& probe, XDBCompareFunc compare, F f);
    // The same for the records of table owned by owner, through the
    // table's first index (whose first key is the owner).
    template <typename F>
    static void ForEachOwned(XDBTable* table, uint32_t owner, F f);
    // The visible record number n of the list's table, or null (the caller
    // deletes it). Loads the list first (nothing when it needs no load).
    static XDBRecord* VisibleListRecord(RecordList* list, uint32_t n);

private:
    void DeleteFields();
    // Appends field with its column (created by the caller, last in the
    // source); the column takes counter's value and counter moves on.
    int32_t AppendField(int32_t& counter, XUIColumn* column, DetailField* field);
    // The text of a custom value linked to a record of kind: the record's
    // name; false when the record is not found.
    bool LinkedText(LinkKind kind, uint32_t index, XString& text) const;

    DetailSources m_sources;
    XDBRecord* m_record = nullptr;
    bool m_person = false;
    XVector m_fields{5};  // owned DetailFields
};

// Appends value to text, after separator when text is not empty.
void DetailAppendLine(XString& text, char const* separator, char const* value);

// The base of the ID panes of records that are not people (a class, an
// incident, an outcome), named "ID", over the school database (not owned).
class SchoolRecordPane : public DetailPane {
public:
    SchoolRecordPane(QVDBSchoolDatabase* school, DetailSources const& sources)
        : DetailPane("ID", sources), m_school(school)
    {
    }

    void Bind(XDBRecord* record) override { BindRecord(record, false); }

protected:
    QVDBSchoolDatabase* m_school;
};

// A table opened for reading for the life of the object and closed again
// on every path (the table's own state is restored). A failing close
// throws, unless an exception is already on its way out.
class DetailTableRead {
public:
    // readIndex: the one index a read-only open searches (none: none).
    explicit DetailTableRead(XDBTable* table, XDBIndex* readIndex = nullptr)
        : m_table(table), m_uncaught(std::uncaught_exceptions())
    {
        m_table->SafeOpenRead(m_info, readIndex);
    }
    ~DetailTableRead() noexcept(false)
    {
        if (std::uncaught_exceptions() == m_uncaught) {
            m_table->SafeClose(m_info);
            return;
        }
        try {
            m_table->SafeClose(m_info);
        } catch (...) {
        }
    }
    DetailTableRead(DetailTableRead const&) = delete;
    DetailTableRead& operator=(DetailTableRead const&) = delete;

private:
    XDBTable* m_table;
    int m_uncaught;
    XDBTableSafeOpenInfo m_info{};
};

// The values (with their first index) and definitions tables of custom
// fields held open for reading while several groups are listed.
class CustomTablesHeld {
public:
    CustomTablesHeld(XDBTable* values, XDBTable* definitions)
        : m_values(values, values->GetIndexCount() != 0 ? values->GetIndex(0) : nullptr), m_definitions(definitions)
    {
    }

private:
    DetailTableRead m_values;
    DetailTableRead m_definitions;
};

template <class Rec>
XString DetailPane::NameAt(XDBTable* table, uint32_t n)
{
    DetailTableRead read(table);
    std::unique_ptr<XDBRecord> record(PaneGetRecord(table, n));
    return record ? XString(static_cast<Rec const&>(*record).GetName()) : XString();
}

template <typename F>
void DetailPane::ForEachOwned(XDBTable* table, uint32_t owner, F f)
{
    if (table->GetIndexCount() == 0)
        return;
    XDBRecord probe(nullptr);
    probe.PutOwnerIdx(owner);
    ForEachVisible(table->GetIndex(0), probe, XDBRecord::CompareOwner, f);
}

template <typename F>
void DetailPane::ForEachVisible(XDBIndex* index, XDBRecord const& probe, XDBCompareFunc compare, F f)
{
    DetailTableRead read(index->GetTable(), index);
    PaneForEachMatch(index, probe, compare, [&f](std::unique_ptr<XDBRecord>&& record) { f(record); });
}
