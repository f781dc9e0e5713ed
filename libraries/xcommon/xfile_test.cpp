/*
 * Runs XFile against real files in a scratch folder and, in the last test, against a file layer
 * kept in memory. Most tests put known bytes on disk, work on them through one XFile, then close
 * it and compare the whole file, because written bytes may sit in the stream until then. The
 * write-failure counter and the installed layer belong to the whole process, so tests that set
 * them must put them back before the next test runs.
 */
#include "xfile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "xexception.h"
#include "xfilespec.h"
#include "xtestfolder.h"

namespace {

// GoogleTest builds a new fixture for each test, so the members below are made anew every time.
class XFileTest : public ::testing::Test {
protected:
    // With an empty scratch path m_dir would be "/", and the tests would write at the root of the
    // file system.
    void SetUp() override { ASSERT_FALSE(m_scratch.Path().empty()); }

    XFileSpec Spec(char const* name) const { return XFileSpec((m_dir + name).c_str()); }
    std::string Bytes(char const* name) const
    {
        return XTestReadFile(m_dir + name);
    }
    void Put(char const* name, std::string const& bytes) const
    {
        // The temporary stream closes at the end of the statement, so the bytes are on disk when
        // Put returns. Binary mode keeps line ends as given.
        std::ofstream(m_dir + name, std::ios::binary) << bytes;
    }

    XTestFolder m_scratch{"xfile_test_"};
    // Built from m_scratch, which must therefore stay declared before it.
    std::string const m_dir = m_scratch.Path() + "/";
};

TEST_F(XFileTest, WritersPutBytesInTheirDocumentedOrder)
{
    XFile f;
    f.Open(Spec("w.bin"), XFile::kWrite);
    f.WriteLongLE(0x01020304);
    f.WriteLongBE(0x01020304);
    f.WriteShortLE(0x0102);
    f.WriteShortBE(0x0102);
    f.WriteNString(XString("abc"));
    f.WriteBool(true);
    f.WriteBlanks(2);
    f.WriteCleanString(XString("a\tb\r\nc"));
    f.WriteEOF();
    f.WriteUInt32(0x01020304);
    // The integers take 4 + 4 + 2 + 2 = 12 bytes, the counted string 4 + 3, the bool 1, the blanks
    // 2, the cleaned string 6, the end mark 1 and the last integer 4, which makes 33.
    EXPECT_EQ(f.Position(), 33u);
    f.Close();
    // The length is passed because the text holds zero bytes. The literal is split before "abc"
    // since those letters are hex digits and would be taken into the \x03 escape. The last four
    // bytes assume a little-endian machine, as WriteUInt32 uses the machine's order.
    std::string expected("\x01\x02\x03\x04\x04\x03\x02\x01\x01\x02\x02\x01"
                         "\x00\x00\x00\x03"
                         "abc\x01  a b  c\xFF\x04\x03\x02\x01",
                         33);
    EXPECT_EQ(Bytes("w.bin"), expected);

    f.Open(Spec("w.bin"), XFile::kRead);
    EXPECT_EQ(f.Size(), 33u);
    EXPECT_EQ(static_cast<uint32_t>(f.ReadLongLE()), 0x01020304u);
    // Offset 12 is where the string's 4-byte length starts, after the four integers; offset 29
    // below is where the last integer starts.
    f.Position(12, 0);
    XString s;
    f.ReadNString(s);
    EXPECT_STREQ(s.Get(), "abc");
    f.Position(29, 0);
    EXPECT_EQ(f.ReadUInt32(), 0x01020304u);
    EXPECT_TRUE(f.IsEOF());
}

TEST_F(XFileTest, OpenModesTruncateAppendAndRefuseFolders)
{
    Put("a.txt", "hello");
    XFile f;
    f.Open(Spec("a.txt"), XFile::kWrite | XFile::kAppend);
    EXPECT_EQ(f.Position(), 5u);
    f.WriteString("!");
    f.Close();
    EXPECT_EQ(Bytes("a.txt"), "hello!");

    // Opening for writing alone empties the file, even though nothing is written before Close.
    f.Open(Spec("a.txt"), XFile::kWrite);
    EXPECT_EQ(f.Position(), 0u);
    f.Close();
    EXPECT_EQ(Bytes("a.txt"), "");

    // Read-write creates a missing file.
    f.Open(Spec("new.bin"), XFile::kRead | XFile::kWrite);
    f.Close();
    EXPECT_TRUE(Spec("new.bin").Exists());

    // m_dir ends in a slash, so the path has no file name and is refused before the system is
    // asked.
    XFileSpec folder(m_dir.c_str());
    try {
        f.Open(folder, XFile::kRead);
        FAIL();
    } catch (XException const& e) {
        EXPECT_EQ(std::string(e.what()), "Can't open non-file: " + m_dir);
    }
    try {
        f.Open(Spec("missing.txt"), XFile::kRead);
        FAIL();
    } catch (XException const& e) {
        EXPECT_EQ(std::string(e.what()), "Could not open file: " + m_dir + "missing.txt");
    }
}

TEST_F(XFileTest, ReadLineSplitsOnEveryLineEnd)
{
    // CR LF after "a" is one line end and the lone CR after "b" is another. The explicit length
    // gives all 9 bytes.
    Put("lines.txt", std::string("a\r\nb\rc\n\rd", 9));
    for (bool buffered : {false, true}) {
        XFile f;
        f.Open(Spec("lines.txt"), XFile::kRead, buffered);
        std::vector<std::string> lines;
        while (!f.IsEOF()) {
            XString line;
            f.ReadLine(line);
            lines.push_back(line.Get());
        }
        // LF followed by CR is two line ends.
        EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "", "d"})) << buffered;
        f.Rewind();
        // The last line, "d", counts although no line end follows it.
        EXPECT_EQ(f.CountLines(), 5u);
    }
}

