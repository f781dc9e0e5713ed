// XFile above the system's calls, the same in the desktop and the handheld
// build: the read window, the byte-order and text helpers, and moving bytes.
// Each build's xfile.cpp opens, positions, reads and writes through its
// system (ReadStream, StreamSeek, SyncForRead, WriteStep).

#include "xfile.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "xexception.h"

namespace {

// A value read in the machine's byte order; bytes past the end stay 0.
template <class T>
T ReadRaw(XFile& file)
{
    T value = 0;
    uint32_t n = sizeof value;
    file.Read(&value, n);
    return value;
}

}  // namespace

IFileLayer* XFile::s_file_layer = nullptr;

XFile::XFile()
    : m_layered(false),
      m_handle(nullptr),
      m_size(0),
      m_position(0),
      m_mode(0),
      m_buffer(nullptr),
      m_windowStart(kNoWindow),
      m_windowEnd(kNoWindow),
      m_error(0),
      m_lastWasWrite(false),
      m_layer(nullptr)
{
}

XFile::~XFile()
{
    try {
        Close();
    } catch (...) {
        // A destructor cannot report a failed close.
    }
}

void XFile::FileLayer(IFileLayer* layer)
{
    s_file_layer = layer;
}

void XFile::CreateIfNotExist(XFileSpec& spec)
{
    if (!spec.Exists())
        spec.Create();
}

// ---------------------------------------------------------------------------
// Open and close

// A read-only open below the installed layer's root goes to the layer when
// it holds the file.
bool XFile::OpenFromLayer(XFileSpec const& spec, int mode)
{
    IFileLayer* layer = s_file_layer;
    if (layer == nullptr || mode != kRead || !spec.HasRootFolder(layer->RootFolder()))
        return false;
    void* handle = layer->Open(spec, mode);
    if (handle == nullptr)
        return false;
    m_handle = handle;
    m_layer = layer;
    m_layered = true;
    return true;
}

void XFile::Forget()
{
    m_handle = nullptr;
    m_layered = false;
    m_layer = nullptr;
    delete[] m_buffer;
    m_buffer = nullptr;
    m_windowStart = m_windowEnd = kNoWindow;
    m_mode = 0;
}

// ---------------------------------------------------------------------------
// Size and position

// Lengthens only: a file that already holds n bytes keeps every byte (the
// zero byte that marks the new end is written only when the file is shorter).
// The position is then n.
void XFile::Size(uint32_t n)
{
    if (m_layered) {
        m_error = -1;
        XException::ThrowFHelper(0, "Attempt to set size of layer file: %s", m_spec.Path());
    }
    if (n > 0 && Size() < n) {
        SeekTo(int64_t(n) - 1);
        char zero = 0;
        WriteStep(&zero, 1);
    } else {
        SeekTo(n);
    }
    if (m_size < n)
        m_size = n;
}

// Moves to an absolute offset; inside the read window only the logical
// position moves.
void XFile::SeekTo(int64_t target)
{
    if (m_buffer != nullptr && m_windowStart != kNoWindow && target >= m_windowStart && target < m_windowEnd) {
        m_position = static_cast<uint32_t>(target);
        return;
    }
    StreamSeek(target);
}

// ---------------------------------------------------------------------------
// Reading

