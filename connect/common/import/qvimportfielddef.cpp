/*
 * Builds and searches the dictionary that binds header names to field ids. ResetFieldDefs empties
 * the list, registers the rows of the name table one by one, and then looks up the void and concat
 * definitions again, since the old ones have been deleted. The list stays sorted by name without
 * regard to case, which the search by name depends on; a search by id has to walk it.
 */
#include "qvimportfielddef.h"

#include "qvimportfieldnames.h"
#include "qvsortedbyname.h"

// ---- QVImportFieldDef ------------------------------------------------------

QVUniversalImport::QVImportFieldDef::QVImportFieldDef(int32_t id, XString const& name, XString const& importKey)
    : ID(id), Name(name), ImportKey(importKey), Scramble(true)
{
}

QVUniversalImport::QVImportFieldDef::~QVImportFieldDef() {}

// ---- QVImportFieldDefList --------------------------------------------------

QVUniversalImport::QVImportFieldDefList::QVImportFieldDefList() : XVector(100, Compare) {}

// Deletes no definitions, so DeleteAll has to run first.
QVUniversalImport::QVImportFieldDefList::~QVImportFieldDefList() {}

QVUniversalImport::QVImportFieldDef* QVUniversalImport::QVImportFieldDefList::AddNew(int32_t id, XString const& name,
                                                                                   XString const& importKey)
{
    QVImportFieldDef* def = new QVImportFieldDef(id, name, importKey);
    Add(def);
    return def;
}

// Relies on the order that Compare keeps, so the Name of a definition must not change while it is
// in the list.
QVUniversalImport::QVImportFieldDef* QVUniversalImport::QVImportFieldDefList::FindByName(XString const& name) const
{
    return QVFindFirstCI(*this, name, &QVImportFieldDef::Name);
}

// The list is not ordered by id, hence the walk. For id 24 it gives "S01", not "StdKey", because
// "S01" sorts first.
QVUniversalImport::QVImportFieldDef* QVUniversalImport::QVImportFieldDefList::FindFirstByID(int32_t id) const
{
    for (uint32_t i = 0; i < Count(); ++i)
        if (Get(i)->ID == id)
            return Get(i);
    throw EQVImpFatalError("Error: somehow we have an ID without a field def.");
}

void QVUniversalImport::QVImportFieldDefList::DeleteAll()
{
    for (uint32_t i = Count(); i > 0; --i)
        delete Get(i - 1);
    // The entries still hold deleted pointers at this point; RemoveAll drops them.
    RemoveAll();
}

int QVUniversalImport::QVImportFieldDefList::Compare(void const* a, void const* b)
{
    return static_cast<QVImportFieldDef const*>(a)->Name.CompareCI(static_cast<QVImportFieldDef const*>(b)->Name);
}

// ---- Building the dictionary -----------------------------------------------

void QVUniversalImport::ResetFieldDefs()
{
    // Ends the life of every definition handed out so far, VoidFieldDef and ConcatFieldDef
    // included, until they are set again below.
    FieldDefs->DeleteAll();
    for (uint32_t i = 0; i < kImportFieldNameRowCount; ++i) {
        QVImportFieldNameRow const& row = kImportFieldNameRows[i];
        RegisterFieldNames(row.ID, row.Names[0], row.Names[1], row.Names[2], row.Names[3], row.Names[4]);
    }
    // "-" sorts before "dump", "Ignore" and "void", so it is the void column's
    // definition.
    VoidFieldDef = FieldDefs->FindFirstByID(-1);
    ConcatFieldDef = FieldDefs->FindFirstByID(-2);
}

void QVUniversalImport::RegisterFieldNames(int32_t id, char const* name1, char const* name2, char const* name3,
                                           char const* name4, char const* name5)
{
    for (char const* name : {name1, name2, name3, name4, name5})
        RegisterComplexFieldName(id, XString(name));
}

// "StdLicensePlate#" becomes three definitions of id 65: the name itself, "StdLicensePlateN" and
// "StdLicensePlate". The early return for an empty name also keeps Length() - 1 from wrapping
// around in the test for "#".
void QVUniversalImport::RegisterComplexFieldName(int32_t id, XString const& name)
{
    if (name.Length() == 0)
        return;
    FieldDefs->AddNew(id, name, "");
    if (*name[name.Length() - 1] == '#') {
        XString stem = name.UpToPos(name.Length() - 1);
        FieldDefs->AddNew(id, stem + "N", "");
        FieldDefs->AddNew(id, stem, "");
    }
}
