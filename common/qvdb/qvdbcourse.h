// QVDBCourse and QVDBCourseTable: the courses a school teaches (table CORS).
// Records returned by the table belong to the caller.
#pragma once

#include "qvdbkind.h"
#include "xdbvariablerectable.h"

#define QVDB_COURSE_FIELDS(X)                                                                      \
    X(STR, AdminKey)                                                                               \
    X(STR, Name)                                                                                   \
    X(STR, Subject)

class QVDBCourse : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVDB_COURSE_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVDBCourse)
    ~QVDBCourse() override;

    static int CompareAdminKey(void const* a, void const* b);
    static int CompareName(void const* a, void const* b);
};

#define QVDB_COURSE_INDEXES(X) X(ADMK, QVDBCourse::CompareAdminKey, Desktop, Key("AdminKey"))

class QVDBCourseTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVDB_COURSE_INDEXES)

public:
    QVDBCourseTable(XDBDatabase* database, char const* tag);
    ~QVDBCourseTable() override;

    QVDB_TABLE(QVDBCourse, XDBVariableRecTable)
#ifndef X_HANDHELD
    // A new course gets the key as AdminKey and Name.
    QVDBCourse* FindOrNewByAdminKey(char const* key);
#endif
};
