#pragma once
// GradesPane: grades by grading period ("bin"). In a student's chapter one
// row per class with the student's scores; in a class's chapter one row
// per enrolled student (at most 60, then a row that says how many more).
// The first column names the class or the student; its fields are the
// calendar's bins, and choosing one shows that bin's score columns (the
// grade definitions of the bin) and hides the others. Each score column
// keeps its slot position in the rows' scores (bin after bin, as the
// calendar counts them), whatever columns are left out. UI thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "xstring.h"
#include "xuidatasource.h"

class LookupList;
class QVDBCalendar;
class QVDBSchoolDatabase;
class RosterCache;
class RosterEntry;
class XDBLookupRec;
class XDBRecord;
class XDBVariableRec;

// A score word: 0xFFFFFFFF none, top bit clear a letter grade (the record
// number of a GSCR entry), else a number worth (word - 0x80000000) / 1000.
struct GradeScore {
    enum : uint32_t { kNone = 0xFFFFFFFF, kNumeric = 0x80000000 };
    static bool IsNone(uint32_t word) { return word == kNone; }
    static bool IsLetter(uint32_t word) { return (word & kNumeric) == 0; }
    static double Value(uint32_t word) { return double(int64_t(word) - int64_t(kNumeric)) / 1000.0; }
    // Two decimals with trailing zeros and point removed: "85.5", "90".
    static XString CellText(uint32_t word);
    // Four decimals: "85.5000".
    static XString DetailText(uint32_t word);
};

// Where each bin's scores lie among a row's slots: bin after bin in the
// Bins lookup's order, each bin's grade definitions in its list's order.
// A score column keeps the slot of its definition even when columns before
// it are left out (a definition that is missing), and a slot at or past the
// calendar's count holds no score.
class GradeSlots {
public:
    struct Bin {
        uint32_t bin;    // record number
        uint32_t first;  // its first slot
        std::vector<uint32_t> gradeDefs;
    };
    // One score column: its bin's place in the lookup and its slot.
    struct Column {
        int32_t binRow;
        uint32_t slot;
        uint32_t gradeDef;
    };

    void Clear() { m_bins.clear(); }
    void AddBin(uint32_t bin, std::vector<uint32_t> gradeDefs);
    bool Empty() const { return m_bins.empty(); }
    std::vector<Bin> const& Bins() const { return m_bins; }
    // The slot of a score, -1 when its bin or definition is not listed.
    int32_t SlotOf(uint32_t bin, uint32_t gradeDef) const;
    // The score columns, leaving out the definitions exists() rejects.
    template <typename Exists>
    std::vector<Column> Columns(Exists exists) const;
    // The word in the slot, 0xFFFFFFFF past the row's slots.
    static uint32_t ScoreAt(std::vector<uint32_t> const& scores, int32_t slot);

private:
    std::vector<Bin> m_bins;
};

template <typename Exists>
std::vector<GradeSlots::Column> GradeSlots::Columns(Exists exists) const
{
    std::vector<Column> columns;
    for (size_t n = 0; n < m_bins.size(); ++n)
        for (size_t place = 0; place < m_bins[n].gradeDefs.size(); ++place)
            if (exists(m_bins[n].gradeDefs[place]))
                columns.push_back(Column{int32_t(n), m_bins[n].first + uint32_t(place), m_bins[n].gradeDefs[place]});
    return columns;
}

class GradesPane : public XUIDataSource {
public:
    enum : int32_t { kMaxClassRows = 60 };

    // roster: the chapter's cache (sections in student mode, students in
    // class mode); not owned.
    GradesPane(QVDBSchoolDatabase* school, RosterCache* roster, bool studentMode);
    ~GradesPane() override;

    // Stores the student or class (not owned; null binds nothing) and
    // marks a load.
    void Bind(XDBRecord const* record);
    XDBRecord const* Bound() const { return m_bound; }

    // The first column with one field per bin, then the bins' score
    // columns; without bins one column "Classes" or "Students".
    void BuildColumns();
    // Makes the bin of that name current; a change marks a sort.
    void SelectBin(char const* name);
    // The first column's current field name ("" without one).
    XString BinName() const;

    void Load(IProgress* progress) override;
    // Builds the shown rows of the selected bin in the sort order.
    void Sort(IProgress* progress) override;
    void Reset() override;
    int32_t RowCount() override;
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override;

    // The row's section (student mode) or student (class mode); none for
    // the extra row and beyond the rows.
    XDBVariableRec const* RowRecord(int32_t row) const;
    int32_t RowRecordIndex(int32_t row) const;
    // The popup of a score cell: a letter grade's name, a number with four
    // decimals; "" for any other cell.
    XString& DetailText(int32_t row, int32_t column, XString& out) const;

    XString const& ExtraRowText() const { return m_extraText; }

private:
    struct Row {
        RosterEntry* entry;            // owned by the roster cache
        std::vector<uint32_t> scores;  // one word per slot
    };

    QVDBCalendar const* Calendar() const;
    uint32_t SlotCount() const;
    LookupList* Bins() const;
    void ReadBinSlots();
    void Place(Row& row, XDBRecord const& score);
    void LoadStudent();
    void LoadClass(IProgress* progress);
    XDBLookupRec const* Letter(uint32_t word) const;
    void CacheLetter(uint32_t word);
    // The slot a column shows, -1 for the first column.
    int32_t ColumnSlot(int32_t column) const;
    int CompareFirst(Row const& a, Row const& b) const;
    int CompareScores(int32_t slot, Row const& a, Row const& b) const;
    bool RowInBin(Row const& row, int32_t binRow) const;

    QVDBSchoolDatabase* m_school;
    RosterCache* m_roster;
    bool m_studentMode;
    XDBRecord const* m_bound = nullptr;
    std::vector<std::unique_ptr<XDBLookupRec>> m_letters;  // by record number
    std::vector<std::unique_ptr<Row>> m_rows;
    std::vector<Row*> m_shown;
    GradeSlots m_slots;
    std::vector<int32_t> m_columnBinRows;  // per column: its bin's lookup row, -1 for the first
    int32_t m_selectedBinRow = -1;
    int32_t m_firstBinColumn = -1;
    XString m_extraText;
    std::vector<XString> m_texts;
};
