// QVSettingsFile: writes a settings file of the connector that may carry an
// encoded password ("QVConfig.xml", "QVPrefs.xml"). The encoding only
// obscures, so such a file must be readable by its owner alone, and a failed
// save must not destroy the settings that were there before.
//
// The contents go into a temporary file beside the target, created with mode
// 0600, which is renamed over the target once it is written and closed; the
// target then has mode 0600 whatever it had before. On any failure the
// temporary file is removed, the target is left as it was and the
// XException passes to the caller.
#pragma once

#include <functional>

#include "xfilespec.h"
#include "xstring.h"

class XFile;
class XXMLFile;

class QVSettingsFile {
public:
    // Opens the XML file with the root (no declaration, no namespace), lets
    // body write the elements inside it, and ends the root.
    static void Save(XFileSpec const& file, XString const& root, std::function<void(XXMLFile&)> const& body);

    // One line of a settings text dump (diagnostics bundle): "// name: value"
    // ended by CR LF.
    static void DumpLine(XFile& file, char const* name, XString const& value);
};
