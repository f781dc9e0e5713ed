/*
 * Implements the table of import files, whose single lookup goes through the FNAM index, ordered
 * by file name alone.
 */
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

QVLDBImportFile* QVLDBImportFileTable::FindOrNewByFileName(XString const& name)
{
    // The stored date and time play no part in the match, so a changed file still finds its old
    // record.
    return QVDBFindOrNew<QVLDBImportFile>(Index(Idx::FNAM), GetDatabase(),
                                          [&](QVLDBImportFile& r) { r.PutFileName(name.Get()); });
}
