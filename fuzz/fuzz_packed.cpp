// Fuzzes the packed reader: a packed folder (the FILE table with its used
// list and PATH index, and the archives PF-1, PF-2, ...) is installed as
// XFile's file layer; every file the table lists (up to a bound) is looked
// up, opened, read whole and read again from the end; a missing one and a
// folder are asked for too. Any damage must end in XException.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzzbundle.h"
#include "packeddb.h"
#include "packedfile.h"
#include "packedfiletable.h"
#include "packedreader.h"
#include "xexception.h"
#include "xfile.h"

namespace {

const uint32_t kMaxFiles = 64;

void ReadThrough(XFileSpec const& spec)
{
    XFile file;
    file.Open(spec, XFile::kRead, true);
    uint32_t size = file.Size();
    std::vector<char> bytes(4096);
    uint32_t done = 0;
    while (done < size) {
        uint32_t n = static_cast<uint32_t>(bytes.size());
        file.Read(bytes.data(), n);
        if (n == 0)
            break;
        done += n;
    }
    file.Position(-4, 2);
    XString line;
    file.ReadLine(line);
    file.Close();
}

void Serve(std::string const& folder)
{
    XFileSpec root(folder.c_str());
    PackedReader::Start(root);
    PackedReader* reader = PackedReader::Installed();
    PackedFileTable* table = reader->GetDatabase()->GetFileTable();
    std::vector<std::string> paths;
    for (uint32_t i = 0; i < table->Count() && i < kMaxFiles; ++i) {
        std::unique_ptr<PackedFile> file(table->Get(i));
        if (file && file->GetPartialPath())
            paths.push_back(file->GetPartialPath());
    }
    paths.push_back("missing.txt");
    for (std::string const& path : paths) {
        try {
            XFileSpec spec((folder + path).c_str());
            reader->Exists(spec);
            ReadThrough(spec);
        } catch (XException const&) {
        }
    }
    reader->Exists(XFileSpec((folder + "S1/").c_str()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    fuzz::Bundle bundle = fuzz::ParseBundle(data, size);
    std::string folder = fuzz::WriteFolder(bundle);
    try {
        Serve(folder);
    } catch (XException const&) {
    }
    PackedReader::Stop();
    return 0;
}
