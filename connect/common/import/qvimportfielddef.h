// The field dictionary: every header name the importer understands, each
// bound to a numeric field id (QVImportFieldDef), in a list sorted by name
// without regard to case (QVImportFieldDefList, the importer's FieldDefs).
// Header parsing finds a column's definition here by name; from then on the
// record kinds and store routines work with the id alone.
//
// Ownership: the list owns its definitions. The vector itself never deletes
// them: DeleteAll deletes every one and empties the list, and the importer
// calls it before deleting the list. A definition returned by AddNew,
// FindByName or FindFirstByID stays valid until DeleteAll (or, for a custom
// name, until the custom-field reset removes it).
#pragma once

#include <cstdint>

#include "qvuniversalimport.h"
#include "xstring.h"
#include "xvector.h"

// One accepted header name.
class QVUniversalImport::QVImportFieldDef {
public:
    QVImportFieldDef(int32_t id, XString const& name, XString const& importKey);
    virtual ~QVImportFieldDef();
    QVImportFieldDef(QVImportFieldDef const&) = delete;
    QVImportFieldDef& operator=(QVImportFieldDef const&) = delete;

    int32_t ID;         // -1 ignored column, -2 "Concat", 0 to 552 a field
    XString Name;       // the name as the dictionary spells it
    XString ImportKey;  // empty, or the import key of the custom field a custom name fills
    XString Label;      // empty for the standard names; a custom field's display name
    bool Scramble;      // the diagnostic file scrambles this column's values
};

// The dictionary: sorted by Name without regard to case, equal names in the
// order they were added. Grows by 100 entries.
class QVUniversalImport::QVImportFieldDefList : public XVector {
public:
    QVImportFieldDefList();
    ~QVImportFieldDefList() override;
    QVImportFieldDefList(QVImportFieldDefList const&) = delete;
    QVImportFieldDefList& operator=(QVImportFieldDefList const&) = delete;

    QVImportFieldDef* Get(uint32_t index) const { return static_cast<QVImportFieldDef*>(XVector::Get(index)); }

    // Creates a definition (Label empty, Scramble true) and inserts it at its
    // sorted place, behind any definition of an equal name.
    QVImportFieldDef* AddNew(int32_t id, XString const& name, XString const& importKey);
    // Binary search: the first definition whose Name equals the name without
    // regard to case, or null. No trimming: "StdKey " is not "StdKey".
    QVImportFieldDef* FindByName(XString const& name) const;
    // Walks the list in name order: the first definition of the id. Throws
    // EQVImpFatalError when no definition has it.
    QVImportFieldDef* FindFirstByID(int32_t id) const;
    // Deletes every definition and empties the list.
    void DeleteAll();

    static int Compare(void const* a, void const* b);
};
