/*
 * Turns a fuzz input into files on disk and back. ParseBundle decodes the bytes into named files,
 * and WriteFolder puts them into the scratch folder that FreshFolder makes once per process.
 * ReadFolder and WriteBundle go the other way, from a real folder to the byte form. The scratch
 * folder's path is the state the calls share, so a second WriteFolder deletes what the first one
 * wrote.
 */
#include "fuzzbundle.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace fuzz {

namespace {

const size_t kMaxFiles = 32;

// part_start is true at the beginning and after each '/', and a '/' or '.' met in that state is
// refused. So "/a", "a//b", "../a" and ".x" fail while "a/b.c" passes, and an accepted name joined
// to a folder stays below it.
bool NameAllowed(std::string const& name)
{
    if (name.empty() || name.back() == '/')
        return false;
    bool part_start = true;
    for (char c : name) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-';
        if (c == '/') {
            if (part_start)
                return false;
            part_start = true;
        } else if (c == '.') {
            if (part_start)
                return false;
            part_start = false;
        } else if (plain) {
            part_start = false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

Bundle ParseBundle(uint8_t const* data, size_t size)
{
    Bundle bundle;
    if (size == 0)
        return bundle;
    bundle.options = data[0];
    size_t at = 1;
    while (at < size && bundle.files.size() < kMaxFiles) {
        size_t name_size = data[at++];
        name_size = std::min(name_size, size - at);
        std::string name(reinterpret_cast<char const*>(data + at), name_size);
        at += name_size;
        uint32_t length = 0;
        // Input that ends inside the size leaves the missing high bytes zero. The bytes 2, 1, 0, 0
        // give 2 + (1 << 8) = 258.
        for (int i = 0; i < 4 && at < size; ++i)
            length |= uint32_t(data[at++]) << (8 * i);
        // Capped by what is left, so a huge size field cannot make the vector larger than the
        // input.
        size_t take = std::min<size_t>(length, size - at);
        BundleFile file{name, std::vector<uint8_t>(data + at, data + at + take)};
        at += take;
        // A refused entry is dropped after at has moved past its bytes, so the next entry still
        // starts at the right place. It does not count towards kMaxFiles.
        if (NameAllowed(name))
            bundle.files.push_back(std::move(file));
    }
    return bundle;
}

std::vector<uint8_t> WriteBundle(Bundle const& bundle)
{
    std::vector<uint8_t> out{bundle.options};
    for (BundleFile const& file : bundle.files) {
        // The length field is one byte. A longer name would have its length cut by the cast, and
        // ParseBundle would then read the rest of the name as the size and contents.
        if (file.name.size() > 255)
            throw std::runtime_error("bundle name too long: " + file.name);
        out.push_back(uint8_t(file.name.size()));
        out.insert(out.end(), file.name.begin(), file.name.end());
        uint32_t length = uint32_t(file.bytes.size());
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(length >> (8 * i)));
        out.insert(out.end(), file.bytes.begin(), file.bytes.end());
    }
    return out;
}

Bundle ReadFolder(std::string const& folder, uint8_t options, bool recurse)
{
    Bundle bundle;
    bundle.options = options;
    std::vector<fs::path> paths;
    if (recurse) {
        for (fs::directory_entry const& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                paths.push_back(entry.path());
    } else {
        for (fs::directory_entry const& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file())
                paths.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting gives the same bundle for the same folder.
    std::sort(paths.begin(), paths.end());
    for (fs::path const& path : paths) {
        std::ifstream in(path, std::ios::binary);
        BundleFile file;
        file.name = fs::relative(path, folder).generic_string();
        file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        bundle.files.push_back(std::move(file));
    }
    return bundle;
}

std::string FreshFolder()
{
    static std::string folder;
    if (folder.empty()) {
        char const* base = std::getenv("FUZZ_TMPDIR");
        if (!base)
            base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/xfuzz-XXXXXX";
        // mkdtemp replaces the six X's in place, so pattern holds the real name afterwards.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a folder in " + std::string(base));
        folder = pattern + "/";
        // Registered once, after the static string was constructed, so at exit it runs before that
        // string is destroyed.
        std::atexit([] { fs::remove_all(folder); });
    }
    for (fs::directory_entry const& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
    return folder;
}

std::string WriteFolder(Bundle const& bundle)
{
    std::string folder = FreshFolder();
    for (BundleFile const& file : bundle.files) {
        fs::path path = fs::path(folder) / file.name;
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        // Names may clash within a bundle. With "a" before "a/b", the parent cannot be made
        // because "a" is a file; with "a/b" first, "a" is already a folder. Either way the later
        // entry is skipped.
        if (error || fs::is_directory(path))
            continue;
        WriteFile(path.string(), file.bytes);
    }
    return folder;
}

std::vector<std::string> PathParts(std::string const& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        // An empty part is a leading, trailing or doubled '/': "a//b" gives "a" and "b".
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Replaces an existing file. The parent folder must exist already; WriteFolder creates it first.
void WriteFile(std::string const& path, std::vector<uint8_t> const& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace fuzz
