/*
 * Gathers the searchable people of a district's visible schools into one block and writes it as a
 * file. Create runs Pass twice over the same tables: the first run only counts, Allocate sizes the
 * block from those counts, and the second run fills it. Both runs must therefore meet the same
 * records, and whatever was counted but is not entered has to be reported to the block as skipped.
 * The bytes are enciphered only after Finish, and the file is opened last.
 */
#include "qvdbdistrictindex.h"

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "iprogress.h"
#include "qvdbdatabase.h"
#include "qvdbdistrictindexblock.h"
#include "qvdblocker.h"
#include "qvdbschool.h"
#include "qvdbschooldatabase.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "xdbindex.h"
#include "xdbownedstring.h"
#include "xexception.h"
#include "xfile.h"

namespace {

// Opens a table read-only for a scope (with a read index when given) and
// puts its open state back at the end, also through an exception.
class ReadScope {
public:
    // Whatever SafeOpenRead notes in m_info is what SafeClose needs to restore the table, so both
    // belong to one scope object.
    ReadScope(XDBTable* table, XDBIndex* readIndex = nullptr) : m_table(table)
    {
        table->SafeOpenRead(m_info, readIndex);
    }
    ~ReadScope()
    {
        // Throwing from here while another exception unwinds would end the program.
        try {
            m_table->SafeClose(m_info);
        } catch (XException const&) {
            // The error that ended the scope is the one to report.
        }
    }
    // Two copies would each close the table with the same saved state.
    ReadScope(ReadScope const&) = delete;
    ReadScope& operator=(ReadScope const&) = delete;

private:
    XDBTable* m_table;
    XDBTableSafeOpenInfo m_info;
};

// Compares short names one by one. An unknown name gives null, which CollectByOwner takes as
// nothing to collect.
XDBIndex* IndexNamed(XDBTable* table, char const* name)
{
    for (uint32_t i = 0; i < table->GetIndexCount(); ++i)
        if (std::strcmp(table->GetIndex(i)->GetShortName(), name) == 0)
            return table->GetIndex(i);
    return nullptr;
}

XString TextOf(char const* text)
{
    // A field without text becomes an empty string, so later code need not test for null.
    return XString(text ? text : "");
}

bool Listed(XDBRecord const& record)
{
    return record.IsVisible() && record.IsDefinedExplicit();
}

// The texts of the visible records of an owned-text table with a non-empty
// text, by owner, in the order of the owner index.
using TextsByOwner = std::map<uint32_t, std::vector<XString>>;

template <class Text>
void CollectByOwner(XDBTable* table, XDBIndex* ownerIndex, Text text, TextsByOwner& out)
{
    // Staff have no locker table, and an index may not be found; in both cases the map stays
    // empty.
    if (!table || !ownerIndex)
        return;
    ReadScope open(table, ownerIndex);
    uint32_t const count = table->Count();
    for (uint32_t pos = 0; pos < count; ++pos) {
        // Goes through index positions, not record numbers, so each owner's texts are appended in
        // index order.
        std::unique_ptr<XDBRecord> record(table->Get(ownerIndex->GetIdxAtPos(pos)));
        if (!record || !record->IsVisible())
            continue;
        XString value = text(*record);
        if (value.Length() != 0)
            out[record->GetOwnerIdx()].push_back(value);
    }
}

// Every visible record with a non-empty text, in record order.
template <class Text, class Count>
void CountTexts(XDBTable* table, Text text, Count count)
{
    if (!table)
        return;
    ReadScope open(table);
    uint32_t const n = table->Count();
    for (uint32_t idx = 0; idx < n; ++idx) {
        std::unique_ptr<XDBRecord> record(table->Get(idx));
        if (record && record->IsVisible())
            count(text(*record));
    }
}

XString PlateText(XDBRecord const& record)
{
    // The cast holds only for owned-string records, so this function is passed only with the plate
    // tables.
    return TextOf(static_cast<XDBOwnedString const&>(record).GetString(0));
}

XString LockerText(XDBRecord const& record)
{
    // Likewise fits locker records only.
    return TextOf(static_cast<QVDBLocker const&>(record).GetLockerNum());
}

QVDBDistrictIndexPerson PersonOf(QVDBMainPerson const& record, bool student, uint32_t school)
{
    // The school and record numbers together lead back from an index entry to the person's record.
    QVDBDistrictIndexPerson person;
    person.student = student;
    person.school = school;
    person.record = record.GetRecordIdx();
    person.medSeverity = record.GetMedSeverity();
    person.cndSeverity = record.GetCndSeverity();
    person.noteSeverity = record.GetNoteSeverity();
    person.active = record.IsActive();
    person.birthDate = record.GetBirthDate();
    person.firstName = TextOf(record.GetFirstName());
    person.lastName = TextOf(record.GetLastName());
    person.idNumber = TextOf(record.GetIDNumber());
    person.stateID = TextOf(record.GetStateID());
    // The flag must match the record's real type, because the cast is not checked. For staff the
    // bus and grade texts keep their defaults.
    if (student) {
        QVDBStudent const& s = static_cast<QVDBStudent const&>(record);
        person.busIn = TextOf(s.GetBusIn());
        person.busOut = TextOf(s.GetBusOut());
        person.gradeLevel = TextOf(s.GetGradeLevel());
    }
    return person;
}

} // namespace

