#include "qvldbimportfile.h"

using namespace QVDBOrder;

QVLDBImportFile::~QVLDBImportFile() {}

int QVLDBImportFile::CompareFileName(void const* a, void const* b) { return QVDBChain<Str<kFileName>>(a, b); }

QVLDBImportFileTable::QVLDBImportFileTable(XDBDatabase* database, char const* tag)
    : XDBVariableRecTable(database, tag)
{
    RegisterIndexes();
}

QVLDBImportFileTable::~QVLDBImportFileTable() {}

QVLDBImportFile* QVLDBImportFileTable::Get(uint32_t idx) { return XDBGetVariable<QVLDBImportFile>(this, idx); }

void QVLDBImportFileTable::SchemaRecord(XXMLFile& file)
{
    QVLDBImportFile::SchemaFixed(file);
    QVLDBImportFile::SchemaVariable(file);
}

void QVLDBImportFileTable::SchemaIndexes(XXMLFile& file)
{
    XDBVariableRecTable::SchemaIndexes(file);
    SchemaIndexesOwn(file);
}

QVLDBImportFile* QVLDBImportFileTable::FindOrNewByFileName(XString const& name)
{
    return QVDBFindOrNew<QVLDBImportFile>(Index(Idx::FNAM), GetDatabase(),
                                          [&](QVLDBImportFile& r) { r.PutFileName(name.Get()); });
}
