/*
 * Exercises XFile, XFileSpec and XTextFile on a simulated device whose folders are backed by host
 * folders, so a test can write on one side and check the bytes on the other. MemoryLayer plays the
 * installed file layer: XFile opens, seeks and reads through it for read-only opens below its
 * root, and falls back to the device when it returns null. The layer is installed globally and
 * only as a pointer, so the fixture removes it after each test. Failures are compared by message
 * and, where it matters, by the code the exception carries.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "xfile.h"
#include "xhandheldfiletest.h"
#include "xtextfile.h"

namespace {

// A read-only layer rooted at "\Storage Card\DB\" holding files in memory.
class MemoryLayer : public IFileLayer {
public:
    std::map<std::string, std::string> files;  // name below the root → bytes

    XFileSpec RootFolder() const override { return XFileSpec("\\Storage Card\\DB\\"); }
    bool Exists(XFileSpec const& spec) const override
    {
        // Keys are paths relative to the root, so "\Storage Card\DB\t.dat" is looked up as
        // "t.dat".
        return files.count(spec.PathBeyondRootFolder(RootFolder())) != 0;
    }
    void* Open(XFileSpec const& spec, int) override
    {
        // The new handle belongs to the caller until it comes back through Close. It points at the
        // map's own string, so the entry must stay in files while the handle is open.
        auto it = files.find(spec.PathBeyondRootFolder(RootFolder()));
        return it == files.end() ? nullptr : new Handle{&it->second, 0};
    }
    void Close(void* handle) override { delete static_cast<Handle*>(handle); }
    uint32_t Position(void* handle) override { return static_cast<Handle*>(handle)->at; }
    uint32_t Position(void* handle, int32_t offset, int whence) override
    {
        Handle* h = static_cast<Handle*>(handle);
        int64_t base = whence == 0 ? 0 : whence == 1 ? h->at : int64_t(h->bytes->size());
        // Clamping to 0..size keeps the subtraction in Read from wrapping below zero.
        h->at = uint32_t(std::min<int64_t>(std::max<int64_t>(base + offset, 0), h->bytes->size()));
        return h->at;
    }
    uint32_t Size(void* handle) override { return uint32_t(static_cast<Handle*>(handle)->bytes->size()); }
    void Read(void* handle, void* buffer, uint32_t& count) override
    {
        Handle* h = static_cast<Handle*>(handle);
        // count goes in as the bytes wanted and comes out as the bytes delivered, 0 at the end of
        // the file.
        count = std::min<uint32_t>(count, uint32_t(h->bytes->size()) - h->at);
        std::memcpy(buffer, h->bytes->data() + h->at, count);
        h->at += count;
    }

private:
    struct Handle {
        std::string* bytes;
        uint32_t at;
    };
};

class HandheldFile : public HandheldFiles {
protected:
    void TearDown() override
    {
        // The layer is a local of the test body and is already gone here, so the global pointer is
        // cleared before the base class cleans up.
        XFile::FileLayer(nullptr);
        HandheldFiles::TearDown();
    }

    // Returns the whole content whatever the position was, and leaves the position at the end. The
    // file must be open for reading.
    static std::string ReadAll(XFile& file)
    {
        std::string bytes(file.Size(), '\0');
        uint32_t count = uint32_t(bytes.size());
        file.Position(0, 0);
        if (count > 0)
            file.Read(&bytes[0], count);
        // Read lowers count when it gets less than asked, so the text is cut to what really
        // arrived.
        bytes.resize(count);
        return bytes;
    }
};

}  // namespace

TEST_F(HandheldFile, OpenModes)
{
    std::string card = Card("Storage Card");
    XFileSpec spec("\\Storage Card\\n\\x.txt");
    XFile file;
    file.Open(spec, XFile::kRead);  // reading a missing file makes it and its folder
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Size(), 0u);
    file.Close();
    EXPECT_EQ(ReadHostFile(card + "/n/x.txt"), "");
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Mode(), 0);

    WriteHostFile(card + "/n/x.txt", "old text");
    file.Open(spec, XFile::kWrite);  // write alone truncates
    file.WriteString("new");
    file.Close();
    EXPECT_EQ(ReadHostFile(card + "/n/x.txt"), "new");

    // Only the mode that is exactly kWrite truncates. With kAppend added the three bytes stay and
    // Open seeks to their end.
    file.Open(spec, XFile::kWrite | XFile::kAppend);
    EXPECT_EQ(file.Position(), 3u);
    file.WriteString("+more");
    file.Close();
    EXPECT_EQ(ReadHostFile(card + "/n/x.txt"), "new+more");

    file.Open(spec, XFile::kRead | XFile::kWrite);  // read and write keep the text
    // Without kAppend the position starts at 0; offset 3 is the "+", which the next write replaces
    // in place.
    file.Position(3, 0);
    file.WriteChar('-');
    EXPECT_EQ(ReadAll(file), "new-more");
    file.Close();

    // The trailing "\" leaves the spec without a file name, which Open rejects before it touches
    // the device. The code starts at -1 so that the 0 checked below must come from the exception.
    int code = -1;
    EXPECT_EQ(Thrown([&] { file.Open(XFileSpec("\\Storage Card\\n\\"), XFile::kRead); }, &code),
              "Can't open non-file: \\Storage Card\\n\\");
    EXPECT_EQ(code, 0);
}

TEST_F(HandheldFile, ReadOnlyCardRefusesWriting)
{
    std::string card = Card("Storage Card", true);
    WriteHostFile(card + "/x.txt", "kept");
    XFile file;
    int code = -1;
    // The system's error, 5 for access denied, appears only in the message; the exception's own
    // code is 0.
    EXPECT_EQ(Thrown([&] { file.Open(XFileSpec("\\Storage Card\\x.txt"), XFile::kWrite); }, &code),
              "Could not open file ( 5 ): \\Storage Card\\x.txt");
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(file.IsOpen());
    file.Open(XFileSpec("\\Storage Card\\x.txt"), XFile::kRead);
    EXPECT_EQ(ReadAll(file), "kept");
}

TEST_F(HandheldFile, LayerServesReadOnlyOpensBelowItsRoot)
{
    std::string card = Card("Storage Card");
    HostFolder("Storage Card/DB");
    WriteHostFile(card + "/DB/disk.dat", "on the card");
    // Declared before the XFile so that it is destroyed after it: a layered file is closed through
    // its layer.
    MemoryLayer layer;
    layer.files["t.dat"] = "in the layer";
    XFile::FileLayer(&layer);

    XFile file;
    XFileSpec inLayer("\\Storage Card\\DB\\t.dat");
    // Buffering is asked for, but a file served by the layer returns from Open before a buffer is
    // allocated.
    file.Open(inLayer, XFile::kRead, true);
    EXPECT_EQ(ReadAll(file), "in the layer");
    file.Position(3, 0);
    EXPECT_EQ(file.ReadChar(), 't');
    int code = 0;
    EXPECT_EQ(Thrown([&] { file.Write("x", 1); }, &code), "Error writing to file: \\Storage Card\\DB\\t.dat");
    EXPECT_EQ(code, -1);
    EXPECT_EQ(Thrown([&] { file.Size(100); }, &code), "Attempt to set size of layer file: \\Storage Card\\DB\\t.dat");
    EXPECT_EQ(code, 0);
    // Flush is refused like a write, even with nothing written, because it checks for the layer
    // first.
    EXPECT_EQ(Thrown([&] { file.Flush(); }, &code), "Error writing to file: \\Storage Card\\DB\\t.dat");
    EXPECT_EQ(code, -1);
    file.Close();

    file.Open(XFileSpec("\\Storage Card\\DB\\disk.dat"), XFile::kRead);  // the layer lacks it
    EXPECT_EQ(ReadAll(file), "on the card");
    file.Close();

    // Below the root the layer alone answers for existence.
    EXPECT_TRUE(inLayer.Exists());
    // False although this very file was just opened and read: Open falls back to the device,
    // Exists does not.
    EXPECT_FALSE(XFileSpec("\\Storage Card\\DB\\disk.dat").Exists());
    EXPECT_FALSE(XFileSpec("\\Storage Card\\other.dat").Exists());
}

TEST_F(HandheldFile, SizeLengthensWithoutOverwriting)
{
    XFile file;
    file.Open(XFileSpec("\\My Documents\\s.bin"), XFile::kRead | XFile::kWrite);
    file.WriteString("abcdef");
    file.Size(3);  // shorter: nothing changes, the position goes to 3
    EXPECT_EQ(file.Position(), 3u);
    file.Size(0);
    EXPECT_EQ(ReadAll(file), "abcdef");
    // Two zero bytes are added after "abcdef" and the position moves to the new end.
    file.Size(8);
    EXPECT_EQ(file.Position(), 8u);
    EXPECT_EQ(ReadAll(file), std::string("abcdef\0\0", 8));
}

TEST_F(HandheldFile, ByteOrdersAndBufferedReading)
{
    XFileSpec spec("\\My Documents\\b.bin");
    XFile file;
    file.Open(spec, XFile::kWrite);
    file.WriteLongLE(0x01020304);
    file.WriteLongBE(0x01020304);
    file.WriteUInt32(0x01020304);
    file.WriteShortLE(0x0102);
    file.WriteNString("hi");
    file.WriteString("line one\r\nline two\rthree");
    file.Close();
    // The LE calls store the high byte first, while WriteLongBE and WriteUInt32 store the low byte
    // first. WriteNString puts a four-byte length, high byte first, before the text: 4 + 4 + 4 + 2
    // + 4 + 2 = 20 bytes.
    EXPECT_EQ(ReadHostFile(Host("\\My Documents\\b.bin")).substr(0, 20),
              std::string("\x01\x02\x03\x04\x04\x03\x02\x01\x04\x03\x02\x01\x01\x02\x00\x00\x00\x02hi", 20));

    file.Open(spec, XFile::kRead, true);
    EXPECT_EQ(file.ReadLongLE(), 0x01020304);
    file.SkipBytes(4);
    EXPECT_EQ(file.ReadUInt32(), 0x01020304u);
    file.SkipBytes(2);
    XString text;
    file.ReadNString(text);
    EXPECT_STREQ(text.Get(), "hi");
    // A line may end in CR LF, in a lone CR or at the end of the file, and the three reads here
    // meet one of each.
    file.ReadLine(text);
    EXPECT_STREQ(text.Get(), "line one");
    file.ReadLine(text);
    EXPECT_STREQ(text.Get(), "line two");
    file.ReadLine(text);
    EXPECT_STREQ(text.Get(), "three");
    EXPECT_TRUE(file.IsEOF());
    // Whence 2 counts from the end, so -5 lands on the first letter of "three", even after
    // buffered reading has reached the end.
    file.Position(-5, 2);
    EXPECT_EQ(file.ReadChar(), 't');
}

TEST_F(HandheldFile, TextLinesAreReencoded)
{
    std::string host = Host("\\My Documents\\mac.txt");
    WriteHostFile(host, "caf\x8E,x\r");  // Mac Roman with CR line ends
    XTextFile text(',', "\"", "\"", "", XTextFile::kPlatformWindows);
    text.OpenRead(XFileSpec("\\My Documents\\mac.txt"));
    XString value;
    char ended = 0;
    ASSERT_TRUE(text.ReadTextChunk(",", value, ended, 0));
    // 0x8E is e acute in Mac Roman, and 0xE9 is the same letter in the Windows code page.
    EXPECT_STREQ(value.Get(), "caf\xE9");
    text.Close();

    WriteHostFile(host, "short\r" + std::string(1024, 'v') + "\r");
    text.OpenRead(XFileSpec("\\My Documents\\mac.txt"));
    ASSERT_TRUE(text.ReadTextChunk(",", value, ended, 0));
    text.SkipToNextLine();
    value = std::string(1023, 'w').c_str();
    text.Convert(value);  // 1023 characters pass
    EXPECT_EQ(value.Length(), 1023u);
    // The second line has 1024 characters, one more than Convert accepted above, and the error
    // comes out of ReadTextChunk.
    EXPECT_EQ(Thrown([&] { text.ReadTextChunk(",", value, ended, 0); }), "XString::WinToWChar error");
}
