/*
 * Builds school records, compares them and finds them by ID. The table registers its indexes on
 * construction, and both find functions search the SCID index with a probe record that their
 * lambda fills.
 */
#include "qvdbschool.h"

using namespace QVDBOrder;

QVDBSchool::QVDBSchool(XDBDatabase* database) : XDBVariableRec(database, kSlotCount, kFixedSize)
{
    LevelBlocks_();
    LevelDefaults_();
    // Only a blank record gets these three words; adding them to a loaded one would lengthen its
    // stored block.
    m_ReservedBlock.AddInitializedValues(3);
}

// Loads a stored record, so the defaults are left out: they would replace the values read.
QVDBSchool::QVDBSchool(XDBDatabase* database, uint32_t idx, void* data, uint32_t size)
    : XDBVariableRec(database, kSlotCount, kFixedSize, idx, data, size)
{
    LevelBlocks_();
}

QVDBSchool::~QVDBSchool() {}

#ifndef X_HANDHELD
void QVDBSchool::SchemaReservedBlock(XXMLFile& file)
{
    XDBVariableRec::SchemaUInt32ArrayStart(file, "ReservedBlock");
    XDBRecord::SchemaUInt32(file, "Value");
    XDBVariableRec::SchemaUInt32ArrayEnd(file);
}
#endif

int QVDBSchool::CompareID(void const* a, void const* b) { return QVDBChain<Str<kID>>(a, b); }
int QVDBSchool::CompareName(void const* a, void const* b) { return QVDBChain<Str<kName>>(a, b); }
int QVDBSchool::ComparePartialName(void const* a, void const* b)
{
    return QVDBChain<PartialStrCIBlankLast<kName>>(a, b);
}

QVDBSchoolTable::QVDBSchoolTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag)
{
    RegisterIndexes();
}

QVDBSchoolTable::~QVDBSchoolTable() {}

#ifndef X_HANDHELD
QVDBSchool* QVDBSchoolTable::FindByID(XString const& id)
{
    return QVDBFind<QVDBSchool>(Index(Idx::SCID), GetDatabase(), [&](QVDBSchool& r) { r.PutID(id.Get()); });
}

QVDBSchool* QVDBSchoolTable::FindOrNewByID(XString const& id)
{
    // The lambda also sets the name, which does not affect the match because CompareID reads only
    // the ID.
    return QVDBFindOrNew<QVDBSchool>(Index(Idx::SCID), GetDatabase(), [&](QVDBSchool& r) {
        r.PutID(id.Get());
        r.PutName(id.Get());
    });
}
#endif
