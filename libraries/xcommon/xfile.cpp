#include "xfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "xexception.h"

namespace {

constexpr uint32_t kNoWindow = 0xFFFFFFFF;

int ErrnoOr(int fallback)
{
    return errno != 0 ? errno : fallback;
}

}  // namespace

IFileLayer* XFile::s_file_layer = nullptr;
uint32_t XFile::s_write_count = 0;
uint32_t XFile::s_fail_at = 0;
bool XFile::s_fail_on = false;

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

void XFile::FailWrite(uint32_t nth, bool from_then_on)
{
    s_write_count = 0;
    s_fail_at = nth;
    s_fail_on = from_then_on;
}

void XFile::CreateIfNotExist(XFileSpec& spec)
{
    if (!spec.Exists())
        spec.Create();
}

// ---------------------------------------------------------------------------
// Open and close

void XFile::Open(XFileSpec const& spec, int mode, bool buffered)
{
    if (spec.FileName() == nullptr)
        XException::ThrowFHelper(0, "Can't open non-file: %s", spec.Path());
    if (m_handle != nullptr) {
        // Reopening drops the old handle without reporting on it.
        if (m_layered)
            m_layer->Close(m_handle);
        else
            fclose(Stream());
        m_handle = nullptr;
    }
    delete[] m_buffer;
    m_buffer = nullptr;
    m_windowStart = m_windowEnd = kNoWindow;
    m_mode = mode;
    m_spec = spec;
    m_layered = false;
    m_layer = nullptr;
    m_lastWasWrite = false;
    m_size = 0;
    m_position = 0;

    IFileLayer* layer = s_file_layer;
    if (layer != nullptr && mode == kRead && spec.HasRootFolder(layer->RootFolder())) {
        void* handle = layer->Open(spec, mode);
        if (handle != nullptr) {
            m_handle = handle;
            m_layer = layer;
            m_layered = true;
            m_error = 0;
        }
    }
    if (!m_layered) {
        if (buffered)
            m_buffer = new unsigned char[kBufferSize];
        if (mode != kRead) {
            XFileSpec create(spec);
            CreateIfNotExist(create);
        }
        char const* how = "rb";
        if ((mode & kRead) && (mode & kWrite))
            how = "r+b";
        else if (mode & kAppend)
            how = "ab";
        else if (mode & kWrite)
            how = "wb";
        // "e": the descriptor is closed in programs this process starts.
        std::string withCloseOnExec = std::string(how) + "e";
        m_handle = fopen(spec.Path(), withCloseOnExec.c_str());
        if (m_handle == nullptr) {
            m_mode = 0;
            delete[] m_buffer;
            m_buffer = nullptr;
            XException::ThrowFHelper(0, "Could not open file: %s", spec.Path());
        }
    }
    if (m_error != 0)
        XException::ThrowFHelper(0, "Could not open file ( %d ): %s", static_cast<int>(m_error), spec.Path());
    m_size = (mode & (kRead | kAppend)) ? Size() : 0;
    m_position = (mode & kAppend) ? m_size : 0;
}

void XFile::Close()
{
    m_error = 0;
    if (m_handle != nullptr) {
        if (m_layered) {
            m_layer->Close(m_handle);
        } else {
            errno = 0;
            if (fclose(Stream()) != 0)
                m_error = ErrnoOr(EIO);
        }
    }
    m_handle = nullptr;
    m_layered = false;
    m_layer = nullptr;
    delete[] m_buffer;
    m_buffer = nullptr;
    m_windowStart = m_windowEnd = kNoWindow;
    m_mode = 0;
    if (m_error != 0)
        XException::ThrowFHelper(m_error, "Error closing file: %s", m_spec.Path());
}

void XFile::Flush()
{
    if (m_layered)
        XException::ThrowFHelper(-1, "Error writing to file: %s", m_spec.Path());
    if (m_handle == nullptr)
        return;
    errno = 0;
    if (fflush(Stream()) != 0) {
        m_error = ErrnoOr(EIO);
        XException::ThrowFHelper(m_error, "Error writing to file: %s", m_spec.Path());
    }
}

// ---------------------------------------------------------------------------
// Size and position

