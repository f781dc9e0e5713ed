/*
 * Keeps a record's details as one row whose columns are its fields. Binding a record resets the
 * pane, and the next Load lets the derived class's BuildFields add fields through the Add methods
 * here. Each of these adds a DetailField to m_fields and a column to the pane together, so one
 * position serves both; GetRow and LinkIndexOf depend on that. Values that refer to other records
 * are resolved through the lists in m_sources, which may be null, in which case the stored text is
 * used or the name is left out.
 */
#include "detailpane.h"

#include "classlist.h"
#include "dialer.h"
#include "iprogress.h"
#include "loginstate.h"
#include "mailer.h"
#include "personphoto.h"
#include "qvdbclass.h"
#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbperson.h"
#include "recordlist.h"
#include "viewerapp.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"
#include "xpersonnameparser.h"
#include "xuicolumn.h"
#include "xuiimage.h"
#include "xuitext.h"

namespace {

// Gives null when the app's data of this kind is not a RecordList; the lookups below accept a null
// list.
RecordList* AppList(ViewerApp& app, int32_t kind)
{
    return dynamic_cast<RecordList*>(app.SchoolData(kind));
}

// Without a formatter the name is "Last, First", and the comma is left out when either part is
// missing: "Lee" and "Ann" give "Lee, Ann", an empty last name gives "Ann".
XString FormatName(XPersonNameParser* formatter, char const* last, char const* first)
{
    if (formatter != nullptr)
        return XString(formatter->Format(last, first, nullptr, nullptr));
    XString name(XUISafeStr(last));
    if (first != nullptr && first[0] != '\0')
        name += name.Length() != 0 ? XString(", ") + first : XString(first);
    return name;
}

}  // namespace

// The separator goes before the value and is skipped for the first one, so the text neither starts
// nor ends with it. The value is added even when empty, so callers filter out blanks themselves.
void DetailAppendLine(XString& text, char const* separator, char const* value)
{
    if (text.Length() != 0)
        text += separator;
    text += value;
}

DetailSources DetailSources::OfApp(ViewerApp& app)
{
    DetailSources sources;
    sources.students = AppList(app, kStudentList);
    sources.staff = AppList(app, kStaffList);
    sources.classes = dynamic_cast<ClassList*>(app.SchoolData(kClassList));
    sources.incidents = AppList(app, kIncidentList);
    sources.outcomes = AppList(app, kOutcomeList);
    sources.shortNames = &app.Suite().ShortFormatter();
    sources.longNames = &app.Suite().LongFormatter();
    return sources;
}

DetailPane::DetailPane(char const* name, DetailSources const& sources) : XUIDataSource(name), m_sources(sources) {}

DetailPane::~DetailPane()
{
    DeleteFields();
}

// Reset is virtual, so a derived pane drops its own data for the old record here too. The record
// is stored as a plain pointer and must stay alive while it is bound.
void DetailPane::BindRecord(XDBRecord* record, bool person)
{
    m_record = record;
    m_person = person;
    Reset();
}

void DetailPane::Load(IProgress* progress)
{
    if (!NeedsLoad())
        return;
    XUIDataSource::Load(progress);
    // With no record the load still counts as done, but BuildFields is not called and the pane
    // stays without fields.
    if (m_record == nullptr)
        return;
    int32_t counter = 0;
    BuildFields(counter);
    if (progress != nullptr)
        progress->Inc(1);
}

void DetailPane::Reset()
{
    XUIDataSource::Reset();
    DeleteFields();
}

// Fields and columns go together, because a position must mean the same in both.
void DetailPane::DeleteFields()
{
    // The vector's pointers were stored as XUIObject*, so they are cast back to that type before
    // going down to DetailField; a direct cast could give a wrong address.
    for (uint32_t i = 0; i < m_fields.Count(); ++i)
        delete static_cast<DetailField*>(static_cast<XUIObject*>(m_fields.Get(i)));
    m_fields.RemoveAll();
    DeleteColumns();
}

