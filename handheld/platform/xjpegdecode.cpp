// JPEG decoding over libjpeg-turbo's 6b interface. The library reports
// errors through its error manager, which would print and end the process:
// here error_exit longjmps back into XJPEGDecodeToBitmap, whose frame holds
// no C++ object with a destructor (everything a longjmp must find again lives
// in the decoder's context, whose address the library holds). Messages are
// never printed, and any warning (corrupt data, a premature end) ends the
// decode as a failure.
//
// The memory source hands the decoder the whole photo once; a second request
// for data fails the decode, and a skip past the end stops at the end, so
// the decoder never reads outside the photo.

#include "xjpegdecode.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace {

constexpr uint32_t kBitmapHeaderSize = 40;
constexpr LONG kPixelsPerMetre = 3780;  // 96 dots per inch

struct DecodeContext {
    jpeg_error_mgr error;  // first: the library's error manager is this object
    jmp_buf jump;
    HBITMAP volatile bitmap;  // made, not yet handed out
};

[[noreturn]] void ErrorExit(j_common_ptr info)
{
    longjmp(reinterpret_cast<DecodeContext*>(info->err)->jump, 1);
}

// Warnings (level -1) end the decode; trace messages are dropped.
void EmitMessage(j_common_ptr info, int level)
{
    if (level < 0)
        ErrorExit(info);
}

void OutputMessage(j_common_ptr) {}

struct MemorySource {
    jpeg_source_mgr pub;  // first: the library's source manager is this object
    JOCTET const* photo;  // not owned
    size_t length;
    bool handedOut;
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// The whole photo, once. Asking again means the data ended early.
boolean FillInputBuffer(j_decompress_ptr info)
{
    MemorySource* source = reinterpret_cast<MemorySource*>(info->src);
    if (source->handedOut || source->length == 0)
        ERREXIT(info, JERR_INPUT_EOF);
    source->handedOut = true;
    source->pub.next_input_byte = source->photo;
    source->pub.bytes_in_buffer = source->length;
    return TRUE;
}

// Moves forward by count bytes, at most to the end of what is buffered.
void SkipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = info->src;
    size_t skip = static_cast<size_t>(count);
    if (skip > source->bytes_in_buffer)
        skip = source->bytes_in_buffer;
    source->next_input_byte += skip;
    source->bytes_in_buffer -= skip;
}

// Installs the memory source, allocated once per decompressor from its
// permanent pool.
void MemorySourceOn(j_decompress_ptr info, void const* photo, uint32_t length)
{
    MemorySource* source = static_cast<MemorySource*>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(MemorySource)));
    source->pub.init_source = InitSource;
    source->pub.fill_input_buffer = FillInputBuffer;
    source->pub.skip_input_data = SkipInputData;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = TermSource;
    source->pub.next_input_byte = nullptr;
    source->pub.bytes_in_buffer = 0;
    source->photo = static_cast<JOCTET const*>(photo);
    source->length = length;
    source->handedOut = false;
    info->src = &source->pub;
}

// A bitmap section for the screen; null when it cannot be made.
HBITMAP MakeBitmap(uint32_t width, uint32_t height, BYTE** bits)
{
    BITMAPINFO info = {};
    info.bmiHeader = XJPEGBitmapHeader(width, height);
    void* pixels = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (bitmap != nullptr && pixels == nullptr) {
        DeleteObject(bitmap);
        bitmap = nullptr;
    }
    *bits = static_cast<BYTE*>(pixels);
    return bitmap;
}

// One decoded RGB row into a bitmap row: its first width pixels, in blue,
// green, red order.
void CopyRow(BYTE* target, JSAMPLE const* row, uint32_t width)
{
    for (uint32_t x = 0; x < width; ++x, target += 3, row += 3) {
        target[0] = row[2];
        target[1] = row[1];
        target[2] = row[0];
    }
}

}  // namespace

BITMAPINFOHEADER XJPEGBitmapHeader(uint32_t width, uint32_t height)
{
    BITMAPINFOHEADER header = {};
    uint32_t const bitmapWidth = width & ~3u;
    header.biSize = kBitmapHeaderSize;
    header.biWidth = LONG(bitmapWidth);
    header.biHeight = LONG(height);
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = height * bitmapWidth * 3;
    header.biXPelsPerMeter = kPixelsPerMetre;
    header.biYPelsPerMeter = kPixelsPerMetre;
    return header;
}

// Rows are decoded one at a time into a one-row array of the image pool and
// copied straight into their bitmap row: row r of the picture (0 = top) is
// bitmap row height - 1 - r, the bitmap being stored bottom-up.
int32_t XJPEGDecodeToBitmap(void const* photo, uint32_t length, int32_t scale, HBITMAP* bitmap)
{
    if (bitmap == nullptr)
        return 1;
    *bitmap = nullptr;
    if (photo == nullptr || length == 0 || scale < 1)
        return 1;

    DecodeContext context;
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&context.error);
    context.error.error_exit = ErrorExit;
    context.error.emit_message = EmitMessage;
    context.error.output_message = OutputMessage;
    context.bitmap = nullptr;
    if (setjmp(context.jump)) {
        jpeg_destroy_decompress(&info);
        if (context.bitmap != nullptr)
            DeleteObject(context.bitmap);
        return 1;
    }

    jpeg_create_decompress(&info);
    MemorySourceOn(&info, photo, length);
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK || info.num_components == 4) {
        jpeg_destroy_decompress(&info);
        return 1;
    }
    info.out_color_space = JCS_RGB;  // grey photos too
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned int>(scale);
    jpeg_start_decompress(&info);

    uint32_t const width = info.output_width & ~3u;
    uint32_t const height = info.output_height;
    BYTE* bits = nullptr;
    if (info.output_components != 3 || (context.bitmap = MakeBitmap(info.output_width, height, &bits)) == nullptr) {
        jpeg_destroy_decompress(&info);
        return 1;
    }
    size_t const stride = width * 3;  // a multiple of 4: no padding
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * 3, 1);
    while (info.output_scanline < height) {
        uint32_t const r = info.output_scanline;
        if (jpeg_read_scanlines(&info, row, 1) != 1)
            longjmp(context.jump, 1);
        CopyRow(bits + (height - 1 - r) * stride, row[0], width);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    *bitmap = context.bitmap;
    return 0;
}
