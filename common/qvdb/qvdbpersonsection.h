// QVDBPersonSection and QVDBPersonSectionTable: the sections a student is
// enrolled in (STUD_SECT) or a staff member teaches (STAF_SECT), one owned
// record per link: OwnerIdx the person, RecordIdx the section. Everything
// but the names is the engine's owned record and its table; records
// returned by the table belong to the caller.
#pragma once

#include "xdbownedrecord.h"

class QVDBPersonSection : public XDBOwnedRecord {
public:
    explicit QVDBPersonSection(XDBDatabase* database) : XDBOwnedRecord(database) {}
    QVDBPersonSection(XDBDatabase* database, uint32_t idx, void* data) : XDBOwnedRecord(database, idx, data) {}
    ~QVDBPersonSection() override;

    // RecordIdx ascending: a person's links in section order.
    static int CompareSection(void const* a, void const* b) { return XDBOwnedRecord::CompareRecord(a, b); }
};

// Get is the owned-record table's: it returns engine owned records.
class QVDBPersonSectionTable : public XDBOwnedRecordTable {
public:
    QVDBPersonSectionTable(XDBDatabase* database, char const* tag) : XDBOwnedRecordTable(database, tag) {}
    ~QVDBPersonSectionTable() override;
};
