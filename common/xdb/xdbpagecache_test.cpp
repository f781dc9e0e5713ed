#include "xdbpagecache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xdbfileio.h"
#include "xfile.h"
#include "xfilespec.h"
#include "xtestfolder.h"

namespace {

const uint32_t kPage = XDBPageCache::kPageSize;

// A data file in a fresh folder, read and written through a cache over it.
class CachedFile {
public:
    explicit CachedFile(uint64_t limit) : m_path(m_folder.File("DATA.TBL")) {
        m_file.Open(XFileSpec(m_path.c_str()), 3, false);
        cache.Reset(limit);
    }
    ~CachedFile() { m_file.Close(); }
    void Write(uint32_t offset, const std::vector<char>& bytes) {
        cache.Write(m_file, offset, bytes.data(), uint32_t(bytes.size()));
    }
    // The file's bytes once the cache has written its pages back.
    std::vector<char> FlushedFile() {
        cache.Flush(m_file);
        m_file.Flush();
        std::string const bytes = XTestReadFile(m_path);
        return std::vector<char>(bytes.begin(), bytes.end());
    }
    void Truncate(uint32_t size) {
        XDBTruncate(m_file, size);
        cache.Truncated(size);
    }
    std::vector<char> Read(uint32_t offset, uint32_t count) {
        std::vector<char> out(count, '?');
        out.resize(cache.Read(m_file, offset, out.data(), count));
        return out;
    }

    XDBPageCache cache;

private:
    XTestFolder m_folder{"xdbpagecache"};
    std::string m_path;
    XFile m_file;
};

std::vector<char> Pattern(uint32_t count, char start) {
    std::vector<char> v(count);
    for (uint32_t i = 0; i < count; ++i) v[i] = char(start + i * 7);
    return v;
}

TEST(XDBPageCache, ReadsMatchTheFileAcrossPagesWritesAndCuts) {
    for (uint64_t limit : {uint64_t(0), uint64_t(kPage), uint64_t(16) * kPage}) {
        SCOPED_TRACE(limit);
        CachedFile f(limit);
        const std::vector<char> first = Pattern(kPage + 100, 1);
        f.Write(0, first);
        EXPECT_EQ(f.Read(kPage - 10, 20), std::vector<char>(first.begin() + kPage - 10, first.begin() + kPage + 10));
        EXPECT_EQ(f.Read(kPage + 90, 50).size(), 10u);  // the file ends
        EXPECT_TRUE(f.Read(kPage + 100, 4).empty());

        // A write into loaded pages and one that extends the file.
        const std::vector<char> patch = Pattern(300, 50);
        f.Write(kPage - 150, patch);
        EXPECT_EQ(f.Read(kPage - 150, 300), patch);
        const std::vector<char> tail = Pattern(40, 90);
        f.Write(kPage + 100, tail);
        EXPECT_EQ(f.Read(kPage + 100, 40), tail);

        // A write that leaves a hole behind the file's end.
        f.Write(3 * kPage + 5, tail);
        EXPECT_EQ(f.Read(3 * kPage + 5, 40), tail);
        EXPECT_EQ(f.Read(kPage + 100, 40), tail);

        // Cutting the file: nothing behind the cut reads back, until written.
        f.Truncate(kPage + 120);
        EXPECT_EQ(f.Read(kPage + 100, 40).size(), 20u);
        EXPECT_TRUE(f.Read(3 * kPage + 5, 4).empty());
        f.Write(kPage + 120, tail);
        EXPECT_EQ(f.Read(kPage + 120, 40), tail);
        EXPECT_LE(f.cache.GetBytesHeld(), limit);

        // Written back, the file holds what was read through the cache.
        std::vector<char> expect = first;
        expect.resize(kPage + 160);
        std::copy(patch.begin(), patch.end(), expect.begin() + kPage - 150);
        std::copy(tail.begin(), tail.begin() + 20, expect.begin() + kPage + 100);
        std::copy(tail.begin(), tail.end(), expect.begin() + kPage + 120);
        EXPECT_EQ(f.FlushedFile(), expect);
    }
}

TEST(XDBPageCache, APageOverTheLimitIsReadAloneBesideAChangedPage) {
    // Page 1 is held changed; page 0 no longer fits. A read across both
    // takes page 0 from the file and page 1 from memory.
    CachedFile f(2 * kPage);
    const std::vector<char> old = Pattern(2 * kPage, 1);
    f.Write(0, old);
    EXPECT_EQ(f.FlushedFile(), old);
    f.cache.Reset(kPage);
    const std::vector<char> patch = Pattern(100, 33);
    f.Write(kPage, patch);
    std::vector<char> expect(old.begin() + kPage - 10, old.begin() + kPage + 10);
    std::copy(patch.begin(), patch.begin() + 10, expect.begin() + 10);
    EXPECT_EQ(f.Read(kPage - 10, 20), expect);
    // Page 0 is written straight to the file, page 1 back on flush.
    f.Write(kPage - 4, Pattern(8, 77));
    std::vector<char> whole = old;
    std::copy(patch.begin(), patch.end(), whole.begin() + kPage);
    const std::vector<char> straddle = Pattern(8, 77);
    std::copy(straddle.begin(), straddle.end(), whole.begin() + kPage - 4);
    EXPECT_EQ(f.Read(0, 2 * kPage), whole);
    EXPECT_EQ(f.FlushedFile(), whole);
}

}  // namespace
