#include "xdbentrystore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <vector>

#include "xdbtestsupport.h"

namespace {

using xdbtest::TempFolder;

// Runs the same random inserts, erases and overwrites on a store and on a
// plain vector and compares them entry by entry.
void Churn(XDBEntryStore& store, std::vector<uint32_t>& model, uint32_t words, uint32_t steps, uint32_t seed)
{
    std::mt19937 random(seed);
    for (uint32_t step = 0; step < steps; ++step) {
        uint32_t const count = store.Count();
        uint32_t const what = random() % 10;
        if (what < 6 || count == 0) {
            uint32_t const position = count ? random() % (count + 1) : 0;
            std::vector<uint32_t> entry(words);
            for (uint32_t& w : entry)
                w = random();
            store.Insert(position, entry.data());
            model.insert(model.begin() + position * words, entry.begin(), entry.end());
        } else if (what < 8) {
            uint32_t const position = random() % count;
            store.Erase(position);
            model.erase(model.begin() + position * words, model.begin() + (position + 1) * words);
        } else {
            uint32_t const position = random() % count;
            uint32_t const value = random();
            store.At(position)[0] = value;
            model[position * words] = value;
        }
    }
}

void ExpectSame(XDBEntryStore const& store, std::vector<uint32_t> const& model, uint32_t words)
{
    ASSERT_EQ(model.size(), static_cast<size_t>(store.Count()) * words);
    for (uint32_t i = 0; i < store.Count(); ++i)
        for (uint32_t w = 0; w < words; ++w)
            ASSERT_EQ(model[i * words + w], store.At(i)[w]) << i;
    std::vector<uint32_t> copied;
    store.CopyOut([&](uint32_t const* entries, uint32_t count) { copied.insert(copied.end(), entries, entries + count * words); });
    EXPECT_EQ(model, copied);
}

TEST(EntryStoreTest, ASpillingStoreKeepsWhatAStoreInMemoryWould)
{
    for (uint32_t words : {1u, 2u}) {
        SCOPED_TRACE(words);
        TempFolder folder;
        XDBEntryStore store(words);
        store.KeepHints(true);
        std::vector<uint32_t> model;
        Churn(store, model, words, 3000, 7);
        // Four chunks' worth of memory for some twenty chunks of entries.
        store.Spill(folder.Spec("LIST.swap"), 4 * 513 * 4 * words);
        ASSERT_TRUE(store.IsSpilling());
        EXPECT_FALSE(store.KeepsHints());
        // The scratch file has no name in the folder.
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
        Churn(store, model, words, 20000, 11);
        // Looking ahead reads nothing back: an entry whose chunk is in the
        // scratch file has no address.
        uint32_t out = 0;
        for (uint32_t i = 0; i < store.Count(); ++i) {
            uint32_t const* at = store.Resident(i);
            if (!at) {
                ++out;
                continue;
            }
            ASSERT_EQ(model[i * words], at[0]) << i;
        }
        EXPECT_GT(out, 0u);
        EXPECT_EQ(nullptr, store.Resident(store.Count()));
        ExpectSame(store, model, words);
        store.Clear();
        EXPECT_FALSE(store.IsSpilling());
        EXPECT_EQ(0u, store.Count());
    }
}

// A store that only grows at its end finds its chunks by arithmetic; one
// insert in the middle ends that, and every entry is still where it was put.
TEST(EntryStoreTest, EntriesAppendedThenOneInsertedStayInPlace)
{
    XDBEntryStore store(1);
    std::vector<uint32_t> model;
    for (uint32_t i = 0; i < 5000; ++i) {
        store.Insert(i, &i);
        model.push_back(i);
    }
    ExpectSame(store, model, 1);
    uint32_t const extra = 99999;
    store.Insert(700, &extra);
    model.insert(model.begin() + 700, extra);
    for (uint32_t i = store.Count(); i-- > 0;)  // backwards: no chunk found last helps
        ASSERT_EQ(model[i], store.At(i)[0]) << i;
    ExpectSame(store, model, 1);
}

TEST(EntryStoreTest, AStoreThatCannotMakeItsScratchFileStaysInMemory)
{
    XDBEntryStore store(1);
    uint32_t const one = 1;
    store.Insert(0, &one);
    store.Spill(XFileSpec("/nonexistent-folder/LIST.swap"), 4096);
    EXPECT_FALSE(store.IsSpilling());
    EXPECT_EQ(1u, store.At(0)[0]);
}

}  // namespace
