/*
 * Orders course records by admin key or by name through single-field comparison chains, and looks
 * a course up in the ADMK index, filling in a new record from the key when none is found.
 */
#include "qvdbcourse.h"

using namespace QVDBOrder;

QVDBCourse::~QVDBCourse() {}

int QVDBCourse::CompareAdminKey(void const* a, void const* b) { return QVDBChain<StrCI<kAdminKey>>(a, b); }
int QVDBCourse::CompareName(void const* a, void const* b) { return QVDBChain<Str<kName>>(a, b); }

QVDBCourseTable::QVDBCourseTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag) {}

QVDBCourseTable::~QVDBCourseTable() {}

#ifndef X_HANDHELD
QVDBCourse* QVDBCourseTable::FindOrNewByAdminKey(char const* key)
{
    return QVDBFindOrNew<QVDBCourse>(Index(Idx::ADMK), GetDatabase(), [&](QVDBCourse& r) {
        r.PutAdminKey(key);
        r.PutName(key);
    });
}
#endif