QVDBDistrictIndex::QVDBDistrictIndex(QVDBDatabase* district, IProgress* progress)
    : m_district(district), m_progress(progress), m_log(progress ? progress->Log() : nullptr)
{
}

void QVDBDistrictIndex::Create(XFileSpec const& folder)
{
    QVDBDistrictIndexBlock block(m_log);
    Pass(block, false);
    // False means there is nothing to write, so no file is opened.
    if (!block.Allocate())
        return;
    Pass(block, true);
    // Comes before the encryption, after which the block can no longer be worked on as plain data.
    block.Finish();

    std::vector<uint8_t>& bytes = block.Bytes();
    m_district->EncryptInPlace(bytes.data(), static_cast<uint32_t>(bytes.size()));
    XFileSpec spec(folder);
    spec.FileName(QVDBDistrictIndexBlock::kFileName);
    XFile file;
    // Opened only once the block is complete, so a failure in either pass leaves an existing file
    // as it was.
    file.Open(spec, XFile::kWrite);
    file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    file.Close();
}

void QVDBDistrictIndex::Pass(QVDBDistrictIndexBlock& block, bool fill)
{
    QVDBSchoolTable* schools = m_district->GetSchoolTable();
    ReadScope open(schools);
    uint32_t const count = schools->Count();
    for (uint32_t s = 0; s < count; ++s) {
        std::unique_ptr<QVDBSchool> record(schools->Get(s));
        // Skipped schools leave gaps in the numbering: if record 1 is hidden, its neighbours still
        // go in as 0 and 2, their SCHL record numbers.
        if (!record || !record->IsVisible())
            continue;
        // Deleted at the end of each turn, so the loop holds one school database at a time.
        std::unique_ptr<QVDBSchoolDatabase> school(m_district->LoadSchoolDBByRecord(record.get()));
        PassPeople(block, fill, s, *school, true);
        PassPeople(block, fill, s, *school, false);
    }
}

void QVDBDistrictIndex::PassPeople(QVDBDistrictIndexBlock& block, bool fill, uint32_t school,
                                   QVDBSchoolDatabase& db, bool students)
{
    // The casts give both branches the common table type.
    XDBTable* people = students ? static_cast<XDBTable*>(db.m_STUD) : static_cast<XDBTable*>(db.m_STAF);
    XDBTable* plates = students ? db.m_STUD_LICP : db.m_STAF_LICP;
    XDBTable* lockers = students ? db.m_STUD_LOCK : nullptr;

    TextsByOwner platesOf, lockersOf;
    if (!fill) {
        // Texts are counted without looking at their owner, so those of unlisted people are
        // included; the filling pass balances this with Skip.
        CountTexts(plates, PlateText, [&](XString const& t) { block.CountPlate(t); });
        CountTexts(lockers, LockerText, [&](XString const& t) { block.CountLocker(t); });
    } else {
        CollectByOwner(plates, IndexNamed(plates, "OWVL"), PlateText, platesOf);
        // The test also protects the use of the locker table's index, which is wanted for students
        // only.
        if (lockers)
            CollectByOwner(lockers, db.m_STUD_LOCK->Index(QVDBLockerTable::Idx::OWLK), LockerText, lockersOf);
    }

    ReadScope open(people);
    uint32_t const count = people->Count();
    for (uint32_t p = 0; p < count; ++p) {
        std::unique_ptr<XDBRecord> record(people->Get(p));
        if (!record)
            continue;
        if (!fill) {
            // Sizing takes the person's own fields here; plates and lockers were already counted
            // above.
            if (Listed(*record))
                block.CountPerson(PersonOf(static_cast<QVDBMainPerson const&>(*record), students, school));
            continue;
        }
        // The maps are keyed by the owner's record number. A person without texts gets an empty
        // list, as does every staff member for lockers.
        std::vector<XString> const& personPlates = platesOf[p];
        std::vector<XString> const& personLockers = lockersOf[p];
        if (!Listed(*record)) {
            // A hidden student with two plates and one locker was counted as such in the first
            // pass, so Skip(2, 1) accounts for them here.
            block.Skip(static_cast<uint32_t>(personPlates.size()), static_cast<uint32_t>(personLockers.size()));
            continue;
        }
        QVDBDistrictIndexPerson person = PersonOf(static_cast<QVDBMainPerson const&>(*record), students, school);
        person.plates = personPlates;
        person.lockers = personLockers;
        // Texts are attached before this call, since the entry is built from the person as handed
        // over.
        block.newIndexEntry(person);
    }
}
