// QVDBSchema: shorthands for the field elements of a table's schema file,
// over the record database engine's writers (XDBRecord::SchemaField and the
// variable record's array writers), whose output they are. Writes to a file
// the caller owns and has opened. Record kinds declared with qvdbkind.h get
// their schema from their rows; these serve hand-written parts.
#pragma once

#include <cstdint>

class XXMLFile;

class QVDBSchema {
public:
    // The common header: the record flags word's seven flags and OwnerIdx.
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