TEST_F(XFileTest, ReadLineIntoSmallBufferLeavesTheRest)
{
    Put("l.txt", "abcd\nx");
    XFile f;
    f.Open(Spec("l.txt"), XFile::kRead, true);
    // Room for two characters and the terminator, so "abcd" takes two reads.
    char buf[3];
    f.ReadLine(buf, 3);
    EXPECT_STREQ(buf, "ab");
    f.ReadLine(buf, 3);
    EXPECT_STREQ(buf, "cd");
    // Size 1 leaves room for the terminator alone. The read must not take the line end, which the
    // next call still finds.
    f.ReadLine(buf, 1);
    EXPECT_STREQ(buf, "");
    f.ReadLine(buf, 3);  // the line end left over
    EXPECT_STREQ(buf, "");
    f.ReadLine(buf, 3);
    EXPECT_STREQ(buf, "x");
    EXPECT_TRUE(f.IsEOF());
}

TEST_F(XFileTest, BufferedReadPastEndGivesZerosAndKeepsCountAndPosition)
{
    Put("short.bin", "xyz");
    XFile f;
    f.Open(Spec("short.bin"), XFile::kRead, true);
    unsigned char buf[8];
    // Filled with a value other than 0, so that zeros found afterwards must have been put there by
    // Read.
    memset(buf, 0xAA, sizeof buf);
    uint32_t n = 8;
    f.Read(buf, n);
    EXPECT_EQ(n, 8u);
    EXPECT_EQ(f.Position(), 8u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 8), std::string("xyz\0\0\0\0\0", 8));

    // One character at the end and a step back leaves the file at its end.
    f.Position(3, 0);
    // Reading at the end still moves the position, from 3 to 4, which is why one step back lands
    // on 3 again.
    EXPECT_EQ(f.ReadChar(), 0);
    f.UnReadChar();
    EXPECT_EQ(f.Position(), 3u);
    EXPECT_TRUE(f.IsEOF());

    // A read that starts inside the window and runs past the end.
    f.Position(1, 0);
    memset(buf, 0xAA, sizeof buf);
    // Read takes count by reference, and the assignment passes n itself, already set to 4. Two
    // bytes come from the file and two are zeros.
    f.Read(buf, n = 4);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 4), std::string("yz\0\0", 4));
}

TEST_F(XFileTest, BufferedReadsAcrossWindowsMatchTheFile)
{
    std::string content;
    // The letters repeat every 26 bytes, so a read that slips by a few bytes shows up as a wrong
    // letter.
    for (int i = 0; i < 3000; ++i)
        content += static_cast<char>('a' + i % 26);
    Put("big.txt", content);
    XFile f;
    f.Open(Spec("big.txt"), XFile::kRead, true);
    std::string got;
    while (!f.IsEOF()) {
        got += f.ReadChar();
        // This happens at 700, 1400, 2100 and 2800 characters. The character stepped over is taken
        // from content, so got stays level with the position; a wrong position would spoil what is
        // read next.
        if (got.size() % 700 == 0) {  // step back and forth across windows
            f.UnReadChar();
            got.pop_back();
            f.SkipBytes(1);
            got += content[got.size()];
        }
    }
    EXPECT_EQ(got, content);
    // The ten bytes lie on both sides of offset 1024, the length of a window.
    f.Position(1020, 0);
    char block[10];
    uint32_t n = 10;
    f.Read(block, n);
    EXPECT_EQ(std::string(block, 10), content.substr(1020, 10));
    std::vector<char> large(2000);
    f.Position(5, 0);
    n = 2000;
    f.Read(large.data(), n);  // more than a window: read straight through
    EXPECT_EQ(n, 2000u);
    EXPECT_EQ(std::string(large.data(), 2000), content.substr(5, 2000));
    // The large read started at 5 and took 2000 bytes, so the next is 2005, and looking at it must
    // not move the position.
    EXPECT_EQ(f.PeekChar(), content[2005]);
    EXPECT_EQ(f.Position(), 2005u);
}

