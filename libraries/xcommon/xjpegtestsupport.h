#pragma once
// Test support: JPEG photos made in memory with libjpeg, for the tests of
// the decoder and of the photo loaders above it (their test programs link
// libjpeg).

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>

using JPEGBytes = std::vector<unsigned char>;

// A JPEG of width × height whose pixel (x, y) has the components colour
// gives.
inline JPEGBytes MakeJPEG(uint32_t width, uint32_t height, J_COLOR_SPACE space, int components,
                          std::function<void(uint32_t x, uint32_t y, JSAMPLE* pixel)> const& colour)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(width * uint32_t(components));
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x)
            colour(x, y, &row[x * uint32_t(components)]);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    JPEGBytes bytes(out, out + size);
    free(out);
    return bytes;
}

// A plain grey colour photo of width × height.
inline JPEGBytes MakeGreyRGBJPEG(uint32_t width, uint32_t height)
{
    return MakeJPEG(width, height, JCS_RGB, 3, [](uint32_t, uint32_t, JSAMPLE* p) { p[0] = p[1] = p[2] = 128; });
}
