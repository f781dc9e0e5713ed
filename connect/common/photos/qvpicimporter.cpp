#include "qvpicimporter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "ilog.h"
#include "qvpiccodec.h"
#include "xexception.h"

namespace {

// No picture we take is stored in more bytes than this: 8 bytes for each
// pixel up to the pixel limit (16-bit RGBA, not compressed) and room for
// the rest of the file. A larger file is refused before it is read.
uint64_t const kMaxFileBytes = QVPicImage::kMaxPixels * 8 + (1u << 20);

// Reads the whole picture file into bytes; throws XException for anything
// but a regular file of at most kMaxFileBytes that can be read. A FIFO,
// socket or device named like a picture is refused before it is opened,
// and the open does not wait, so that nothing swapped in between holds the
// import either.
void ReadPictureFile(char const* path, std::vector<uint8_t>& bytes)
{
    struct stat info;
    if (stat(path, &info) != 0)
        XException::ThrowFHelper(errno, "Could not open file: %s", path);
    if (!S_ISREG(info.st_mode))
        XException::ThrowFHelper(0, "Not a regular file: %s", path);
    int const fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        XException::ThrowFHelper(errno, "Could not open file: %s", path);
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } const closer{fd};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        XException::ThrowFHelper(0, "Not a regular file: %s", path);
    uint64_t const size = static_cast<uint64_t>(info.st_size);
    if (size > kMaxFileBytes)
        XException::ThrowFHelper(0, "The file of %llu bytes is too large for a picture.",
                                 static_cast<unsigned long long>(size));
    bytes.resize(static_cast<size_t>(size));
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t const n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            XException::ThrowFHelper(errno, "Could not read file: %s", path);
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
}

}  // namespace

QVPicImporter::QVPicImporter(QVLDBDatabase* localDB, XVector& schools, QVCardUpdatePrefs const& prefs, ILog* log)
    : QVPicImporterBase(localDB, schools, prefs, log), m_pixelsLocked(false), m_destWidth(0), m_destHeight(0)
{
}

QVPicImporter::~QVPicImporter() {}

bool QVPicImporter::LoadImageFile(XFileSpec const& file)
{
    FreeSourceImage();
    std::vector<uint8_t> bytes;
    try {
        ReadPictureFile(file.Path(), bytes);
    } catch (XException const& e) {
        if (Log() != nullptr)
            Log()->DebugF("%s: %s", file.Path(), e.what());
        return false;
    } catch (std::bad_alloc const&) {
        if (Log() != nullptr)
            Log()->DebugF("%s: no memory to read the file.", file.Path());
        return false;
    }
    if (QVPicDecode(bytes.data(), bytes.size(), m_source, Log()))
        return true;
    if (Log() != nullptr)
        Log()->DebugF("%s: not a picture that can be read.", file.Path());
    return false;
}

void QVPicImporter::FreeSourceImage() { m_source.Free(); }

bool QVPicImporter::CalcDestImage(int32_t maxWidth, int32_t maxHeight, XFileSpec const& file)
{
    m_dest.Free();
    m_destWidth = m_destHeight = 0;
    if (m_source.IsEmpty())
        return false;
    QVPicRect const source = m_source.Bounds();
    QVPicRect const kept = CropCurrentPass() ? QVPicCropRect(source, kCropFactor, kCropTopFactor) : source;
    QVPicRect const size = QVPicScaleRect(kept, maxWidth, maxHeight);
    if (kept.IsEmpty() || size.IsEmpty() || size.Width() > INT16_MAX || size.Height() > INT16_MAX ||
        !m_dest.Allocate(static_cast<uint32_t>(size.Width()), static_cast<uint32_t>(size.Height()))) {
        if (Log() != nullptr)
            Log()->DebugF("%s: a picture of %d x %d pixels can't be made to fit %d x %d.", file.Path(),
                          source.Width(), source.Height(), maxWidth, maxHeight);
        return false;
    }
    QVPicResample(m_source, kept, m_dest);
    m_destWidth = static_cast<int16_t>(m_dest.Width());
    m_destHeight = static_cast<int16_t>(m_dest.Height());
    return true;
}

void QVPicImporter::ToJPG(std::vector<uint8_t>& jpeg)
{
    if (m_source.IsEmpty() || m_dest.IsEmpty())
        return;
    BeginAccessingPixels();
    QVPicEncodeJPEG(m_dest, jpeg, Log());
    EndAccessingPixels();
}

uint32_t QVPicImporter::GetDestPixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_dest.Width() || y >= m_dest.Height())
        return 0;
    return m_dest.Pixel(x, y);
}