uint32_t XFile::Size()
{
    if (m_layered)
        return m_layer->Size(m_handle);
    if (m_handle == nullptr)
        XException::ThrowFHelper(EBADF, "Error setting file pos while getting file size %s", m_spec.Path());
    FILE* f = Stream();
    errno = 0;
    off_t here = ftello(f);
    if (here < 0)
        XException::ThrowFHelper(m_error = ErrnoOr(EIO), "Error setting file pos while getting file size %s",
                                 m_spec.Path());
    if (fseeko(f, 0, SEEK_END) != 0)
        XException::ThrowFHelper(m_error = ErrnoOr(EIO), "Error seeking file pos while getting file size %s",
                                 m_spec.Path());
    off_t end = ftello(f);
    if (end < 0)
        XException::ThrowFHelper(m_error = ErrnoOr(EIO), "Error getting file pos while getting file size %s",
                                 m_spec.Path());
    if (fseeko(f, here, SEEK_SET) != 0)
        XException::ThrowFHelper(m_error = ErrnoOr(EIO), "Error restoring file pos while getting file size %s",
                                 m_spec.Path());
    m_lastWasWrite = false;
    return static_cast<uint32_t>(end);
}

// Lengthens only: a file that already holds n bytes keeps every byte (the
// zero byte that marks the new end is written only when the file is shorter).
void XFile::Size(uint32_t n)
{
    if (m_layered) {
        m_error = -1;
        XException::ThrowFHelper(0, "Attempt to set size of layer file: %s", m_spec.Path());
    }
    if (n > 0 && Size() < n) {
        SeekTo(n - 1);
        char zero = 0;
        WriteStep(&zero, 1);
    } else {
        SeekTo(n);
    }
    if (m_size < n)
        m_size = n;
}

void XFile::Truncate(uint32_t n)
{
    if (m_layered) {
        m_error = -1;
        XException::ThrowFHelper(0, "Attempt to set size of layer file: %s", m_spec.Path());
    }
    if (m_handle == nullptr)
        XException::ThrowFHelper(EBADF, "Error setting file size %s", m_spec.Path());
    Flush();
    errno = 0;
    if (ftruncate(fileno(Stream()), static_cast<off_t>(n)) != 0) {
        m_error = ErrnoOr(EIO);
        XException::ThrowFHelper(m_error, "Error setting file size %s", m_spec.Path());
    }
    m_size = n;
    m_windowStart = m_windowEnd = kNoWindow;
    uint32_t keep = std::min(m_position, n);
    m_position = 0;
    SeekTo(keep);
}

