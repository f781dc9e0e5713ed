// PNG decoding over libpng. The function that calls setjmp holds no C++
// object with a destructor; what a longjmp must find again lives in the
// reading context, whose address the library holds.

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <png.h>

#include "ilog.h"
#include "qvpiccodec.h"
#include "qvpicimage.h"

namespace {

// The rows array is owned here: it comes from malloc and is freed on both ways out of the decoder.
// The input bytes are only borrowed, and position never passes size.
struct PngContext {
    ILog* log;
    uint8_t const* bytes;
    size_t size;
    size_t position;
    png_bytep* rows;
};

PngContext* ContextOf(png_structp png) { return static_cast<PngContext*>(png_get_error_ptr(png)); }

// A debug line; a log that throws must not unwind through the library.
void LogDebug(ILog* log, char const* text)
{
    if (log == nullptr)
        return;
    try {
        log->DebugF("PNG: %s", text);
    } catch (...) {
    }
}

[[noreturn]] void PngError(png_structp png, png_const_charp message)
{
    LogDebug(ContextOf(png)->log, message);
    // libpng does not allow an error handler to return, so control goes to the setjmp in
    // QVPicDecodePNG, which cleans up.
    png_longjmp(png, 1);
}

// A warning is only logged and decoding goes on.
void PngWarning(png_structp png, png_const_charp message) { LogDebug(ContextOf(png)->log, message); }

void PngRead(png_structp png, png_bytep data, size_t length)
{
    PngContext* context = ContextOf(png);
    // Comparing with the bytes left avoids the overflow that position + length could have. With
    // size 100 and position 90, a read of 20 exceeds the 10 left and fails before the copy.
    if (length > context->size - context->position)
        png_error(png, "Read beyond the end of the file");
    memcpy(data, context->bytes + context->position, length);
    context->position += length;
}

// Lays each pixel over white by its alpha; the fourth byte becomes 255.
void OverWhite(QVPicImage& image)
{
    for (int32_t y = 0; y < image.Height(); ++y) {
        uint8_t* p = image.Row(y);
        for (int32_t x = 0; x < image.Width(); ++x, p += 4) {
            unsigned const a = p[3];
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>((p[c] * a + 255u * (255u - a) + 127u) / 255u);
            p[3] = 255;
        }
    }
}

}  // namespace

bool QVPicIsPNG(uint8_t const* bytes, size_t size)
{
    return size >= 8 && png_sig_cmp(bytes, 0, 8) == 0;
}

bool QVPicDecodePNG(uint8_t const* bytes, size_t size, QVPicImage& image, ILog* log)
{
    image.Free();
    PngContext context = {log, bytes, size, 0, nullptr};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, PngError, PngWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Every png_error below lands here. The pointers png and info are not changed after this
    // point, so they are still valid, and rows is null until allocated, which free accepts.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        free(context.rows);
        image.Free();
        return false;
    }
    png_set_read_fn(png, &context, PngRead);
    png_read_info(png, info);
    png_uint_32 const width = png_get_image_width(png, info);
    png_uint_32 const height = png_get_image_height(png, info);
    if (!QVPicImage::SizeAllowed(width, height))
        png_error(png, "The picture is too large.");

    // Taken before png_read_update_info, which rewrites the header fields to describe the
    // converted rows.
    int const colorType = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_scale_16(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(png);
    // A tRNS chunk counts as alpha because png_set_expand turns it into a full channel; a filler
    // as well would make five bytes per pixel.
    bool const alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (!alpha)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // libpng writes whole rows straight into the image, so a longer row would overrun it. A width
    // of 10 must give 40 bytes.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * QVPicImage::kBytesPerPixel)
        png_error(png, "Unexpected row size after the conversions.");

    if (!image.Allocate(width, height) ||
        (context.rows = static_cast<png_bytep*>(malloc(sizeof(png_bytep) * height))) == nullptr)
        png_error(png, "Out of memory.");
    for (png_uint_32 y = 0; y < height; ++y)
        context.rows[y] = image.Row(static_cast<int32_t>(y));
    // An interlaced file is read in several passes over the same rows, so all the row pointers
    // must exist first.
    png_read_image(png, context.rows);
    // Reads on to the end chunk, so a file cut off after its pixels still fails and the image is
    // freed.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    free(context.rows);
    if (alpha)
        OverWhite(image);
    return true;
}
