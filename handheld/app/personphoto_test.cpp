/*
 * Checks photo loading at two levels. PersonPhotoTest feeds records built in memory to
 * LoadPersonPhotoRecord under different device profiles, and compares sizes or emptiness.
 * PersonPhotoCardTest reads a sample card's photo table through LoadPersonPhoto and also checks
 * that the table's open state is unchanged.
 */
#include "personphoto.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "samplecardschooltest.h"
#include "wcetestdevice.h"
#include "xdbblob.h"
#include "xjpegdecode.h"
#include "xjpegtestsupport.h"
#include "xuiimage.h"
#include "xuimetrics.h"

namespace {

std::string SizeText(XUIImage const& image)
{
    XUIPoint const size = image.Size();
    return std::to_string(size.x) + " x " + std::to_string(size.y);
}

// A photo record built in memory: visible unless told, holding bytes.
std::unique_ptr<XDBBlob> PhotoRecord(JPEGBytes const& bytes, bool visible = true)
{
    auto record = std::make_unique<XDBBlob>(nullptr);
    record->PutVisible(visible);
    // With no bytes the blob is left unset, which gives the record with a blob of size 0.
    if (!bytes.empty())
        record->GetBlob().Put(bytes.data(), uint32_t(bytes.size()));
    return record;
}

class PersonPhotoTest : public WCETestDevice {
protected:
    void StartProfile(char const* profile)
    {
        WCEDeviceOptions options;
        options.profile = WCEProfile::Preset(profile);
        Start(options);
        // Called after Start because the screen metrics must follow the profile just started.
        XUIInitHiRes();
    }
};

}  // namespace

TEST_F(PersonPhotoTest, SmallPhotosHalveOnSmallScreensAndLargePhotosDoubleOnLargeOnes)
{
    // The width 222 is no multiple of 4, so it shows the rounding: 220 at full size, and 111
    // becomes 108 at half size. On the large screen the doubling comes after the rounding, 220 * 2
    // = 440, not 444.
    JPEGBytes const photo = MakeGreyRGBJPEG(222, 304);
    struct Case {
        char const* profile;
        bool small;
        char const* size;
    } const cases[] = {
        {"pocketpc", true, "108 x 152"},  // the decoder's 111, rounded down to a multiple of 4
        {"pocketpc", false, "220 x 304"},
        {"pocketpc-vga", true, "220 x 304"},
        {"pocketpc-vga", false, "440 x 608"},
    };
    for (Case const& c : cases) {
        StartProfile(c.profile);
        XUIImage image;
        // The temporary record lives until the end of this statement, so the raw pointer is valid
        // for the whole call.
        LoadPersonPhotoRecord(image, PhotoRecord(photo).get(), c.small);
        EXPECT_EQ(SizeText(image), c.size) << c.profile << (c.small ? " small" : "");
    }
}

TEST_F(PersonPhotoTest, HiddenEmptyOrUndecodableRecordsLeaveTheImageEmpty)
{
    StartProfile("pocketpc");
    JPEGBytes const photo = MakeGreyRGBJPEG(40, 48);
    // The first half of a good file: it begins like a JPEG but must fail to decode.
    JPEGBytes const truncated(photo.begin(), photo.begin() + photo.size() / 2);
    XUIImage image;
    LoadPersonPhotoRecord(image, PhotoRecord(photo).get(), false);
    ASSERT_EQ(SizeText(image), "40 x 48");
    // Each load frees what the image held before.
    LoadPersonPhotoRecord(image, PhotoRecord(photo, false).get(), false);
    EXPECT_TRUE(image.IsEmpty()) << "hidden";
    // Covers no bytes, a cut-off file and plain text. A good photo is loaded before each, so an
    // image left untouched would fail the check.
    for (auto const& bytes : {JPEGBytes(), truncated, JPEGBytes{'n', 'o', 't', ' ', 'J', 'P', 'E', 'G'}}) {
        LoadPersonPhotoRecord(image, PhotoRecord(photo).get(), false);
        LoadPersonPhotoRecord(image, PhotoRecord(bytes).get(), false);
        EXPECT_TRUE(image.IsEmpty()) << bytes.size() << " bytes";
    }
    LoadPersonPhotoRecord(image, PhotoRecord(photo).get(), false);
    LoadPersonPhotoRecord(image, nullptr, false);
    EXPECT_TRUE(image.IsEmpty());
}

class PersonPhotoCardTest : public SampleCardSchoolTest {};

TEST_F(PersonPhotoCardTest, ReadsTheCardsPhotoTableAndLeavesItAsItWas)
{
    XUIInitHiRes();
    XDBBlobTable* photos = school->m_STUD_PHOT;
    uint32_t const count = photos->GetCountEvenClosed();
    ASSERT_GT(count, 0u);
    // What the decoder makes of the first photo at full and half size.
    std::unique_ptr<XDBBlob> first;
    photos->OpenRead();
    first.reset(photos->Get(0));
    // Closed again so that the loads below must open the table themselves. The record is owned by
    // first and is used after the close.
    photos->Close();
    ASSERT_TRUE(first && first->IsVisible());
    XUIImage expected[2];
    for (int32_t scale : {1, 2}) {
        HBITMAP bitmap = nullptr;
        ASSERT_EQ(XJPEGDecodeToBitmap(first->GetBlob().GetBytes(), first->GetBlob().GetSize(), scale, &bitmap), 0);
        // Scale 1 goes to index 0 and scale 2 to index 1, matching the not small and small loads
        // below.
        expected[scale - 1].SetBitmap(bitmap);
    }

    XUIImage image;
    LoadPersonPhoto(image, photos, 0, false);
    EXPECT_EQ(SizeText(image), SizeText(expected[0]));
    LoadPersonPhoto(image, photos, 0, true);
    EXPECT_EQ(SizeText(image), SizeText(expected[1]));
    // The loads opened the table for themselves, so they must also have closed it.
    EXPECT_FALSE(photos->IsOpen());

    // A table the caller holds open stays open.
    photos->OpenRead();
    // Records are numbered from 0, so count is the first number past the end.
    for (uint32_t none : {count, uint32_t(0xFFFFFFFF)}) {
        LoadPersonPhoto(image, photos, 0, false);
        LoadPersonPhoto(image, photos, none, false);
        EXPECT_TRUE(image.IsEmpty()) << none;
    }
    EXPECT_TRUE(photos->IsOpen());
    photos->Close();
}
