// Test support for the field dictionary and header entries: an importer
// without databases or files, whose dictionary, columns and tables exist and
// whose quote sets are the defaults. Messages go to `log`. Header-only; used
// by the *_test.cpp files only.
#pragma once

#include "qvimportfield.h"
#include "qvimportfielddef.h"
#include "qvlut.h"
#include "qvuniversalimport.h"
#include "xcapturelog.h"

class QVHeaderEntryTestImporter : public QVUniversalImport {
public:
    QVHeaderEntryTestImporter(ILog* log) : QVUniversalImport(nullptr, nullptr, nullptr, log)
    {
        // Made here unless the importer's constructor already made them.
        m_ownsFieldDefs = FieldDefs == nullptr;
        if (m_ownsFieldDefs) {
            FieldDefs = new QVImportFieldDefList();
            ResetFieldDefs();
        }
        m_ownsFields = Fields == nullptr;
        if (m_ownsFields)
            Fields = new QVImportFieldList();
        m_ownsLuts = Luts == nullptr;
        if (m_ownsLuts) {
            Luts = new QVLutArray();
            Aliases = new QVLut("");
            Columns = new QVLut("");
        }
        OpenQuotes = kOpenQuoteCharacters;
        CloseQuotes = kCloseQuoteCharacters;
        StartQuotes = kOnlyStartOpenQuoteCharacters;
    }

    ~QVHeaderEntryTestImporter() override
    {
        if (m_ownsFieldDefs) {
            FieldDefs->DeleteAll();
            delete FieldDefs;
            FieldDefs = nullptr;
        }
        if (m_ownsFields) {
            delete Fields;
            Fields = nullptr;
        }
        if (m_ownsLuts) {
            delete Luts;
            delete Aliases;
            delete Columns;
            Luts = nullptr;
            Aliases = Columns = nullptr;
        }
    }

    QVImportField* Add(char const* entry)
    {
        XString text(entry);
        return AddField(text);
    }

private:
    bool m_ownsFieldDefs;
    bool m_ownsFields;
    bool m_ownsLuts;
};