TEST_F(XFileTest, WritingABufferedFileGoesToTheLogicalPosition)
{
    Put("rw.txt", "abcdef");
    XFile f;
    f.Open(Spec("rw.txt"), XFile::kRead | XFile::kWrite, true);
    EXPECT_EQ(f.ReadChar(), 'a');  // the window now holds the whole file
    // The write at offset 1 overlaps the window, which is dropped; the next read fetches from the
    // file again at offset 2.
    f.WriteChar('X');
    EXPECT_EQ(f.Position(), 2u);
    EXPECT_EQ(f.ReadChar(), 'c');
    f.Rewind();
    XString line;
    f.ReadLine(line);
    EXPECT_STREQ(line.Get(), "aXcdef");  // the window does not keep the old byte
    f.Close();
    EXPECT_EQ(Bytes("rw.txt"), "aXcdef");
}

TEST_F(XFileTest, MoveHandlesOverlapInBothDirections)
{
    std::string content;
    // The pattern repeats every 251 bytes, which does not divide a block of 1024, so a block
    // copied to or from the wrong place would not match by chance.
    for (int i = 0; i < 5000; ++i)
        content += static_cast<char>(i * 7 % 251);
    struct Case {
        // The cases move down, move up, move down by only 10 bytes, move up with 1500 bytes shared
        // between the ranges, and move a range onto itself.
        uint32_t to, from, count;
    } cases[] = {{0, 100, 4000}, {100, 0, 4000}, {10, 20, 3000}, {2000, 1000, 2500}, {0, 0, 10}};
    for (Case const& c : cases) {
        Put("m.bin", content);
        XFile f;
        f.Open(Spec("m.bin"), XFile::kRead | XFile::kWrite);
        f.Move(c.to, c.from, c.count);
        f.Close();
        std::string expected = content;
        // The expected bytes are cut from the untouched original, so a move that reads bytes it
        // has already overwritten gives a different file.
        expected.replace(c.to, c.count, content.substr(c.from, c.count));
        EXPECT_EQ(Bytes("m.bin"), expected) << c.to << " " << c.from;
    }
}

TEST_F(XFileTest, SizeLengthensWithoutTouchingDataAndTruncateShortens)
{
    Put("s.bin", "abcdef");
    XFile f;
    f.Open(Spec("s.bin"), XFile::kRead | XFile::kWrite);
    f.Size(4);  // already long enough: no byte changes
    // Size(4) changes no byte of the 6-byte file but still sets the position.
    EXPECT_EQ(f.Position(), 4u);
    f.Size(10);
    EXPECT_EQ(f.Position(), 10u);
    EXPECT_EQ(f.Size(), 10u);
    f.Truncate(3);
    EXPECT_EQ(f.Size(), 3u);
    EXPECT_EQ(f.Position(), 3u);
    // Truncate moved the position from 10 back to 3, so the letter lands right after "abc".
    f.WriteChar('Z');
    f.Close();
    EXPECT_EQ(Bytes("s.bin"), "abcZ");
    EXPECT_EQ(Spec("s.bin").FileSize(), 4u);

    // Offsets past 2 GiB are unsigned 32-bit positions (a sparse file here).
    f.Open(Spec("huge.bin"), XFile::kRead | XFile::kWrite);
    // 0x90000000 is above 0x7FFFFFFF, the largest signed 32-bit value, so a signed position along
    // the way would turn negative.
    f.Size(0x90000000u);
    EXPECT_EQ(f.Position(), 0x90000000u);
    EXPECT_EQ(f.Size(), 0x90000000u);
    f.Move(0x8FFFFFF0u, 0, 4);
    // Shortened again, so the folder is not left with a file of more than 2 GiB.
    f.Truncate(0);
    EXPECT_EQ(f.Size(), 0u);
}

