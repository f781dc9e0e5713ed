// QVDBClass and QVDBClassTable: the class rows (table CLAS) that the builder
// flattens from sections, their staff, rooms and periods, one row per
// section, staff member, room and period, carrying the texts the handheld's
// class list shows and sorts by. OwnerIdx is the section. Records returned
// by the table belong to the caller.
#pragma once

#include "qvdbkind.h"
#include "xdbvariablerectable.h"

#define QVDB_CLASS_FIELDS(X)                                                                       \
    X(WORD, StaffIdx, QVDBUInt32, QVDB_NONE)                                                       \
    X(WORD, PeriodIdx, QVDBUInt32, QVDB_NONE)                                                      \
    X(WORD, RoomIdx, QVDBUInt32, QVDB_NONE)                                                        \
    X(WORD, SecType, QVDBUInt32, QVDB_NONE)                                                        \
    X(STR, PeriodCode)                                                                             \
    X(STR, SectionName)                                                                            \
    X(STR, StaffLastName)                                                                          \
    X(STR, StaffFirstName)                                                                         \
    X(STR, RoomName)                                                                               \
    X(STR, RoomDesc)

class QVDBClass : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_CLASS_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBClass)
    ~QVDBClass() override;

    static int CompareStaff(void const* a, void const* b);
    static int ComparePeriod(void const* a, void const* b);
    static int CompareRoom(void const* a, void const* b);
    static int CompareSectionStaffRoomPeriod(void const* a, void const* b);

    // Texts compare case-insensitively with blanks after every other text;
    // the staff name is StaffLastName, then StaffFirstName.
    static int CompareStaffName(void const* a, void const* b);
    static int CompareSectionName(void const* a, void const* b);
    static int ComparePeriodCode(void const* a, void const* b);
    static int CompareRoomName(void const* a, void const* b);

    // The display orders: visible rows first, the texts, the record number.
    static int CompareSectionStaffRoomPeriodName(void const* a, void const* b);
    static int CompareStaffSectionRoomPeriodName(void const* a, void const* b);
    static int ComparePeriodSectionStaffRoomName(void const* a, void const* b);
    static int CompareRoomSectionStaffPeriodName(void const* a, void const* b);

    // Incremental search: 0 when a's text is a case-insensitive prefix of
    // b's, blanks last.
    static int ComparePartialSectionName(void const* a, void const* b);
    static int ComparePartialStaffName(void const* a, void const* b);
    static int ComparePartialPeriodCode(void const* a, void const* b);
    static int ComparePartialRoomName(void const* a, void const* b);
};

#define QVDB_CLASS_INDEXES(X)                                                                      \
    X(SSRP, QVDBClass::CompareSectionStaffRoomPeriod, Table, Key("OwnerIdx"), Key("StaffIdx"),       \
      Key("RoomIdx"), Key("PeriodIdx"))                                                            \
    X(SECT, QVDBClass::CompareSectionStaffRoomPeriodName, Table, KeyDesc("Visible"),                \
      KeyBlankLow("SectionName"), KeyBlankLow("StaffLastName"), KeyBlankLow("StaffFirstName"),      \
      KeyBlankLow("RoomName"), KeyBlankLow("PeriodCode"), Key("PrimaryKey"))                       \
    X(STAF, QVDBClass::CompareStaffSectionRoomPeriodName, Table, KeyDesc("Visible"),                \
      KeyBlankLow("StaffLastName"), KeyBlankLow("StaffFirstName"), KeyBlankLow("SectionName"),      \
      KeyBlankLow("RoomName"), KeyBlankLow("PeriodCode"), Key("PrimaryKey"))                       \
    X(PERD, QVDBClass::ComparePeriodSectionStaffRoomName, Table, KeyDesc("Visible"),                \
      KeyBlankLow("PeriodCode"), KeyBlankLow("SectionName"), KeyBlankLow("StaffLastName"),          \
      KeyBlankLow("StaffFirstName"), KeyBlankLow("RoomName"), Key("PrimaryKey"))                   \
    X(ROOM, QVDBClass::CompareRoomSectionStaffPeriodName, Table, KeyDesc("Visible"),                \
      KeyBlankLow("RoomName"), KeyBlankLow("SectionName"), KeyBlankLow("StaffLastName"),            \
      KeyBlankLow("StaffFirstName"), KeyBlankLow("PeriodCode"), Key("PrimaryKey"))

class QVDBClassTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_CLASS_INDEXES)

public:
    QVDBClassTable(XDBDatabase* database, char const* tag);
    ~QVDBClassTable() override;

    QVDB_TABLE(QVDBClass, XDBVariableRecTable)
#ifndef X_HANDHELD
    QVDBClass* FindBySectionStaffRoomPeriod(uint32_t section, uint32_t staff, uint32_t room, uint32_t period);
    QVDBClass* FindOrNewBySectionStaffRoomPeriod(uint32_t section, uint32_t staff, uint32_t room, uint32_t period);
#endif
};
