#include "qvdbschema.h"

#include "xstring.h"
#include "xxmlfile.h"

namespace {

void FieldWith(XXMLFile& file, char const* name, char const* type, char const* attribute, XString const& value)
{
    file.WriteElementStart(XString("field"));
    file.WriteElementAttribute(XString("type"), XString(type));
    if (attribute)
        file.WriteElementAttribute(XString(attribute), value);
    file.WriteElementString(XString(name));
    file.WriteElementEnd(XString("field"));
}

} // namespace

void QVDBSchema::Header(XXMLFile& file)
{
    Flag(file, "Visible", false);
    Flag(file, "ImportedEver", true);
    Flag(file, "ImportedNow", true);
    Flag(file, "Reserved", true);
    Flag(file, "Active", false);
    Flag(file, "Updated", true);
    Flag(file, "DefinedExplicit", true);
    Field(file, "OwnerIdx", "uint32");
}

void QVDBSchema::Field(XXMLFile& file, char const* name, char const* type)
{
    FieldWith(file, name, type, nullptr, XString());
}

void QVDBSchema::FixedInt(XXMLFile& file, char const* name, uint32_t decimals)
{
    FieldWith(file, name, "fixedint", "decimals", XString(decimals));
}

void QVDBSchema::Flag(XXMLFile& file, char const* name, bool inverted)
{
    FieldWith(file, name, "flag", "inverted", XString(inverted ? "1" : "0"));
}

void QVDBSchema::ArrayStart(XXMLFile& file, char const* name, char const* type)
{
    file.WriteElementStart(XString("array"));
    file.WriteElementAttribute(XString("name"), XString(name));
    file.WriteElementAttribute(XString("type"), XString(type));
    file.WriteElementDeclarationEnd(false);
}

void QVDBSchema::ArrayEnd(XXMLFile& file) { file.WriteElementEnd(XString("array")); }
