/*
 * Supplies the full comparison of section records, the orders used to sort them, and the lookup of
 * a section by AdminKey. Both finders work on the ADMK index, whose order is CompareAdminKey, and
 * pass a lambda that puts the wanted key into a record.
 */
#include "qvdbsection.h"

using namespace QVDBOrder;

QVDBSection::~QVDBSection() {}

int QVDBSection::CompareData(XDBRecord const* other) const
{
    // Bins decide only when the base comparison finds no difference; the cast below requires other
    // to be a QVDBSection.
    if (int r = XDBVariableRec::CompareData(other))
        return r;
    return m_Bins.CompareData(&static_cast<QVDBSection const*>(other)->m_Bins);
}

int QVDBSection::CompareAdminKey(void const* a, void const* b) { return QVDBChain<StrCI<kAdminKey>>(a, b); }
int QVDBSection::CompareName(void const* a, void const* b) { return QVDBChain<Str<kName>>(a, b); }
int QVDBSection::CompareRoom(void const* a, void const* b) { return QVDBChain<Word<kRoomIdx>>(a, b); }
int QVDBSection::CompareNameRoom(void const* a, void const* b) { return QVDBChain<Str<kName>, Word<kRoomIdx>>(a, b); }
int QVDBSection::CompareNameRoomIdx(void const* a, void const* b)
{
    // The record number comes last to separate sections that share both name and room.
    return QVDBChain<Str<kName>, Word<kRoomIdx>, RecordNumber>(a, b);
}

QVDBSectionTable::QVDBSectionTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag) {}

QVDBSectionTable::~QVDBSectionTable() {}

#ifndef X_HANDHELD
void QVDBSection::SchemaBins(XXMLFile& file)
{
    QVDBSchemaUInt32Array(file, "Bins", "BinIdx");
}

QVDBSection* QVDBSectionTable::FindByAdminKey(char const* key)
{
    return QVDBFind<QVDBSection>(Index(Idx::ADMK), GetDatabase(), [&](QVDBSection& r) { r.PutAdminKey(key); });
}

QVDBSection* QVDBSectionTable::FindOrNewByAdminKey(char const* key)
{
    return QVDBFindOrNew<QVDBSection>(Index(Idx::ADMK), GetDatabase(), [&](QVDBSection& r) {
        r.PutAdminKey(key);
        r.PutIDNumber(key);
    });
}
#endif
