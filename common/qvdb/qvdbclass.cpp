/*
 * Defines how class rows are ordered and how one is looked up by its key. Each comparison hands
 * QVDBChain a list of parts, and a later part counts only when the earlier ones are equal. The
 * order by record numbers serves the two lookups, the orders by text serve display, and the
 * partial ones serve search by prefix. The lookups are built only where X_HANDHELD is not defined.
 */
#include "qvdbclass.h"

using namespace QVDBOrder;

QVDBClass::~QVDBClass() {}

namespace {

using Section = StrCIBlankLast<QVDBClass::kSectionName>;
using StaffLast = StrCIBlankLast<QVDBClass::kStaffLastName>;
using StaffFirst = StrCIBlankLast<QVDBClass::kStaffFirstName>;
using Room = StrCIBlankLast<QVDBClass::kRoomName>;
using Period = StrCIBlankLast<QVDBClass::kPeriodCode>;

} // namespace

int QVDBClass::CompareStaff(void const* a, void const* b) { return QVDBChain<Word<kStaffIdx>>(a, b); }
int QVDBClass::ComparePeriod(void const* a, void const* b) { return QVDBChain<Word<kPeriodIdx>>(a, b); }
int QVDBClass::CompareRoom(void const* a, void const* b) { return QVDBChain<Word<kRoomIdx>>(a, b); }
// There is no record number at the end, so a probe holding just these four values compares equal
// to the stored row. That is what lets the SSRP lookups find it.
int QVDBClass::CompareSectionStaffRoomPeriod(void const* a, void const* b)
{
    return QVDBChain<Owner, Word<kStaffIdx>, Word<kRoomIdx>, Word<kPeriodIdx>>(a, b);
}

int QVDBClass::CompareStaffName(void const* a, void const* b) { return QVDBChain<StaffLast, StaffFirst>(a, b); }
int QVDBClass::CompareSectionName(void const* a, void const* b) { return QVDBChain<Section>(a, b); }
int QVDBClass::ComparePeriodCode(void const* a, void const* b) { return QVDBChain<Period>(a, b); }
int QVDBClass::CompareRoomName(void const* a, void const* b) { return QVDBChain<Room>(a, b); }

// The record number comes last so that rows with equal texts still have one fixed order.
int QVDBClass::CompareSectionStaffRoomPeriodName(void const* a, void const* b)
{
    return QVDBChain<Visible, Section, StaffLast, StaffFirst, Room, Period, RecordNumber>(a, b);
}
int QVDBClass::CompareStaffSectionRoomPeriodName(void const* a, void const* b)
{
    return QVDBChain<Visible, StaffLast, StaffFirst, Section, Room, Period, RecordNumber>(a, b);
}
int QVDBClass::ComparePeriodSectionStaffRoomName(void const* a, void const* b)
{
    return QVDBChain<Visible, Period, Section, StaffLast, StaffFirst, Room, RecordNumber>(a, b);
}
int QVDBClass::CompareRoomSectionStaffPeriodName(void const* a, void const* b)
{
    return QVDBChain<Visible, Room, Section, StaffLast, StaffFirst, Period, RecordNumber>(a, b);
}

int QVDBClass::ComparePartialSectionName(void const* a, void const* b)
{
    return QVDBChain<PartialStrCIBlankLast<kSectionName>>(a, b);
}
// Only the last name takes part; text typed for a search is not carried on into the first name.
int QVDBClass::ComparePartialStaffName(void const* a, void const* b)
{
    return QVDBChain<PartialStrCIBlankLast<kStaffLastName>>(a, b);
}
int QVDBClass::ComparePartialPeriodCode(void const* a, void const* b)
{
    return QVDBChain<PartialStrCIBlankLast<kPeriodCode>>(a, b);
}
int QVDBClass::ComparePartialRoomName(void const* a, void const* b)
{
    return QVDBChain<PartialStrCIBlankLast<kRoomName>>(a, b);
}

QVDBClassTable::QVDBClassTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag)
{
    // Done in the constructor, so the indexes are known before a caller opens the table.
    RegisterIndexes();
}

QVDBClassTable::~QVDBClassTable() {}

#ifndef X_HANDHELD
namespace {

// Builds the function that writes the four key values into a record. It captures by value because
// the arguments are gone by the time it is called. Both lookups use it, so a search and a newly
// made row agree on the key.
auto ClassKey(uint32_t section, uint32_t staff, uint32_t room, uint32_t period)
{
    return [=](QVDBClass& r) {
        r.PutOwnerIdx(section);
        r.PutStaffIdx(staff);
        r.PutRoomIdx(room);
        r.PutPeriodIdx(period);
    };
}

} // namespace

QVDBClass* QVDBClassTable::FindBySectionStaffRoomPeriod(uint32_t section, uint32_t staff, uint32_t room,
                                                        uint32_t period)
{
    return QVDBFind<QVDBClass>(Index(Idx::SSRP), GetDatabase(), ClassKey(section, staff, room, period));
}

// When no row matches, returns a new one with the four values filled in, which the caller must put
// to store.
QVDBClass* QVDBClassTable::FindOrNewBySectionStaffRoomPeriod(uint32_t section, uint32_t staff, uint32_t room,
                                                             uint32_t period)
{
    return QVDBFindOrNew<QVDBClass>(Index(Idx::SSRP), GetDatabase(), ClassKey(section, staff, room, period));
}
#endif
