// XPosixFolders: where the user's special folders and the running program
// are. Special folders follow the XDG base-directory and user-directory
// conventions; the program is found through /proc/self/exe. Functions return
// 0 or a C library error number and never throw. Returned paths are absolute
// and have no trailing "/".
#pragma once

#include <cstdint>
#include <string>

class XPosixFolders {
public:
    // Four-character folder types, as the file-spec layer names them.
    enum : uint32_t {
        kPreferences = 0x70726566,  // 'pref': $XDG_CONFIG_HOME or ~/.config
        kDesktop = 0x6465736B,      // 'desk': XDG_DESKTOP_DIR or ~/Desktop
        kAppSupport = 0x61737570,   // 'asup': $XDG_DATA_HOME or ~/.local/share
        kDocuments = 0x646F6373     // 'docs': XDG_DOCUMENTS_DIR or ~/Documents
    };

    // The folder of the given type; EINVAL for an unknown type, ENOENT when
    // the user's home folder is unknown. The folder need not exist.
    static int Special(uint32_t type, std::string& path);

    // The running program's executable file.
    static int Executable(std::string& path);

private:
    static int Home(std::string& home);
    static std::string ConfigHome(std::string const& home);
    static bool UserDir(std::string const& home, char const* key, std::string& path);
};
