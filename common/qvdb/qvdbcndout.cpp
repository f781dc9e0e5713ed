/*
 * Orders conduct outcomes and finds them by incident and admin key. Each comparator hands two
 * records to a chain of steps, where a later step counts only if the earlier ones tie. Chains
 * ending in RecordNumber keep any two stored records apart and serve all the indexes but OADM; the
 * shorter chains leave equal values tied. The table constructor registers part of the index set,
 * and the lookups fill a probe record and search OADM, so that index must be registered before
 * they are called.
 */
#include "qvdbcndout.h"

using namespace QVDBOrder;

QVDBCndOut::~QVDBCndOut() {}

int QVDBCndOut::CompareAdminKey(void const* a, void const* b) { return QVDBChain<StrCI<kAdminKey>>(a, b); }
int QVDBCndOut::CompareOwnerAdminKey(void const* a, void const* b) { return QVDBChain<Owner, StrCI<kAdminKey>>(a, b); }
int QVDBCndOut::CompareDisplayName(void const* a, void const* b) { return QVDBChain<Str<kDisplayName>>(a, b); }
int QVDBCndOut::CompareDisplayNameUnique(void const* a, void const* b)
{
    // Case is ignored here but counts in CompareDisplayName, so "detention" and "Detention" tie
    // and fall to the record number.
    return QVDBChain<StrCI<kDisplayName>, RecordNumber>(a, b);
}
int QVDBCndOut::ComparePartialDisplayName(void const* a, void const* b)
{
    return QVDBChain<PartialStrCIBlankLast<kDisplayName>>(a, b);
}
int QVDBCndOut::CompareTargetName(void const* a, void const* b)
{
    return QVDBChain<StrCI<kTargetLastName>, StrCI<kTargetFirstName>>(a, b);
}
int QVDBCndOut::CompareTargetNameUnique(void const* a, void const* b)
{
    return QVDBChain<Then<CompareTargetName>, RecordNumber>(a, b);
}
int QVDBCndOut::ComparePartialTargetName(void const* a, void const* b)
{
    return QVDBChain<PartialStrCIBlankLast<kTargetLastName>>(a, b);
}
int QVDBCndOut::CompareDuration(void const* a, void const* b) { return QVDBChain<Str<kDuration>>(a, b); }
int QVDBCndOut::CompareDurationUnique(void const* a, void const* b)
{
    return QVDBChain<Str<kDuration>, RecordNumber>(a, b);
}
int QVDBCndOut::ComparePartialDuration(void const* a, void const* b)
{
    // A first record holding "Ab" ties with a second one holding "abc": case is ignored and the
    // shorter text is matched as a prefix.
    return QVDBChain<PartialStrCIBlankLast<kDuration>>(a, b);
}
int QVDBCndOut::CompareRefereeUnique(void const* a, void const* b)
{
    // An absent referee is 0xFFFFFFFF, which reads as -1 when signed, so referees 5, none, 2, 5
    // sort as records 1, 2, 0, 3.
    return QVDBChain<WordSigned<kRefereeIdx>, RecordNumber>(a, b);
}
int QVDBCndOut::CompareSeverity(void const* a, void const* b) { return QVDBChain<Word<kSeverity>>(a, b); }
int QVDBCndOut::CompareSeverityUnique(void const* a, void const* b)
{
    return QVDBChain<Word<kSeverity>, RecordNumber>(a, b);
}
int QVDBCndOut::CompareStartDate(void const* a, void const* b) { return QVDBChain<Word<kStartDate>>(a, b); }
int QVDBCndOut::CompareStartDateUnique(void const* a, void const* b)
{
    return QVDBChain<Word<kStartDate>, RecordNumber>(a, b);
}
int QVDBCndOut::CompareStartDateTime(void const* a, void const* b)
{
    return QVDBChain<Word<kStartDate>, Word<kStartTime>>(a, b);
}
int QVDBCndOut::CompareEndDate(void const* a, void const* b) { return QVDBChain<Word<kEndDate>>(a, b); }
int QVDBCndOut::CompareEndDateUnique(void const* a, void const* b)
{
    return QVDBChain<Word<kEndDate>, RecordNumber>(a, b);
}
int QVDBCndOut::CompareEndDateTime(void const* a, void const* b)
{
    return QVDBChain<Word<kEndDate>, Word<kEndTime>>(a, b);
}
int QVDBCndOut::CompareTarget(void const* a, void const* b) { return QVDBChain<Word<kTargetIdx>>(a, b); }
int QVDBCndOut::CompareTargetUnique(void const* a, void const* b)
{
    return QVDBChain<Word<kTargetIdx>, RecordNumber>(a, b);
}
int QVDBCndOut::CompareOwnerTarget(void const* a, void const* b) { return QVDBChain<Owner, Word<kTargetIdx>>(a, b); }
int QVDBCndOut::CompareType(void const* a, void const* b) { return QVDBChain<Word<kTypeIdx>>(a, b); }
int QVDBCndOut::CompareTargetOwnerTypeDateTime(void const* a, void const* b)
{
    return QVDBChain<Word<kTargetIdx>, Owner, Word<kTypeIdx>, Word<kStartDate>, Word<kStartTime>, RecordNumber>(a, b);
}
int QVDBCndOut::CompareOwnerTargetTypeDateTime(void const* a, void const* b)
{
    return QVDBChain<Owner, Word<kTargetIdx>, Word<kTypeIdx>, Word<kStartDate>, Word<kStartTime>, RecordNumber>(a, b);
}
int QVDBCndOut::CompareMerits(void const* a, void const* b) { return QVDBChain<WordSigned<kMerits>>(a, b); }
int QVDBCndOut::CompareCompleted(void const* a, void const* b)
{
    // The step goes through the getter because the flag is stored inverted; the raw bit would give
    // the opposite order.
    return QVDBChain<TrueFirst<&QVDBCndOut::GetCompleted>>(a, b);
}

QVDBCndOutTable::QVDBCndOutTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag)
{
    // Registers the indexes marked Table in the header's list. OADM, TRGT and RFRE stay out until
    // someone registers them.
    RegisterIndexes();
}

QVDBCndOutTable::~QVDBCndOutTable() {}

#ifndef X_HANDHELD
QVDBCndOut* QVDBCndOutTable::FindByOwnerAdminKey(uint32_t incident, XString const& key)
{
    // Both fields must be set on the probe, since OADM compares the owner first and the key
    // second. The result is null if no outcome matches.
    return QVDBFind<QVDBCndOut>(Index(Idx::OADM), GetDatabase(), [&](QVDBCndOut& r) {
        r.PutOwnerIdx(incident);
        r.PutAdminKey(key.Get());
    });
}

QVDBCndOut* QVDBCndOutTable::FindOrNewByOwnerAdminKey(uint32_t incident, XString const& key)
{
    // A new outcome carries the same owner and key as the probe, but it is not in the table until
    // the caller puts it there.
    return QVDBFindOrNew<QVDBCndOut>(Index(Idx::OADM), GetDatabase(), [&](QVDBCndOut& r) {
        r.PutOwnerIdx(incident);
        r.PutAdminKey(key.Get());
    });
}
#endif
