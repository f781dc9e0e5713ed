// Import sizing: the files already counted in this run (SizeCache), sorted
// by file name without regard to case. A file is counted once per run, also
// when several files include it or a file of the same name lies elsewhere.
//
// Ownership: the list owns its elements only through DeleteAll; the
// destructor frees the vector alone (the importer calls DeleteAll first).
#pragma once

#include <cstdint>

#include "qvuniversalimport.h"
#include "xstring.h"
#include "xvector.h"

// One counted file: its lines, its includes' lines included.
class QVUniversalImport::QVImportProgressCalcedFile {
public:
    uint32_t Count;
    XString Name;  // the file-name part of its path
};

class QVUniversalImport::QVImportProgressCalcedFileList : public XVector {
public:
    QVImportProgressCalcedFileList();
    ~QVImportProgressCalcedFileList() override;
    QVImportProgressCalcedFileList(QVImportProgressCalcedFileList const&) = delete;
    QVImportProgressCalcedFileList& operator=(QVImportProgressCalcedFileList const&) = delete;

    QVImportProgressCalcedFile* Get(uint32_t index) const
    {
        return static_cast<QVImportProgressCalcedFile*>(XVector::Get(index));
    }
    // Creates an element and adds it at its sorted place.
    QVImportProgressCalcedFile* AddNew(uint32_t count, XString const& name);
    // The element of the name (without regard to case), or null.
    QVImportProgressCalcedFile* FindByName(XString const& name) const;
    void DeleteAll();

    static int Compare(void const* a, void const* b);
};