TEST_F(XFileTest, TheWriteSeamFailsTheNthWriteOnceOrFromThenOn)
{
    // The failing is turned off by a destructor, so it ends even if an exception leaves the test
    // early. Left on, it would reach writes in later tests.
    struct Off {
        ~Off() { XFile::FailWrite(0); }
    } off;
    for (bool from_then_on : {false, true}) {
        XFile f;
        f.Open(Spec("seam.bin"), XFile::kWrite);
        // Called after Open, so counting starts with the 'a' below and 'b' is the second write.
        XFile::FailWrite(2, from_then_on);
        f.WriteChar('a');
        try {
            f.WriteChar('b');
            ADD_FAILURE() << "the second write went through";
        } catch (XException const& e) {
            EXPECT_EQ(ENOSPC, e.Code());
        }
        if (from_then_on)
            EXPECT_THROW(f.WriteChar('c'), XException);
        else
            f.WriteChar('c');
        // Failed writes are counted too: 'a', 'b' and 'c' make three in both rounds.
        EXPECT_EQ(3u, XFile::WriteCount());
        XFile::FailWrite(0);
        f.WriteChar('d');
        f.Close();
        // A failed write leaves the position where it was, so the next one that succeeds follows
        // 'a' directly and leaves no gap.
        EXPECT_EQ(from_then_on ? "ad" : "acd", Bytes("seam.bin"));
    }
}

TEST_F(XFileTest, PositionalReadsAndWritesMixWithTheStream)
{
    struct Off {
        ~Off() { XFile::FailWrite(0); }
    } off;
    Put("at.bin", "0123456789");
    {
        XFile f;
        f.Open(Spec("at.bin"), XFile::kRead | XFile::kWrite);
        f.Position(2, 0);
        // A stream write still in the stream's buffer reaches the file
        // before a positional read.
        f.WriteString("ab");
        char got[4] = {};
        // The file now reads "01ab456789", and four bytes from offset 1 are "1ab4". The position
        // stays at 4, where the stream write ended.
        EXPECT_EQ(4u, f.ReadAt(1, got, 4));
        EXPECT_EQ(std::string("1ab4"), std::string(got, 4));
        EXPECT_EQ(4u, f.Position());
        // Bytes 8 and 9 are replaced and one is added, so the file grows from 10 to 11 bytes.
        f.WriteAt(8, "XYZ", 3);
        EXPECT_EQ(4u, f.Position());
        EXPECT_EQ(11u, f.Size());
        EXPECT_EQ(2u, f.ReadAt(9, got, 4));  // the file ends two bytes in
        EXPECT_EQ(std::string("YZ"), std::string(got, 2));
        XFile::FailWrite(1);
        // The failure comes before any byte is written, which is why the file still starts with
        // '0' below.
        EXPECT_THROW(f.WriteAt(0, "!", 1), XException);
        XFile::FailWrite(0);
        f.Close();
        EXPECT_EQ("01ab4567XYZ", Bytes("at.bin"));
    }

    // A stream read after a positional write sees the new bytes, not what
    // the stream read ahead.
    XFile f;
    f.Open(Spec("at.bin"), XFile::kRead | XFile::kWrite);
    // This read may bring more of the file into the stream's buffer, including the '1' that the
    // positional write then replaces.
    EXPECT_EQ('0', f.ReadChar());
    f.WriteAt(1, "#", 1);
    EXPECT_EQ('#', f.ReadChar());
}

TEST_F(XFileTest, SkipsSpacesAndWhiteSpace)
{
    // After the 'x' come a tab, 0x01, 0x80, a space and 0xA0, the five bytes the second skip
    // passes. The first skip stops at the 'x'.
    Put("ws.txt", std::string("   x\t\x01\x80 \xA0y", 10));
    XFile f;
    f.Open(Spec("ws.txt"), XFile::kRead, true);
    EXPECT_EQ(f.SkipSpaces(), 3u);
    EXPECT_EQ(f.ReadChar(), 'x');
    EXPECT_EQ(f.SkipWhiteSpace(), 5u);  // bytes 0x80 and above count as white space
    EXPECT_EQ(f.ReadChar(), 'y');
}

TEST_F(XFileTest, WriteFileContentsAppendsAnotherFile)
{
    std::string content(10000, 'q');
    // A different last byte shows that the tail of the source arrives, not just the right number
    // of bytes.
    content[9999] = 'e';
    Put("src.bin", content);
    XFile f;
    f.Open(Spec("dst.bin"), XFile::kWrite);
    f.WriteString("head");
    f.WriteFileContents(Spec("src.bin"));
    f.Close();
    EXPECT_EQ(Bytes("dst.bin"), "head" + content);
    f.Open(Spec("dst.bin"), XFile::kWrite);
    // The source's failure to open passes through to the caller as XException.
    EXPECT_THROW(f.WriteFileContents(Spec("none.bin")), XException);
}

