/*
 * Replaces a settings file as a whole with contents that a callback writes, and formats single
 * lines of a text dump.
 */
#include "qvsettingsfile.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "xexception.h"
#include "xfile.h"
#include "xxmlfile.h"

void QVSettingsFile::Save(XFileSpec const& file, XString const& root, std::function<void(XXMLFile&)> const& body)
{
    // mkstemp makes the file with mode 0600 and a name no one else holds.
    std::string const pattern = std::string(file.Path()) + ".XXXXXX";
    // mkstemp overwrites the six X characters in place, so it needs a writable buffer with a
    // closing zero.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int const fd = mkstemp(name.data());
    if (fd < 0)
        XException::ThrowFHelper(errno, "Could not create file: %s", name.data());
    // Only the name is needed from here on, as XXMLFile opens the file itself.
    close(fd);

    try {
        // Everything from here to the rename is inside the try, so an exception thrown by body
        // also removes the temporary file.
        XFileSpec const temporary(name.data());
        XXMLFile xml;
        xml.WriteFile(temporary, root, false);
        body(xml);
        xml.EndFileWrite(root);
        // Must come after EndFileWrite, or an unfinished document could replace the old settings.
        if (std::rename(name.data(), file.Path()) != 0)
            XException::ThrowFHelper(errno, "Could not replace file: %s", file.Path());
    } catch (...) {
        std::remove(name.data());
        throw;
    }
}

void QVSettingsFile::DumpLine(XFile& file, char const* name, XString const& value)
{
    file.WriteString("// ");
    file.WriteString(name);
    file.WriteString(": ");
    file.WriteString(value);
    file.WriteString("\r\n");
}