// From the window while the position lies in it; a buffered request of up to
// 1024 bytes refills the window (never past the logical size), a larger one
// or an unbuffered one reads directly.
void XFile::Read(void* buffer, uint32_t& count)
{
    if (count == 0)
        return;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    uint32_t wanted = count;
    uint32_t delivered = 0;

    if (m_buffer != nullptr && m_windowStart != kNoWindow && m_position >= m_windowStart &&
        m_position < m_windowEnd) {
        uint32_t n = std::min(wanted, m_windowEnd - m_position);
        memcpy(out, m_buffer + (m_position - m_windowStart), n);
        m_position += n;
        delivered += n;
        wanted -= n;
    }
    if (wanted > 0) {
        if (m_buffer != nullptr)
            SyncForRead();
        if (m_buffer != nullptr && wanted <= kBufferSize) {
            uint64_t end = std::min<uint64_t>(static_cast<uint64_t>(m_position) + kBufferSize, m_size);
            uint32_t fill = end > m_position ? static_cast<uint32_t>(end - m_position) : 0;
            uint32_t got = fill;
            if (fill > 0)
                ReadStream(m_buffer, got);
            if (got > 0) {
                m_windowStart = m_position;
                m_windowEnd = m_position + got;
            } else {
                m_windowStart = m_windowEnd = kNoWindow;
            }
            // Bytes past the end of the file are delivered as zeros; the
            // count and the position still cover everything asked for.
            uint32_t real = std::min(wanted, got);
            memcpy(out + delivered, m_buffer, real);
            memset(out + delivered + real, 0, wanted - real);
            m_position += wanted;
            delivered += wanted;
        } else {
            uint32_t got = wanted;
            ReadStream(out + delivered, got);
            m_position += got;
            delivered += got;
        }
    }
    count = delivered;
}

char XFile::ReadChar()
{
    return ReadRaw<char>(*this);
}

uint8_t XFile::ReadByte()
{
    return static_cast<uint8_t>(ReadChar());
}

char XFile::PeekChar()
{
    char c = ReadChar();
    UnReadChar();
    return c;
}

bool XFile::ReadBool()
{
    return ReadChar() != 0;
}

uint32_t XFile::ReadUInt32()
{
    return ReadRaw<uint32_t>(*this);
}

