// QVLDBImportFile and QVLDBImportFileTable: the import files of a school
// already read (table IFIL) and the update files already applied (UFIL),
// each with the modification date and time it had then. Desktop only.
// Records returned by the table belong to the caller.
#pragma once

#include "qvdbkind.h"
#include "xdbvariablerectable.h"

#define QVLDB_IMPORTFILE_FIELDS(X)                                                                 \
    X(WORD, FileModDate, QVDBDateWord, QVDB_NONE)                                                  \
    X(WORD, FileModTime, QVDBTimeWord, QVDB_NONE)                                                  \
    X(STR, FileName)

class QVLDBImportFile : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, QVLDB_IMPORTFILE_FIELDS)

public:
    QVDB_VARIABLE_RECORD_CONSTRUCTORS(QVLDBImportFile)
    ~QVLDBImportFile() override;

    // FileName, case-sensitive.
    static int CompareFileName(void const* a, void const* b);
};

#define QVLDB_IMPORTFILE_INDEXES(X) X(FNAM, QVLDBImportFile::CompareFileName, Table, Key("FileName"))

class QVLDBImportFileTable : public XDBVariableRecTable {
    QVDB_INDEXES(QVLDB_IMPORTFILE_INDEXES)

public:
    QVLDBImportFileTable(XDBDatabase* database, char const* tag);
    ~QVLDBImportFileTable() override;

    QVDB_TABLE(QVLDBImportFile, XDBVariableRecTable)
    // The record of that exact name, or a new unsaved one with FileName set.
    QVLDBImportFile* FindOrNewByFileName(XString const& name);
};
