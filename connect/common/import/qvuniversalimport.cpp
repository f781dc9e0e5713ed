#include "qvuniversalimport.h"

#include <cstring>

#include "xpersonnameparser.h"
#include "xstack.h"

char const* const QVUniversalImport::kDefaultDelims = " ,;\t\r\n";
char const* const QVUniversalImport::kOpenQuoteCharacters = "[<'\"\x93\x91\xD2\xD4\xC7";
char const* const QVUniversalImport::kCloseQuoteCharacters = "]>'\"\x94\x92\xD3\xD5\xC8";
char const* const QVUniversalImport::kOnlyStartOpenQuoteCharacters = "'";

QVUniversalImport::QVUniversalImport(QVCardUpdatePrefs const* cardPrefs, XVector const* schools,
                                     QVLDBDatabase* localDB, ILog* log)
    : CardPrefs(cardPrefs), Schools(schools), LocalDB(localDB), Log(log)
{
    FileStack = new XStack();
    NameParser = new XPersonNameParser("");
    BasicTables = new XVector(5);
    UpdateFiles = new QVUpdateFileArray();
    HeaderDelims = kDefaultDelims;
}

QVUniversalImport::~QVUniversalImport()
{
    delete FileStack;
    delete NameParser;
    delete BasicTables;
    UpdateFiles->DeleteAll();
    delete UpdateFiles;
}
