// Stages of the import whose full form is not built yet. Each keeps the
// line reader's contract: a directive reads the rest of its line, and sizing
// counts nothing (the job bar then stays empty).
#include "qvuniversalimport.h"
#include "xtextfile.h"

namespace {

// Reads up to the line end without passing it.
void DropRestOfLine(XTextFile* file)
{
    while (!file->IsEOF() && !file->IsLineEnd())
        file->ReadChar();
}

}  // namespace

void QVUniversalImport::ProcessCustomField(char, uint32_t) { DropRestOfLine(TextFile); }

void QVUniversalImport::ProcessCustomTableField(char, int32_t, uint32_t, XDBCustomFieldDefTable*, char const*)
{
    DropRestOfLine(TextFile);
}

void QVUniversalImport::ResetCustomFields() {}

uint32_t QVUniversalImport::CalcImportSchoolProgressSize(QVSchoolConf const*) { return 0; }

uint32_t QVUniversalImport::CalcUpdateSchoolProgressSize(QVSchoolConf const*) { return 0; }