void DetailPane::GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells)
{
    XUIDataSource::GetRow(row, n, columns, cells);
    // All fields sit in row 0, one per column.
    if (row != 0)
        return;
    for (int32_t k = 0; k < n; ++k) {
        DetailField const* field = FieldAt(columns[k]);
        if (field == nullptr)
            continue;
        cells[k].text = field->text.Get();
        cells[k].image = field->image;
        // A field without a link keeps the style and colours that the base class set.
        if (field->linkKind != kLinkNone) {
            cells[k].style = kLinkStyle;
            cells[k].colors = &XUIColors::Link;
        }
    }
}

uint32_t DetailPane::LinkIndexOf(int32_t line, int32_t field, LinkKind)
{
    DetailField const* entry = FieldAt(field);
    if (entry == nullptr)
        return XDBTable::kNoRecord;
    if (entry->lineLinks.empty())
        return entry->linkIndex;
    std::vector<uint32_t> const& links = entry->lineLinks;
    return line >= 0 && size_t(line) < links.size() ? links[size_t(line)] : uint32_t(XDBTable::kNoRecord);
}

DetailField const* DetailPane::FieldAt(int32_t position) const
{
    if (position < 0 || uint32_t(position) >= m_fields.Count())
        return nullptr;
    return static_cast<DetailField const*>(static_cast<XUIObject*>(m_fields.Get(uint32_t(position))));
}

// An empty value adds nothing, uses up no number and returns -1, so callers can pass optional
// values without testing them. Otherwise the result is the new field's position.
int32_t DetailPane::AddField(int32_t& counter, char const* label, uint32_t flags, char const* value,
                             uint32_t linkIndex, LinkKind kind)
{
    if (value == nullptr || value[0] == '\0')
        return -1;
    auto* field = new DetailField;
    field->text = value;
    field->linkIndex = linkIndex;
    field->linkKind = kind;
    return AppendField(counter, new XUIColumn(this, XUISafeStr(label), 0, flags), field);
}

// The column is created without a label of its own; the caller adds column fields, and the current
// one names it.
int32_t DetailPane::AddChoiceField(int32_t& counter, uint32_t flags, char const* value)
{
    if (value == nullptr || value[0] == '\0')
        return -1;
    auto* field = new DetailField;
    field->text = value;
    return AppendField(counter, new XUIColumn(this, 0, flags), field);
}

// Expects the column to have just been created on this pane and linkKind to be set already, as it
// is copied to the column here. The counter advances once per field added.
int32_t DetailPane::AppendField(int32_t& counter, XUIColumn* column, DetailField* field)
{
    m_fields.Append(static_cast<XUIObject*>(field));
    column->SetStyle(field->linkKind);
    column->SetKind(counter++);
    return int32_t(m_fields.Count()) - 1;
}

int32_t DetailPane::AddDateTimeField(int32_t& counter, char const* label, uint32_t flags, uint32_t date,
                                     uint32_t time)
{
    // Nothing is added when both parts are missing; one of them is enough for a field.
    if (date == XDBTable::kNoRecord && time == XDBTable::kNoRecord)
        return -1;
    return AddField(counter, label, flags, XUIDateTimeText(date, time).Get());
}

// The counter comes by value, so an image does not advance the caller's numbering, and the next
// field gets the same number. The field refers to the caller's image, which must outlive it.
int32_t DetailPane::AddImageField(int32_t counter, XUIImage* image, uint32_t recordNumber)
{
    if (image == nullptr || image->IsEmpty())
        return -1;
    auto* field = new DetailField;
    field->image = image;
    field->linkIndex = recordNumber;
    m_fields.Append(static_cast<XUIObject*>(field));
    auto* column = new XUIColumn(this, "", 0, kPhotoFlags);
    column->SetKind(counter);
    return int32_t(m_fields.Count()) - 1;
}

// The field is added just when the load leaves a picture in the image; otherwise the result is -1.
int32_t DetailPane::AddPhotoField(int32_t counter, XUIImage& image, XDBBlobTable* photos, uint32_t photoIndex)
{
    LoadPersonPhoto(image, photos, photoIndex, false);  // frees the old bitmap first
    return AddImageField(counter, &image, photoIndex);
}