void XFile::Position(int32_t offset, int whence)
{
    if (whence == 2) {
        if (m_layered) {
            m_position = m_layer->Position(m_handle, offset, 2);
            return;
        }
        if (m_handle == nullptr)
            XException::ThrowFHelper(EBADF, "Error setting file position %s", m_spec.Path());
        errno = 0;
        off_t now = fseeko(Stream(), offset, SEEK_END) == 0 ? ftello(Stream()) : -1;
        if (now < 0) {
            m_error = ErrnoOr(EIO);
            XException::ThrowFHelper(m_error, "Error setting file position %s", m_spec.Path());
        }
        m_lastWasWrite = false;
        m_position = static_cast<uint32_t>(now);
        return;
    }
    int64_t target = offset;
    if (whence == 1)
        target = static_cast<int64_t>(m_position) + offset;
    SeekTo(target);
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

// Moves the stream (or the layer) itself and takes the position it reports.
void XFile::StreamSeek(int64_t target)
{
    if (m_layered) {
        if (target < 0 || target > 0x7FFFFFFF)
            XException::ThrowFHelper(EINVAL, "Error setting file position %s", m_spec.Path());
        m_position = m_layer->Position(m_handle, static_cast<int32_t>(target), 0);
        return;
    }
    if (m_handle == nullptr)
        XException::ThrowFHelper(EBADF, "Error setting file position %s", m_spec.Path());
    FILE* f = Stream();
    errno = 0;
    int rc = target < 0 ? (errno = EINVAL, -1) : fseeko(f, static_cast<off_t>(target), SEEK_SET);
    off_t now = rc == 0 ? ftello(f) : -1;
    if (now < 0) {
        m_error = ErrnoOr(EIO);
        XException::ThrowFHelper(m_error, "Error setting file position %s", m_spec.Path());
    }
    m_lastWasWrite = false;
    m_position = static_cast<uint32_t>(now);
}

// ---------------------------------------------------------------------------
// Reading

// Before reading from the stream: a write must be followed by a seek before
// the stream may read again.
void XFile::SyncForRead()
{
    if (m_lastWasWrite && !m_layered) {
        fseeko(Stream(), 0, SEEK_CUR);
        m_lastWasWrite = false;
    }
}

void XFile::ReadStream(void* buffer, uint32_t& count)
{
    if (m_handle == nullptr)
        XException::ThrowFHelper(EBADF, "Error reading from file: %s", m_spec.Path());
    if (m_layered) {
        m_layer->Read(m_handle, buffer, count);
        return;
    }
    SyncForRead();
    FILE* f = Stream();
    errno = 0;
    size_t got = fread(buffer, 1, count, f);
    if (got < count) {
        int err = ferror(f) ? ErrnoOr(EIO) : 0;
        clearerr(f);
        if (err != 0) {
            m_error = err;
            XException::ThrowFHelper(err, "Error reading from file: %s", m_spec.Path());
        }
    }
    count = static_cast<uint32_t>(got);
}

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
        if (m_buffer != nullptr) {
            // The stream of a buffered file runs ahead of the logical position.
            if (m_handle == nullptr)
                XException::ThrowFHelper(EBADF, "Error reading from file: %s", m_spec.Path());
            SyncForRead();
            errno = 0;
            off_t at = ftello(Stream());
            if (at < 0) {
                m_error = ErrnoOr(EIO);
                XException::ThrowFHelper(0, "Error getting file position: %s", m_spec.Path());
            }
            if (static_cast<uint64_t>(at) != m_position)
                StreamSeek(m_position);
        }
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
    char c = 0;
    uint32_t n = 1;
    Read(&c, n);
    return c;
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
    uint32_t value = 0;
    uint32_t n = 4;
    Read(&value, n);
    return value;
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

void XFile::WriteStep(void const* bytes, uint32_t n)
{
    if (m_layered) {
        m_error = -1;
        XException::ThrowFHelper(-1, "Error writing to file: %s", m_spec.Path());
    }
    if (m_handle == nullptr)
        XException::ThrowFHelper(EBADF, "Error writing to file: %s", m_spec.Path());
    if (n == 0)
        return;
    FILE* f = Stream();
    if (m_buffer != nullptr) {
        // Write where the caller believes the file stands, and forget a
        // window that the write changes.
        off_t at = ftello(f);
        if (at < 0 || static_cast<uint64_t>(at) != m_position)
            StreamSeek(m_position);
        if (m_windowStart != kNoWindow && m_position < m_windowEnd &&
            static_cast<uint64_t>(m_position) + n > m_windowStart)
            m_windowStart = m_windowEnd = kNoWindow;
    } else if (!m_lastWasWrite) {
        // The stream must see a seek between reading and writing.
        fseeko(f, 0, SEEK_CUR);
    }
    errno = 0;
    ++s_write_count;
    if (s_fail_at != 0 && (s_write_count == s_fail_at || (s_fail_on && s_write_count > s_fail_at))) {
        m_error = ENOSPC;
        XException::ThrowFHelper(m_error, "Error writing to file: %s", m_spec.Path());
    }
    size_t put = fwrite(bytes, 1, n, f);
    m_lastWasWrite = true;
    if (put < n) {
        m_error = ErrnoOr(EIO);
        XException::ThrowFHelper(m_error, "Error writing to file: %s", m_spec.Path());
    }
    m_position += n;
    if (m_position > m_size)
        m_size = m_position;
}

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

void XFile::WriteFileContents(XFileSpec const& source)
{
    m_error = 0;
    XFile from;  // closed by its destructor on every path
    try {
        from.Open(source, kRead, false);
        uint32_t size = from.Size();
        std::vector<char> block(4096);
        uint32_t done = 0;
        while (done < size) {
            uint32_t n = std::min<uint32_t>(4096, size - done);
            from.Read(block.data(), n);
            if (n == 0)
                break;
            WriteStep(block.data(), n);
            done += n;
        }
        from.Close();
    } catch (XException const&) {
        throw;
    } catch (char const* text) {
        throw XException(text, 0);
    } catch (...) {
        XException::ThrowFHelper(m_error, "Error copying file contents from %s to %s", source.Path(),
                                 m_spec.Path());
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
