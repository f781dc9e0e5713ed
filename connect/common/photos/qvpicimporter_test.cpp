/*
 * Runs whole imports against a test school with its own database and photo folder, then reads the
 * stored photos back. The usual path is to add a person, write a picture named after the person's
 * identifier, call Run and compare the stored JPEG, its size and its time stamp. The failure tests
 * first store a good photo or none, then replace the file by something unusable and check that the
 * stored state is unchanged and that other people are still served.
 */
#include "qvpicimporter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

#include "qvpictestsupport.h"
#include "xprogress.h"

namespace {

class PicImporterTest : public ::testing::Test {
protected:
    // Each run builds a new importer, so what carries over from one run to the next is held in t:
    // the database, the files and the settings.
    void Run()
    {
        QVPicImporter importer(t.district.get(), t.schools, t.prefs, &t.log);
        XProgress progress(0);
        importer.Execute(&progress, 76);
    }

    PicTestSchool t;
};

TEST_F(PicImporterTest, PicturesAreCroppedScaledAndStoredAsBaselineJPEGs)
{
    // Case 1 is cropped to 195 x 260 and enlarged to fill 228 x 304. Case 2 is limited by its
    // width, and case 3 is halved, its 2.5 rows becoming 3. PNG bytes under a .JPG name are
    // accepted because the format is told by the first bytes.
    struct Case {
        char const* id;
        std::string bytes;  // stored as <id>.JPG whatever the format
        bool crop;
        uint32_t width, height;
    } const cases[] = {
        {"1", PicTestJPEG(300, 400, 200, 30, 30), true, 228, 304},
        {"2", PicTestPNG(100, 100, PNG_COLOR_TYPE_RGB, 8, 200), false, 228, 228},
        {"3", PicTestPNG(456, 5, PNG_COLOR_TYPE_GRAY, 8, 90), false, 228, 3},
        {"4", PicTestJPEG(228, 304, 10, 200, 10), false, 228, 304},
    };
    for (auto const& c : cases) {
        // A school for each case lets the crop setting differ between them; it is set before the
        // run that reads it.
        QVSchoolConf* school = t.NewSchool(c.id, (std::string("C") + c.id).c_str());
        school->StudPhotoCrop = c.crop;
        uint32_t const person = t.AddPerson(c.id, "", "", false, school->Serial.Get());
        PicTestWrite(t.Photos(std::string(c.id) + ".JPG"), c.bytes);
        Run();

        PicTestPhoto const photo = t.PhotoOf(person, false, school->Serial.Get());
        ASSERT_TRUE(photo.exists) << c.id;
        EXPECT_EQ(person, photo.owner);
        // The photo is stored with the file's modification time, not the time of the import.
        XDateTime const stamp = XFileSpec(t.Photos(std::string(c.id) + ".JPG").c_str()).Modified();
        EXPECT_EQ(stamp.Date().Raw(), photo.stampDate);
        EXPECT_EQ(stamp.Time().Raw(), photo.stampTime);
        PicTestJPEGInfo const info = PicTestReadJPEG(photo.jpeg);
        ASSERT_TRUE(info.ok) << c.id;
        EXPECT_EQ(c.width, info.width) << c.id;
        EXPECT_EQ(c.height, info.height) << c.id;
        // Three components are expected of the grey PNG too.
        EXPECT_EQ(3, info.components);
        EXPECT_TRUE(info.baseline);
        if (std::string(c.id) == "1") {
            // JPEG is lossy, so the centre colour is compared with a tolerance of 3.
            int const colour[3] = {200, 30, 30};
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(colour[i], info.centre[i], 3) << i;
        }
    }
}

TEST_F(PicImporterTest, PicturesThatCannotBeConvertedLeaveStoredPhotosAsTheyWere)
{
    t.school->StudPhotoCrop = true;
    std::string const good = PicTestJPEG(300, 400, 200, 30, 30);
    std::string const png = PicTestPNG(64, 64, PNG_COLOR_TYPE_RGB, 8, 0x55);
    std::string damagedPNG = png;
    // The chunk's data starts four bytes after the "IDAT" name begins; two more skip the zlib
    // header, so the ten altered bytes hit the compressed data and not the file's signature or
    // size.
    size_t const idat = damagedPNG.find("IDAT");
    for (size_t i = idat + 6; i < idat + 16; ++i)
        damagedPNG[i] = static_cast<char>(damagedPNG[i] ^ 0x5A);
    // The first three fail to decode. The other two decode but leave no pixels: 1 x 1 once
    // cropped, and 1000 x 1 because even uncropped it would be 0.228 rows high at 228 columns.
    struct Case {
        char const* id;
        std::string bytes;
    } const bad[] = {
        {"42", "I am a text file, not a picture.\n"},
        {"43", good.substr(0, good.size() / 2)},
        {"44", damagedPNG},
        {"45", PicTestJPEG(1, 1, 1, 2, 3)},
        {"46", PicTestJPEG(1000, 1, 1, 2, 3)},
    };

    // Every bad person first gets a good photo, stamped with an old time.
    std::vector<uint32_t> people;
    for (auto const& c : bad) {
        people.push_back(t.AddPerson(c.id));
        PicTestWrite(t.Photos(std::string(c.id) + ".JPG"), good);
        PicTestSetTime(t.Photos(std::string(c.id) + ".JPG"), 1500000000);
    }
    // This person has no picture in the first run and gets one only for the second, to show that
    // the bad files don't stop the import.
    uint32_t const next = t.AddPerson("47");
    Run();
    std::vector<PicTestPhoto> before;
    for (uint32_t person : people) {
        before.push_back(t.PhotoOf(person));
        // Without a stored photo the comparison after the second run would prove nothing.
        ASSERT_TRUE(before.back().exists);
    }

    // Rewriting gives the files a current modification time, so an unchanged stamp in the database
    // shows that the stored photo was left alone.
    for (auto const& c : bad)
        PicTestWrite(t.Photos(std::string(c.id) + ".JPG"), c.bytes);
    PicTestWrite(t.Photos("47.JPG"), good);
    ::testing::internal::CaptureStderr();
    Run();
    // libpng by default prints its errors to stderr, so an empty capture shows that the codec's
    // messages are routed elsewhere.
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
    EXPECT_TRUE(t.appLog.lines.empty());

    for (size_t i = 0; i < people.size(); ++i) {
        PicTestPhoto const after = t.PhotoOf(people[i]);
        EXPECT_EQ(before[i].jpeg, after.jpeg) << bad[i].id;
        EXPECT_EQ(before[i].stampDate, after.stampDate) << bad[i].id;
        EXPECT_EQ(before[i].stampTime, after.stampTime) << bad[i].id;
    }
    EXPECT_TRUE(t.PhotoOf(next).exists);
    // Five kept photos and the one for 47.
    EXPECT_EQ(6u, t.PhotoCount());
}

TEST_F(PicImporterTest, AFileLargerThanAnyPictureIsNotRead)
{
    uint32_t const person = t.AddPerson("48");
    PicTestWrite(t.Photos("48.JPG"), PicTestJPEG(10, 10, 1, 2, 3));
    // The file still begins with a valid JPEG, so it is the size that gets it refused: at 8 bytes
    // a pixel plus 1 MiB, 50,000,000 pixels come to 401,048,576 bytes.
    std::filesystem::resize_file(t.Photos("48.JPG"), 500000000);  // sparse: no disk taken
    Run();
    EXPECT_FALSE(t.PhotoOf(person).exists);
    std::string const line = "2 " + t.Photos("48.JPG") + ": The file of 500000000 bytes is too large for a picture.";
    EXPECT_TRUE(t.log.Has(line));
}

TEST_F(PicImporterTest, AFIFONamedLikeAPictureIsPassedOverWithoutWaiting)
{
    uint32_t const person = t.AddPerson("49");
    uint32_t const next = t.AddPerson("50");
    PicTestWrite(t.Photos("49.JPG"), PicTestJPEG(30, 40, 1, 2, 3));
    PicTestSetTime(t.Photos("49.JPG"), 1500000000);
    Run();
    PicTestPhoto const before = t.PhotoOf(person);
    ASSERT_TRUE(before.exists);

    std::string const fifo = t.Photos("49.JPG");
    // mkfifo fails when the name exists, so the picture has to go first.
    ASSERT_EQ(0, unlink(fifo.c_str()));
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    PicTestWrite(t.Photos("50.JPG"), PicTestJPEG(30, 40, 1, 2, 3));
    // The import runs on its own thread so that the test can notice a hang instead of hanging with
    // it.
    std::future<void> run = std::async(std::launch::async, [this] { Run(); });
    bool const ended = run.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!ended) {
        // The import waits in the FIFO's open: a writer that comes and goes
        // lets it go on.
        int const writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        // Opening a FIFO for writing with O_NONBLOCK fails when nobody has it open for reading, so
        // there may be nothing to close.
        if (writer >= 0)
            close(writer);
    }
    // Waits for the thread and rethrows what the import threw; the checks below must not read the
    // database while it still runs.
    run.get();
    EXPECT_TRUE(ended);

    PicTestPhoto const after = t.PhotoOf(person);
    EXPECT_EQ(before.jpeg, after.jpeg);
    EXPECT_EQ(before.stampDate, after.stampDate);
    EXPECT_EQ(before.stampTime, after.stampTime);
    EXPECT_TRUE(t.PhotoOf(next).exists);
    EXPECT_TRUE(t.log.Has("2 " + fifo + ": Not a regular file: " + fifo));
}

}  // namespace
