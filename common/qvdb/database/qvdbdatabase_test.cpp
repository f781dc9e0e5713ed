/*
 * Exercises the district operations on real files in a scratch folder. The tests write SCHL.TBL,
 * PF-1 and INFO.TBL by hand or through Initialize, call one operation, and then look at its result
 * and at what is left on disk. Fixture helpers build paths, files and password-protected
 * districts, and a small subclass supplies the one method the base leaves abstract. Engines are
 * declared before the databases that use them, so they outlive them.
 */
#include "qvdbdatabase.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "qvdbinfo.h"
#include "qvdbschool.h"
#include "qvdbtestsupport.h"
#include "xexception.h"
#include "xrijndaelengine.h"
#include "xvolume.h"

namespace {

namespace fs = std::filesystem;

// The district operations without school databases of any kind.
class District : public QVDBDatabase {
public:
    District(XFileSpec const& folder, XEncryptionEngine* engine) : QVDBDatabase(folder, 1000000, engine) {}
    // Returns null, so tests with this class must keep away from operations that use a school
    // database, such as ResetSchoolDB, NewSchoolDB and RebuildSchoolDBIndexes, which would
    // dereference it.
    QVDBSchoolDatabase* LoadSchoolDB(XString const&) override { return nullptr; }
};

class QVDBDatabaseTest : public ::testing::Test {
protected:
    // An empty name gives the scratch folder with its trailing slash, and a name such as "card/"
    // keeps its own, the form in which folder paths are compared below.
    std::string Path(std::string const& name = "") const { return scratch.Path() + "/" + name; }
    void WriteFile(std::string const& name, std::vector<uint8_t> const& bytes) const
    {
        // Truncation lets a test replace an earlier file of the same name. The stream closes on
        // return, so the bytes are on disk before the database looks.
        std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // A district folder whose INFO.TBL was written for the password (with
    // an engine when encrypt is set).
    void MakeDistrict(char const* password, bool encrypt)
    {
        XRijndaelEngine engine;
        District db(scratch.Spec(), encrypt ? &engine : nullptr);
        // Has to precede Initialize, which writes the password then in force into INFO.TBL.
        db.SetPassword(XString(password));
        db.Initialize();
    }

    // The framework builds a new fixture for each test, so tests do not share this object.
    QVDBScratchFolder scratch;
};

TEST_F(QVDBDatabaseTest, ExistedOnCardTellsTableArchiveAndDestroyedApart)
{
    // The third row has only the archive and still counts as existing. The fourth, a folder with
    // neither file, is the only one that reports destroyed; the first, with no folder, does not.
    struct {
        bool folder, table, archive;
        bool existed, destroyed;
    } const cases[] = {
        {false, false, false, false, false},
        {true, true, false, true, false},
        {true, false, true, true, false},
        {true, false, false, false, true},
    };
    for (auto const& c : cases) {
        // Clears what the previous row left, or its files would decide this one.
        fs::remove_all(Path("card"));
        if (c.folder)
            fs::create_directory(Path("card"));
        if (c.table)
            WriteFile("card/SCHL.TBL", {0, 0, 0, 4, 0xFF});
        if (c.archive)
            WriteFile("card/PF-1", {1});
        District db(XFileSpec(Path("card/").c_str()), nullptr);
        // Starts as true so that the rows expecting false prove the call resets it.
        bool destroyed = true;
        EXPECT_EQ(c.existed, db.ExistedOnCard(destroyed));
        EXPECT_EQ(c.destroyed, destroyed);
        EXPECT_EQ(c.existed, db.Exists());
    }
}

TEST_F(QVDBDatabaseTest, CheckPasswordAcceptsOnlyTheStoredPassword)
{
    MakeDistrict("", false);
    {
        // No engine means no comparison, so any text passes; the version is still read from the
        // file.
        District plain(scratch.Spec(), nullptr);
        EXPECT_TRUE(plain.CheckPassword(XString("anything")));
        EXPECT_EQ(XVersion("1.1.0.1").Get(), plain.GetPhysicalVersion().Get());
    }

    // Overwrites the INFO.TBL written above, this time with an engine and a real password.
    MakeDistrict("Secret", true);
    XRijndaelEngine engine;
    District db(scratch.Spec(), &engine);
    EXPECT_TRUE(db.CheckPassword(XString("Secret")));
    // The next three differ from the stored password by case, by being empty and by one trailing
    // space: a comparison of only the leading characters would let the last one through.
    EXPECT_FALSE(db.CheckPassword(XString("secret")));
    EXPECT_FALSE(db.CheckPassword(XString("")));
    EXPECT_FALSE(db.CheckPassword(XString("Secret ")));
    // The key stays that of the last password checked.
    EXPECT_TRUE(db.CheckPassword(XString("Secret")));
    XString current;
    db.GetPassword(current);
    EXPECT_STREQ("Secret", current.Get());

    // Damaged or missing: false, never an exception; the login's check
    // raises both.
    WriteFile("INFO.TBL", {0, 0, 0, 3, 8, 0x40, 0, 1, 0, 0, 0, 9});
    // Both calls meet the same error; only CheckPassword turns it into false.
    EXPECT_FALSE(db.CheckPassword(XString("Secret")));
    EXPECT_THROW(db.VerifyPassword(XString("Secret")), XException);
    fs::remove(Path("INFO.TBL"));
    EXPECT_FALSE(db.CheckPassword(XString("Secret")));
    EXPECT_THROW(db.VerifyPassword(XString("Secret")), XException);
    // With no file the default record answers, and its version is 0.
    EXPECT_EQ(0u, db.GetPhysicalVersion().Get());
}

TEST_F(QVDBDatabaseTest, LockoutWordsReadWithoutAnyPassword)
{
    MakeDistrict("pw", true);
    {
        XRijndaelEngine engine;
        District db(scratch.Spec(), &engine);
        // The put loads and saves INFO.TBL with this engine, so it needs the district's password
        // first.
        db.SetPassword(XString("pw"));
        db.PutCardIDAndLockoutState(7, 3, 0);
    }
    // An engine that was never given a password: nothing is deciphered.
    XRijndaelEngine fresh;
    District db(scratch.Spec(), &fresh);
    // Starting at 1 makes a stored 0, as for the minutes, distinguishable from a value that was
    // never written.
    uint32_t card = 1, allowed = 1, minutes = 1;
    db.GetCardIDAndLockoutState(card, allowed, minutes);
    EXPECT_EQ(7u, card);
    EXPECT_EQ(3u, allowed);
    EXPECT_EQ(0u, minutes);
    // Putting the words kept the password.
    EXPECT_TRUE(db.CheckPassword(XString("pw")));

    fs::remove(Path("INFO.TBL"));
    db.GetCardIDAndLockoutState(card, allowed, minutes);
    // The variables still hold 7, 3 and 0 from the first call, so a zero sum shows that the
    // missing file reset them.
    EXPECT_EQ(0u, card + allowed + minutes);
}

// The first word of SCHL.TBL is the table's end offset: the reading of it
// that fits the file's length decides, whatever its size.
TEST_F(QVDBDatabaseTest, ByteOrderIsTheReadingThatFitsTheFileLength)
{
    // Reverses the four bytes: 4, or 0x00000004, becomes 0x04000000, which is 67108864.
    auto swap = [](uint32_t w) {
        return (w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24);
    };
    // For 4, 70000 and 300 the reversed word is far beyond the file's length, so only one reading
    // is possible. 65536 is the close case: reversed it is 256, which also fits in 65537 bytes,
    // and 65536 wins because it is 1 away from the length, not 65281. The pair 300 and 4096 shows
    // that the offset need not be near the file's end.
    struct {
        uint32_t endOffset;
        uint32_t fileLength;
        bool writtenSwapped;
    } const cases[] = {
        {4, 5, false},         {4, 5, true},         {65536, 65537, false}, {65536, 65537, true},
        {70000, 70001, false}, {70000, 70001, true}, {300, 4096, false},    {300, 4096, true},
    };
    {
        // Runs before any SCHL.TBL is written, so the existence check answers false.
        District missing(scratch.Spec(), nullptr);
        EXPECT_FALSE(missing.TestForNonNativeEndian());
    }
    for (auto const& c : cases) {
        SCOPED_TRACE(std::to_string(c.endOffset) + (c.writtenSwapped ? " swapped" : " host"));
        std::vector<uint8_t> bytes(c.fileLength, 0);
        uint32_t const word = c.writtenSwapped ? swap(c.endOffset) : c.endOffset;
        // Copied in the host's own order, so the expectations hold on machines of either byte
        // order.
        std::memcpy(bytes.data(), &word, 4);
        WriteFile("SCHL.TBL", bytes);
        District db(scratch.Spec(), nullptr);
        EXPECT_EQ(c.writtenSwapped, db.TestForNonNativeEndian());
    }
}

TEST_F(QVDBDatabaseTest, SchoolIDsThatLeaveTheirFolderAreRefusedBeforeAnyDelete)
{
    // Lies in the district folder itself, where a delete through "." or "S1/.." would reach it.
    WriteFile("keep.txt", {1});
    fs::create_directory(Path("S1"));
    District db(scratch.Spec(), nullptr);
    // The explicit length 3 keeps the NUL in the last ID; without it the text would end at "S1", a
    // school that exists.
    XString const refused[] = {XString(""), XString("."), XString(".."), XString("S1/.."), XString("S1\0", 3)};
    for (XString const& id : refused) {
        EXPECT_THROW(db.DeleteSchoolDB(id), XException);
        EXPECT_THROW(db.SchoolDBExists(id), XException);
        XFileSpec folder;
        EXPECT_THROW(db.GetSchoolDBFolder(folder, id), XException);
    }
    EXPECT_TRUE(fs::exists(Path("keep.txt")));
    EXPECT_TRUE(fs::exists(Path("S1")));

    EXPECT_TRUE(db.SchoolDBExists(XString("S1")));
    EXPECT_FALSE(db.SchoolDBExists(XString("S2")));
    XFileSpec folder;
    db.GetSchoolDBFolder(folder, XString("S2"));
    // Asking for the folder of S2 creates it, which is why the delete below succeeds once and then
    // finds nothing.
    EXPECT_EQ(Path("S2/"), folder.Path());
    EXPECT_TRUE(fs::is_directory(Path("S2")));
    EXPECT_TRUE(db.DeleteSchoolDB(XString("S2")));
    EXPECT_FALSE(db.DeleteSchoolDB(XString("S2")));
}

TEST_F(QVDBDatabaseTest, DeletesNeverFollowSymbolicLinks)
{
    fs::create_directories(Path("outside"));
    WriteFile("outside/precious", {1});
    fs::create_directories(Path("district/S1"));
    // Covers both places a link can sit: inside a school's folder, and as the school's folder
    // itself.
    fs::create_directory_symlink(Path("outside"), Path("district/S1/link"));
    fs::create_directory_symlink(Path("outside"), Path("district/S2"));

    District db(XFileSpec(Path("district/").c_str()), nullptr);
    EXPECT_TRUE(db.DeleteSchoolDB(XString("S1")));
    EXPECT_FALSE(fs::exists(Path("district/S1")));
    // A school folder that is itself a link: the link goes, not its target.
    EXPECT_TRUE(db.DeleteSchoolDB(XString("S2")));
    EXPECT_TRUE(fs::exists(Path("outside/precious")));

    // The same two placements again, now for the delete of the whole district.
    fs::create_directory_symlink(Path("outside"), Path("district/S3"));
    fs::create_directories(Path("district/S4"));
    fs::create_directory_symlink(Path("outside"), Path("district/S4/link"));
    db.DeleteEntireDatabase();
    EXPECT_FALSE(fs::exists(Path("district")));
    EXPECT_TRUE(fs::exists(Path("outside/precious")));
    db.DeleteEntireDatabase(); // no folder: nothing to do
}

TEST_F(QVDBDatabaseTest, DestroyOnCardRemovesTheFilesAndKeepsTheFolder)
{
    WriteFile("SCHL.TBL", {0, 0, 0, 4, 0xFF});
    WriteFile("PF-1", {1});
    District db(scratch.Spec(), nullptr);
    // On a volume that cannot be written, the call must leave the files alone, so that is checked
    // instead.
    if (!XVolume(scratch.Spec()).IsWriteable(false)) {
        db.DestroyOnCard();
        EXPECT_TRUE(fs::exists(Path("SCHL.TBL")));
        return;
    }
    db.DestroyOnCard();
    EXPECT_FALSE(fs::exists(Path("SCHL.TBL")));
    EXPECT_FALSE(fs::exists(Path("PF-1")));
    EXPECT_TRUE(fs::is_directory(Path("")));
    bool destroyed = false;
    EXPECT_FALSE(db.ExistedOnCard(destroyed));
    // A folder emptied this way is what ExistedOnCard reports as destroyed.
    EXPECT_TRUE(destroyed);
}

TEST_F(QVDBDatabaseTest, SchoolRecordsAreFoundByExactIDAndNumber)
{
    District db(scratch.Spec(), nullptr);
    QVDBSchoolTable* table = db.GetSchoolTable();
    table->OpenReadWrite();
    for (char const* id : {"S1", "S2"}) {
        std::unique_ptr<QVDBSchool> school(table->FindOrNewByID(XString(id)));
        table->Put(school.get());
    }
    // Closed by hand so that the last check can show that the lookups put the table back to
    // closed.
    table->Close();

    std::unique_ptr<QVDBSchool> found(db.GetSchoolRecord(XString("S2")));
    ASSERT_TRUE(found);
    // Records are numbered from 0 in the order they were stored, so S2 is number 1.
    EXPECT_EQ(1u, found->GetRecordIdx());
    // The ID's case counts. The result is null, so there is nothing to delete.
    EXPECT_FALSE(db.GetSchoolRecord(XString("s2")));
    std::unique_ptr<QVDBSchool> first(db.GetSchoolRecord(0u));
    ASSERT_TRUE(first);
    EXPECT_STREQ("S1", first->GetID());
    // One past the last record gives null, not an exception.
    EXPECT_FALSE(db.GetSchoolRecord(2u));
    EXPECT_FALSE(table->IsOpen());
}

} // namespace
