// XFile: the system's binary and text file. Reads and writes bytes at a
// logical position, integers in an explicit byte order, and lines; can keep a
// 1024-byte read window for text read a character at a time.
//
// It works over a C stream, or, for a file opened read-only (mode 1) below
// the root folder of the installed IFileLayer, over that layer, so files
// inside a packed archive read exactly like files on disk.
//
// Rules the callers rely on:
//  1. Open modes are bits: 1 read, 2 write, 4 append. The stream is opened
//     "r+b" for read and write, "ab" with append, "wb" for write, else "rb".
//     Any mode but 1 creates a missing file (its folder must exist).
//  2. The logical size is the real size after opening for reading or
//     appending, 0 after opening for writing, and is raised by every write
//     that ends beyond it.
//  3. The read window holds bytes [window start, window end) of the file.
//     Writes do not change it: buffering is for files that are only read.
//  4. A buffered read of up to 1024 bytes always delivers the count asked
//     for and advances the position by it; bytes past the end of the file
//     read as 0 (callers test IsEOF before using them).
//  5. Byte orders: WriteLongLE/ReadLongLE/WriteShortLE put the most
//     significant byte first; WriteLongBE/WriteShortBE the least significant
//     first; WriteUInt32/ReadUInt32 the machine's order. The suffixes do not
//     name the order on disk; stored files depend on these exact orders.
//  6. Every failure throws XException naming the file's path.
//
// The destructor closes the file. The layer is a process-wide global; the
// installer owns it.
//
// The logic above the system's calls (the read window, the byte-order and
// text helpers, moving bytes) lives in xfileportable.cpp, which both builds
// compile; xfile.cpp (desktop, a C stream) and the handheld's xfile.cpp (the
// device's file calls) hold only what touches the system.
#pragma once

#include <cstdint>
#include <cstdio>

#include "ifilelayer.h"
#include "xfilespec.h"
#include "xstring.h"

class XFile {
public:
    enum { kRead = 1, kWrite = 2, kAppend = 4 };
    enum { kBufferSize = 1024 };

    XFile();
    ~XFile();
    XFile(XFile const&) = delete;
    XFile& operator=(XFile const&) = delete;

    void Open(XFileSpec const& spec, int mode, bool buffered = false);
    void Close();
    bool IsOpen() const { return m_handle != nullptr; }
    XFileSpec const& Spec() const { return m_spec; }
    int Mode() const { return m_mode; }

    // Installs the process's file layer (null removes it).
    static void FileLayer(IFileLayer* layer);
    static IFileLayer* FileLayer() { return s_file_layer; }

    static void CreateIfNotExist(XFileSpec& spec);

    // Test seam for a full disk: counts every write to a file on disk (each
    // Write and the other Write... calls, the bytes Size and Move write) in
    // the whole process, from zero, and makes the nth write from now (1 the
    // next one) fail with ENOSPC, only that one or that one and every later
    // one. 0 turns the failing off; the count goes on.
    static void FailWrite(uint32_t nth, bool from_then_on = false);
    // The writes counted since the last FailWrite call.
    static uint32_t WriteCount() { return s_write_count; }

    // The real size of the open file.
    uint32_t Size();
    // Makes the file at least n bytes long; the position is then n.
    void Size(uint32_t n);
    // Sets the file's length to exactly n bytes (shortening or extending it
    // with zeros); the position is kept, or moved back to n when beyond.
    void Truncate(uint32_t n);

    uint32_t Position() const { return m_position; }
    void Position(int32_t offset, int whence);
    void Rewind() { Position(0, 0); }
    void FastForward() { Position(0, 2); }
    void SkipBytes(int32_t const& count) { Position(count, 1); }
    void UnReadChar(int = 0) { Position(-1, 1); }
    bool IsEOF() const { return m_position >= m_size; }
    void Flush();

    // Reads up to count bytes; count becomes the number delivered.
    void Read(void* buffer, uint32_t& count);
    char ReadChar();
    uint8_t ReadByte();
    char PeekChar();
    bool ReadBool();
    uint32_t ReadUInt32();
    int32_t ReadLongLE();
    void ReadNString(XString& text);
    void ReadLine(XString& line);
    void ReadLine(char* buffer, uint32_t size);
    void SkipLine();
    uint32_t CountLines();
    uint32_t SkipSpaces();
    uint32_t SkipWhiteSpace();

    void Write(void const* bytes, uint32_t n);
    // Positional reads and writes for files read and written at scattered
    // offsets (the record engine's): one system call each, where a seek and
    // a stream read or write cost several. They leave the position where it
    // was. ReadAt returns how many bytes the file holds there; WriteAt counts
    // as one Write for FailWrite. A file with a read window or inside the
    // file layer is served by a seek and Read (and a file opened to append
    // by a seek and Write, as the system appends every write). The handheld
    // build, which has no positional calls, always seeks.
    uint32_t ReadAt(uint32_t offset, void* buffer, uint32_t count);
    void WriteAt(uint32_t offset, void const* bytes, uint32_t n);
    void WriteLongLE(int32_t value);
    void WriteLongBE(int32_t value);
    void WriteShortLE(int16_t value);
    void WriteShortBE(int16_t value);
    void WriteUInt32(uint32_t value);
    void WriteBool(bool value);
    void WriteChar(char c);
    void WriteBlanks(uint32_t n);
    void WriteString(char const* text);
    void WriteString(XString const& text);
    void WriteCleanString(XString const& text);
    void WriteNString(XString const& text);
    void WriteEOF();

    // Appends the whole content of another file.
    void WriteFileContents(XFileSpec const& source);
    // Moves count bytes inside the file from offset from to offset to;
    // overlapping ranges are moved correctly in either direction.
    void Move(uint32_t to, uint32_t from, uint32_t count);

private:
    static constexpr uint32_t kNoWindow = 0xFFFFFFFF;  // no read window held

    // Opens through the installed layer when it serves the spec; false
    // when the system must open it.
    bool OpenFromLayer(XFileSpec const& spec, int mode);
    // Forgets the (closed) handle, the buffer, the window and the mode.
    void Forget();
    void WriteStep(void const* bytes, uint32_t n);
    void SeekTo(int64_t target);
    void StreamSeek(int64_t target);
    void ReadStream(void* buffer, uint32_t& count);
    // Brings a buffered file's system position back to the logical one (it
    // runs ahead after a window fill) before the system reads.
    void SyncForRead();
    void SettleStream(char const* what);
    // Writes here the whole of a file just opened for reading
    // (WriteFileContents).
    void CopyFrom(XFile& from);
    // ReadAt and WriteAt by a seek, Read or Write, and a seek back.
    uint32_t ReadAtBySeek(uint32_t offset, void* buffer, uint32_t count);
    void WriteAtBySeek(uint32_t offset, void const* bytes, uint32_t n);
    int StreamError() const;
    FILE* Stream() const { return static_cast<FILE*>(m_handle); }
    // Reads the line at the current position, handing at most limit bytes
    // to sink; a full sink leaves the rest of the line for the next read.
    template <class Sink> void ReadLineInto(Sink& sink, uint32_t limit);

    static IFileLayer* s_file_layer;
    static uint32_t s_write_count;
    static uint32_t s_fail_at;
    static bool s_fail_on;

    bool m_layered;
    void* m_handle;
    XFileSpec m_spec;
    uint32_t m_size;
    uint32_t m_position;
    int m_mode;
    unsigned char* m_buffer;
    uint32_t m_windowStart;
    uint32_t m_windowEnd;
    int32_t m_error;
    bool m_lastWasWrite;
    IFileLayer* m_layer;  // the layer that opened this file, while layered
};
