// Test support for the district database's tests and its subclasses':
// QVDBPlainDistrict, a district whose school databases are plain school
// databases (the caller deletes what LoadSchoolDB returns). The engine, when
// given, stays the caller's. Used by the *_test.cpp files only.
#pragma once

#include "qvdbdatabase.h"
#include "qvdbschooldatabase.h"
#include "xfilespec.h"
#include "xstring.h"

class XEncryptionEngine;

class QVDBPlainDistrict : public QVDBDatabase {
public:
    explicit QVDBPlainDistrict(XFileSpec const& folder, XEncryptionEngine* engine = nullptr)
        : QVDBDatabase(folder, 1000000, engine)
    {
    }
    QVDBSchoolDatabase* LoadSchoolDB(XString const& schoolID) override
    {
        XFileSpec folder;
        GetSchoolDBFolder(folder, schoolID);
        return new QVDBSchoolDatabase(folder, 1000000, this);
    }
};
