// QVAutoUpdater: loads one catalogue file ("QVVendor.xml", "QVSIS.xml",
// "QVProduct.xml"), first refreshing the local copy from the maker's web
// site when auto-update is on, and falling back to a backup copy or to the
// copy shipped in the program's "AutoUp" folder when no usable copy is
// there. Its messages go to XAppInfo::AppLog at level 4.
//
// A download is outside input: it is fetched into a temporary file beside
// the local copy and replaces that copy only when its first element is the
// catalogue's root ("QVVendorFile", "QVSISFile", "QVProductFile", chosen by
// the file name); otherwise the local copy stays byte for byte as it was.
#pragma once

#include "xfilespec.h"
#include "xstring.h"
#include "xvector.h"

class QVAutoUpdater {
public:
    // The catalogue's loader: empties the list and reads the file.
    typedef void (*Loader)(XVector& list, XFileSpec const& file);

    // Refreshes (when autoUpdate), falls back and loads; the local folder's
    // file name, if any, is replaced by fileName. An XException of the loader
    // on a backup or shipped copy reaches the caller.
    static void Load(XVector& list, Loader loader, XString const& fileName, XFileSpec const& localFolder,
                     XFileSpec const& backupFolder, bool autoUpdate);

    // The root element a catalogue file of that name must have; empty for an
    // unknown name.
    static char const* RootFor(XString const& fileName);
};
