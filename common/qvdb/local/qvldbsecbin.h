// QVLDBSecBin and QVLDBSecBinTable: links of sections to grading bins
// (tables SECT_BINS and SECT_BINI of the desktop school database, both
// written by the derived-table builder): OwnerIdx is the section's record
// number in SECT, RecordIdx the bin's in BINS. The table is the engine's
// owned-record table with its indexes; its Get returns owned records, which
// belong to the caller.
#pragma once

#include "xdbownedrecord.h"

class QVLDBSecBin : public XDBOwnedRecord {
public:
    using XDBOwnedRecord::XDBOwnedRecord;

    // By bin (RecordIdx).
    static int CompareBin(void const* a, void const* b);
};

class QVLDBSecBinTable : public XDBOwnedRecordTable {
public:
    QVLDBSecBinTable(XDBDatabase* database, char const* tag);
    ~QVLDBSecBinTable() override;
};
