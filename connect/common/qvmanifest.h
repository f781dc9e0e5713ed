// QVManifest: the two manifest files of a packed dataset folder, which tell
// the update service and the devices what the folder holds.
//
// "qvmanifest.xml" (XXMLFile, no declaration, every line ended by CR LF):
//   <qvmanifest>
//   <dbversion>V</dbversion>
//   <minimumclientversion>A</minimumclientversion>
//   <syncmessage>M</syncmessage>
//   <created>C</created>
//   <dbfile><source>N</source>        per file, these four lines
//   <destination>N</destination>
//   <size>S</size>
//   </dbfile>
//   </qvmanifest>
//
// "manifest.xml" (every line ended by LF alone):
//   <?xml version="1.0"?>
//   <dataset version="V" created="C" client="A">
//   \t<file href="N" size="S" />       per file
//   </dataset>
//
// V is the database version and A this program's version, four numbers
// joined by points; M the sync message; C the creation time
// "YYYY-MM-DDTHH:MM:SS"; N a file name, S its size as an unsigned 32-bit
// number (4294967295 from 4 GiB on). Both list the same files in the same
// order: the files directly in the folder (sub-folders neither listed nor
// entered) in the folder's listing order, never the two manifests.
// Values are written as they stand, without character references.
#pragma once

#include "xfilespec.h"
#include "xstring.h"
#include "xversion.h"

class QVManifest {
public:
    static char const* const kQVManifestName;  // "qvmanifest.xml"
    static char const* const kManifestName;    // "manifest.xml"

    // Writes both manifests into the folder, replacing them; the file
    // layer's XException reaches the caller.
    static void Create(XFileSpec const& folder, XString const& syncMessage, XVersion const& dbVersion);
};
