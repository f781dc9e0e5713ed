/*
 * Keeps a student's sections per term day or per calendar date as pairs of packed words: section
 * and room in the first, time slot, bell and period in the second. QVDBSectionTimeslot chooses the
 * place of a regular pair, while before-school and after-school pairs go straight to the ends with
 * kOutsideSecond as second word. Edits mark the owning record modified, and the caller stores it
 * with Put. Term records are found through the index STDT; the daily table registers no index.
 */
#include "qvdbstudentsched.h"

using namespace QVDBOrder;
using TS = QVDBSectionTimeslot;

QVDBTermSectionTimeslotArray::~QVDBTermSectionTimeslotArray() {}

void QVDBTermSectionTimeslotArray::InsertPair(uint32_t position, uint32_t first, uint32_t second)
{
    uint32_t* pair = InsertEntries(position, 1, 2);
    pair[0] = first;
    pair[1] = second;
    MarkModified();
}

void QVDBTermSectionTimeslotArray::addSection(uint32_t section, uint32_t room, uint32_t slot, uint32_t bell,
                                              uint32_t period)
{
    uint32_t const first = TS::PackFirst(section, room);
    uint32_t const second = TS::PackSecond(slot, bell, period);
    uint32_t const count = Count();
    // An empty array has no entry 0 to point at, hence nullptr. The final true asks for the
    // duplicate test: kNone means the pair is there already, and the record stays unmarked.
    uint32_t const position = TS::InsertPosition(count ? Entry(0, 2) : nullptr, count, first, second, true);
    if (position != TS::kNone)
        InsertPair(position, first, second);
}

// Each call goes in front of the earlier ones: adding 40 and then 41 leaves 41, 40. Duplicates are
// not tested for.
void QVDBTermSectionTimeslotArray::addBeforeSection(uint32_t section, uint32_t room)
{
    InsertPair(0, TS::PackFirst(section, room), TS::kOutsideSecond);
}

void QVDBTermSectionTimeslotArray::addAfterSection(uint32_t section, uint32_t room)
{
    InsertPair(Count(), TS::PackFirst(section, room), TS::kOutsideSecond);
}

QVDBDateSectionTimeslotArray::~QVDBDateSectionTimeslotArray() {}

void QVDBDateSectionTimeslotArray::Changed() { MarkModified(); }

// With keys 0, 1, 2, 5 and n = 4, key 5 is deleted and key 3 added; n = 0 empties the array. When
// nothing needs changing, the record is not marked.
void QVDBDateSectionTimeslotArray::PutDateCount(uint32_t n)
{
    // Elements are kept in key order: drop those keyed n or more from the
    // end, then add the keys below n that are missing.
    bool changed = false;
    while (Count() > 0 && GetElement(Count() - 1)->GetKey() >= n) {
        DeleteElement(GetElement(Count() - 1)->GetKey());
        changed = true;
    }
    // The keys left are distinct and all below n, so a count of n means none is missing.
    if (Count() < n) {
        for (uint32_t key = 0; key < n; ++key)
            if (!FindByIdx(key))
                AddElement(key);
        changed = true;
    }
    if (changed)
        Changed();
}

void QVDBDateSectionTimeslotArray::addSection(uint32_t date, uint32_t section, uint32_t room, uint32_t slot,
                                              uint32_t bell, uint32_t period)
{
    uint32_t const first = TS::PackFirst(section, room);
    uint32_t const second = TS::PackSecond(slot, bell, period);
    XDBMultiDualUInt32ArrayElement const* element = FindByIdx(date);
    uint32_t const count = element ? element->Count() : 0;
    // The final false allows the same pair twice, so there is no kNone to test for. A date without
    // an element counts as empty.
    uint32_t const position = TS::InsertPosition(count ? element->GetPairs() : nullptr, count, first, second, false);
    InsertElementValues(date, position, first, second);
    Changed();
}