// Works in two passes: the first collects the owner's values whose definition is visible and of
// the wanted type, the second turns them into fields. Collecting first allows them to be sorted by
// order before any column exists. Without order they stay in index order.
void DetailPane::BuildFieldList(int32_t& counter, XDBTable* values, XDBTable* definitions, uint32_t owner,
                                uint32_t fieldType, XDBCompareFunc order)
{
    if (values == nullptr || definitions == nullptr)
        return;
    // The search runs on index 0, so a table without an index yields no fields.
    if (values->GetIndexCount() == 0)
        return;
    DetailTableRead valuesRead(values, values->GetIndex(0));
    DetailTableRead definitionsRead(definitions);
    XVector kept(5, order);  // owned XDBCustomFields
    XDBCustomField probe(values->GetDatabase());
    probe.PutOwnerIdx(owner);
    try {
        ForEachVisible(values->GetIndex(0), probe, XDBRecord::CompareOwner, [&](std::unique_ptr<XDBRecord>& record) {
            auto& value = static_cast<XDBCustomField&>(*record);
            // Blank values are left out, as are values whose definition number lies past the end
            // of the definitions table.
            if (value.GetValue()[0] == '\0' || value.GetFieldDefIdx() >= definitions->Count())
                return;
            std::unique_ptr<XDBRecord> found(definitions->Get(value.GetFieldDefIdx()));
            auto const* definition = static_cast<XDBCustomFieldDef const*>(found.get());
            if (definition == nullptr || !definition->IsVisible() || definition->GetFieldType() != fieldType)
                return;
            // Add places the record by the comparison, Append puts it at the end. Either way kept
            // takes over the record; one that was filtered out is freed by its unique_ptr.
            if (order != nullptr)
                kept.Add(record.release());
            else
                kept.Append(record.release());
        });
        for (uint32_t i = 0; i < kept.Count(); ++i) {
            auto const* value = static_cast<XDBCustomField const*>(kept.Get(i));
            // The first pass kept just the values, so the definition is read again for its title.
            std::unique_ptr<XDBRecord> found(definitions->Get(value->GetFieldDefIdx()));
            auto const* definition = static_cast<XDBCustomFieldDef const*>(found.get());
            XString text(value->GetValue());
            uint32_t const linked = value->GetLinkedIdx();
            LinkKind kind = LinkKind(value->GetValueType());
            switch (kind) {
            case kLinkPhone:
                // The two checks have opposite senses: a non-null result here means that dialling
                // is not possible, while the mailer's check below returns true when mail can be
                // sent.
                if (Dialer::CheckAvailable() != nullptr)
                    kind = kLinkNone;
                break;
            case kLinkEmail:
                if (!Mailer::CheckAvailable())
                    kind = kLinkNone;
                break;
            case kLinkStudent:
            case kLinkStaff:
            case kLinkClass:
            case kLinkIncident:
            case kLinkOutcome:
                LinkedText(kind, linked, text);  // a record not found keeps the stored text
                break;
            default:
                // A stored value type that is none of the link kinds becomes plain text.
                kind = kLinkNone;
                break;
            }
            AddField(counter, definition->GetTitle(), kFieldFlags, text.Get(), linked, kind);
        }
    } catch (...) {
        // The vector does not free its records, so they are deleted both here and on the normal
        // way out.
        XDBRecord::DeleteRecordArray(kept);
        throw;
    }
    XDBRecord::DeleteRecordArray(kept);
}

// The caller owns the record returned. A missing list, number or record and a hidden record all
// give null, so callers need one test.
XDBRecord* DetailPane::VisibleListRecord(RecordList* list, uint32_t n)
{
    if (list == nullptr || n == XDBTable::kNoRecord)
        return nullptr;
    // The list may not have been loaded yet, and its records are looked up right after this.
    list->Load(nullptr);
    XDBRecord* record = list->GetTableRecord(n);
    if (record != nullptr && !record->IsVisible()) {
        delete record;
        return nullptr;
    }
    return record;
}

