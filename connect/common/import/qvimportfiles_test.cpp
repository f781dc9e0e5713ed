/*
 * Tests how imported files are recorded, how changes to them are detected and in which order
 * update files are applied, against real files and a real school database. The fixture opens the
 * two record tables, IFIL and UFIL, and connects the school and its import folder to the importer.
 * The tests then write files, record them through the importer or directly with a chosen time, and
 * compare the answers, the table contents and the log lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "qvimporttestsupport.h"
#include "qvldbdatabase.h"
#include "qvldbimportfile.h"
#include "qvldbschooldatabase.h"
#include "qvschoolconf.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The importer with a school database open, as during a school's run.
class ImportFilesTest : public QVImportTestBase {
protected:
    void SetUp() override
    {
        fs::create_directories(Path("db"));
        district.reset(new QVLDBDatabase(XFileSpec((Path("db") + "/").c_str()), 1000000, nullptr));
        district->Reset(nullptr);
        school.reset(static_cast<QVLDBSchoolDatabase*>(district->LoadSchoolDB(XString("S1"))));
        school->Reset(nullptr);
        // Both tables have to be open before the importer reads or writes records.
        school->m_IFIL->OpenReadWrite();
        school->m_UFIL->OpenReadWrite();
        importer.SchoolDB = school.get();
        // Without this AddFileToImportList returns at once and the tables stay empty.
        importer.WriteDB = true;
        conf.SISImportFolder = folder.Spec();
        importer.SchoolConf = &conf;
    }
    void TearDown() override
    {
        // The school belongs to this fixture and is destroyed before the inherited importer, which
        // must not be left with a pointer to it.
        importer.SchoolDB = nullptr;
        school->CloseAllTables();
    }

    // Records a file with its own date and the given time of day.
    void Record(QVLDBImportFileTable* table, char const* name, uint32_t milliseconds)
    {
        std::unique_ptr<QVLDBImportFile> record(table->FindOrNewByFileName(XString(name)));
        record->PutFileModDate(Spec(name).Modified().Date());
        // Milliseconds since midnight: 1500 shows as 12:00:01 AM. The date comes from the file
        // itself, so just the time can differ.
        record->PutFileModTime(XTime(milliseconds));
        table->Put(record.get());
    }

    // Rebuilds the array on each call and returns the file names in the order they would be
    // applied.
    Lines UpdateOrder()
    {
        importer.BuildUpdateFileArray();
        Lines names;
        for (uint32_t i = 0; i < importer.UpdateFiles->Count(); ++i)
            names.push_back(importer.UpdateFiles->Get(i)->Spec.FileName());
        return names;
    }

    // Destroyed in reverse order, so the school goes before the district that loaded it.
    std::unique_ptr<QVLDBDatabase> district;
    std::unique_ptr<QVLDBSchoolDatabase> school;
    QVSchoolConf conf;
};

TEST_F(ImportFilesTest, TimesWithinTwoSecondsEitherWayAreTheSame)
{
    Write("a.QDE", "x");
    Record(school->m_IFIL, "a.QDE", 1500);
    EXPECT_FALSE(importer.IsFileUnchangedInImportList(folder.Spec(), school->m_IFIL));
    // The line is logged although the difference is tolerated. It also shows that the written
    // file's time is midnight, so the difference is -1500.
    EXPECT_EQ(Lines({"4 Mod time for a.QDE, Stored: 12:00:01 AM Found: 12:00:00 AM"}), log.lines);

    // Stored later than found by two seconds: a change (the difference is
    // taken with its sign, not as an unsigned wrap).
    Record(school->m_IFIL, "a.QDE", 2000);
    EXPECT_TRUE(importer.IsFileUnchangedInImportList(folder.Spec(), school->m_IFIL));
}

TEST_F(ImportFilesTest, RecordedFilesAreFoundByExactName)
{
    Write("a.QDE", "x");
    Write("b.qde", "x");
    importer.AddFileToImportList(Spec("a.QDE"), school->m_IFIL);
    importer.AddFileToImportList(Spec("b.qde"), school->m_IFIL);
    // No such file exists. Its record has a null date, and the folder gives a null date again, so
    // the next check sees no change.
    importer.AddFileToImportList(Spec("missing.inc"), school->m_IFIL);
    EXPECT_FALSE(importer.IsFileUnchangedInImportList(folder.Spec(), school->m_IFIL));
    EXPECT_FALSE(importer.AreAdditionalFilesOfType(XString("QDE"), XString("*.QDE"), folder.Spec(), school->m_IFIL));
    // Differs from the recorded "a.QDE" in case alone and still counts as a new file.
    Write("A.QDE", "x");
    EXPECT_TRUE(importer.AreAdditionalFilesOfType(XString("QDE"), XString("*.QDE"), folder.Spec(), school->m_IFIL));
    EXPECT_FALSE(importer.AreAdditionalFilesOfType(XString("QDI"), XString("*.QDI"), folder.Spec(), school->m_IFIL));

    // Without database writes nothing is recorded.
    importer.WriteDB = false;
    importer.AddFileToImportList(Spec("A.QDE"), school->m_IFIL);
    // The three recorded before: "a.QDE", "b.qde" and "missing.inc".
    EXPECT_EQ(3u, school->m_IFIL->Count());
}

TEST_F(ImportFilesTest, AppliedUpdateFilesAreSkippedUntilTheyChange)
{
    Write("u1.QDU", "#pragma update 20250102000000\r\n");
    Write("u2.QDU", "#pragma update 20250101000000\r\n");
    // "u2.QDU" carries the earlier stamp, 1 January against 2 January, so it comes first in spite
    // of its name.
    EXPECT_EQ(Lines({"u2.QDU", "u1.QDU"}), UpdateOrder());
    importer.AddFileToImportList(Spec("u2.QDU"), school->m_UFIL);
    EXPECT_EQ(Lines({"u1.QDU"}), UpdateOrder());
    // One second is enough, because an applied update file is recognised by its exact time.
    fs::last_write_time(Path("u2.QDU"), fs::last_write_time(Path("u2.QDU")) + std::chrono::seconds(1));
    EXPECT_EQ(Lines({"u2.QDU", "u1.QDU"}), UpdateOrder());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ImportFilesTest, LockedUpdateFileIsLeftOutWithAWarning)
{
    Write("u1.QDU", "#pragma update 20250102000000\r\n");
    Immutable lock(Path("u1.QDU"));
    // Not every file system can set the attribute, and without it there is no lock to test.
    if (!lock.IsSet())
        GTEST_SKIP() << "the file system keeps no immutable attribute";
    EXPECT_TRUE(UpdateOrder().empty());
    EXPECT_EQ(Lines({"7 The file " + Path("u1.QDU") + " was locked and was ignored."}), log.lines);
}

TEST_F(ImportFilesTest, Utf16FileIsNotRecorded)
{
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end. The first two bytes are the UTF-16 little-endian byte order mark.
    Write("u.QDE", std::string("\xFF\xFE*\0", 4));
    Write("v.QDE", "*\r\n");
    Read("u.QDE");
    Read("v.QDE");
    // Asserted rather than expected, since the next line reads record 0.
    ASSERT_EQ(1u, school->m_IFIL->Count());
    std::unique_ptr<QVLDBImportFile> record(school->m_IFIL->Get(0));
    EXPECT_STREQ("v.QDE", record->GetFileName());
}

TEST_F(ImportFilesTest, IncludesAreRecordedWhereTheRunRecordsItsFiles)
{
    Write("inc.txt", "1,2\r\n");
    Write("x.QDU", "ID,Name\r\n#include inc.txt\r\n#safeinclude later.txt\r\n#include ../x.QDE\r\n");
    // Makes the run record its files in UFIL; the last check confirms that IFIL stays empty.
    importer.UpdateRun = true;
    Read("x.QDU");
    Lines names;
    for (uint32_t i = 0; i < school->m_UFIL->Count(); ++i) {
        std::unique_ptr<QVLDBImportFile> record(school->m_UFIL->Get(i));
        // A trailing "-" marks a record without a date: "later.txt" is named by the import file
        // but was never written.
        names.push_back(std::string(record->GetFileName()) + (record->GetFileModDate().IsNull() ? "-" : ""));
    }
    // An include name that is no plain file name is not recorded.
    EXPECT_EQ(Lines({"inc.txt", "later.txt-", "x.QDU"}), names);
    EXPECT_EQ(0u, school->m_IFIL->Count());
}

}  // namespace
