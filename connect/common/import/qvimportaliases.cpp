// The #alias and #column directives: the alias table renames header
// entries, the column table adds entries to the next header. Both tables
// live for one table of the file (emptied at "*" and with the pragmas).
#include "qvlut.h"
#include "qvuniversalimport.h"
#include "xfile.h"
#include "xtextfile.h"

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
