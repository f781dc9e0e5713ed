/*
 * Holds the pixel memory of a picture and does the crop, fit and scaling arithmetic on it. Scaling
 * first works out, for each axis separately, which source samples feed each destination position
 * and with what weights, then sums rows and columns with those tables. The destination's size
 * decides the scale, so it must be allocated before resampling.
 */
#include "qvpicimage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

// ---------------------------------------------------------------------------
// QVPicImage

bool QVPicImage::SizeAllowed(uint32_t width, uint32_t height)
{
    // The product is taken in 64 bits because 65536 x 65536 would wrap to 0 in 32 bits and pass.
    return width > 0 && height > 0 && static_cast<uint64_t>(width) * height <= kMaxPixels;
}

bool QVPicImage::Allocate(uint32_t width, uint32_t height)
{
    // Freeing first means that both failure returns below leave the image empty, not holding the
    // old picture.
    Free();
    if (!SizeAllowed(width, height))
        return false;
    m_pixels = static_cast<uint8_t*>(malloc(static_cast<size_t>(width) * height * kBytesPerPixel));
    if (m_pixels == nullptr)
        return false;
    m_width = static_cast<int32_t>(width);
    m_height = static_cast<int32_t>(height);
    return true;
}

void QVPicImage::Free()
{
    free(m_pixels);
    m_pixels = nullptr;
    m_width = m_height = 0;
}

