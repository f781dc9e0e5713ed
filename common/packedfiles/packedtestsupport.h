// Test-only helpers of the packed-archive tests: a temporary folder removed
// with everything in it, and raw file access. Not part of the library.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "xfilespec.h"

namespace packedtest {

class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/packedtestXXXXXX";
        char* made = mkdtemp(pattern);
        m_path = made ? made : "";
        m_path += "/";
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(TempFolder const&) = delete;
    TempFolder& operator=(TempFolder const&) = delete;

    std::string const& Path() const { return m_path; }
    // A path below the folder; names ending in '/' are folders.
    std::string Sub(std::string const& name) const { return m_path + name; }
    XFileSpec Spec(std::string const& name = "") const { return XFileSpec(Sub(name).c_str()); }

private:
    std::string m_path;
};

inline std::vector<uint8_t> ReadBytes(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the bytes, creating the file's folders.
inline void WriteBytes(std::string const& path, std::vector<uint8_t> const& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(std::string const& path, std::string const& text)
{
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A file of that many bytes whose content is cheap to make (sparse zeros
// with one marker byte at the front).
inline void WriteSized(std::string const& path, uint64_t size, uint8_t marker = 0x5A)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (size > 0)
            out.put(static_cast<char>(marker));
    }
    std::filesystem::resize_file(path, size);
}

inline bool FileExists(std::string const& path)
{
    return std::filesystem::exists(path);
}

inline size_t EntryCount(std::string const& folder)
{
    size_t n = 0;
    for (auto const& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++n;
    }
    return n;
}

inline uint32_t BigEndianWord(std::vector<uint8_t> const& bytes, size_t at)
{
    return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) | (uint32_t(bytes[at + 2]) << 8) |
           uint32_t(bytes[at + 3]);
}

}  // namespace packedtest
