// Small helpers the store routines of students, staff, contacts and
// sections share: putting a record that exists in memory alone, opening a
// table a column writes, and linking two records through an owned-record
// table.
#pragma once

#include <cstdint>

#include "qvuniversalimport.h"
#include "xdbownedrecord.h"
#include "xdbrecord.h"
#include "xdbtable.h"

namespace QVImportStore {

inline bool IsNew(XDBRecord const* record) { return record->GetRecordIdx() == XDBTable::kNoRecord; }

// The table, opened for writing when the header did not open it. The
// header opens the tables its columns write; a few columns (the
// life-threatening flags, the rotation text) write a table that only
// their sibling columns open.
inline XDBTable* Writable(XDBTable* table)
{
    if (!table->IsOpenReadWrite())
        table->OpenReadWrite();
    return table;
}

// Puts the record only when it exists in memory alone.
inline void PutIfNew(XDBTable* table, XDBRecord* record)
{
    if (IsNew(record))
        QVUniversalImport::PutRecord(table, record);
}

// The link (owner, record) found or created in the table, marked read by
// the importer, put when new; returns the link's index.
inline uint32_t Link(QVUniversalImport& importer, XDBTable* table, uint32_t owner, uint32_t record)
{
    XDBOwnedRecord* link = static_cast<XDBOwnedRecordTable*>(table)->FindOrNewByOwnerRecord(owner, record);
    importer.MarkRecordRead(table, link);
    PutIfNew(table, link);
    uint32_t idx = link->GetRecordIdx();
    delete link;
    return idx;
}
}  // namespace QVImportStore
