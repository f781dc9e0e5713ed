#include "qvpicimporter.h"

#include <new>

#include "ilog.h"
#include "qvpiccodec.h"
#include "xexception.h"
#include "xfile.h"

namespace {

// No picture we take is stored in more bytes than this: 8 bytes for each
// pixel up to the pixel limit (16-bit RGBA, not compressed) and room for
// the rest of the file. A larger file is refused before it is read.
uint64_t const kMaxFileBytes = QVPicImage::kMaxPixels * 8 + (1u << 20);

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
        XFile in;
        in.Open(file, 1, false);
        uint32_t count = in.Size();
        if (count > kMaxFileBytes)
            XException::ThrowFHelper(0, "The file of %u bytes is too large for a picture.", count);
        bytes.resize(count);
        if (count > 0)
            in.Read(bytes.data(), count);
        bytes.resize(count);
        in.Close();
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
