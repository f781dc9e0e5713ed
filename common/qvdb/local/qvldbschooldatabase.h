// QVLDBSchoolDatabase: one school's database in the desktop's local
// database. After the 76 school tables it creates the 8 desktop-only tables
// of QVLDB_LOCAL_TABLES and registers the lookup indexes through which the
// SIS import finds records by their SIS keys (QVLDB_LOOKUP_INDEXES). A new
// one is seeded with a default calendar, the after-school period and three
// attendance grade definitions (Initialize).
//
// Made by QVLDBDatabase::LoadSchoolDB (budget 100,000,000) or directly (the
// SIS import uses 200,000,000); the caller deletes it. The base database
// owns the tables.
#pragma once

#include <cstdint>

#include "qvdbschooldatabase.h"

// X(TAG, TableClass, RecordClass, Layout, Strings, Bytes), as the school
// tables; constructed in this order after them.
#define QVLDB_LOCAL_TABLES(X)                                                                      \
    X(IFIL, QVLDBImportFileTable, QVLDBImportFile, Variable, 1, 16)                                \
    X(IMP_MEET, QVDBMeetingTable, QVDBMeeting, Fixed, 0, 24)                                       \
    X(SECT_BINS, QVLDBSecBinTable, XDBOwnedRecord, Fixed, 0, 12)                                   \
    X(SECT_BINI, QVLDBSecBinTable, XDBOwnedRecord, Fixed, 0, 12)                                   \
    X(SECT_MEET, QVDBMeetingTable, QVDBMeeting, Fixed, 0, 24)                                      \
    X(STUD_APER, QVDBStudentAttTable, QVDBStudentAtt, Fixed, 0, 44)                                \
    X(STUD_ASEC, QVDBStudentAttTable, QVDBStudentAtt, Fixed, 0, 44)                                \
    X(UFIL, QVLDBImportFileTable, QVLDBImportFile, Variable, 1, 16)

// The lookup indexes in registration order: X(TAG, Level, NAME) registers
// the index NAME that the table class level Level declares on the table
// TAG; TARGET(TAG) registers CDOU's lookup by target.
#define QVLDB_LOOKUP_INDEXES(X, TARGET)                                                            \
    X(ATTC, QVDBAttCodeTable, ADMK)                                                                \
    X(ATTR, QVDBAttReasonTable, ADMK)                                                              \
    X(BELL, QVDBBellTable, ADMK)                                                                   \
    X(BELT, QVDBSchedParamTable, OADM)                                                             \
    X(BINS, QVDBSchedParamTable, ADMK)                                                             \
    X(BINS, QVDBSchedParamTable, OADM)                                                             \
    X(BINS, QVDBBinTable, SEDT)                                                                    \
    X(CALE, QVDBCalendarTable, ADMK)                                                               \
    X(CDIN, QVDBCndInTable, ADMK)                                                                  \
    X(CDOU, QVDBCndOutTable, OADM)                                                                 \
    TARGET(CDOU)                                                                                   \
    X(CDIN_TYPE, QVDBCndTypeTable, ADMK)                                                           \
    X(CDOU_REAS, QVDBCndTypeTable, ADMK)                                                           \
    X(CDOU_STAT, QVDBCndTypeTable, ADMK)                                                           \
    X(CDOU_TYPE, QVDBCndTypeTable, ADMK)                                                           \
    X(CORS, QVDBCourseTable, ADMK)                                                                 \
    X(FEAC, QVDBFeeAccountTable, ADMK)                                                             \
    X(PERD, QVDBSchedParamTable, ADMK)                                                             \
    X(PERD, QVDBSchedParamTable, OADM)                                                             \
    X(ROOM, QVDBRoomTable, ADMK)                                                                   \
    X(ROTD, QVDBSchedParamTable, ADMK)                                                             \
    X(ROTD, QVDBSchedParamTable, OADM)                                                             \
    X(SECT, QVDBSectionTable, ADMK)                                                                \
    X(SECT, QVDBSectionTable, NMRM)                                                                \
    X(STUD, QVDBMainPersonTable, ADMK)                                                             \
    X(STUD_ASEC, QVDBStudentAttTable, STTD)                                                        \
    X(STAF, QVDBMainPersonTable, ADMK)                                                             \
    X(TERM, QVDBSchedParamTable, ADMK)                                                             \
    X(TERM, QVDBSchedParamTable, OADM)                                                             \
    X(TIMF, QVDBSchedParamTable, ADMK)                                                             \
    X(TIMF, QVDBSchedParamTable, OADM)                                                             \
    X(TUMB, QVDBTumbleTable, ADMK)                                                                 \
    X(TUMP, QVDBTumblePeriodTable, ADMK)

#define QVLDB_LOCAL_TABLE_DECLARE_(tag, table, record, layout, strings, bytes) class table;
QVLDB_LOCAL_TABLES(QVLDB_LOCAL_TABLE_DECLARE_)
#undef QVLDB_LOCAL_TABLE_DECLARE_

class QVLDBSchoolDatabase : public QVDBSchoolDatabase {
public:
    // The seeded records: the default calendar, whose lists every calendar
    // without terms, days, periods or time frames of its own takes, and the
    // grade definitions of excused and unexcused absences and tardies.
    static constexpr uint32_t kDefaultCalendarIdx = 0;
    static constexpr uint32_t kExcAbsGradeDefIdx = 0;
    static constexpr uint32_t kUnExcAbsGradeDefIdx = 1;
    static constexpr uint32_t kTardyGradeDefIdx = 2;

    QVLDBSchoolDatabase(XFileSpec const& folder, uint32_t memoryBudget, QVDBDatabase* district);
    ~QVLDBSchoolDatabase() override;

    // Seeds the defaults, each table opened read-write and closed again,
    // each record the stored one with that number or else a new one:
    // CALE 0 "Default Calendar" (empty admin key), PERD 0 the after period
    // "AFTER" (no calendar, defined explicitly), GDEF 0-2 "EAbs", "UAbs",
    // "Late" with field types 5, 6, 7. A second run adds nothing.
    void Initialize() override;

#define QVLDB_LOCAL_TABLE_MEMBER_(tag, table, record, layout, strings, bytes) table* m_##tag;
    QVLDB_LOCAL_TABLES(QVLDB_LOCAL_TABLE_MEMBER_)
#undef QVLDB_LOCAL_TABLE_MEMBER_

private:
    void RegisterLookupIndexes();
};
