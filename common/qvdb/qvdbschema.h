// QVDBSchema: the field elements of a table's schema file for the school
// record classes: the common record header, one "field" per fixed word or
// string slot, and the "array" elements of word-array blocks, in the layout
// the record database engine's schema file uses. Writes to a file the
// caller owns and has opened.
#pragma once

#include <cstdint>

class XXMLFile;

class QVDBSchema {
public:
    // The common header: the seven flag elements of the record flags word
    // (Visible, ImportedEver, ImportedNow, the reserved bit, Active,
    // Updated, DefinedExplicit) and OwnerIdx.
    static void Header(XXMLFile& file);

    // <field type="type">name</field>
    static void Field(XXMLFile& file, char const* name, char const* type);
    // <field type="fixedint" decimals="d">name</field>
    static void FixedInt(XXMLFile& file, char const* name, uint32_t decimals);
    // <field type="flag" inverted="0|1">name</field>
    static void Flag(XXMLFile& file, char const* name, bool inverted);

    // <array name="name" type="type"> ... </array> around the fields of one
    // entry (type "uint32array", "dualuint32array", ...).
    static void ArrayStart(XXMLFile& file, char const* name, char const* type);
    static void ArrayEnd(XXMLFile& file);
};
