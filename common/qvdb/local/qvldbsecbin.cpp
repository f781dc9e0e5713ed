/*
 * Orders section-bin links through the engine's record comparison and builds their table on the
 * owned-record table.
 */
#include "qvldbsecbin.h"

int QVLDBSecBin::CompareBin(void const* a, void const* b)
{
    return XDBOwnedRecord::CompareRecord(a, b);
}

QVLDBSecBinTable::QVLDBSecBinTable(XDBDatabase* database, char const* tag) : XDBOwnedRecordTable(database, tag) {}

QVLDBSecBinTable::~QVLDBSecBinTable() {}
