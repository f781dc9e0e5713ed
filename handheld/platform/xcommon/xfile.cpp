// The handheld build of XFile over the device's file calls. A read-only open
// below the installed layer's root is served by the layer when it holds the
// file; every other open goes to the device, making the file's folders first.
// The reading and writing helpers above the system calls are shared with the
// desktop build (libraries/xcommon/xfileportable.cpp).

#include "xfile.h"

#include "wce.h"
#include "xexception.h"

namespace {

HANDLE Handle(void* handle)
{
    return static_cast<HANDLE>(handle);
}

}  // namespace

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

    if (OpenFromLayer(spec, mode)) {
        m_size = m_layer->Size(m_handle);
        return;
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
    Forget();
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

void XFile::Position(int32_t offset, int whence)
{
    int64_t target = offset;
    if (whence == 1)
        target += m_position;
    else if (whence == 2)
        target += m_layered ? m_layer->Size(m_handle) : Size();
    SeekTo(target);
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
    if (m_handle == nullptr)
        XException::ThrowFHelper(ERROR_INVALID_HANDLE, "Error reading from file: %s", m_spec.Path());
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

// ---------------------------------------------------------------------------
// Whole-file operations

void XFile::WriteFileContents(XFileSpec const& source)
{
    XFile from;
    from.Open(source, kRead, false);
    CopyFrom(from);
}

// The handheld has no positional reads and writes: a seek, the stream call
// and a seek back serve the record engine's scattered offsets.
uint32_t XFile::ReadAt(uint32_t offset, void* buffer, uint32_t count)
{
    return count == 0 ? 0 : ReadAtBySeek(offset, buffer, count);
}

void XFile::WriteAt(uint32_t offset, void const* bytes, uint32_t n)
{
    if (n != 0)
        WriteAtBySeek(offset, bytes, n);
}
