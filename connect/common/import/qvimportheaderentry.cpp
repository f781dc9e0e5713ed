// Header entries: one entry of a header line becomes one column.
//
// An entry is a sequence of parts. The first part is the column's name
// unless the entry starts with a modifier character; every further part
// starts with one of the fifteen modifier characters and runs to the next
// modifier character outside quotes, or to the end of the entry:
//
//   name  ":" width   "=" default   "!" value replaced by the default
//   "@" lookup table  "-" text removed  "%" characters removed
//   "{" leading characters removed  "}" trailing characters removed
//   "^" value that skips the line  "?" value that keeps the line
//   "+" concatenation piece  "~" companion column  "$" reads no data
//   "&", "*" accepted and ignored
//
// A stretch between an open-quote and a close-quote character may hold
// modifier characters; the quotes are dropped and the part counts as quoted
// (a quoted "+" part is separator text, an unquoted one names a column).
#include "qvimportfield.h"
#include "qvimportfielddef.h"
#include "qvlut.h"

#include <cstring>
#include <string>

#include "ilog.h"

namespace {

char const kModifiers[] = "~!@$%^?&*-=+:{}";

bool IsModifier(char c)
{
    return c != '\0' && std::strchr(kModifiers, c) != nullptr;
}

bool IsIn(XString const& set, char c)
{
    return c != '\0' && set.StrChr(c) != nullptr;
}

// The width of a ":" part made of digits only: 0 when it is empty. Digits of
// any length are compared as a number, so a long one never wraps to a small
// width. A part with any other character leaves the width as it was.
void ReadFixedWidth(XString const& part, int32_t& width)
{
    if (!part.ContainsOnly("0123456789"))
        return;
    char const* digits = part.Get();
    while (*digits == '0')
        ++digits;
    uint32_t value = 0;
    if (std::strlen(digits) <= 3)
        for (; *digits != '\0'; ++digits)
            value = value * 10 + static_cast<uint32_t>(*digits - '0');
    else
        value = 1000;
    if (value > 255)
        throw EQVImpError("Fixed fields cannot exceed 255 characters in width.");
    width = static_cast<int32_t>(value);
}

void AddValue(XOrderedStringVector* values, XString const& value)
{
    if (!values->Contains(value))
        values->AddString(value);
}

}  // namespace

bool QVUniversalImport::GetFieldDescPart(char const*& cursor, char& modifier, XString& part, bool& quoted)
{
    modifier = '\0';
    part = "";
    quoted = false;
    if (*cursor == '\0')
        return false;
    if (IsModifier(*cursor))
        modifier = *cursor++;
    std::string text;
    bool inQuote = false;
    for (; *cursor != '\0'; ++cursor) {
        char c = *cursor;
        if (inQuote) {
            if (IsIn(CloseQuotes, c)) {
                inQuote = false;
                continue;
            }
        } else if (IsModifier(c)) {
            break;
        } else if (IsIn(OpenQuotes, c)) {
            inQuote = true;
            quoted = true;
            continue;
        }
        text += c;
    }
    part.Put(text.data(), static_cast<uint32_t>(text.size()));
    return true;
}

QVUniversalImport::QVImportField* QVUniversalImport::AddField(XString& entry)
{
    QVImportField* field = Fields->AddNew();
    field->FieldDef = VoidFieldDef;
    entry.Trim();
    field->HeaderName = entry;

    // The alias table rewrites the whole entry, modifiers included; the
    // column keeps the entry as written as its name.
    XString asWritten;
    XString aliased = Aliases->Lookup(entry);
    if (aliased != entry) {
        asWritten = entry;
        entry = aliased;
        field->Aliased = true;
    }
    if (entry.Length() == 0) {
        Log->InfoF("%sTried to add blank header value.", FileLocation());
        return field;
    }

    char const* cursor = entry.Get();
    char modifier;
    XString part;
    bool quoted;
    QVImportConcatField* piece = nullptr;  // the piece whose column is still to come
    while (GetFieldDescPart(cursor, modifier, part, quoted)) {
        switch (modifier) {
        case '\0': {
            field->HeaderName = field->Aliased ? asWritten : part;
            // Aliases apply at most twice per entry (the entry, then its name
            // part), so alias tables that name each other cannot loop.
            QVImportFieldDef* def = FieldDefs->FindByName(part);
            if (def == nullptr)
                def = FieldDefs->FindByName(Aliases->Lookup(part));
            field->FieldDef = def != nullptr ? def : VoidFieldDef;
            break;
        }
        case ':':
            ReadFixedWidth(part, field->FixedWidth);
            break;
        case '=':
            field->DefaultValue = part;
            break;
        case '!':
            AddValue(field->UseDefaultValues, part);
            break;
        case '@':
            field->Lut = Luts->FindLut(part);
            if (field->Lut == nullptr)
                Log->WarningF("%sTried to use as yet undefined lookup table: %s", FileLocation(), part.Get());
            break;
        case '-':
            field->StripText = part;
            break;
        case '%':
            field->StripChars = part;
            break;
        case '{':
            field->StripLeading = part;
            break;
        case '}':
            field->StripTrailing = part;
            break;
        case '^':
            AddValue(field->SkipValues, part);
            HasLineFilters = true;
            break;
        case '?':
            AddValue(field->OnlyValues, part);
            HasLineFilters = true;
            break;
        case '+':
            if (piece == nullptr)
                piece = field->ConcatPieces->AddNew();
            if (quoted) {
                piece->Separator += part;
            } else {
                piece->ColumnName = part;
                piece = nullptr;
            }
            break;
        case '~': {
            QVImportField* companion = new QVImportField();
            companion->HeaderName = part;
            try {
                field->Companions->Append(companion);
            } catch (...) {
                delete companion;
                throw;
            }
            break;
        }
        case '$':
            field->ReadsData = false;
            break;
        default:  // "&" and "*"
            break;
        }
    }
    return field;
}

void QVUniversalImport::ConcatenateHeader()
{
    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        for (QVImportConcatField* piece = field->ConcatPieces->First(); piece != nullptr;
             piece = field->ConcatPieces->Next(piece)) {
            // A piece of separator text alone names no column, not even a
            // blank-named one.
            piece->Field = piece->ColumnName.Length() != 0 ? Fields->FindByLiteralName(piece->ColumnName) : nullptr;
        }
        if (field->CompanionsResolved)
            continue;
        // Warn first, then swap the placeholders for the columns they name:
        // a log that throws leaves every placeholder in place.
        XVector& companions = *field->Companions;
        for (uint32_t i = 0; i < companions.Count(); ++i) {
            XString const& name = static_cast<QVImportField*>(companions.Get(i))->HeaderName;
            if (Fields->FindByLiteralName(name) == nullptr)
                Log->WarningF("%sCould not find specified ignore field: %s", FileLocation(), name.Get());
        }
        for (uint32_t i = 0; i < companions.Count(); ++i) {
            QVImportField* placeholder = static_cast<QVImportField*>(companions.Get(i));
            companions.Put(Fields->FindByLiteralName(placeholder->HeaderName), i);
            delete placeholder;
        }
        field->CompanionsResolved = true;
    }
}
