// PNG files through libpng: resource pictures in, screenshots out.

#include <png.h>

#include <cstring>

#include "wceinternal.h"

namespace wce {

// Works in two steps: the header gives the size, then the pixels go into a local vector. The
// outputs are set only after both succeed, so a failed read leaves the caller's values alone.
bool ReadPng(std::string const& path, int& width, int& height, std::vector<uint32_t>& argb)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    int stride;
    size_t size;
    // The header's sizes are unsigned, so they are capped first: 0x80000000 would otherwise become
    // a negative int. The call serves as a size check before the pixel memory is allocated.
    if (!SurfaceSize(int(std::min<png_uint_32>(image.width, INT32_MAX)),
                     int(std::min<png_uint_32>(image.height, INT32_MAX)), 32, stride, size)) {
        png_image_free(&image);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    image.format = PNG_FORMAT_BGRA;  // in memory: 0xAARRGGBB on this little-endian host
    std::vector<uint32_t> pixels(size_t(image.width) * size_t(image.height));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    width = int(image.width);
    height = int(image.height);
    argb = std::move(pixels);
    return true;
}

bool WritePng(std::string const& path, int width, int height, std::vector<uint32_t> const& argb)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_BGRA;
    // The row stride of 0 means tightly packed rows, so argb must hold width * height pixels.
    return png_image_write_to_file(&image, path.c_str(), 0, argb.data(), 0, nullptr) != 0;
}

}  // namespace wce
