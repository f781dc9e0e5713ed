/*
 * Turns a stored JPEG into a screen image in two steps: LoadPersonPhoto fetches the record from
 * the table, and LoadPersonPhotoRecord checks and decodes it. Both free the image first, so each
 * early return leaves it empty.
 */
#include "personphoto.h"

#include <memory>

#include "xdbblob.h"
#include "xexception.h"
#include "xjpegdecode.h"
#include "xuiimage.h"
#include "xuimetrics.h"

void LoadPersonPhotoRecord(XUIImage& image, XDBBlob const* record, bool small)
{
    image.Free();
    if (record == nullptr || !record->IsVisible())
        return;
    XDBBlobField const& blob = record->GetBlob();
    if (blob.GetSize() == 0)
        return;
    int32_t const scale = small && !XUILargeScreen ? 2 : 1;
    HBITMAP bitmap = nullptr;
    if (XJPEGDecodeToBitmap(blob.GetBytes(), blob.GetSize(), scale, &bitmap) != 0)
        return;
    image.SetBitmap(bitmap);
    if (XUILargeScreen && !small) {
        XUIPoint const size = image.Size();
        image.Scale(size.x * 2, size.y * 2);
    }
}

void LoadPersonPhoto(XUIImage& image, XDBBlobTable* photos, uint32_t recordNumber, bool small)
{
    image.Free();
    if (photos == nullptr || recordNumber == XDBTable::kNoRecord)
        return;
    std::unique_ptr<XDBBlob> record;
    XDBTableSafeOpenInfo open{};
    try {
        photos->SafeOpenRead(open);
        record.reset(photos->Get(recordNumber));
    } catch (XException const&) {
        record.reset();  // an unreadable photo counts as missing
    }
    // Reached after a good read and after a caught error alike. open carries the state from
    // SafeOpenRead, so a table the caller had open stays open.
    photos->SafeClose(open);
    LoadPersonPhotoRecord(image, record.get(), small);
}
