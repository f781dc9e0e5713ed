// QVDB_SCHOOL_TABLES: the 76 tables of every school database, as one list.
//
// Each row is X(TAG, TableClass, RecordClass, Layout, Strings, Bytes):
//   TAG          the table's tag; names its files and its member m_TAG in
//                QVDBSchoolDatabase
//   TableClass   the class created for the tag
//   RecordClass  the class its Get returns
//   Layout       Variable or Fixed (the engine's record layout)
//   Strings      string slots of a record (0 for fixed records)
//   Bytes        fixed bytes of a record
//
// The row order is the construction order, which is the order of the
// database's table list, and so the order in which Reset, RebuildIndexes and
// every whole-database operation visit the tables; the desktop and card
// variants add their own tables and indexes after these. The same rows make
// the school database's members, its lookup by tag and the card update's
// table links, so adding a table is one row here.
//
// This header includes nothing: a user includes the table classes it needs
// (qvdbschooldatabase.h includes them all). QVDBSchoolTables (below the
// macro) is the list as plain data.
#pragma once

#include <cstdint>

#define QVDB_SCHOOL_TABLES(X)                                                                      \
    X(ATTC, QVDBAttCodeTable, QVDBAttCode, Variable, 3, 24)                                        \
    X(ATTR, QVDBAttReasonTable, QVDBAttReason, Variable, 3, 12)                                    \
    X(BELL, QVDBBellTable, QVDBBell, Variable, 2, 8)                                               \
    X(BELT, QVDBBellTimeTable, QVDBBellTime, Variable, 3, 24)                                      \
    X(BINS, QVDBBinTable, QVDBBin, Variable, 3, 24)                                                \
    X(CDAT, QVDBCalDateTable, QVDBCalDate, Variable, 1, 28)                                        \
    X(CALE, QVDBCalendarTable, QVDBCalendar, Variable, 3, 52)                                      \
    X(CLAS, QVDBClassTable, QVDBClass, Variable, 6, 24)                                            \
    X(CDIN, QVDBCndInTable, QVDBCndIn, Variable, 26, 68)                                           \
    X(CDIN_CUST, XDBCustomFieldTable, XDBCustomField, Variable, 1, 20)                             \
    X(CDIN_NOTE, QVDBNoteTable, QVDBNote, Variable, 3, 24)                                         \
    X(CDIN_TYPE, QVDBCndTypeTable, QVDBCndType, Variable, 7, 24)                                   \
    X(CDIN_TYLK, XDBOwnedRecordTable, XDBOwnedRecord, Fixed, 0, 12)                                \
    X(CDOU, QVDBCndOutTable, QVDBCndOut, Variable, 9, 88)                                          \
    X(CDOU_CUST, XDBCustomFieldTable, XDBCustomField, Variable, 1, 20)                             \
    X(CDOU_NOTE, QVDBNoteTable, QVDBNote, Variable, 3, 24)                                         \
    X(CDOU_REAS, QVDBCndTypeTable, QVDBCndType, Variable, 7, 24)                                   \
    X(CDOU_STAT, QVDBCndTypeTable, QVDBCndType, Variable, 7, 24)                                   \
    X(CDOU_TYPE, QVDBCndTypeTable, QVDBCndType, Variable, 7, 24)                                   \
    X(CDIN_PERP, XDBOwnedRecordTable, XDBOwnedRecord, Fixed, 0, 12)                                \
    X(CDIN_VICT, XDBOwnedRecordTable, XDBOwnedRecord, Fixed, 0, 12)                                \
    X(CDIN_WITN, XDBOwnedRecordTable, XDBOwnedRecord, Fixed, 0, 12)                                \
    X(CON_TYPE, XDBLookupRecTable, XDBLookupRec, Variable, 5, 12)                                  \
    X(CORS, QVDBCourseTable, QVDBCourse, Variable, 3, 8)                                           \
    X(CIDF, XDBCustomFieldDefTable, XDBCustomFieldDef, Variable, 3, 20)                            \
    X(CODF, XDBCustomFieldDefTable, XDBCustomFieldDef, Variable, 3, 20)                            \
    X(CDEF, XDBCustomFieldDefTable, XDBCustomFieldDef, Variable, 3, 20)                            \
    X(GDEF, XDBCustomFieldDefTable, XDBCustomFieldDef, Variable, 3, 20)                            \
    X(FEAC, QVDBFeeAccountTable, QVDBFeeAccount, Variable, 3, 12)                                  \
    X(GSCR, XDBLookupRecTable, XDBLookupRec, Variable, 5, 12)                                      \
    X(LUNC, XDBLookupRecTable, XDBLookupRec, Variable, 5, 12)                                      \
    X(MECT, XDBCustomFieldDefTable, XDBCustomFieldDef, Variable, 3, 20)                            \
    X(MEHT, XDBLookupRecTable, XDBLookupRec, Variable, 5, 12)                                      \
    X(PERD, QVDBPeriodTable, QVDBPeriod, Variable, 3, 28)                                          \
    X(ROOM, QVDBRoomTable, QVDBRoom, Variable, 3, 8)                                               \
    X(ROTD, QVDBRotDayTable, QVDBRotDay, Variable, 3, 16)                                          \
    X(SECT, QVDBSectionTable, QVDBSection, Variable, 5, 36)                                        \
    X(STAF, QVDBStaffTable, QVDBStaff, Variable, 18, 52)                                           \
    X(STUD, QVDBStudentTable, QVDBStudent, Variable, 21, 96)                                       \
    X(TERM, QVDBTermTable, QVDBTerm, Variable, 3, 28)                                              \
    X(TIMF, QVDBTimeFrameTable, QVDBTimeFrame, Variable, 3, 24)                                    \
    X(TUMP, QVDBTumblePeriodTable, QVDBTumblePeriod, Variable, 3, 28)                              \
    X(TUMB, QVDBTumbleTable, QVDBTumble, Variable, 2, 8)                                           \
    X(SECT_CUST, XDBCustomFieldTable, XDBCustomField, Variable, 1, 20)                             \
    X(SECT_NOTE, QVDBNoteTable, QVDBNote, Variable, 3, 24)                                         \
    X(SECT_SCHE, QVDBScheduleTable, QVDBSchedule, Variable, 0, 8)                                  \
    X(STAF_ADDR, QVDBAddressTable, QVDBAddress, Variable, 7, 8)                                    \
    X(STAF_CONT, QVDBContactTable, QVDBContact, Variable, 11, 24)                                  \
    X(STAF_CONT_ADDR, QVDBAddressTable, QVDBAddress, Variable, 7, 8)                               \
    X(STAF_CONT_CUST, XDBCustomFieldTable, XDBCustomField, Variable, 1, 20)                        \
    X(STAF_CUST, XDBCustomFieldTable, XDBCustomField, Variable, 1, 20)                             \
    X(STAF_MEDC, XDBCustomFieldTable, XDBCustomField, Variable, 1, 20)                             \
    X(STAF_MEDH, QVDBHistoryTable, QVDBHistory, Variable, 2, 20)                                   \
    X(STAF_NOTE, QVDBNoteTable, QVDBNote, Variable, 3, 24)                                         \
    X(STAF_PHOT, XDBBlobTable, XDBBlob, Variable, 0, 16)                                           \
    X(STAF_LICP, XDBOwnedStringTable, XDBOwnedString, Variable, 1, 8)                              \
    X(STAF_SECT, QVDBPersonSectionTable, QVDBPersonSection, Fixed, 0, 12)                          \
    X(STUD_ADDR, QVDBAddressTable, QVDBAddress, Variable, 7, 8)                                    \
    X(STUD_AGGR, QVDBStudentAggrTable, QVDBStudentAggr, Variable, 7, 20)                           \
    X(STUD_ADTM, QVDBStudentAttTable, QVDBStudentAtt, Fixed, 0, 44)                                \
    X(STUD_ATFR, QVDBStudentAttTable, QVDBStudentAtt, Fixed, 0, 44)                                \
    X(STUD_BSCR, QVDBStudentBinScoreTable, QVDBStudentBinScore, Fixed, 0, 24)                      \
    X(STUD_CONT, QVDBContactTable, QVDBContact, Variable, 11, 24)                                  \
    X(STUD_CONT_ADDR, QVDBAddressTable, QVDBAddress, Variable, 7, 8)                               \
    X(STUD_CONT_CUST, XDBCustomFieldTable, XDBCustomField, Variable, 1, 20)                        \
    X(STUD_CUST, XDBCustomFieldTable, XDBCustomField, Variable, 1, 20)                             \
    X(STUD_DSCH, QVDBStudentDailySchedTable, QVDBStudentDailySched, Variable, 0, 8)                \
    X(STUD_FEES, QVDBFeeTable, QVDBFee, Variable, 6, 48)                                           \
    X(STUD_LOCK, QVDBLockerTable, QVDBLocker, Variable, 2, 8)                                      \
    X(STUD_MEDC, XDBCustomFieldTable, XDBCustomField, Variable, 1, 20)                             \
    X(STUD_MEDH, QVDBHistoryTable, QVDBHistory, Variable, 2, 20)                                   \
    X(STUD_NOTE, QVDBNoteTable, QVDBNote, Variable, 3, 24)                                         \
    X(STUD_PHOT, XDBBlobTable, XDBBlob, Variable, 0, 16)                                           \
    X(STUD_LICP, XDBOwnedStringTable, XDBOwnedString, Variable, 1, 8)                              \
    X(STUD_SECT, QVDBPersonSectionTable, QVDBPersonSection, Fixed, 0, 12)                          \
    X(STUD_TSCH, QVDBStudentTermSchedTable, QVDBStudentTermSched, Variable, 0, 16)

// The list as data: the tag, the class names and the record layout of each
// row, in row order. Static tables; nothing to free.
struct QVDBSchoolTableInfo {
    char const* tag;
    char const* tableClass;
    char const* recordClass;
    bool fixed;       // Fixed layout: fixed-size records without strings
    uint32_t strings; // string slots
    uint32_t bytes;   // fixed bytes
};

class QVDBSchoolTables {
public:
    enum : uint32_t { kCount = 76 };

    // The row at position i (0 .. kCount - 1), null beyond.
    static QVDBSchoolTableInfo const* Get(uint32_t i);
    // The position of the tag (exact, case-sensitive), -1 when no school
    // table bears it.
    static int32_t IndexOfTag(char const* tag);

private:
    static QVDBSchoolTableInfo const s_list[];
};
