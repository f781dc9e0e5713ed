// A fuzz input that stands for a folder of files: one option byte, then
// entries of a name length (one byte), the name, a size (four bytes, least
// significant first) and the bytes; an entry cut short takes what is left.
// Names are relative paths of letters, digits, '.', '_', '-' and '/' (no
// empty part, none starting with '.'); entries with other names are passed
// over. The seed maker writes real folders in this form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

struct BundleFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

struct Bundle {
    uint8_t options = 0;
    std::vector<BundleFile> files;
};

Bundle ParseBundle(uint8_t const* data, size_t size);
std::vector<uint8_t> WriteBundle(Bundle const& bundle);

// The files of the folder, by relative path; with recurse, those of its
// sub-folders too.
Bundle ReadFolder(std::string const& folder, uint8_t options, bool recurse = true);

// A folder of this process for the fuzzed files, emptied on every call;
// its path ends in '/'.
std::string FreshFolder();
// Empties FreshFolder() and writes the bundle's files into it.
std::string WriteFolder(Bundle const& bundle);

// The non-empty parts of a path between its '/'.
std::vector<std::string> PathParts(std::string const& path);

// Writes bytes to a file (the seed maker's corpus files).
void WriteFile(std::string const& path, std::vector<uint8_t> const& bytes);

}  // namespace fuzz
