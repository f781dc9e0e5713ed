// Fuzzes the photo importer's picture path: the bytes of a picture file
// decoded by their first bytes (JPEG or PNG, anything else refused), the
// card photo's crop (and without it) and scale to the card's size, the
// resampling and the JPEG encoding of the result, which must decode again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "qvpiccodec.h"
#include "qvpicimage.h"
#include "qvpicimporterbase.h"

namespace {

// A picture over this many pixels takes seconds to decode and resample
// under the sanitizers: the fuzzer's inputs are a few KiB, so only a
// picture whose header claims a huge size gets there, and the size limits
// themselves are the unit tests' concern.
uint64_t const kMaxFuzzPixels = 4000000;

void MakeCardPhoto(QVPicImage const& source, bool crop)
{
    QVPicRect const bounds = source.Bounds();
    QVPicRect const kept = crop ? QVPicCropRect(bounds, QVPicImporterBase::kCropFactor,
                                                QVPicImporterBase::kCropTopFactor)
                                : bounds;
    if (kept.IsEmpty())
        return;
    if (kept.left < 0 || kept.top < 0 || kept.right > bounds.right || kept.bottom > bounds.bottom)
        std::abort();  // the crop left the picture
    QVPicRect const size =
        QVPicScaleRect(kept, QVPicImporterBase::kDestWidth, QVPicImporterBase::kDestHeight);
    if (size.IsEmpty())
        return;
    if (size.Width() > QVPicImporterBase::kDestWidth || size.Height() > QVPicImporterBase::kDestHeight)
        std::abort();  // the scaled photo does not fit the card's box
    QVPicImage dest;
    if (!dest.Allocate(static_cast<uint32_t>(size.Width()), static_cast<uint32_t>(size.Height())))
        return;
    QVPicResample(source, kept, dest);
    std::vector<uint8_t> jpeg;
    if (!QVPicEncodeJPEG(dest, jpeg, nullptr) || jpeg.empty())
        std::abort();  // a photo that was made must be written
    QVPicImage again;
    if (!QVPicDecode(jpeg.data(), jpeg.size(), again, nullptr) || again.Width() != dest.Width() ||
        again.Height() != dest.Height())
        std::abort();  // and read back at its size
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    QVPicImage source;
    bool const decoded = QVPicDecode(data, size, source, nullptr);
    if (decoded != !source.IsEmpty())
        std::abort();  // the answer and the image disagree
    if (!decoded)
        return 0;
    if (!QVPicIsJPEG(data, size) && !QVPicIsPNG(data, size))
        std::abort();  // decoded what is neither JPEG nor PNG
    if (uint64_t(source.Width()) * uint64_t(source.Height()) > kMaxFuzzPixels)
        return 0;
    MakeCardPhoto(source, true);
    MakeCardPhoto(source, false);
    return 0;
}