void QVDBDateSectionTimeslotArray::addBeforeSection(uint32_t date, uint32_t section, uint32_t room)
{
    InsertElementValues(date, 0, TS::PackFirst(section, room), TS::kOutsideSecond);
    Changed();
}

void QVDBDateSectionTimeslotArray::addAfterSection(uint32_t date, uint32_t section, uint32_t room)
{
    AddElementValues(date, TS::PackFirst(section, room), TS::kOutsideSecond);
    Changed();
}

QVDBStudentTermSched::~QVDBStudentTermSched() {}

// The first difference decides, the pairs coming last. The cast needs other to be a record of this
// same class.
int QVDBStudentTermSched::CompareData(XDBRecord const* other) const
{
    if (int r = XDBVariableRec::CompareData(other))
        return r;
    return m_SectionTimeslots.CompareData(&static_cast<QVDBStudentTermSched const*>(other)->m_SectionTimeslots);
}

// Equal keys compare as 0 whatever the record numbers, so a record with just these three fields
// filled in can match a stored one.
int QVDBStudentTermSched::CompareStudentUnique(void const* a, void const* b)
{
    return QVDBChain<Owner, Word<kTermIdx>, Word<kRotDayIdx>>(a, b);
}

QVDBStudentTermSchedTable::QVDBStudentTermSchedTable(XDBDatabase* database, char const* tag)
    : XDBVariableRecTable(database, tag)
{
    RegisterIndexes();
}

QVDBStudentTermSchedTable::~QVDBStudentTermSchedTable() {}

QVDBStudentDailySched::~QVDBStudentDailySched() {}

int QVDBStudentDailySched::CompareData(XDBRecord const* other) const
{
    if (int r = XDBVariableRec::CompareData(other))
        return r;
    return m_SectionTimeslots.CompareData(&static_cast<QVDBStudentDailySched const*>(other)->m_SectionTimeslots);
}

QVDBStudentDailySchedTable::QVDBStudentDailySchedTable(XDBDatabase* database, char const* tag)
    : XDBVariableRecTable(database, tag)
{
}

QVDBStudentDailySchedTable::~QVDBStudentDailySchedTable() {}

#ifndef X_HANDHELD
void QVDBStudentTermSched::SchemaSectionTimeslots(XXMLFile& file)
{
    // Each name stands for a whole packed word: SectionIdx also carries the room, TimeslotIdx the
    // bell and period.
    SchemaDualUInt32ArrayStart(file, "SectionTimeslots");
    SchemaUInt32(file, "SectionIdx");
    SchemaUInt32(file, "TimeslotIdx");
    SchemaDualUInt32ArrayEnd(file);
}

QVDBStudentTermSched* QVDBStudentTermSchedTable::FindByStudentTermRotDay(uint32_t student, uint32_t term,
                                                                        uint32_t day)
{
    return QVDBFind<QVDBStudentTermSched>(Index(Idx::STDT), GetDatabase(), [&](QVDBStudentTermSched& r) {
        r.PutOwnerIdx(student);
        r.PutTermIdx(term);
        r.PutRotDayIdx(day);
    });
}

QVDBStudentTermSched* QVDBStudentTermSchedTable::FindOrNewByStudentTermRotDay(uint32_t student, uint32_t term,
                                                                             uint32_t day)
{
    // The lambda's three fields are both the search key and the starting values of a new record,
    // which comes back without a record number.
    return QVDBFindOrNew<QVDBStudentTermSched>(Index(Idx::STDT), GetDatabase(), [&](QVDBStudentTermSched& r) {
        r.PutOwnerIdx(student);
        r.PutTermIdx(term);
        r.PutRotDayIdx(day);
    });
}

// The element key (the date index) is not named.
void QVDBStudentDailySched::SchemaSectionTimeslots(XXMLFile& file)
{
    SchemaMultiDualUInt32ArrayStart(file, "SectionTimeslots", "");
    SchemaUInt32(file, "SectionIdx");
    SchemaUInt32(file, "TimeslotIdx");
    SchemaMultiDualUInt32ArrayEnd(file);
}

#endif
