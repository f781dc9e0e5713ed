// The desktop build of XFile over a C stream (or the installed file layer):
// opening, closing, sizes, positions, reading and writing through the
// system. The logic above these calls is in xfileportable.cpp.

#include "xfile.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include <unistd.h>

#include "xexception.h"

namespace {

// Callers clear errno before the system call, so a value found here belongs to that call. The
// fallback covers failures that leave errno at 0, because a stored error of 0 would read as
// success.
int ErrnoOr(int fallback)
{
    return errno != 0 ? errno : fallback;
}

// A stream must see a seek between a write and the next read.
void SeekAfterWrite(FILE* stream, bool& lastWasWrite)
{
    // A seek by 0 keeps the stream where it is but meets the C rule that output on an update
    // stream must be followed by a flush or a seek before input.
    if (lastWasWrite) {
        fseeko(stream, 0, SEEK_CUR);
        lastWasWrite = false;
    }
}

}  // namespace

uint32_t XFile::s_write_count = 0;
uint32_t XFile::s_fail_at = 0;
bool XFile::s_fail_on = false;

void XFile::FailWrite(uint32_t nth, bool from_then_on)
{
    // Counting restarts here, so nth is relative to this call and not to the writes made before
    // it.
    s_write_count = 0;
    s_fail_at = nth;
    s_fail_on = from_then_on;
}

// ---------------------------------------------------------------------------
// Open and close

void XFile::Open(XFileSpec const& spec, int mode, bool buffered)
{
    // The check comes before the old handle is closed, so a refused path leaves the file that is
    // now open as it was.
    if (spec.FileName() == nullptr)
        XException::ThrowFHelper(0, "Can't open non-file: %s", spec.Path());
    if (m_handle != nullptr) {
        // Reopening drops the old handle without reporting on it.
        if (m_layered)
            m_layer->Close(m_handle);
        else
            fclose(Stream());
    }
    Forget();
    // Set only after Forget, which clears the mode along with the handle, buffer and window.
    m_mode = mode;
    m_spec = spec;
    m_lastWasWrite = false;
    m_size = 0;
    m_position = 0;

    if (OpenFromLayer(spec, mode)) {
        m_error = 0;
    } else {
        if (buffered)
            m_buffer = new unsigned char[kBufferSize];
        // "r+b" does not create a file, so a missing one has to be made first. A copy of the spec
        // is passed because CreateIfNotExist takes it by non-const reference.
        if (mode != kRead) {
            XFileSpec create(spec);
            CreateIfNotExist(create);
        }
        // Read and write together win over append: modes 3 and 7 give "r+b", 5 and 6 give "ab", 2
        // gives "wb" and 1 gives "rb". With mode 7 the append bit therefore only decides the
        // starting position below.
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
            Forget();
            XException::ThrowFHelper(0, "Could not open file: %s", spec.Path());
        }
    }
    if (m_error != 0)
        XException::ThrowFHelper(0, "Could not open file ( %d ): %s", static_cast<int>(m_error), spec.Path());
    // A file opened with "wb" has just been emptied, so it needs no measuring. For the other modes
    // the system is asked, and append starts at the end: a 5-byte file gives size 5 and position
    // 5.
    m_size = (mode & (kRead | kAppend)) ? Size() : 0;
    m_position = (mode & kAppend) ? m_size : 0;
}

void XFile::Close()
{
    // Cleared first, so that only a failure of this close is reported and not one left from an
    // earlier call.
    m_error = 0;
    if (m_handle != nullptr) {
        if (m_layered) {
            m_layer->Close(m_handle);
        } else {
            errno = 0;
            // fclose sends the bytes still in the stream's buffer, so a write that the disk
            // refuses may show up only here.
            if (fclose(Stream()) != 0)
                m_error = ErrnoOr(EIO);
        }
    }
    // The stream is gone even when fclose fails. Forgetting the handle before the throw keeps the
    // destructor from closing it a second time.
    Forget();
    if (m_error != 0)
        XException::ThrowFHelper(m_error, "Error closing file: %s", m_spec.Path());
}

void XFile::Flush()
{
    if (m_layered)
        XException::ThrowFHelper(-1, "Error writing to file: %s", m_spec.Path());
    // Flushing a file that is not open does nothing, unlike the other calls here, which throw
    // EBADF.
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
    // A stream has its size measured by seeking to the end and back to where it stood. The logical
    // position and m_size are not changed, and the result is cut to 32 bits.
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
    // The seeks above already separate a write from the next read.
    m_lastWasWrite = false;
    return static_cast<uint32_t>(end);
}

