/*
 * These tests run the photo rules against real folders and school databases, with the image work
 * replaced by a fake that treats text files as pictures. Name rules are tested through Lookup,
 * which prepares one student pass by hand and asks for a single file. Storing, staff settings,
 * errors and progress are tested through Run or Execute, which go over all schools. The importer
 * is built at its first use from the settings in t, so a test that changes the test photo or wants
 * fresh counters must drop it first.
 */
#include "qvpicimporterbase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "qprocesstest.h"
#include "qvpictestsupport.h"
#include "xfilespec.h"
#include "xprogress.h"

namespace {

namespace fs = std::filesystem;

// The rules over pictures that are text files: a file beginning with "PIC"
// decodes, and its bytes are the JPEG the fake encodes.
class FakePicImporter : public QVPicImporterBase {
public:
    using QVPicImporterBase::QVPicImporterBase;

    // The counter goes up before the check, so it counts attempts, not pictures decoded. An empty
    // file is simply refused, since comparing from position 0 is valid even for an empty string.
    bool LoadImageFile(XFileSpec const& file) override
    {
        ++loads;
        std::string const bytes = XTestReadFile(file.Path());
        if (bytes.compare(0, 3, "PIC") != 0)
            return false;
        m_source = bytes;
        return true;
    }
    void ToJPG(std::vector<uint8_t>& jpeg) override
    {
        // Calls are counted even when failEncode is set; jpeg is then left empty, which the
        // importer takes as a failed conversion.
        ++encodes;
        if (!m_source.empty() && !failEncode)
            jpeg.assign(m_source.begin(), m_source.end());
    }
    void FreeSourceImage() override { m_source.clear(); }
    bool CalcDestImage(int32_t maxWidth, int32_t maxHeight, XFileSpec const&) override
    {
        box = std::to_string(maxWidth) + "x" + std::to_string(maxHeight);
        // One entry is added per conversion, so the list shows both the order of the passes and
        // whether each one cropped. People with an unchanged stamp add nothing.
        crops.push_back(CropCurrentPass());
        return true;
    }
    // The rules under test don't touch the size and pixel functions, so fixed values are enough to
    // make the class complete.
    int32_t GetDestImageHeight() const override { return 0; }
    int32_t GetDestImageWidth() const override { return 0; }
    void BeginAccessingPixels() override {}
    void EndAccessingPixels() override {}
    uint32_t GetDestPixel(int32_t, int32_t) const override { return 0; }

    int loads = 0;
    int encodes = 0;
    bool failEncode = false;
    std::string box;
    std::vector<bool> crops;

private:
    std::string m_source;
};

class PicImporterRulesTest : public ::testing::Test {
protected:
    // Building the importer late lets a test set QVConnectController::TestPhoto first, which the
    // constructor copies. After m_importer.reset() the next call builds a new one with counters at
    // zero and the test photo of that moment.
    FakePicImporter* Importer()
    {
        if (!m_importer)
            m_importer.reset(new FakePicImporter(t.district.get(), t.schools, t.prefs, &t.log));
        return m_importer.get();
    }
    // The file name SourceFileFromID finds for the identifier in the folder
    // holding exactly the named files ("" when none).
    std::string Lookup(char const* id, std::vector<std::string> const& files)
    {
        // Each call gets a new folder, so files from earlier cases can't be found by mistake.
        std::string const folder = t.Root("case" + std::to_string(++m_case));
        fs::create_directories(folder);
        for (auto const& name : files)
            PicTestWrite(folder + "/" + name, "PIC");
        t.school->StudPhotoImportFolder = XFileSpec((folder + "/").c_str());
        // The three calls follow the order Execute uses: the indexes are read from the current
        // school, and BeginPass lists that school's folder, which must hold the files by then.
        Importer()->SetCurrentSchool(t.school);
        Importer()->LoadIndexFiles();
        Importer()->BeginPass(true);
        XFileSpec const file = Importer()->SourceFileFromID(XString(id));
        return file.IsNull() ? "" : file.FileName();
    }
    // The settings take effect at the next LoadIndexFiles, which Lookup calls itself. The index
    // stays in use for later lookups until the test switches it off.
    void UseIndex(std::string const& bytes)
    {
        PicTestWrite(t.Root("index.txt"), bytes);
        t.school->StudPhotoUseIndexFile = true;
        t.school->StudPhotoIndexFile = XFileSpec(t.Root("index.txt").c_str());
    }
    void Run()
    {
        XProgress progress(0);
        Importer()->Execute(&progress, 76);
    }