// Changes text just when it returns true, so the caller's stored text survives a failed lookup.
bool DetailPane::LinkedText(LinkKind kind, uint32_t index, XString& text) const
{
    switch (kind) {
    case kLinkStudent:
    case kLinkStaff: {
        std::unique_ptr<XDBRecord> found(
            VisibleListRecord(kind == kLinkStudent ? m_sources.students : m_sources.staff, index));
        if (!found)
            return false;
        auto const& person = static_cast<QVDBPerson const&>(*found);
        text = LongName(person.GetLastName(), person.GetFirstName());
        return true;
    }
    case kLinkClass: {
        if (m_sources.classes == nullptr || index == XDBTable::kNoRecord)
            return false;
        m_sources.classes->Load(nullptr);
        // A class link holds a section's number, which has to be translated to the class record's
        // number first; a negative result means that no class has it.
        int32_t const number = m_sources.classes->FindClassOfSection(index);
        std::unique_ptr<XDBRecord> found(number >= 0 ? m_sources.classes->GetTableRecord(uint32_t(number)) : nullptr);
        if (!found)
            return false;
        text = static_cast<QVDBClass const&>(*found).GetSectionName();
        return true;
    }
    case kLinkIncident: {
        std::unique_ptr<XDBRecord> found(VisibleListRecord(m_sources.incidents, index));
        if (!found)
            return false;
        text = static_cast<QVDBCndIn const&>(*found).GetDisplayName();
        return true;
    }
    case kLinkOutcome: {
        std::unique_ptr<XDBRecord> found(VisibleListRecord(m_sources.outcomes, index));
        if (!found)
            return false;
        text = static_cast<QVDBCndOut const&>(*found).GetDisplayName();
        return true;
    }
    default:
        return false;
    }
}

// A single person is handled as a list of one name, so it shares the fallback to the stored text
// when the record is missing or hidden.
int32_t DetailPane::AddPersonField(int32_t& counter, char const* label, LinkKind kind, uint32_t index,
                                   char const* stored)
{
    DetailNameLines person;
    AppendNameLine(person, kind, index);
    return AddNameLinesField(counter, label, kind, person, stored);
}

// Adds a name and its record number together, or neither, so that line i of names belongs to
// records[i]. A person who is not found leaves no empty line.
bool DetailPane::AppendNameLine(DetailNameLines& lines, LinkKind kind, uint32_t index) const
{
    std::unique_ptr<XDBRecord> found(
        VisibleListRecord(kind == kLinkStudent ? m_sources.students : m_sources.staff, index));
    if (!found)
        return false;
    auto const& person = static_cast<QVDBPerson const&>(*found);
    if (!lines.records.empty())
        lines.names += "\n";
    lines.names += ShortName(person.GetLastName(), person.GetFirstName());
    lines.records.push_back(index);
    return true;
}

int32_t DetailPane::AddNameLinesField(int32_t& counter, char const* label, LinkKind kind,
                                      DetailNameLines const& lines, char const* stored)
{
    // No name was found, so the stored text is shown, or no field at all if that is empty too.
    if (lines.records.empty())
        return AddField(counter, label, kFieldFlags, stored);
    int32_t const position = AddField(counter, label, kFieldFlags, lines.names.Get(), lines.records.front(), kind);
    // AddField takes one link number, the first person's; the full list is added afterwards so
    // that LinkIndexOf can answer for each line. The position is -1 if the names came out empty.
    if (position >= 0)
        static_cast<DetailField*>(static_cast<XUIObject*>(m_fields.Get(uint32_t(position))))->lineLinks =
            lines.records;
    return position;
}

XString DetailPane::ShortName(char const* last, char const* first) const
{
    return FormatName(m_sources.shortNames, last, first);
}

XString DetailPane::LongName(char const* last, char const* first) const
{
    return FormatName(m_sources.longNames, last, first);
}