// A layer that serves files from memory below its root.
class MemoryLayer : public IFileLayer {
public:
    explicit MemoryLayer(std::string const& root) : m_root(root.c_str()) {}
    XFileSpec RootFolder() const override { return m_root; }
    bool Exists(XFileSpec const& spec) const override
    {
        // The root itself exists too, though it is no entry in the map. Files are keyed by their
        // path below the root.
        return spec == m_root || m_files.count(spec.PathBeyondRootFolder(m_root)) > 0;
    }
    void* Open(XFileSpec const& spec, int) override
    {
        auto it = m_files.find(spec.PathBeyondRootFolder(m_root));
        // A null result says that the layer does not hold the file; XFile then opens it from disk,
        // as the test below expects.
        if (it == m_files.end())
            return nullptr;
        ++opens;
        // The caller owns the handle until it passes it to Close, which deletes it.
        return new Handle{&it->second, 0};
    }
    void Close(void* h) override { delete static_cast<Handle*>(h); }
    uint32_t Position(void* h) override { return static_cast<Handle*>(h)->pos; }
    uint32_t Position(void* h, int32_t offset, int whence) override
    {
        Handle* handle = static_cast<Handle*>(h);
        int64_t base = whence == 0 ? 0 : whence == 1 ? handle->pos : handle->data->size();
        handle->pos = static_cast<uint32_t>(base + offset);
        return handle->pos;
    }
    uint32_t Size(void* h) override { return static_cast<uint32_t>(static_cast<Handle*>(h)->data->size()); }
    void Read(void* h, void* buffer, uint32_t& count) override
    {
        Handle* handle = static_cast<Handle*>(h);
        // A position beyond the end leaves 0 bytes, where a plain unsigned subtraction would wrap
        // to a huge number.
        uint32_t left = handle->pos < handle->data->size() ? handle->data->size() - handle->pos : 0;
        count = std::min(count, left);
        memcpy(buffer, handle->data->data() + handle->pos, count);
        handle->pos += count;
    }

    std::map<std::string, std::string> m_files;
    int opens = 0;

private:
    struct Handle {
        // Points into the map, so the entry must stay there while a handle is open.
        std::string* data;
        uint32_t pos;
    };
    XFileSpec m_root;
};

TEST_F(XFileTest, ReadOnlyOpensBelowTheLayerRootAreServedByTheLayer)
{
    std::filesystem::create_directory(m_dir + "card");
    // The disk and the layer hold different texts under one name, so the line read tells which of
    // them served it.
    Put("card/stud.tbl", "disk bytes");
    MemoryLayer layer(m_dir + "card/");
    layer.m_files["stud.tbl"] = "layer bytes";
    XFile::FileLayer(&layer);

    XFile f;
    f.Open(Spec("card/stud.tbl"), XFile::kRead, true);
    XString line;
    f.ReadLine(line);
    EXPECT_STREQ(line.Get(), "layer bytes");
    EXPECT_EQ(f.Size(), 11u);
    EXPECT_THROW(f.WriteChar('x'), XException);
    // Twenty bytes is more than the 11 the file has, so lengthening it would need a write, which a
    // layer file refuses.
    EXPECT_THROW(f.Size(20), XException);
    f.Close();
    EXPECT_EQ(layer.opens, 1);

    // Read-write goes to disk.
    f.Open(Spec("card/stud.tbl"), XFile::kRead | XFile::kWrite);
    f.ReadLine(line);
    EXPECT_STREQ(line.Get(), "disk bytes");
    f.Close();
    // The count has not moved, so the read-write open never got a handle from the layer.
    EXPECT_EQ(layer.opens, 1);

    // A file the layer does not hold is read from disk; existence below the
    // root is the layer's answer.
    Put("card/other.txt", "other");
    f.Open(Spec("card/other.txt"), XFile::kRead);
    f.ReadLine(line);
    EXPECT_STREQ(line.Get(), "other");
    f.Close();
    // The file was just read from disk, yet it does not exist here because the layer alone answers
    // below its root.
    EXPECT_FALSE(Spec("card/other.txt").Exists());
    EXPECT_TRUE(Spec("card/stud.tbl").Exists());
    EXPECT_TRUE(Spec("card/").Exists());

    EXPECT_THROW(f.Open(XFileSpec((m_dir + "card/").c_str()), XFile::kRead), XException);
    // The installed pointer is global and the layer is a local of this test, so it must be removed
    // before the layer goes out of scope. After that the disk answers again.
    XFile::FileLayer(nullptr);
    EXPECT_TRUE(Spec("card/other.txt").Exists());
}

}  // namespace
