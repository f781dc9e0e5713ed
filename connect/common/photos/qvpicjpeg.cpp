// JPEG decoding and encoding over libjpeg-turbo. The functions that call
// setjmp hold no C++ object with a destructor, and everything a longjmp
// must find again lives in the error context, whose address the library
// holds.

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

#include "ilog.h"
#include "qvpiccodec.h"
#include "qvpicimage.h"

namespace {

struct JpegContext {
    jpeg_error_mgr pub;  // first: the library's error manager is this object
    jmp_buf jump;
    ILog* log;
    unsigned char* buffer;       // a CMYK row while decoding, the stream while encoding
    unsigned long bufferSize;
};

JpegContext* ContextOf(j_common_ptr cinfo) { return reinterpret_cast<JpegContext*>(cinfo->err); }

// A debug line; a log that throws must not unwind through the library.
void LogDebug(ILog* log, char const* text)
{
    if (log == nullptr)
        return;
    try {
        log->DebugF("JPEG: %s", text);
    } catch (...) {
    }
}

// The library's message for the current code.
void LogMessage(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    LogDebug(ContextOf(cinfo)->log, text);
}

[[noreturn]] void ErrorExit(j_common_ptr cinfo)
{
    LogMessage(cinfo);
    longjmp(ContextOf(cinfo)->jump, 1);
}

// Warnings (level -1) end the work, except the two about header details
// that leave the pixels intact; trace messages are dropped.
void EmitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    LogMessage(cinfo);
    int const code = cinfo->err->msg_code;
    if (code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM)
        return;
    longjmp(ContextOf(cinfo)->jump, 1);
}

void InitContext(JpegContext& context, ILog* log)
{
    jpeg_std_error(&context.pub);
    context.pub.error_exit = ErrorExit;
    context.pub.emit_message = EmitMessage;
    context.pub.output_message = LogMessage;
    context.log = log;
    context.buffer = nullptr;
    context.bufferSize = 0;
}

// One CMYK row into RGBX. Adobe's files store the inks inverted.
void CMYKToRGBX(unsigned char const* cmyk, uint8_t* out, int32_t width, bool inverted)
{
    for (int32_t x = 0; x < width; ++x, cmyk += 4, out += 4) {
        unsigned const k = inverted ? cmyk[3] : 255u - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            unsigned const ink = inverted ? cmyk[c] : 255u - cmyk[c];
            out[c] = static_cast<uint8_t>((ink * k + 127) / 255);
        }
        out[3] = 255;
    }
}

// Encodes into context.buffer (malloc'd by the library) and bufferSize.
bool Encode(QVPicImage const& image, JpegContext& context)
{
    jpeg_compress_struct cinfo;
    cinfo.err = &context.pub;
    if (setjmp(context.jump)) {
        jpeg_destroy_compress(&cinfo);
        free(context.buffer);
        context.buffer = nullptr;
        context.bufferSize = 0;
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &context.buffer, &context.bufferSize);
    cinfo.image_width = static_cast<JDIMENSION>(image.Width());
    cinfo.image_height = static_cast<JDIMENSION>(image.Height());
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_RGBX;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(image.Row(static_cast<int32_t>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

bool QVPicIsJPEG(uint8_t const* bytes, size_t size)
{
    return size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool QVPicDecodeJPEG(uint8_t const* bytes, size_t size, QVPicImage& image, ILog* log)
{
    image.Free();
    JpegContext context;
    InitContext(context, log);
    jpeg_decompress_struct cinfo;
    cinfo.err = &context.pub;
    if (setjmp(context.jump)) {
        jpeg_destroy_decompress(&cinfo);
        free(context.buffer);
        image.Free();
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (!QVPicImage::SizeAllowed(cinfo.image_width, cinfo.image_height)) {
        char text[100];
        snprintf(text, sizeof text, "a picture of %u x %u pixels is too large.", cinfo.image_width,
                 cinfo.image_height);
        LogDebug(log, text);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    bool const cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBX;
    jpeg_start_decompress(&cinfo);
    if (!image.Allocate(cinfo.output_width, cinfo.output_height) ||
        (cmyk && (context.buffer = static_cast<unsigned char*>(malloc(image.RowBytes()))) == nullptr)) {
        jpeg_destroy_decompress(&cinfo);
        image.Free();
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        int32_t const y = static_cast<int32_t>(cinfo.output_scanline);
        JSAMPROW row = cmyk ? context.buffer : image.Row(y);
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (cmyk)
            CMYKToRGBX(context.buffer, image.Row(y), image.Width(), cinfo.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    free(context.buffer);
    return true;
}

bool QVPicEncodeJPEG(QVPicImage const& image, std::vector<uint8_t>& jpeg, ILog* log)
{
    jpeg.clear();
    if (image.IsEmpty())
        return false;
    JpegContext context;
    InitContext(context, log);
    if (!Encode(image, context))
        return false;
    std::unique_ptr<unsigned char, decltype(&free)> stream(context.buffer, &free);
    jpeg.assign(stream.get(), stream.get() + context.bufferSize);
    return true;
}

bool QVPicDecode(uint8_t const* bytes, size_t size, QVPicImage& image, ILog* log)
{
    if (QVPicIsJPEG(bytes, size))
        return QVPicDecodeJPEG(bytes, size, image, log);
    if (QVPicIsPNG(bytes, size))
        return QVPicDecodePNG(bytes, size, image, log);
    image.Free();
    return false;
}
