// The importer object: its constants, construction and destruction, and the
// steps of a school's import that prepare and finish its tables.
#include "qvuniversalimport.h"

#include <cstring>

#include "qvdbstaff.h"
#include "qvimportfield.h"
#include "qvimportfielddef.h"
#include "qvimportsizing.h"
#include "qvlut.h"
#include "qvdbstudent.h"
#include "qvldboptimtablebuilder.h"
#include "qvldbschooldatabase.h"
#include "xpersonnameparser.h"
#include "xstack.h"

char const* const QVUniversalImport::kDefaultDelims = " ,;\t\r\n";
// An opening quote at one index is closed by the character at the same index of
// kCloseQuoteCharacters: '[' at 0 by ']', '<' at 1 by '>'. Insert or remove in both strings
// together, or every later pair shifts.
char const* const QVUniversalImport::kOpenQuoteCharacters = "[<'\"\x93\x91\xD2\xD4\xC7";
char const* const QVUniversalImport::kCloseQuoteCharacters = "]>'\"\x94\x92\xD3\xD5\xC8";
char const* const QVUniversalImport::kOnlyStartOpenQuoteCharacters = "'";

namespace {

// The tables a full import or an update keeps open read-write throughout.
char const* const kBasicTableTags[] = {"BELL", "BELT", "BINS", "CALE", "CIDF", "CODF", "CDEF", "GDEF",
                                       "IFIL", "PERD", "ROTD", "TERM", "TIMF", "TUMB", "TUMP", "UFIL"};

// Tables whose records a full import does not hide when the extract no
// longer holds them: the file records, and tables the builder derives.
char const* const kNotImportedTableTags[] = {"IFIL",      "UFIL",      "SECT_MEET", "STUD_ADTM",
                                             "STUD_APER", "STUD_ASEC", "STUD_ATFR"};

// Tags are compared exactly, including case. A table that matches no listed tag counts as
// imported, so a new derived table has to be added to the list to stay out of the pre- and
// post-processing.
bool IsImportedTable(XDBTable* table)
{
    for (char const* tag : kNotImportedTableTags)
        if (strcmp(table->GetTag(), tag) == 0)
            return false;
    return true;
}

}  // namespace

QVUniversalImport::QVUniversalImport(QVCardUpdatePrefs const* cardPrefs, XVector const* schools,
                                     QVLDBDatabase* localDB, ILog* log)
    : CardPrefs(cardPrefs), Schools(schools), LocalDB(localDB), Log(log)
{
    FieldDefs = new QVImportFieldDefList();
    Fields = new QVImportFieldList();
    FileStack = new XStack();
    Luts = new QVLutArray();
    Aliases = new QVLut(XString(""));
    Columns = new QVLut(XString(""));
    NameParser = new XPersonNameParser("");
    BasicTables = new XVector(5);
    SizeCache = new QVImportProgressCalcedFileList();
    UpdateFiles = new QVUpdateFileArray();
    Builder = new QVLDBOptimTableBuilder(XDateTime::Now());
    HeaderDelims = kDefaultDelims;
    // Comes after the allocations because it fills FieldDefs; it also sets VoidFieldDef and
    // ConcatFieldDef.
    ResetFieldDefs();
}

// A pending custom field definition is not deleted here but by the member
// PendingCustomFieldCleanup, whose destructor runs after this body. ClearPendingCustomField must
// therefore not use the objects deleted below.
QVUniversalImport::~QVUniversalImport()
{
    FieldDefs->DeleteAll();
    delete FieldDefs;
    delete Fields;
    delete FileStack;
    delete Luts;
    delete Aliases;
    delete Columns;
    delete NameParser;
    delete BasicTables;
    SizeCache->DeleteAll();
    delete SizeCache;
    // The elements go first, as deleting the array alone would leak them.
    UpdateFiles->DeleteAll();
    delete UpdateFiles;
    delete Builder;
    ResetRetainedRecords();
}

// Luts is left alone: lookup tables last for a whole top-level file and are emptied by EmptyLuts.
void QVUniversalImport::ResetPerTableDefinitions()
{
    Aliases->DeleteAll();
    Columns->DeleteAll();
}

void QVUniversalImport::EmptyLuts() { Luts->DeleteAll(); }

void QVUniversalImport::OpenBasicTables()
{
    if (!WriteDB)
        return;
    // Drops the pointers of an earlier call without deleting the tables, which the vector does not
    // own. A second call thus lists 16 tables again, not 32.
    BasicTables->RemoveAll();
    for (char const* tag : kBasicTableTags) {
        // Each listed tag must exist in SchoolDB, since the result is dereferenced at once.
        XDBTable* table = SchoolDB->GetTableByTag(tag);
        table->OpenReadWrite();
        BasicTables->Append(table);
    }
}

// Uses the same table filter as PostProcessSchoolRecords, so a table prepared here is also one
// that can be finished there.
void QVUniversalImport::PreProcessSchoolRecords()
{
    if (!WriteDB)
        return;
    XVector& tables = SchoolDB->GetTables();
    for (uint32_t i = 0; i < tables.Count(); ++i) {
        XDBTable* table = static_cast<XDBTable*>(tables.Get(i));
        if (IsImportedTable(table))
            SchoolDB->PreProcessImportedTable(table);
    }
}

void QVUniversalImport::PostProcessSchoolRecords()
{
    // A full import whose last file is an update file hides nothing.
    if (!WriteDB || IsUpdateFile)
        return;
    XVector& tables = SchoolDB->GetTables();
    for (uint32_t i = 0; i < tables.Count(); ++i) {
        XDBTable* table = static_cast<XDBTable*>(tables.Get(i));
        if (IsImportedTable(table))
            SchoolDB->PostProcessImportedTable(table);
    }
}

// Deletes without putting, so changes not yet stored are lost. Clearing the pointers lets the
// destructor call this again harmlessly and makes the next GetRetainedStudent or GetRetainedStaff
// fetch its record afresh.
void QVUniversalImport::ResetRetainedRecords()
{
    delete RetainedStudent;
    RetainedStudent = nullptr;
    delete RetainedStaff;
    RetainedStaff = nullptr;
}
