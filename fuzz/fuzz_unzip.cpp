// Fuzzes the card writer's unpacking of the program archive,
// QVCardBuilder::UnzipArchive, over a fuzzed zip into a scratch folder.
// Besides memory errors, a finding is anything written beside that folder,
// a link or special file in it, a temporary file left behind, or a file
// whose bytes are not the whole, CRC-checked contents of an entry of that
// name (a partial file under an entry's final name).

#include <sys/stat.h>
#include <unzip.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fuzzbundle.h"
#include "qvcardbuilder.h"
#include "xcapturelog.h"
#include "xexception.h"
#include "xprogress.h"

namespace fs = std::filesystem;

namespace {

using Contents = std::vector<uint8_t>;

[[noreturn]] void Fail(char const* what, std::string const& path)
{
    std::fprintf(stderr, "fuzz_unzip: %s: %s\n", what, path.c_str());
    std::abort();
}

// An entry name as a path below the folder: empty and "." parts dropped.
std::string Normal(std::string const& name)
{
    std::string out;
    for (std::string const& part : fuzz::PathParts(name))
        if (part != ".")
            out += (out.empty() ? "" : "/") + part;
    return out;
}

// The whole contents of every entry that reads to its end with a matching
// CRC and size, by normalised name.
std::multimap<std::string, Contents> GoodEntries(std::string const& archive)
{
    std::multimap<std::string, Contents> entries;
    unzFile zip = unzOpen(archive.c_str());
    if (zip == nullptr)
        return entries;
    std::vector<char> name(1 << 16);
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info info;
        if (unzGetCurrentFileInfo(zip, &info, name.data(), uLong(name.size() - 1), nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            unzOpenCurrentFile(zip) != UNZ_OK)
            continue;
        name.back() = 0;
        Contents bytes;
        char chunk[4096];
        int read = 0;
        while ((read = unzReadCurrentFile(zip, chunk, sizeof chunk)) > 0)
            bytes.insert(bytes.end(), chunk, chunk + read);
        bool const whole = read == 0 && bytes.size() == info.uncompressed_size;
        if (unzCloseCurrentFile(zip) == UNZ_OK && whole)
            entries.emplace(Normal(name.data()), std::move(bytes));
    }
    unzClose(zip);
    return entries;
}

Contents Read(fs::path const& path)
{
    fuzz::Bundle one = fuzz::ReadFolder(path.parent_path().string(), 0, false);
    for (fuzz::BundleFile& file : one.files)
        if (file.name == path.filename().string())
            return std::move(file.bytes);
    return {};
}

// The scratch layout: the archive and, two folders down, the target folder
// with a sibling that must stay empty, so that a way out is seen even a few
// levels up.
char const* const kOutside[] = {"archive.zip", "x", "x/y", "x/y/side"};
char const* const kOut = "x/y/out";

void CheckFile(fs::path const& path, std::string const& relative, std::multimap<std::string, Contents> const& good)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        Fail("cannot stat", path.string());
    if (S_ISDIR(info.st_mode))
        return;
    if (!S_ISREG(info.st_mode))
        Fail("made a link or special file", path.string());
    Contents const bytes = Read(path);
    auto const range = good.equal_range(relative);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == bytes)
            return;
    Fail("a file that is no whole entry of that name", relative);
}

void Check(std::string const& base, std::string const& archive)
{
    std::multimap<std::string, Contents> const good = GoodEntries(archive);
    std::string const out = base + kOut;
    for (fs::directory_entry const& entry : fs::recursive_directory_iterator(base)) {
        std::string const relative = fs::relative(entry.path(), base).generic_string();
        if (relative.rfind(std::string(kOut) + "/", 0) == 0) {
            CheckFile(entry.path(), fs::relative(entry.path(), out).generic_string(), good);
            continue;
        }
        bool expected = relative == kOut;
        for (char const* name : kOutside)
            expected |= relative == name;
        if (!expected)
            Fail("written outside the folder", relative);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    fuzz::Bundle bundle;
    bundle.files.push_back({"archive.zip", std::vector<uint8_t>(data, data + size)});
    std::string const base = fuzz::WriteFolder(bundle);
    fs::create_directories(base + kOut);
    fs::create_directories(base + "x/y/side");
    std::string const archive = base + "archive.zip";
    XCaptureLog log;
    XProgress progress(0);
    progress.SetLog(&log);
    QVCardBuilder builder;
    builder.Progress(&progress);
    try {
        builder.UnzipArchive(XFileSpec((base + kOut + "/").c_str()), XFileSpec(archive.c_str()));
    } catch (XException const&) {
    }
    Check(base, archive);
    return 0;
}
