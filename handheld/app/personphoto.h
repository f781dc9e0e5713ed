#pragma once
// The photo of a student or staff member, read from its school's photo
// table and decoded for the screen. A small photo is a thumbnail: on a
// small screen it decodes at half size; a photo that is not small shows at
// full size, stretched to twice its size on a large screen. Photos are
// never reported missing: a hidden, absent, unreadable or undecodable
// photo leaves the image empty.

#include <cstdint>

class XDBBlob;
class XDBBlobTable;
class XUIImage;

// Frees the image, then loads photo record recordNumber of photos (opened
// for reading around the read; 0xFFFFFFFF or a number past the table gives
// no photo).
void LoadPersonPhoto(XUIImage& image, XDBBlobTable* photos, uint32_t recordNumber, bool small);

// Frees the image, then shows the photo record when it is visible and its
// blob decodes; record may be null.
void LoadPersonPhotoRecord(XUIImage& image, XDBBlob const* record, bool small);
