// The handheld build of XFile over the device's file calls. A read-only open
// below the installed layer's root is served by the layer when it holds the
// file; every other open goes to the device, making the file's folders first.
// The reading and writing helpers above the system calls are those of the
// desktop build.

#include "xfile.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "wce.h"
#include "xexception.h"

namespace {

constexpr uint32_t kNoWindow = 0xFFFFFFFF;

HANDLE Handle(void* handle)
{
    return static_cast<HANDLE>(handle);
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
    Close();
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

int XFile::StreamError() const
{
    return int(GetLastError());
}

// ---------------------------------------------------------------------------
// Open and close

// Modes: 1 read, 2 write, 4 append. Exactly 2 truncates the file; every
// other mode keeps it or creates it empty, reading included.
void XFile::Open(XFileSpec const& spec, int mode, bool buffered)
{
    if (spec.FileName() == nullptr)
        XException::ThrowFHelper(0, "Can't open non-file: %s", spec.Path());
    Close();
    m_mode = mode;
    m_spec = spec;
    m_error = 0;

    IFileLayer* layer = s_file_layer;
    if (layer != nullptr && mode == kRead && spec.HasRootFolder(layer->RootFolder())) {
        void* handle = layer->Open(spec, mode);
        if (handle != nullptr) {
            m_handle = handle;
            m_layer = layer;
            m_layered = true;
            m_size = layer->Size(handle);
            return;
        }
    }
    if (buffered)
        m_buffer = new unsigned char[kBufferSize];
    XFileSpec folder(spec.Folder());
    try {
        folder.Create();
    } catch (...) {
        Close();
        throw;
    }
    WCHAR path[MAX_PATH + 1];
    XStrToWChar(path, spec.Path(), MAX_PATH + 1);
    DWORD access = ((mode & kRead) ? GENERIC_READ : 0) | ((mode & kWrite) ? GENERIC_WRITE : 0);
    DWORD share = (mode & kRead) ? FILE_SHARE_READ : 0;
    DWORD disposition = mode == kWrite ? CREATE_ALWAYS : OPEN_ALWAYS;
    HANDLE file = CreateFile(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        int error = StreamError();
        Close();
        m_error = error;
        XException::ThrowFHelper(0, "Could not open file ( %d ): %s", error, spec.Path());
    }
    m_handle = file;
    m_size = (mode & (kRead | kAppend)) ? Size() : 0;
    if ((mode & kWrite) && (mode & kAppend))
        StreamSeek(m_size);
}

// Closing never reports: a failed close has nothing left to save.
void XFile::Close()
{
    if (m_handle != nullptr) {
        if (m_layered)
            m_layer->Close(m_handle);
        else
            CloseHandle(Handle(m_handle));
    }
    m_handle = nullptr;
    m_layered = false;
    m_layer = nullptr;
    delete[] m_buffer;
    m_buffer = nullptr;
    m_windowStart = m_windowEnd = kNoWindow;
    m_mode = 0;
    m_size = 0;
    m_position = 0;
}

void XFile::Flush()
{
    if (m_layered) {
        m_error = -1;
        XException::ThrowFHelper(-1, "Error writing to file: %s", m_spec.Path());
    }
    if (m_handle != nullptr && !FlushFileBuffers(Handle(m_handle))) {
        m_error = StreamError();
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
        XException::ThrowFHelper(ERROR_INVALID_HANDLE, "Error getting file size: %s", m_spec.Path());
    SetLastError(ERROR_SUCCESS);
    DWORD size = GetFileSize(Handle(m_handle), nullptr);
    if (size == 0xFFFFFFFF && GetLastError() != ERROR_SUCCESS) {
        m_error = StreamError();
        XException::ThrowFHelper(m_error, "Error getting file size: %s", m_spec.Path());
    }
    return size;
}

// Lengthens only: the zero byte that marks the new end is written only when
// the file is shorter than n, so no byte of a longer file is overwritten.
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

void XFile::Position(int32_t offset, int whence)
{
    int64_t target = offset;
    if (whence == 1)
        target += m_position;
    else if (whence == 2)
        target += m_layered ? m_layer->Size(m_handle) : Size();
    SeekTo(target);
}

// Inside the read window only the logical position moves.
void XFile::SeekTo(int64_t target)
{
    if (m_buffer != nullptr && m_windowStart != kNoWindow && target >= m_windowStart && target < m_windowEnd) {
        m_position = static_cast<uint32_t>(target);
        return;
    }
    StreamSeek(target);
}

// Moves the system's (or the layer's) position and takes it as the logical one.
void XFile::StreamSeek(int64_t target)
{
    if (target < 0 || target > 0xFFFFFFFFll)
        XException::ThrowFHelper(int(ERROR_NEGATIVE_SEEK), "Error setting file position: %s", m_spec.Path());
    if (m_layered) {
        if (target > 0x7FFFFFFF)
            XException::ThrowFHelper(int(ERROR_NEGATIVE_SEEK), "Error setting file position: %s", m_spec.Path());
        m_position = m_layer->Position(m_handle, static_cast<int32_t>(target), 0);
        return;
    }
    if (m_handle == nullptr)
        XException::ThrowFHelper(ERROR_INVALID_HANDLE, "Error setting file position: %s", m_spec.Path());
    LONG high = LONG(target >> 32);
    SetLastError(ERROR_SUCCESS);
    DWORD low = SetFilePointer(Handle(m_handle), LONG(uint32_t(target)), &high, FILE_BEGIN);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) {
        m_error = StreamError();
        XException::ThrowFHelper(m_error, "Error setting file position: %s", m_spec.Path());
    }
    m_position = low;
}

// ---------------------------------------------------------------------------
// Reading

// A buffered file's system position runs ahead of the logical one: it is
// brought back before the system reads or writes.
void XFile::SyncForRead()
{
    if (m_buffer == nullptr || m_layered)
        return;
    SetLastError(ERROR_SUCCESS);
    DWORD at = SetFilePointer(Handle(m_handle), 0, nullptr, FILE_CURRENT);
    if (at == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) {
        m_error = StreamError();
        XException::ThrowFHelper(0, "Error getting file position: %s", m_spec.Path());
    }
    if (at != m_position)
        StreamSeek(m_position);
}

void XFile::ReadStream(void* buffer, uint32_t& count)
{
    if (m_handle == nullptr)
        XException::ThrowFHelper(ERROR_INVALID_HANDLE, "Error reading from file: %s", m_spec.Path());
    if (m_layered) {
        m_layer->Read(m_handle, buffer, count);
        return;
    }
    DWORD got = 0;
    if (!ReadFile(Handle(m_handle), buffer, count, &got, nullptr)) {
        m_error = StreamError();
        XException::ThrowFHelper(m_error, "Error reading from file: %s", m_spec.Path());
    }
    count = got;
}

// From the window while the position lies in it; a buffered request of up to
// 1024 bytes refills the window (never past the logical size), a larger one
// reads directly. Bytes past the end of a buffered file read as zeros.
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
        if (m_handle == nullptr)
            XException::ThrowFHelper(ERROR_INVALID_HANDLE, "Error reading from file: %s", m_spec.Path());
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
    // A length the rest of the file cannot hold is damage.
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

// White space is every byte below 33 taken as a signed 8-bit value.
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

// Writes at the logical position; a layer file refuses with code -1.
void XFile::WriteStep(void const* bytes, uint32_t n)
{
    if (m_layered) {
        m_error = -1;
        XException::ThrowFHelper(-1, "Error writing to file: %s", m_spec.Path());
    }
    if (m_handle == nullptr)
        XException::ThrowFHelper(ERROR_INVALID_HANDLE, "Error writing to file: %s", m_spec.Path());
    if (n == 0)
        return;
    if (m_buffer != nullptr) {
        SyncForRead();
        if (m_windowStart != kNoWindow && m_position < m_windowEnd &&
            static_cast<uint64_t>(m_position) + n > m_windowStart)
            m_windowStart = m_windowEnd = kNoWindow;
    }
    DWORD put = 0;
    if (!WriteFile(Handle(m_handle), bytes, n, &put, nullptr) || put < n) {
        m_error = StreamError();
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
    XFile from;
    from.Open(source, kRead, false);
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
