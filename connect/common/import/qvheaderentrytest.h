// Test support for the field dictionary and header entries: an importer
// without schools, databases or files, with the default quote sets. Messages
// go to the log it is given. Header-only; used by the *_test.cpp files only.
#pragma once

#include "qvimportfield.h"
#include "qvimportfielddef.h"
#include "qvlut.h"
#include "qvuniversalimport.h"
#include "xcapturelog.h"

class QVHeaderEntryTestImporter : public QVUniversalImport {
public:
    explicit QVHeaderEntryTestImporter(ILog* log) : QVUniversalImport(nullptr, nullptr, nullptr, log)
    {
        OpenQuotes = kOpenQuoteCharacters;
        CloseQuotes = kCloseQuoteCharacters;
        StartQuotes = kOnlyStartOpenQuoteCharacters;
    }

    // AddField of a copy of the entry.
    QVImportField* Add(char const* entry)
    {
        XString text(entry);
        return AddField(text);
    }
};
