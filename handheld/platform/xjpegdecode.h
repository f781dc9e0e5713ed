#pragma once
// JPEG photos held in memory decoded into 24-bit bottom-up bitmap sections
// for drawing. libjpeg scales the picture down by 1/scale while decoding;
// the bitmap's width is the decoded width rounded down to a multiple of 4
// pixels (the rightmost 0 to 3 columns are dropped), so every row is a whole
// number of 32-bit words. Grey photos come out as RGB; four-component (CMYK,
// YCCK) photos are refused.
//
// A photo that does not decode (corrupt, truncated, not a JPEG) gives a
// non-zero result and no bitmap, silently; the program goes on.

#include <cstdint>

#include "wce.h"

// Decodes length bytes of photo at 1/scale (scale 1 or more; libjpeg takes
// the nearest of its n/8 scales at or above it). Answers 0 and hands out the
// bitmap (the caller deletes it with DeleteObject), or non-zero with *bitmap
// null.
int32_t XJPEGDecodeToBitmap(void const* photo, uint32_t length, int32_t scale, HBITMAP* bitmap);

// The header of the bitmap section made for a decoded picture of width ×
// height pixels (before the width is rounded down).
BITMAPINFOHEADER XJPEGBitmapHeader(uint32_t width, uint32_t height);