    // The importer borrows the database, schools, preferences and log from t. Members are
    // destroyed in reverse order, so t must stay declared before m_importer.
    PicTestSchool t;
    std::unique_ptr<FakePicImporter> m_importer;
    int m_case = 0;
};

// Each of the first rows leaves out the winner of the row before, so the next spelling in the
// order has to be found. Later rows check letter case and names that only resemble the identifier.
TEST_F(PicImporterRulesTest, IdentifiersFindTheirFilesByVariantsInOrder)
{
    struct Case {
        std::vector<std::string> files;
        char const* found;
    } const cases[] = {
        {{"00123.JPEG", "\"00123\".JPG", "123.JPG"}, "00123.JPEG"},
        {{"\"00123\".JPG", "123.JPG"}, "\"00123\".JPG"},
        {{"\"00123\".JPEG", "123.JPG"}, "\"00123\".JPEG"},
        {{"123.JPG"}, "123.JPG"},
        {{"\"123\".jpeg"}, "\"123\".jpeg"},
        {{"00123.jpg"}, "00123.jpg"},
        {{"00123.jpg", "00123.JPG"}, "00123.JPG"},  // the exact spelling first
        {{"00123.jpg", "00123.Jpg"}, "00123.Jpg"},  // else the first in byte order
        {{"00123.png", "00123", "x00123.JPG"}, ""},
        {{}, ""},
    };
    for (auto const& c : cases)
        EXPECT_EQ(c.found, Lookup("00123", c.files)) << c.files.size();
    // The line comes from the last rows, where nothing matched. The leading 2 is the log level, as
    // 7 marks warnings and 8 errors in the other tests.
    EXPECT_TRUE(t.log.Has("2 00123: Student photo does not exist for ID 00123"));

    // The number must be the one the next Lookup will use: it then keeps this folder, and
    // 00123.JPG is there as a directory, which must not pass for a picture.
    fs::create_directories(t.Root("case" + std::to_string(m_case + 1)) + "/00123.JPG");  // a folder
    EXPECT_EQ("", Lookup("00123", {}));

    EXPECT_EQ("pic.jpg", Lookup("pic.jpg", {"pic.jpg"}));  // an identifier that is a file name
    // The png file exists under exactly the identifier's name, yet the JPG is found, because an
    // extension other than JPG or JPEG is replaced.
    EXPECT_EQ("a.b.JPG", Lookup("a.b.png", {"a.b.JPG", "a.b.png"}));
}

TEST_F(PicImporterRulesTest, IndexEntriesGiveTheNameAndOtherPeopleGetNothing)
{
    // "00123" reaches the first entry only after its zeros are dropped. The quotes around "four"
    // belong to the index format and not to the name, which is then found as four.JPEG on the
    // second try.
    UseIndex("123,pic.jpg\r\n4,\"four\"\r\n");
    EXPECT_EQ("pic.jpg", Lookup("00123", {"pic.jpg", "00123.JPG"}));
    EXPECT_EQ("four.JPEG", Lookup("4", {"four.JPEG"}));
    EXPECT_EQ("", Lookup("00123", {"00123.JPG"}));  // the entry's file is missing
    // The log is emptied because the lookup before has written a line; without this the check for
    // silence would fail.
    t.log.lines.clear();
    EXPECT_EQ("", Lookup("555", {"555.JPG"}));  // listed others only: no picture, no line
    EXPECT_TRUE(t.log.lines.empty());

    // With the test photo, a person the index leaves out is still tried by
    // identifier, and gets the test photo when that fails.
    PicTestWrite(t.Root("test.jpg"), "PICtest");
    QVConnectController::TestPhoto = XFileSpec(t.Root("test.jpg").c_str());
    // The importer used so far copied the test photo before it was set, so a new one is needed.
    m_importer.reset();
    EXPECT_EQ("555.JPG", Lookup("555", {"555.JPG"}));
    EXPECT_EQ("test.jpg", Lookup("556", {"555.JPG"}));
}

TEST_F(PicImporterRulesTest, UnsafeAndOverlongNamesAreWarnedAboutAndSSNsMasked)
{
    UseIndex("77,../x.jpg\r\n88," + std::string(600, 'n') + ".jpg\r\n");
    // This file lies exactly where ../x.jpg leads from the case folder. The empty result therefore
    // shows that the name was refused, not that the file was missing.
    PicTestWrite(t.Root("x.jpg"), "PIC");
    EXPECT_EQ("", Lookup("77", {}));
    EXPECT_TRUE(t.log.Has("7 : Tried to look up a file name containing invalid characters: 77"));
    EXPECT_EQ("", Lookup("88", {}));
    ASSERT_FALSE(t.log.lines.empty());
    // 604 is the 600 letters plus the 4 characters of .jpg. The message goes on after this text,
    // so only its start is compared, and the next check looks for the identifier at its end.
    EXPECT_EQ(0u, t.log.lines.back().find("7 : Appended length (604) would make path length exceed maximum"));
    EXPECT_NE(std::string::npos, t.log.lines.back().find(".: 88")) << t.log.lines.back();

    // Without the index the identifier itself becomes the file name, so the slash check applies to
    // it too.
    t.school->StudPhotoUseIndexFile = false;
    EXPECT_EQ("", Lookup("a/b", {}));
    EXPECT_TRUE(t.log.Has("7 : Tried to look up a file name containing invalid characters: a/b"));

    t.school->StudPhotoIndexType = kQVPhotoIndexType_SSN;
    t.log.lines.clear();
    EXPECT_EQ("", Lookup("123-45-6789", {}));
    // The name was made from the identifier, so both places in the line are masked: 7 stars for
    // the first 7 of 11 characters.
    EXPECT_TRUE(t.log.Has("2 *******6789: Student photo does not exist for ID *******6789"));
    EXPECT_EQ("", Lookup("123-45/6789", {}));
    EXPECT_TRUE(t.log.Has("7 : Tried to look up a file name containing invalid characters: *******6789"));
    EXPECT_EQ("", Lookup("789", {}));
    EXPECT_TRUE(t.log.Has("2 789: Student photo does not exist for ID 789"));
}

TEST_F(PicImporterRulesTest, AUTF16IndexIsReportedAndPicturesAreFoundByIdentifier)
{
    // The length 16 is given because the text holds zero bytes, which would end a plain C string:
    // 2 bytes of mark and 7 characters of 2 bytes. The literal is split after \xFE because the
    // digit 1 would otherwise be read as part of the escape.
    UseIndex(std::string("\xFF\xFE" "1\0,\0x\0.\0j\0p\0g\0", 16));
    // With the entry read, x.jpg would be the answer; 1.JPG shows that the list stayed empty.
    EXPECT_EQ("1.JPG", Lookup("1", {"1.JPG", "x.jpg"}));
    EXPECT_EQ(0u, Importer()->StudentIndex().Count());
    std::string const error = "8 The photo index file '" + t.Root("index.txt") +
                              "' is UTF-16 format, and cannot be read by this version of Daruvaz.";
    EXPECT_TRUE(t.log.Has(error));
}

TEST_F(PicImporterRulesTest, PhotosAreStoredOnceAndConvertedAgainOnlyWhenTheStampChanges)
{
    uint32_t const one = t.AddPerson("1");
    uint32_t const two = t.AddPerson("2");
    PicTestWrite(t.Photos("1.JPG"), "PIC-one");
    PicTestWrite(t.Photos("2.JPG"), "PIC-two");
    // A fixed time lets the steps below restore the same stamp after rewriting the file.
    PicTestSetTime(t.Photos("1.JPG"), 1700000000);
    Run();

    PicTestPhoto const first = t.PhotoOf(one);
    ASSERT_TRUE(first.exists);
    EXPECT_EQ("PIC-one", first.jpeg);
    EXPECT_EQ(one, first.owner);
    XDateTime const stamp = XFileSpec(t.Photos("1.JPG").c_str()).Modified();
    EXPECT_EQ(stamp.Date().Raw(), first.stampDate);
    EXPECT_EQ(stamp.Time().Raw(), first.stampTime);
    EXPECT_EQ("PIC-two", t.PhotoOf(two).jpeg);
    EXPECT_EQ(2u, t.PhotoCount());
    EXPECT_EQ("228x304", Importer()->box);
    EXPECT_FALSE(t.school->PhotoImportTime.IsNull());

    // Unchanged: decoded again, never encoded again.
    m_importer.reset();
    Run();
    // The new importer counts from zero, so 2 is one load for each of the two people in this run.
    EXPECT_EQ(2, Importer()->loads);
    EXPECT_EQ(0, Importer()->encodes);

    // New bytes, the old time: kept. One second earlier: converted.
    PicTestWrite(t.Photos("1.JPG"), "PIC-new");
    // Writing the file gave it a new time, so the old one is put back; the importer then sees no
    // change.
    PicTestSetTime(t.Photos("1.JPG"), 1700000000);
    Run();
    EXPECT_EQ("PIC-one", t.PhotoOf(one).jpeg);
    // The stamp is now older than the stored one, and that alone must be enough to convert.
    PicTestSetTime(t.Photos("1.JPG"), 1700000000 - 1);
    Run();
    EXPECT_EQ("PIC-new", t.PhotoOf(one).jpeg);
    EXPECT_EQ(first.stampDate - 1, t.PhotoOf(one).stampDate);
    // The new picture replaced the old one in its record, so there are still two photos.
    EXPECT_EQ(2u, t.PhotoCount());

    // A picture that fails to encode leaves the stored photo as it was.
    PicTestSetTime(t.Photos("1.JPG"), 1600000000);
    // The new time above makes the importer try a conversion, so it is the encoding that fails
    // here and not the stamp test that skips it.
    Importer()->failEncode = true;
    Run();
    EXPECT_EQ("PIC-new", t.PhotoOf(one).jpeg);
    EXPECT_EQ(first.stampDate - 1, t.PhotoOf(one).stampDate);
}

TEST_F(PicImporterRulesTest, TheTestPhotoGoesToEveryoneWithoutAPictureEvenWithImportOff)
{
    uint32_t const own = t.AddPerson("1");
    uint32_t const none = t.AddPerson("2");
    // An empty identifier is never looked up; this person goes straight to the test photo.
    uint32_t const blank = t.AddPerson("");
    uint32_t const staff = t.AddPerson("9", "", "", true);
    PicTestWrite(t.Photos("1.JPG"), "PIC-own");
    PicTestWrite(t.Root("test.jpg"), "PIC-test");
    t.school->StudPhotoImport = false;
    t.prefs.IncludeStudPhoto = false;
    t.prefs.IncludeStaffPhoto = false;
    // With both preferences off and no test photo, no school qualifies. This call also builds the
    // importer, which is why it is dropped after the test photo is set.
    EXPECT_EQ(0u, Importer()->GetImportCount());
    QVConnectController::TestPhoto = XFileSpec(t.Root("test.jpg").c_str());
    m_importer.reset();
    EXPECT_EQ(1u, Importer()->GetImportCount());
    Run();
    EXPECT_EQ("PIC-own", t.PhotoOf(own).jpeg);  // found in the school's folder all the same
    EXPECT_EQ("PIC-test", t.PhotoOf(none).jpeg);
    EXPECT_EQ("PIC-test", t.PhotoOf(blank).jpeg);
    EXPECT_EQ("PIC-test", t.PhotoOf(staff, true).jpeg);
}

TEST_F(PicImporterRulesTest, StaffUseTheirOwnSettingsUnlessTheyShareTheStudents)
{
    fs::create_directories(t.Root("staff"));
    uint32_t const student = t.AddPerson("1");
    // The member has the student's identifier, 1, but another photo ID, so the file found shows
    // which index type was used.
    uint32_t const member = t.AddPerson("1", "", "P-7", true);
    PicTestWrite(t.Photos("1.JPG"), "PIC-student");
    PicTestWrite(t.Root("staff/P-7.JPG"), "PIC-staff");
    t.school->StudPhotoCrop = true;
    t.school->StaffPhotoUseStudSettings = false;
    t.school->StaffPhotoImport = true;
    t.school->StaffPhotoImportFolder = XFileSpec(t.Root("staff").c_str());  // no final '/'
    t.school->StaffPhotoIndexType = kQVPhotoIndexType_PhotoID;
    Run();
    EXPECT_EQ("PIC-student", t.PhotoOf(student).jpeg);
    EXPECT_EQ("PIC-staff", t.PhotoOf(member, true).jpeg);
    // The student pass runs first and crops; the staff pass uses its own setting and does not.
    EXPECT_EQ((std::vector<bool>{true, false}), Importer()->crops);

    t.school->StaffPhotoUseStudSettings = true;  // the students' folder, type and crop
    PicTestWrite(t.Photos("1.JPG"), "PIC-shared");
    // Both people are converted again: the student because 1.JPG has a new time, the member
    // because the stored stamp came from P-7.JPG. That adds two cropped entries to the list.
    PicTestSetTime(t.Photos("1.JPG"), 1500000000);
    Run();
    EXPECT_EQ("PIC-shared", t.PhotoOf(member, true).jpeg);
    EXPECT_EQ((std::vector<bool>{true, false, true, true}), Importer()->crops);
}

TEST_F(PicImporterRulesTest, MissingPicturesWarnOncePerPassAndErrorsStayWithTheirSchool)
{
    t.AddPerson("1");
    t.AddPerson("2");
    Run();
    std::string const warning = std::string("7 : No student photos found in ") + t.Folder().Path();
    EXPECT_TRUE(t.log.Has(warning));
    EXPECT_FALSE(t.log.Has("7 : No staff photos found in " + std::string(t.Folder().Path())));  // no staff
    int count = 0;
    // Has only tells whether a line is there, so equal lines are counted to show that two people
    // without pictures cause one warning.
    for (auto const& line : t.log.lines)
        count += line == warning;
    EXPECT_EQ(1, count);

    // The first school's index file is a folder: its error goes to the
    // application log, and the second school is still converted.
    fs::create_directories(t.Root("indexdir"));
    t.school->StudPhotoUseIndexFile = true;
    t.school->StudPhotoIndexFile = XFileSpec(t.Root("indexdir").c_str());
    QVSchoolConf* south = t.NewSchool("South", "S2");
    uint32_t const pupil = t.AddPerson("5", "", "", false, "S2");
    PicTestWrite(t.Photos("5.JPG"), "PIC-five");
    t.log.lines.clear();
    Run();
    ASSERT_EQ(1u, t.appLog.lines.size());
    EXPECT_EQ('8', t.appLog.lines[0][0]) << t.appLog.lines[0];
    EXPECT_EQ("PIC-five", t.PhotoOf(pupil, false, "S2").jpeg);
    // The time was cleared when the first school's step began, and the exception came before it
    // could be set; the second school finished and has one.
    EXPECT_TRUE(t.school->PhotoImportTime.IsNull());
    EXPECT_FALSE(south->PhotoImportTime.IsNull());
}

TEST_F(PicImporterRulesTest, ProgressCountsPeopleOnTheJobBarAndSchoolsOnTheTotalBar)
{
    PicTestProgress idle;
    Importer()->Execute(&idle, 76);  // nobody anywhere: nothing reported
    EXPECT_TRUE(idle.total.texts.empty());
    EXPECT_TRUE(idle.job.texts.empty());
    EXPECT_EQ(0u, idle.total.position);

    t.AddPerson("1");
    t.AddPerson("2");
    t.AddPerson("3", "", "", true);
    t.NewSchool("South", "S2");
    t.AddPerson("4", "", "", false, "S2");
    t.prefs.IncludeStaffPhoto = false;
    PicTestProgress progress;
    Importer()->Execute(&progress, 76);
    EXPECT_EQ((std::vector<std::string>{"Updating North photos...", "Updating South photos..."}),
              progress.total.texts);
    // Two schools at 76 units each make 152.
    EXPECT_EQ(152u, progress.total.position);
    EXPECT_EQ(4u, progress.job.size);
    // All four people are counted in the size, but only the two students of North and the one of
    // South are visited.
    EXPECT_EQ(3u, progress.job.position);  // the staff member's pass is off
    // The first text is set once by Execute, and each student pass then sets its own. No staff
    // text appears because neither staff pass runs.
    EXPECT_EQ((std::vector<std::string>{"Importing student photos", "Importing student photos...",
                                        "Importing student photos..."}),
              progress.job.texts);
}

TEST_F(PicImporterRulesTest, FrontEndModeAnnouncesEverySchoolAndEmptySchoolsStaySilent)
{
    t.AddPerson("1");
    QVSchoolConf* unchecked = t.NewSchool("West", "S3");
    // This school must still be announced, but it is neither converted nor counted.
    unchecked->Import = false;
    t.NewSchool("East", "S4");  // no people: no warning
    std::vector<std::string> const out = StdoutSnapshots({[this] {
        QVConnectController::s_qtUI = true;
        Run();
        // Output to a file or pipe is buffered, so it is flushed before the snapshot is taken.
        fflush(stdout);
    }});
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ("school\tS1\tphoto\nschool\tS3\tphoto\nschool\tS4\tphoto\n", out[0]);
    // S1 and S4 qualify; a school without people still counts, since the number depends on
    // settings only.
    EXPECT_EQ(2u, Importer()->GetImportCount());
}

}  // namespace
