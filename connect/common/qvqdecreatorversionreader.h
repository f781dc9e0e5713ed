// QVQDECreatorVersionReader: tells which SIS, and which version of its export
// tool, wrote a school's import files (*.QDE), from the directive lines near
// the top of each file:
//
//   #pragma creator <SIS ID> <version>      e.g. "#pragma creator SIRS 2.0.3.3"
//   #pragma exportsource <tool name>        two older export tools
//
// Only the first 200 lines of a file are looked at, and nothing is imported.
// The first two words compare in lower case; the ID comes back in upper case.
// Static functions only.
#pragma once

#include "xfilespec.h"
#include "xstring.h"
#include "xversion.h"

class QVSIS;
class XVector;

class QVQDECreatorVersionReader {
public:
    // True when the file names its creator (a creator or exportsource
    // pragma) within the lines looked at; id and version are what it named
    // (empty and 0.0.0.0 when nothing recognisable). A missing file, or a
    // locked one (with a warning to the application log), gives false.
    // Reading errors of an existing file throw.
    static bool ReadFromFile(XFileSpec const& file, XString& id, XVersion& version);
    // The SIS entry of the list (QVSIS*) and the version named by the first
    // import file of the folder that names its creator; true when the list
    // holds that SIS. Later files are not looked at.
    static bool GetQDESISAndVersion(XFileSpec const& folder, XVector* list, QVSIS*& sis, XVersion& version);
    // The highest version named by any import file of the folder, with its
    // SIS ID; true when at least one file names its creator.
    static bool ReadFromFolder(XFileSpec const& folder, XString& id, XVersion& version);
};