int32_t XFile::ReadLongLE()
{
    unsigned char b[4] = {0, 0, 0, 0};
    uint32_t n = 4;
    Read(b, n);
    return static_cast<int32_t>((static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
                                (static_cast<uint32_t>(b[2]) << 8) | b[3]);
}

void XFile::ReadNString(XString& text)
{
    uint32_t length = static_cast<uint32_t>(ReadLongLE());
    if (length == 0) {
        text = "";
        return;
    }
    // A length the rest of the file cannot hold is damage, not a reason to
    // allocate gigabytes.
    if (m_position > m_size || length > m_size - m_position)
        XException::ThrowFHelper(0, "Error reading from file: %s", m_spec.Path());
    std::vector<char> bytes(length);
    uint32_t n = length;
    Read(bytes.data(), n);
    text.Put(bytes.data(), n);
}

template <class Sink>
void XFile::ReadLineInto(Sink& sink, uint32_t limit)
{
    uint32_t stored = 0;
    while (!IsEOF()) {
        if (stored >= limit)
            return;  // the rest of the line is left for the next read
        char c = ReadChar();
        if (c == '\r') {
            if (!IsEOF() && ReadChar() != '\n')
                UnReadChar();
            return;
        }
        if (c == '\n')
            return;
        sink(c);
        ++stored;
    }
}

void XFile::ReadLine(XString& line)
{
    std::string text;
    text.reserve(256);
    auto sink = [&text](char c) { text += c; };
    ReadLineInto(sink, 0xFFFFFFFF);
    line.Put(text.data(), static_cast<uint32_t>(text.size()));
}

void XFile::ReadLine(char* buffer, uint32_t size)
{
    if (buffer == nullptr || size == 0)
        return;
    uint32_t n = 0;
    auto sink = [buffer, &n](char c) { buffer[n++] = c; };
    ReadLineInto(sink, size - 1);
    buffer[n] = 0;
}

void XFile::SkipLine()
{
    auto sink = [](char) {};
    ReadLineInto(sink, 0xFFFFFFFF);
}

uint32_t XFile::CountLines()
{
    uint32_t lines = 0;
    while (!IsEOF()) {
        SkipLine();
        ++lines;
    }
    return lines;
}

uint32_t XFile::SkipSpaces()
{
    uint32_t skipped = 0;
    while (!IsEOF()) {
        if (ReadChar() != ' ') {
            UnReadChar();
            break;
        }
        ++skipped;
    }
    return skipped;
}

// White space is every byte below 33 taken as a signed 8-bit value: control
// characters, the space, and every byte from 0x80 to 0xFF.
uint32_t XFile::SkipWhiteSpace()
{
    uint32_t skipped = 0;
    while (!IsEOF()) {
        if (static_cast<signed char>(ReadChar()) >= 33) {
            UnReadChar();
            break;
        }
        ++skipped;
    }
    return skipped;
}

// ---------------------------------------------------------------------------
// Writing

void XFile::Write(void const* bytes, uint32_t n)
{
    WriteStep(bytes, n);
}

void XFile::WriteLongLE(int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                          static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    WriteStep(b, 4);
}

void XFile::WriteLongBE(int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    WriteStep(b, 4);
}

void XFile::WriteShortLE(int16_t value)
{
    uint16_t v = static_cast<uint16_t>(value);
    unsigned char b[2] = {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    WriteStep(b, 2);
}

void XFile::WriteShortBE(int16_t value)
{
    uint16_t v = static_cast<uint16_t>(value);
    unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    WriteStep(b, 2);
}

void XFile::WriteUInt32(uint32_t value)
{
    WriteStep(&value, 4);
}

void XFile::WriteBool(bool value)
{
    char c = value ? 1 : 0;
    WriteStep(&c, 1);
}

void XFile::WriteChar(char c)
{
    WriteStep(&c, 1);
}

void XFile::WriteBlanks(uint32_t n)
{
    std::string blanks(n, ' ');
    WriteStep(blanks.data(), n);
}

void XFile::WriteString(char const* text)
{
    if (text != nullptr)
        WriteStep(text, static_cast<uint32_t>(strlen(text)));
}

void XFile::WriteString(XString const& text)
{
    WriteStep(text.Get(), text.Length());
}

void XFile::WriteCleanString(XString const& text)
{
    std::string clean(text.Get(), text.Length());
    for (char& c : clean)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    WriteStep(clean.data(), static_cast<uint32_t>(clean.size()));
}

void XFile::WriteNString(XString const& text)
{
    WriteLongLE(static_cast<int32_t>(text.Length()));
    WriteStep(text.Get(), text.Length());
}

void XFile::WriteEOF()
{
    unsigned char mark = 0xFF;
    WriteStep(&mark, 1);
}

// ---------------------------------------------------------------------------
// Whole-file operations

void XFile::CopyFrom(XFile& from)
{
    uint32_t size = from.Size();
    std::vector<char> block(4096);
    for (uint32_t done = 0; done < size;) {
        uint32_t n = std::min<uint32_t>(4096, size - done);
        from.Read(block.data(), n);
        if (n == 0)
            break;
        WriteStep(block.data(), n);
        done += n;
    }
}

void XFile::Move(uint32_t to, uint32_t from, uint32_t count)
{
    unsigned char chunk[kBufferSize];
    if (to < from) {
        for (uint32_t done = 0; done < count;) {
            uint32_t n = std::min<uint32_t>(kBufferSize, count - done);
            SeekTo(static_cast<int64_t>(from) + done);
            Read(chunk, n);
            SeekTo(static_cast<int64_t>(to) + done);
            WriteStep(chunk, n);
            done += n;
            if (n == 0)
                break;
        }
    } else {
        for (uint32_t remaining = count; remaining > 0;) {
            uint32_t n = std::min<uint32_t>(kBufferSize, remaining);
            uint32_t want = n;
            SeekTo(static_cast<int64_t>(from) + remaining - n);
            Read(chunk, n);
            SeekTo(static_cast<int64_t>(to) + remaining - want);
            WriteStep(chunk, n);
            remaining -= want;
        }
    }
}

uint32_t XFile::ReadAtBySeek(uint32_t offset, void* buffer, uint32_t count)
{
    uint32_t const keep = m_position;
    Position(static_cast<int32_t>(offset), 0);
    uint32_t got = count;
    Read(buffer, got);
    SeekTo(keep);
    return got;
}

void XFile::WriteAtBySeek(uint32_t offset, void const* bytes, uint32_t n)
{
    uint32_t const keep = m_position;
    Position(static_cast<int32_t>(offset), 0);
    Write(bytes, n);
    SeekTo(keep);
}
