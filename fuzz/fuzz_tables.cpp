// Fuzzes the record database's tables: a variable-record table with its
// used and free lists and two indexes, and a fixed-record table with two
// indexes, in either byte order, with and without the encryption engine,
// with the lists in memory or on disk. Reads every record (up to a bound),
// searches through the indexes, then stores, rewrites and reads again. Any
// damage must end in XException.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzzbundle.h"
#include "fuzztables.h"
#include "xdbindex.h"
#include "xexception.h"

namespace {

const uint32_t kMaxRecords = 512;

void Search(XDBIndex* index, XDBRecord const* probe)
{
    XDBIndexSearch search(index);
    std::unique_ptr<XDBRecord> found(search.Find(probe));
    std::unique_ptr<XDBRecord> first(search.FindFirst(probe));
    std::unique_ptr<XDBRecord> next(search.FindNext(probe));
    std::unique_ptr<XDBRecord> last(search.FindLast(probe));
    std::unique_ptr<XDBRecord> previous(search.FindPrev(probe));
}

void ReadTexts(XDBOwnedStringTable* table)
{
    table->OpenRead(table->GetValueIndex());
    uint32_t count = table->Count();
    for (uint32_t i = 0; i < count && i < kMaxRecords; ++i) {
        std::unique_ptr<XDBOwnedString> rec(table->Get(i));
        if (rec && i % 8 == 0)
            Search(table->GetValueIndex(), rec.get());
    }
    table->Close();
}

void WriteTexts(XDBOwnedStringTable* table)
{
    table->OpenReadWrite();
    if (table->Count() > 0) {
        std::unique_ptr<XDBOwnedString> rec(table->Get(0));
        if (rec) {
            rec->PutValue("a longer value than the record held before it");
            table->Put(rec.get());
            rec->PutValue("s");
            table->Put(rec.get());
            Search(table->GetOwnerValueIndex(), rec.get());
        }
    }
    XDBOwnedString added(table->GetDatabase());
    added.PutOwnerIdx(3);
    added.PutValue("added");
    table->Put(&added);
    table->Close();
}

void ReadLinks(XDBOwnedRecordTable* table)
{
    table->OpenRead(table->GetOwnerRecordIndex());
    uint32_t count = table->Count();
    for (uint32_t i = 0; i < count && i < kMaxRecords; ++i) {
        std::unique_ptr<XDBOwnedRecord> rec(table->Get(i));
        if (rec && i % 8 == 0)
            Search(table->GetOwnerRecordIndex(), rec.get());
    }
    table->Close();
}

void WriteLinks(XDBOwnedRecordTable* table)
{
    table->OpenReadWrite();
    // A count far beyond the file stands for records that read as blanks;
    // storing behind them would make a file of that size.
    if (table->Count() < 4096) {
        std::unique_ptr<XDBOwnedRecord> link(table->FindOrNewByOwnerRecord(5, 7));
        if (link) {
            link->PutLinkedRecordIdx(9);
            table->Put(link.get());
        }
    }
    table->Close();
}

// Storing a few short records into a damaged table must not make a file
// much larger than the fuzz input (a free entry far beyond the data would).
void CheckFileSizes(std::string const& folder, size_t input)
{
    for (auto const& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.file_size() > input + (1u << 20)) {
            std::fprintf(stderr, "%s grew to %ju bytes\n", entry.path().c_str(), std::uintmax_t(entry.file_size()));
            std::abort();
        }
    }
}

template <class Step, class Table>
void Run(Step step, Table* table, std::string const& folder, size_t input)
{
    try {
        step(table);
    } catch (XException const& e) {
        if (std::getenv("FUZZ_VERBOSE"))
            std::fprintf(stderr, "%s\n", e.what());
        try {
            table->Close();
        } catch (XException const&) {
        }
    }
    CheckFileSizes(folder, input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    fuzz::Bundle bundle = fuzz::ParseBundle(data, size);
    std::string folder = fuzz::WriteFolder(bundle);
    std::unique_ptr<XRijndaelEngine> engine = fuzz::MakeEngine();
    fuzz::TableDatabase db(folder, bundle.options, engine.get());
    Run(ReadTexts, db.texts, folder, size);
    Run(WriteTexts, db.texts, folder, size);
    Run(ReadTexts, db.texts, folder, size);
    Run(ReadLinks, db.links, folder, size);
    Run(WriteLinks, db.links, folder, size);
    Run(ReadLinks, db.links, folder, size);
    return 0;
}
