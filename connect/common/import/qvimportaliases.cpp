// The #alias and #column directives and the "Lookup Tables" lines. The
// alias table renames header entries, the column table adds entries to the
// next header; both live for one table of the file (emptied at "*" and with
// the pragmas). Each "Lookup Tables" line adds entries to the lookup table
// its LutKey column names; the tables serve the "@" modifier of later
// headers of the file and of the files it includes.
#include "qvimportfield.h"
#include "qvimportfielddef.h"
#include "qvlut.h"
#include "qvuniversalimport.h"
#include "xfile.h"
#include "xtextfile.h"

namespace {

// The field ids of the columns of a "Lookup Tables" line.
constexpr int32_t kLutKeyID = 534;
constexpr int32_t kLutCodeID = 535;
constexpr int32_t kLutDescID = 536;

}  // namespace

void QVUniversalImport::ProcessAlias(char delimiter)
{
    // "#alias", the delimiter, the alias, the delimiter, the replacement.
    XString alias;
    char d = delimiter;
    bool hasAlias = TextFile->GetNextWordDelim(alias, d, 0) && alias.Length() > 0;
    XString replacement;
    bool hasReplacement = false;
    if (hasAlias) {
        // Read even when empty: two delimiters in a row alias to a blank entry.
        char endedBy = 0;
        hasReplacement = TextFile->GetNextWord(replacement, endedBy, 0, " ");
        if (hasReplacement)
            Aliases->FindOrAddItem(alias)->Value = replacement;
    }
    if (DiagFile != nullptr) {
        DiagFile->WriteString("#alias");
        DiagFile->WriteChar(delimiter);
        DiagFile->WriteChar('"');
        DiagFile->WriteString(alias);
        DiagFile->WriteChar('"');
        DiagFile->WriteChar(delimiter);
        DiagFile->WriteString(replacement);
        DiagFile->WriteString("\r\n");
    }
}

void QVUniversalImport::ProcessColumn(char delimiter)
{
    XString entry;
    char d = delimiter;
    if (TextFile->GetNextWordDelim(entry, d, 0) && entry.Length() > 0)
        Columns->FindOrAddItem(entry);
    if (DiagFile != nullptr) {
        DiagFile->WriteString("// #column");
        DiagFile->WriteChar(delimiter);
        DiagFile->WriteChar('"');
        DiagFile->WriteString(entry);
        DiagFile->WriteString("\"\r\n");
    }
}

void QVUniversalImport::StoreLutFields()
{
    QVLut* lut = Luts->FindOrAddLut(Fields->GetFullValueByID(kLutKeyID));
    // A code opens an entry, the description that follows gives its text;
    // one line may hold several pairs, a description before any code is
    // passed over.
    QVLutItem* entry = nullptr;
    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        int32_t id = field->FieldDef->ID;
        if (id == kLutCodeID)
            entry = lut->FindOrAddItem(field->GetFullValue());
        else if (id == kLutDescID && entry != nullptr)
            entry->Value = CaseAsProperName(field->GetFullValue());
    }
}
