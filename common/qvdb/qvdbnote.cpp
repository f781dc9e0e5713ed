/*
 * Orders notes by their various fields, and finds or makes a note by owner and admin key. Both
 * lookups set the two fields that CompareOwnerAdminKey compares and search through OADM.
 */
#include "qvdbnote.h"

using namespace QVDBOrder;

QVDBNote::~QVDBNote() {}

int QVDBNote::CompareAdminKey(void const* a, void const* b) { return QVDBChain<StrCI<kAdminKey>>(a, b); }
int QVDBNote::CompareTitle(void const* a, void const* b) { return QVDBChain<Str<kTitle>>(a, b); }
int QVDBNote::CompareContent(void const* a, void const* b) { return QVDBChain<Str<kContent>>(a, b); }
int QVDBNote::CompareDate(void const* a, void const* b) { return QVDBChain<Word<kDate>>(a, b); }
int QVDBNote::CompareAuthorStaffUnique(void const* a, void const* b)
{
    // Many notes can share an author or have none; the record number keeps such notes in a fixed
    // order.
    return QVDBChain<Word<kAuthorStaffIdx>, RecordNumber>(a, b);
}
// The time counts only between notes of the same date.
int QVDBNote::CompareDateTime(void const* a, void const* b) { return QVDBChain<Word<kDate>, Word<kTime>>(a, b); }
int QVDBNote::CompareSeverity(void const* a, void const* b) { return QVDBChain<Word<kSeverity>>(a, b); }
int QVDBNote::CompareSeverityTitle(void const* a, void const* b)
{
    return QVDBChain<Word<kSeverity>, Str<kTitle>>(a, b);
}
// Case is ignored, so "Ab7" and "AB7" are one key under the same owner, while the same key under
// another owner is a different note.
int QVDBNote::CompareOwnerAdminKey(void const* a, void const* b) { return QVDBChain<Owner, StrCI<kAdminKey>>(a, b); }

QVDBNoteTable::QVDBNoteTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag)
{
    RegisterIndexes();
}

QVDBNoteTable::~QVDBNoteTable() {}

#ifndef X_HANDHELD
QVDBNote* QVDBNoteTable::FindByOwnerAdminKey(uint32_t owner, XString const& key)
{
    return QVDBFind<QVDBNote>(Index(Idx::OADM), GetDatabase(), [&](QVDBNote& r) {
        r.PutOwnerIdx(owner);
        r.PutAdminKey(key.Get());
    });
}

QVDBNote* QVDBNoteTable::FindOrNewByOwnerAdminKey(uint32_t owner, XString const& key)
{
    return QVDBFindOrNew<QVDBNote>(Index(Idx::OADM), GetDatabase(), [&](QVDBNote& r) {
        r.PutOwnerIdx(owner);
        r.PutAdminKey(key.Get());
    });
}
#endif
