// Test-only helpers of the packed-archive tests, on top of the record
// database's test helpers (temporary folder, raw file access): text files,
// large sparse files and folder entry counts. Not part of the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "xdbtestsupport.h"

namespace packedtest {

using xdbtest::FileExists;
using xdbtest::ReadBytes;
using xdbtest::TempFolder;
using xdbtest::WriteBytes;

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

inline size_t EntryCount(std::string const& folder)
{
    size_t n = 0;
    for (auto const& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++n;
    }
    return n;
}

}  // namespace packedtest
