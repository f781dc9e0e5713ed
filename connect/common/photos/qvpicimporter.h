// QVPicImporter: the photo importer with its image work done on our own
// image code (qvpicimage.h) and the JPEG and PNG codecs (qvpiccodec.h): a
// picture file is decoded at its natural size into the source image,
// cropped and scaled into the destination image, and the destination is
// encoded as JPEG. The rules are QVPicImporterBase's.
//
// At most one source and one destination image are alive at a time: each
// new picture replaces the previous source, each new destination the
// previous one, and the base frees the source after every person.
//
// Ownership: the importer owns both images; the destructor frees them.
#pragma once

#include <cstdint>
#include <vector>

#include "qvpicimage.h"
#include "qvpicimporterbase.h"

class QVPicImporter : public QVPicImporterBase {
public:
    QVPicImporter(QVLDBDatabase* localDB, XVector& schools, QVCardUpdatePrefs const& prefs, ILog* log);
    ~QVPicImporter() override;

    // False for a file that can't be read, is not a regular file (a FIFO,
    // socket or device is never opened waiting), is neither JPEG nor PNG by
    // its first bytes, is too large or does not decode whole.
    bool LoadImageFile(XFileSpec const& file) override;
    void ToJPG(std::vector<uint8_t>& jpeg) override;
    void FreeSourceImage() override;
    // False when there is no source image or the kept part or the scaled
    // size has no pixels (a 1 x 1 picture cropped, a 1000 x 1 one scaled).
    bool CalcDestImage(int32_t maxWidth, int32_t maxHeight, XFileSpec const& file) override;
    int32_t GetDestImageHeight() const override { return m_destHeight; }
    int32_t GetDestImageWidth() const override { return m_destWidth; }
    void BeginAccessingPixels() override { m_pixelsLocked = true; }
    void EndAccessingPixels() override { m_pixelsLocked = false; }
    // 0 outside the destination image.
    uint32_t GetDestPixel(int32_t x, int32_t y) const override;

private:
    QVPicImage m_source;
    QVPicImage m_dest;
    bool m_pixelsLocked;
    int16_t m_destWidth;
    int16_t m_destHeight;
};
