// Check G: one report per student, a table of the student's grade scores as
// the grade importer stored them: one row per section and grading bin, one
// column per grade definition. It only lists: no message, no prefix.
#include "qvldbverifier.h"

#include <algorithm>
#include <memory>

#include "qvdbbin.h"
#include "qvdbcourse.h"
#include "qvdbmainperson.h"
#include "qvdbsection.h"
#include "qvdbstudent.h"
#include "qvdbstudentbinscore.h"
#include "qvldbschooldatabase.h"
#include "xdbcustomfielddef.h"
#include "xdbindex.h"
#include "xdblookuprec.h"
#include "xtextfile.h"

namespace {

// Records met while one student is written, by record number, each read
// once; a number that names no record is kept with a null record. Seq is the
// order in which the entries were met.
template <class Rec>
class MetList {
public:
    struct Entry {
        uint32_t idx;
        uint32_t seq;
        std::unique_ptr<Rec> record;
    };

    Entry& Get(XDBTable* table, uint32_t idx)
    {
        auto at = std::lower_bound(m_Entries.begin(), m_Entries.end(), idx,
                                   [](Entry const& e, uint32_t i) { return e.idx < i; });
        if (at == m_Entries.end() || at->idx != idx)
            at = m_Entries.insert(at, Entry{idx, Count(), std::unique_ptr<Rec>(static_cast<Rec*>(table->Get(idx)))});
        return *at;
    }
    uint32_t Count() const { return static_cast<uint32_t>(m_Entries.size()); }
    std::vector<Entry> const& Entries() const { return m_Entries; }

private:
    std::vector<Entry> m_Entries;
};

// One row: a section and a bin, the first score of each grade definition,
// and how many grade definitions were known when its last score was placed.
struct Row {
    uint32_t sectionIdx;
    uint32_t binIdx;
    std::vector<std::pair<uint32_t, uint32_t>> scores; // grade definition, score word
    uint32_t knownDefs;
};

} // namespace

void QVLDBVerifier::CheckStudentGrades(XFileSpec const& verifyFolder)
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    for (XDBTable* table : {static_cast<XDBTable*>(db->m_BINS), static_cast<XDBTable*>(db->m_GDEF),
                            static_cast<XDBTable*>(db->m_GSCR), static_cast<XDBTable*>(db->m_CORS),
                            static_cast<XDBTable*>(db->m_SECT), static_cast<XDBTable*>(db->m_STUD)})
        table->OpenRead();
    db->m_STUD_BSCR->OpenRead(db->m_STUD_BSCR->Index(QVDBStudentBinScoreTable::Idx::SSBG));

    XFileSpec const folder = SubFolder(verifyFolder, "Student Grades");
    uint32_t const count = LimitedCount(db->m_STUD->Count());
    for (uint32_t s = 0; s < count; ++s) {
        CheckStudentGradesOf(folder, s);
        IncJob();
    }
    db->CloseAllTables();
}

void QVLDBVerifier::CheckStudentGradesOf(XFileSpec const& folder, uint32_t studentIdx)
{
    QVLDBSchoolDatabase* db = m_SchoolDB;
    std::unique_ptr<QVDBMainPerson> student = StartPersonFile(folder, db->m_STUD, studentIdx, "Grades");
    if (!student)
        return;
    XTextFile& report = *m_ReportFile;

    MetList<QVDBSection> sections;
    MetList<QVDBBin> bins;
    MetList<XDBCustomFieldDef> defs;
    std::vector<Row> rows;
    QVDBStudentBinScore probe(db);
    probe.PutOwnerIdx(studentIdx);
    XDBIndexSearch search(db->m_STUD_BSCR->Index(QVDBStudentBinScoreTable::Idx::SSBG));
    for (std::unique_ptr<XDBRecord> found(search.FindFirstVisibleCustom(&probe, XDBRecord::CompareOwner)); found;
         found.reset(search.FindNextVisibleCustom(&probe, XDBRecord::CompareOwner))) {
        auto const* score = static_cast<QVDBStudentBinScore const*>(found.get());
        sections.Get(db->m_SECT, score->GetSectionIdx());
        bins.Get(db->m_BINS, score->GetBinIdx());
        defs.Get(db->m_GDEF, score->GetGradeDefIdx());
        if (rows.empty() || rows.back().sectionIdx != score->GetSectionIdx() ||
            rows.back().binIdx != score->GetBinIdx())
            rows.push_back(Row{score->GetSectionIdx(), score->GetBinIdx(), {}, 0});
        Row& row = rows.back();
        bool const taken = std::any_of(row.scores.begin(), row.scores.end(),
                                       [&](auto const& s) { return s.first == score->GetGradeDefIdx(); });
        if (!taken)
            row.scores.emplace_back(score->GetGradeDefIdx(), score->GetScore());
        row.knownDefs = defs.Count();
    }

    report.PutNewLine();
    report.PutNextWord("Section");
    report.PutNextWord("Bin");
    for (auto const& def : defs.Entries())
        report.PutNextWord(def.record ? XString(def.record->GetTitle()) : XString());
    report.PutNewLine();

    uint32_t previousSection = kNone;
    for (Row const& row : rows) {
        QVDBSection const* section = sections.Get(db->m_SECT, row.sectionIdx).record.get();
        if (row.sectionIdx == previousSection || !section)
            report.PutNextWord("");
        else
            report.PutNextWord(GetSectionName(section) + " (" + section->GetAdminKey() + ")");
        previousSection = row.sectionIdx;
        QVDBBin const* bin = bins.Get(db->m_BINS, row.binIdx).record.get();
        report.PutNextWord(bin ? XString(bin->GetName()) + " (" + bin->GetAdminKey() + ")" : XString());

        // Columns up to the last one whose definition was known then.
        auto const& columns = defs.Entries();
        size_t width = 0;
        for (size_t c = 0; c < columns.size(); ++c)
            if (columns[c].seq < row.knownDefs)
                width = c + 1;
        for (size_t c = 0; c < width; ++c) {
            auto at = std::find_if(row.scores.begin(), row.scores.end(),
                                   [&](auto const& s) { return s.first == columns[c].idx; });
            if (at == row.scores.end()) {
                report.PutNextWord("");
                continue;
            }
            QVDBStudentBinScore value(db);
            value.PutScore(at->second);
            if (value.ScoreIsValue()) {
                report.PutNextWord(XString(value.GetScoreValue(), 4));
            } else {
                std::unique_ptr<XDBLookupRec> entry(db->m_GSCR->Get(at->second));
                report.PutNextWord(entry ? XString(entry->GetName()) : XString());
            }
        }
        report.PutNewLine();
    }
    EndFile();
}
