// XTestFolder: a fresh folder for a test, made with mkdtemp under /tmp and
// removed with everything in it when the object goes. When the folder cannot
// be made the path is empty and nothing is removed. XTestReadFile reads a
// whole file. Header-only; used by the *_test.cpp files only.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "xfilespec.h"

class XTestFolder {
public:
    // The folder is "/tmp/<prefix>" and six random characters.
    explicit XTestFolder(char const* prefix = "xtest")
    {
        std::string const pattern = std::string("/tmp/") + prefix + "XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        char const* made = mkdtemp(name.data());
        m_path = made ? made : "";
    }
    ~XTestFolder()
    {
        if (m_path.empty())
            return;
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    XTestFolder(XTestFolder const&) = delete;
    XTestFolder& operator=(XTestFolder const&) = delete;

    // The folder's path, without a final '/'.
    std::string const& Path() const { return m_path; }
    // The path of a name inside the folder.
    std::string File(std::string const& name) const { return m_path + "/" + name; }
    // The folder as a spec (ending in '/').
    XFileSpec Spec() const { return XFileSpec((m_path + "/").c_str()); }

private:
    std::string m_path;
};

// The bytes of the file; empty when it cannot be read.
inline std::string XTestReadFile(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
