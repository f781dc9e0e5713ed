/*
 * Writes pieces of a table's schema file by passing single fields on to XDBRecord and building
 * array elements directly on the XML file. ArrayStart and ArrayEnd must be called in pairs, with
 * the entry's fields written in between.
 */
#include "qvdbschema.h"

#include "xdbrecord.h"
#include "xstring.h"
#include "xxmlfile.h"

void QVDBSchema::Header(XXMLFile& file) { XDBRecord::SchemaFixed(file); }

void QVDBSchema::Field(XXMLFile& file, char const* name, char const* type)
{
    XDBRecord::SchemaField(file, name, type);
}

void QVDBSchema::FixedInt(XXMLFile& file, char const* name, uint32_t decimals)
{
    XDBRecord::SchemaFixedInt(file, name, decimals);
}

void QVDBSchema::Flag(XXMLFile& file, char const* name, bool inverted) { XDBRecord::SchemaFlag(file, name, inverted); }

// Both attributes have to be written before the declaration ends.
void QVDBSchema::ArrayStart(XXMLFile& file, char const* name, char const* type)
{
    file.WriteElementStart(XString("array"));
    file.WriteElementAttribute(XString("name"), XString(name));
    file.WriteElementAttribute(XString("type"), XString(type));
    file.WriteElementDeclarationEnd(false);
}

void QVDBSchema::ArrayEnd(XXMLFile& file) { file.WriteElementEnd(XString("array")); }