void XFile::Truncate(uint32_t n)
{
    if (m_layered) {
        m_error = -1;
        XException::ThrowFHelper(0, "Attempt to set size of layer file: %s", m_spec.Path());
    }
    if (m_handle == nullptr)
        XException::ThrowFHelper(EBADF, "Error setting file size %s", m_spec.Path());
    // Bytes waiting in the stream must reach the file before it is cut. Sent later, they could
    // lengthen it again.
    Flush();
    errno = 0;
    if (ftruncate(fileno(Stream()), static_cast<off_t>(n)) != 0) {
        m_error = ErrnoOr(EIO);
        XException::ThrowFHelper(m_error, "Error setting file size %s", m_spec.Path());
    }
    m_size = n;
    // The window may hold bytes beyond the new end, so it is dropped whatever its range.
    m_windowStart = m_windowEnd = kNoWindow;
    // With the position at 10, Truncate(3) moves it to 3; a position of 2 would stay at 2.
    uint32_t keep = std::min(m_position, n);
    m_position = 0;
    SeekTo(keep);
}

void XFile::Position(int32_t offset, int whence)
{
    // Only the system knows the real end of the file, so this case asks the stream or the layer
    // and takes over the position it reports.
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
    // The sum is made in 64 bits, as positions run past the signed 32-bit range: 0x90000000 with
    // offset -1 gives 0x8FFFFFFF. A whence other than 1 or 2 counts from the start of the file.
    int64_t target = offset;
    if (whence == 1)
        target = static_cast<int64_t>(m_position) + offset;
    SeekTo(target);
}

