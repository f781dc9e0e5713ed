// The picture codecs of the photo importer, over libjpeg-turbo and libpng:
// decoding a picture file's bytes at its natural size into a QVPicImage
// (qvpicimage.h) and encoding an image as JPEG.
//
// Decoding takes the format from the first bytes: FF D8 FF is JPEG (grey,
// colour and CMYK/YCCK pictures), the PNG signature is PNG (every colour
// type and depth; transparency is laid over white); anything else is
// refused. A picture larger than QVPicImage::kMaxPixels is refused from its
// header, before pixel memory is taken.
//
// Encoding writes a baseline JPEG of three components (YCbCr, 2x2 chroma
// subsampling) at libjpeg's default quality 75, as the handheld's decoder
// reads it.
//
// Failure: every function returns false (the image left empty, the output
// left empty) instead of ending the process: the libraries' errors come
// back through setjmp/longjmp in C frames only, their messages go to the
// given log at debug level (never to stderr), and a libjpeg warning about
// corrupt or missing data (a truncated file) counts as a failure. The log
// may be null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ILog;
class QVPicImage;

bool QVPicIsJPEG(uint8_t const* bytes, size_t size);
bool QVPicIsPNG(uint8_t const* bytes, size_t size);

// Decodes JPEG or PNG bytes, chosen by their first bytes.
bool QVPicDecode(uint8_t const* bytes, size_t size, QVPicImage& image, ILog* log);
bool QVPicDecodeJPEG(uint8_t const* bytes, size_t size, QVPicImage& image, ILog* log);
bool QVPicDecodePNG(uint8_t const* bytes, size_t size, QVPicImage& image, ILog* log);

// Encodes the image; jpeg receives the whole stream, or is left empty.
bool QVPicEncodeJPEG(QVPicImage const& image, std::vector<uint8_t>& jpeg, ILog* log);