uint32_t QVPicImage::Pixel(int32_t x, int32_t y) const
{
    uint8_t const* p = Row(y) + static_cast<size_t>(x) * kBytesPerPixel;
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

// ---------------------------------------------------------------------------
// Geometry

QVPicRect QVPicCropRect(QVPicRect const& source, double factor, double topFactor)
{
    double const width = source.Width();
    double const height = source.Height();
    double const keptWidth = factor * width;
    double const keptHeight = factor * height;
    // Both edges are truncated before the source's own offset is added, so the crop's size does
    // not depend on where the source lies. For 101 x 200 with factor 0.5 and topFactor 0.25, left
    // is 25 (from 25.25), right 75 (from 25 + 50.5), top 25 and bottom 125.
    int32_t const left = static_cast<int32_t>((width - keptWidth) * 0.5);
    int32_t const top = static_cast<int32_t>((height - keptHeight) * topFactor);
    int32_t const right = static_cast<int32_t>(left + keptWidth);
    int32_t const bottom = static_cast<int32_t>(top + keptHeight);
    return QVPicRect{left + source.left, top + source.top, right + source.left, bottom + source.top};
}

QVPicRect QVPicScaleRect(QVPicRect const& rect, int32_t maxWidth, int32_t maxHeight)
{
    if (rect.IsEmpty())
        return QVPicRect{0, 0, 0, 0};
    double const width = rect.Width();
    double const height = rect.Height();
    // 400 x 300 into 228 x 304 gives min(0.57, 1.01), so 228 x 171. A very thin rectangle can
    // round to nothing: 1000 x 1 into 100 x 100 becomes 100 x 0, a size Allocate refuses.
    double const s = std::min(maxWidth / width, maxHeight / height);
    return QVPicRect{0, 0, static_cast<int32_t>(std::round(width * s)), static_cast<int32_t>(std::round(height * s))};
}

// ---------------------------------------------------------------------------
// Resampling

namespace {

// The source samples that make each destination position along one axis:
// position i takes count[i] samples from first[i] on, with the weights
// weight[offset[i]] ..., which add up to 1.
struct QVPicAxis {
    std::vector<int32_t> first;
    std::vector<int32_t> count;
    std::vector<uint32_t> offset;
    std::vector<float> weight;

    // start and length: the part of the source axis; size: the destination's.
    QVPicAxis(int32_t start, int32_t length, int32_t size)
    {
        first.resize(size);
        count.resize(size);
        offset.resize(size);
        double const step = static_cast<double>(length) / size;
        for (int32_t i = 0; i < size; ++i) {
            offset[i] = static_cast<uint32_t>(weight.size());
            if (size < length) {
                // Shrinking: the source span the position covers, each
                // sample weighted by how much of it lies inside.
                double const a = i * step;
                // Shrinking 5 samples to 2 has step 2.5: position 0 covers 0 to 2.5 and takes
                // samples 0, 1, 2 with weights 0.4, 0.4, 0.2. The limits on b and j1 keep rounding
                // errors from reaching past the part.
                double const b = std::min((i + 1) * step, static_cast<double>(length));
                int32_t const j0 = static_cast<int32_t>(a);
                int32_t const j1 = std::min(static_cast<int32_t>(std::ceil(b)), length);
                first[i] = start + j0;
                count[i] = j1 - j0;
                for (int32_t j = j0; j < j1; ++j) {
                    double const covered = std::min(b, j + 1.0) - std::max(a, static_cast<double>(j));
                    weight.push_back(static_cast<float>(covered / step));
                }
            } else {
                // Growing (or the same size): between the two nearest
                // sample centres.
                double const c = (i + 0.5) * step - 0.5;
                // Growing 2 samples to 4 gives c = -0.25, 0.25, 0.75, 1.25; position 1 mixes 0.75
                // of sample 0 with 0.25 of sample 1. floor is needed for the negative c, where a
                // plain cast would give 0 and a negative t.
                int32_t j0 = static_cast<int32_t>(std::floor(c));
                double t = c - j0;
                if (j0 < 0) {
                    j0 = 0;
                    t = 0;
                }
                // At the last sample there is no right neighbour inside the part, so it is used
                // alone; otherwise pixels from outside the crop would bleed in.
                if (j0 >= length - 1) {
                    j0 = length - 1;
                    t = 0;
                }
                first[i] = start + j0;
                count[i] = t > 0 ? 2 : 1;
                weight.push_back(static_cast<float>(1 - t));
                if (t > 0)
                    weight.push_back(static_cast<float>(t));
            }
        }
    }
};

}  // namespace

void QVPicResample(QVPicImage const& source, QVPicRect const& part, QVPicImage& dest)
{
    int32_t const width = dest.Width();
    int32_t const height = dest.Height();
    QVPicAxis const across(part.left, part.Width(), width);
    QVPicAxis const down(part.top, part.Height(), height);
    // One destination row of running sums, kept as floats so that rounding happens once, after
    // both axes are weighted. Source rows are still read after destination rows are written, so
    // the two images must be different.
    std::vector<float> sum(static_cast<size_t>(width) * 3);

    for (int32_t y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (int32_t k = 0; k < down.count[y]; ++k) {
            uint8_t const* row = source.Row(down.first[y] + k);
            float const wy = down.weight[down.offset[y] + k];
            for (int32_t x = 0; x < width; ++x) {
                float r = 0, g = 0, b = 0;
                uint8_t const* p = row + static_cast<size_t>(across.first[x]) * QVPicImage::kBytesPerPixel;
                float const* w = &across.weight[across.offset[x]];
                for (int32_t j = 0; j < across.count[x]; ++j, p += QVPicImage::kBytesPerPixel) {
                    r += w[j] * p[0];
                    g += w[j] * p[1];
                    b += w[j] * p[2];
                }
                sum[3 * x] += wy * r;
                sum[3 * x + 1] += wy * g;
                sum[3 * x + 2] += wy * b;
            }
        }
        uint8_t* out = dest.Row(y);
        for (int32_t x = 0; x < width; ++x, out += QVPicImage::kBytesPerPixel) {
            for (int c = 0; c < 3; ++c) {
                // Adding 0.5 makes the truncating cast round to nearest. The limits matter because
                // float weights may add up to slightly more than 1.
                float const v = sum[3 * x + c] + 0.5f;
                out[c] = static_cast<uint8_t>(v <= 0 ? 0 : (v >= 255 ? 255 : v));
            }
            // Allocate leaves the contents undefined, so the unused byte has to be set here too.
            out[3] = 255;
        }
    }
}