// Moves the stream (or the layer) itself and takes the position it reports.
void XFile::StreamSeek(int64_t target)
{
    if (m_layered) {
        // The layer takes a signed 32-bit offset, so a larger target is refused before the cast
        // could change its value.
        if (target < 0 || target > 0x7FFFFFFF)
            XException::ThrowFHelper(EINVAL, "Error setting file position %s", m_spec.Path());
        m_position = m_layer->Position(m_handle, static_cast<int32_t>(target), 0);
        return;
    }
    if (m_handle == nullptr)
        XException::ThrowFHelper(EBADF, "Error setting file position %s", m_spec.Path());
    FILE* f = Stream();
    errno = 0;
    // A negative target fails with EINVAL without reaching the stream. m_position is assigned only
    // after the seek and the query have both succeeded.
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

// The stream of a buffered file runs ahead of the logical position.
void XFile::SyncForRead()
{
    if (m_handle == nullptr)
        XException::ThrowFHelper(EBADF, "Error reading from file: %s", m_spec.Path());
    // This seek must come before ftello is compared with the logical position, so that a read may
    // follow even when no further seek turns out to be needed.
    SeekAfterWrite(Stream(), m_lastWasWrite);
    errno = 0;
    off_t at = ftello(Stream());
    if (at < 0) {
        m_error = ErrnoOr(EIO);
        XException::ThrowFHelper(0, "Error getting file position: %s", m_spec.Path());
    }
    // Equal positions save a seek. They differ when a window fill has taken the stream past the
    // byte the caller is reading.
    if (static_cast<uint64_t>(at) != m_position)
        StreamSeek(m_position);
}

// Delivers what the stream or layer holds and puts the number in count. m_position is not moved
// here.
void XFile::ReadStream(void* buffer, uint32_t& count)
{
    if (m_handle == nullptr)
        XException::ThrowFHelper(EBADF, "Error reading from file: %s", m_spec.Path());
    if (m_layered) {
        m_layer->Read(m_handle, buffer, count);
        return;
    }
    FILE* f = Stream();
    SeekAfterWrite(f, m_lastWasWrite);
    errno = 0;
    size_t got = fread(buffer, 1, count, f);
    // A short read is either the end of the file or an error. ferror is asked before clearerr
    // wipes both flags; they are cleared so that a later read can try again. At the end of the
    // file no exception is thrown: asking for 8 bytes of a 3-byte file sets count to 3.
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
    // An empty write returns before the counter, so FailWrite never sees it.
    if (n == 0)
        return;
    FILE* f = Stream();
    if (m_buffer != nullptr) {
        // Write where the caller believes the file stands, and forget a
        // window that the write changes.
        off_t at = ftello(f);
        if (at < 0 || static_cast<uint64_t>(at) != m_position)
            StreamSeek(m_position);
        // The window is dropped only when the ranges overlap. With window [0, 6), one byte at 1
        // drops it (1 < 6 and 2 > 0), while one at 6 does not. The 64-bit sum keeps a write near 4
        // GiB from wrapping to a small end.
        if (m_windowStart != kNoWindow && m_position < m_windowEnd &&
            static_cast<uint64_t>(m_position) + n > m_windowStart)
            m_windowStart = m_windowEnd = kNoWindow;
    } else if (!m_lastWasWrite) {
        // The stream must see a seek between reading and writing.
        fseeko(f, 0, SEEK_CUR);
    }
    errno = 0;
    ++s_write_count;
    // With s_fail_at 2, write 1 passes and write 2 fails; write 3 fails only if s_fail_on is set.
    // The throw comes before fwrite, so no byte is written and the position stays.
    if (s_fail_at != 0 && (s_write_count == s_fail_at || (s_fail_on && s_write_count > s_fail_at))) {
        m_error = ENOSPC;
        XException::ThrowFHelper(m_error, "Error writing to file: %s", m_spec.Path());
    }
    size_t put = fwrite(bytes, 1, n, f);
    // Set before the result is checked, because a partial write also needs a seek before the next
    // read.
    m_lastWasWrite = true;
    if (put < n) {
        m_error = ErrnoOr(EIO);
        XException::ThrowFHelper(m_error, "Error writing to file: %s", m_spec.Path());
    }
    m_position += n;
    if (m_position > m_size)
        m_size = m_position;
}

// The stream's own buffer is settled (written bytes sent, read-ahead bytes
// dropped, the descriptor's offset put back at the stream's position) before
// the descriptor is read or written at an offset, so that neither the call
// nor a later stream read sees stale bytes.
void XFile::SettleStream(char const* what)
{
    // The parameter completes the message: "reading from" gives "Error reading from file: " and
    // the path.
    if (m_handle == nullptr)
        XException::ThrowFHelper(EBADF, "Error %s file: %s", what, m_spec.Path());
    errno = 0;
    if (fflush(Stream()) != 0) {
        m_error = ErrnoOr(EIO);
        XException::ThrowFHelper(m_error, "Error %s file: %s", what, m_spec.Path());
    }
}

uint32_t XFile::ReadAt(uint32_t offset, void* buffer, uint32_t count)
{
    if (count == 0)
        return 0;
    // The layer has no descriptor for pread, and a file with a read window is served through the
    // ordinary read path.
    if (m_layered || m_buffer != nullptr)
        return ReadAtBySeek(offset, buffer, count);
    SettleStream("reading from");
    char* out = static_cast<char*>(buffer);
    uint32_t done = 0;
    // pread may deliver less than asked, so the loop goes on until count is reached or 0 marks the
    // end. In an 11-byte file, 4 bytes at offset 9 give 2 and then 0, and the result is 2. A call
    // interrupted by a signal is repeated.
    while (done < count) {
        ssize_t got = pread(fileno(Stream()), out + done, count - done, static_cast<off_t>(offset) + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            m_error = ErrnoOr(EIO);
            XException::ThrowFHelper(m_error, "Error reading from file: %s", m_spec.Path());
        }
        if (got == 0)
            break;
        done += static_cast<uint32_t>(got);
    }
    return done;
}

void XFile::WriteAt(uint32_t offset, void const* bytes, uint32_t n)
{
    if (m_layered) {
        m_error = -1;
        XException::ThrowFHelper(-1, "Error writing to file: %s", m_spec.Path());
    }
    if (n == 0)
        return;
    // On a descriptor opened to append, Linux adds pwrite's bytes at the end whatever offset is
    // given.
    if ((m_mode & kAppend) != 0)
        return WriteAtBySeek(offset, bytes, n);
    SettleStream("writing to");
    // Counted once per call, however many pwrite calls the loop below needs.
    ++s_write_count;
    if (s_fail_at != 0 && (s_write_count == s_fail_at || (s_fail_on && s_write_count > s_fail_at))) {
        m_error = ENOSPC;
        XException::ThrowFHelper(m_error, "Error writing to file: %s", m_spec.Path());
    }
    if (m_buffer != nullptr && m_windowStart != kNoWindow && offset < m_windowEnd &&
        static_cast<uint64_t>(offset) + n > m_windowStart)
        m_windowStart = m_windowEnd = kNoWindow;
    char const* in = static_cast<char const*>(bytes);
    uint32_t done = 0;
    while (done < n) {
        ssize_t put = pwrite(fileno(Stream()), in + done, n - done, static_cast<off_t>(offset) + done);
        if (put < 0 && errno == EINTR)
            continue;
        // A result of 0 is treated as an I/O error, since repeating it could loop forever.
        if (put <= 0) {
            m_error = put < 0 ? ErrnoOr(EIO) : EIO;
            XException::ThrowFHelper(m_error, "Error writing to file: %s", m_spec.Path());
        }
        done += static_cast<uint32_t>(put);
    }
    // Only the size may grow; the position stays. Three bytes at offset 8 of a 10-byte file make
    // the size 11.
    if (static_cast<uint64_t>(offset) + n > m_size)
        m_size = static_cast<uint32_t>(offset + n);
}

// ---------------------------------------------------------------------------
// Whole-file operations

void XFile::WriteFileContents(XFileSpec const& source)
{
    m_error = 0;
    XFile from;  // closed by its destructor on every path
    try {
        from.Open(source, kRead, false);
        CopyFrom(from);
        // Closed here rather than left to the destructor, so that a failure to close goes through
        // the handlers below.
        from.Close();
    } catch (XException const&) {
        // Such an exception already carries its own message and code, so it passes on unchanged.
        // The two handlers below turn other types into XException, the one type callers have to
        // catch.
        throw;
    } catch (char const* text) {
        throw XException(text, 0);
    } catch (...) {
        XException::ThrowFHelper(m_error, "Error copying file contents from %s to %s", source.Path(),
                                 m_spec.Path());
    }
}
