/*
 * Runs the count and the import of QVUniversalImport over small schools in a scratch folder and
 * checks what they leave behind: the count, the log lines, the file records and the rebuild
 * marker. The fixture points the environment at that folder before it creates the controller, and
 * its helpers write import files, run the importer and read the records back. Run and Count build
 * a new importer for every call, so what one run passes to the next lies in the school databases,
 * the markers and the import folders. The two capture logs, by contrast, grow through a whole test
 * unless it clears them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qvcardupdateprefs.h"
#include "qvconnectappinfo.h"
#include "qvconnectcontroller.h"
#include "qvldbdatabase.h"
#include "qvldbimportfile.h"
#include "qvldbschooldatabase.h"
#include "qvschoolconf.h"
#include "qvuniversalimport.h"
#include "xcapturelog.h"
#include "xprogress.h"
#include "xtestfolder.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// A connector controller whose home and application-data folders lie in a
// scratch folder, its local database, and schools whose import folders lie
// there too.
class ImportRunTest : public ::testing::Test {
protected:
    // The order matters: the old environment is saved before it is overwritten, and the folders
    // and variables are in place before the controller is created, so that it starts in the
    // scratch folder and not in the real home.
    void SetUp() override
    {
        for (char const* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            char const* value = std::getenv(name);
            // An unset variable is kept as nullopt and not as an empty string, so that TearDown
            // can unset it again instead of leaving it set but empty.
            savedEnv.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        for (char const* sub : {"home", "data", "prog", "schools"})
            fs::create_directories(root.File(sub));
        setenv("HOME", root.File("home").c_str(), 1);
        setenv("XDG_DATA_HOME", root.File("data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", root.File("home/.config").c_str(), 1);
        QVConnectAppInfo::ProgramFolder(XFileSpec((root.File("prog") + "/").c_str()));
        controller.reset(new QVConnectController);
        progress.SetLog(&progressLog);
    }
    void TearDown() override
    {
        // The vector holds plain pointers, so the confs are deleted here before the vector is
        // emptied. The controller goes next, while the environment still points at the scratch
        // folder.
        for (uint32_t i = 0; i < schools.Count(); ++i)
            delete static_cast<QVSchoolConf*>(schools.Get(i));
        schools.RemoveAll();
        controller.reset();
        QVConnectAppInfo::ProgramFolder(XFileSpec());
        for (auto const& [name, value] : savedEnv) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }

    // The returned conf belongs to the fixture and is deleted in TearDown; tests must not delete
    // it. With import set to false both change tests return at once, so the school adds nothing to
    // the count.
    QVSchoolConf* AddSchool(char const* serial, bool import = true)
    {
        QVSchoolConf* conf = new QVSchoolConf;
        conf->SetSerial(XString(serial));
        conf->SetSiteName(XString(serial));
        conf->Import = import;
        conf->SchoolNumber = "0042";
        fs::create_directories(Folder(serial));
        conf->SISImportFolder = XFileSpec((Folder(serial) + "/").c_str());
        schools.Append(conf);
        return conf;
    }
    std::string Folder(char const* serial) const { return root.File(std::string("schools/") + serial); }
    std::string File(char const* serial, std::string const& name) const { return Folder(serial) + "/" + name; }
    void Write(char const* serial, std::string const& name, std::string const& bytes) const
    {
        // Creating the parent folder lets a name carry a subfolder, as in "Updates/new.QDU".
        // Binary mode keeps the \r\n of the test data as written, and the temporary stream closes
        // at the end of its statement, so the file is complete before the next step reads it.
        fs::create_directories(fs::path(File(serial, name)).parent_path());
        std::ofstream(File(serial, name), std::ios::binary) << bytes;
    }
    static void Touch(std::string const& path, int seconds)
    {
        // The shift is relative to the file's own time, not to the clock, so the time surely
        // differs from the recorded one even when file and run fall within the same second.
        fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(seconds));
    }

    // The count, then the run when there is work, as the card update does.
    uint32_t Run()
    {
        QVUniversalImport importer(&prefs, &schools, QVConnectController::LocalDB, &log);
        uint32_t count = importer.GetImportUpdateCount(&progress);
        // A count of 0 means that no school is due. Otherwise ImportUpdateSchools asks the change
        // tests again for each school, so the count is not what selects the work.
        if (count != 0)
            importer.ImportUpdateSchools(&progress, 1);
        return count;
    }
    // Counting has effects on disk: the change tests reset a missing database and copy new files
    // in from the Updates folder. It records no file as read, so counting twice gives the same
    // number.
    uint32_t Count()
    {
        QVUniversalImport importer(&prefs, &schools, QVConnectController::LocalDB, &log);
        return importer.GetImportUpdateCount(&progress);
    }

    // The names recorded in a school's IFIL or UFIL, with a "-" after those
    // recorded as missing.
    Lines Recorded(char const* serial, bool updates)
    {
        XFileSpec dbFolder;
        QVConnectController::LocalDB->GetSchoolDBFolder(dbFolder, XString(serial));
        QVLDBSchoolDatabase db(dbFolder, 1000000, QVConnectController::LocalDB);
        QVLDBImportFileTable* table = updates ? db.m_UFIL : db.m_IFIL;
        table->OpenRead();
        Lines names;
        for (uint32_t i = 0; i < table->Count(); ++i) {
            // The unique_ptr frees the record that Get hands out. A null modification date is how
            // a file that was not found is recorded, hence "gone.txt-".
            std::unique_ptr<QVLDBImportFile> record(table->Get(i));
            names.push_back(std::string(record->GetFileName()) + (record->GetFileModDate().IsNull() ? "-" : ""));
        }
        db.CloseAllTables();
        return names;
    }

    // How often the builder ran.
    int Builds() const
    {
        // Counts the builder's job-size line, expected once per build, over all runs of the test
        // so far. It sees nothing while progress writes to another log, as in the marker test.
        int n = 0;
        for (auto const& line : progressLog.lines)
            if (line.find("Calculating job size...") != std::string::npos)
                ++n;
        return n;
    }

    // The captured lines start with their level, and stoi stops at the first character after the
    // number: "7 The file..." gives 7, a warning, and "8 No data..." gives 8, an error. Lower
    // levels are dropped.
    Lines Problems() const
    {
        Lines out;
        for (auto const& line : log.lines)
            if (std::stoi(line) >= ILog::kWarning)
                out.push_back(line);
        return out;
    }

    // Declared first and so destroyed last: the scratch folder outlives the members below it.
    XTestFolder root{"qvimportrun"};
    std::vector<std::pair<char const*, std::optional<std::string>>> savedEnv;
    std::unique_ptr<QVConnectController> controller;
    QVCardUpdatePrefs prefs;
    XVector schools;
    XCaptureLog log;
    // Kept apart from the importer's log, so that progress lines never mix with the messages that
    // tests compare in full.
    XCaptureLog progressLog;
    XProgress progress{0};
};

// One header and one row, enough for the import to count as having data.
char const kData[] = "RoomKey,RoomName\r\n1,A\r\n";

TEST_F(ImportRunTest, CountsFollowTheWorkEachSchoolNeeds)
{
    AddSchool("S1");
    Write("S1", "main.QDE", kData);
    Write("S1", "u.QDU", "#pragma update 20250101000000\r\nRoomKey,RoomName\r\n1,B\r\n");
    QVUniversalImport importer(&prefs, &schools, QVConnectController::LocalDB, &log);
    // The import gives 1, the update 1, and a school with either gives 2 more: 1 + 1 + 2 = 4.
    EXPECT_EQ(4u, importer.GetImportUpdateCount(&progress));

    AddSchool("S2");
    Write("S2", "main.QDE", kData);
    QVSchoolConf* off = AddSchool("S3", false);
    Write("S3", "main.QDE", kData);
    QVConnectController::PutForceRebuild(*off, true);
    // S1 still gives 4, since counting recorded none of its files. S2 has no update file and gives
    // 1 + 0 + 2 = 3. S3 is switched off and gives 0 in spite of its marker, which is tested only
    // after the Import flag.
    EXPECT_EQ(4u + 3u, importer.GetImportUpdateCount(&progress));
    EXPECT_TRUE(QVConnectController::GetForceRebuild(*off));  // untouched
    EXPECT_FALSE(QVConnectController::LocalDB->SchoolDBExists(XString("S3")));
}

TEST_F(ImportRunTest, RunRecordsItsFilesAndLeavesNothingToDo)
{
    QVSchoolConf* conf = AddSchool("S1");
    Write("S1", "main.QDE", std::string(kData) + "#safeinclude gone.txt\r\n");
    Write("S1", "u.QDU", "#pragma update 20250101000000\r\nRoomKey,RoomName\r\n1,B\r\n");
    EXPECT_EQ(4u, Run());
    EXPECT_TRUE(Problems().empty()) << Problems().front();
    EXPECT_EQ(1, Builds());
    EXPECT_FALSE(QVConnectController::GetForceRebuild(*conf));
    // The included file is expected before the file that includes it. A #safeinclude of a missing
    // file logs no problem but still leaves a record, so that its later appearance can be noticed.
    EXPECT_EQ(Lines({"gone.txt-", "main.QDE"}), Recorded("S1", false));
    EXPECT_EQ(Lines({"u.QDU"}), Recorded("S1", true));

    // Every file as recorded (the missing one still missing): nothing to do.
    EXPECT_EQ(0u, Count());
    // The missing include appears: a full import.
    Write("S1", "gone.txt", "");
    // Import alone: 1 + 0 + 2. The update file is already recorded and unchanged.
    EXPECT_EQ(3u, Count());
}

TEST_F(ImportRunTest, ChangedVanishedAndNewFilesGiveAFullImport)
{
    AddSchool("S1");
    Write("S1", "main.QDE", kData);
    Write("S1", "other.QDI", kData);
    EXPECT_EQ(3u, Run());
    EXPECT_EQ(0u, Count());

    Touch(File("S1", "main.QDE"), 1);
    EXPECT_EQ(3u, Count());
    EXPECT_EQ(3u, Run());
    EXPECT_EQ(0u, Count());

    fs::remove(File("S1", "other.QDI"));
    EXPECT_EQ(3u, Run());
    // The full import emptied IFIL first, so the vanished file is no longer listed and does not
    // make the school due again.
    EXPECT_EQ(0u, Count());

    // The lower-case extension must be found too, although the search pattern is *.QDI.
    Write("S1", "new.qdi", kData);
    EXPECT_EQ(3u, Count());
    EXPECT_EQ(3u, Run());
    // A name that differs only in letter case is another file.
    fs::rename(File("S1", "new.qdi"), File("S1", "NEW.qdi"));
    EXPECT_EQ(3u, Count());
}

TEST_F(ImportRunTest, UpdateFilesApplyInStampOrderOnceEach)
{
    QVSchoolConf* conf = AddSchool("S1");
    Write("S1", "main.QDE", kData);
    Write("S1", "u1.QDU", "#pragma update 20250102000000\r\n");
    Write("S1", "u2.QDU", "// first\r\n#pragma update 20250101000000\r\n");
    Write("S1", "u3.QDU", "#pragma update 20250101000000\r\n");
    std::string late;
    for (int i = 0; i < 200; ++i)
        late += "// filler\r\n";
    Write("S1", "late.QDU", late + "#pragma update 20250101000000\r\n");
    Write("S1", "tab.QDU", "#pragma\tupdate 20250101000000\r\n");
    Write("S1", "bad.QDU", "#pragma update 2025\r\n");

    QVUniversalImport importer(&prefs, &schools, QVConnectController::LocalDB, &log);
    // BuildUpdateFileArray takes no argument; the school must be set first, as UpdateSchool does.
    importer.SchoolConf = conf;
    importer.BuildUpdateFileArray();
    Lines order;
    for (uint32_t i = 0; i < importer.UpdateFiles->Count(); ++i)
        order.push_back(importer.UpdateFiles->Get(i)->Spec.FileName());
    // u2 and u3 share the earlier stamp and come before u1, whose stamp is a day later, although
    // u1 is first by name.
    EXPECT_EQ(Lines({"u2.QDU", "u3.QDU", "u1.QDU"}), order);
    Lines const invalid = {
        "7 The file " + File("S1", "bad.QDU") + " was not a valid update file and was ignored.",
        "7 The file " + File("S1", "late.QDU") + " was not a valid update file and was ignored.",
        "7 The file " + File("S1", "tab.QDU") + " was not a valid update file and was ignored.",
    };
    EXPECT_EQ(invalid, log.lines);

    // Applied files are recorded with their stamps and skipped later; the
    // invalid ones are warned about at every run and keep the school due.
    log.lines.clear();
    EXPECT_EQ(4u, Run());
    EXPECT_EQ(Lines({"u2.QDU", "u3.QDU", "u1.QDU"}), Recorded("S1", true));
    // No import is due, but the three invalid files were never recorded and still count as new: 0
    // + 1 + 2 = 3.
    EXPECT_EQ(3u, Count());
    log.lines.clear();
    Run();
    EXPECT_EQ(invalid, Problems());
}

TEST_F(ImportRunTest, UpdatesFolderFilesAreCopiedInNeverOver)
{
    AddSchool("S1");
    Write("S1", "main.QDE", kData);
    Write("S1", "Updates/new.QDU", "#pragma update 20250101000000\r\n");
    Write("S1", "Updates/old.QDU", "#pragma update 20250101000000\r\n// from Updates\r\n");
    Write("S1", "Updates/note.txt", "x");
    Write("S1", "old.QDU", "#pragma update 20250101000000\r\n");
    EXPECT_EQ(4u, Run());
    EXPECT_EQ("#pragma update 20250101000000\r\n", XTestReadFile(File("S1", "new.QDU")));
    // The version in Updates has an extra comment line, so this text shows that the file already
    // in place was kept.
    EXPECT_EQ("#pragma update 20250101000000\r\n", XTestReadFile(File("S1", "old.QDU")));
    EXPECT_FALSE(fs::exists(File("S1", "note.txt")));
    EXPECT_TRUE(fs::exists(File("S1", "Updates/new.QDU")));
}

TEST_F(ImportRunTest, FailureInOneSchoolEndsTheRunAfterTheSchoolsBeforeIt)
{
    QVSchoolConf* first = AddSchool("S1");
    QVSchoolConf* second = AddSchool("S2");
    QVSchoolConf* third = AddSchool("S3");
    Write("S1", "main.QDE", kData);
    Write("S2", "a.QDE", std::string(kData) + "#include data.QDI\r\n");
    Write("S2", "data.QDI", "2,B\r\n");
    // The link's target does not exist, so the folder lists b.QDE but it cannot be opened.
    fs::create_symlink(File("S2", "nowhere"), File("S2", "b.QDE"));
    Write("S3", "main.QDE", kData);

    // Three schools with an import each: 3 * 3 = 9. The count comes before the failure and
    // includes the schools that the run never finishes.
    EXPECT_EQ(9u, Run());
    // The count before the reading already finds the file unreadable.
    EXPECT_EQ(Lines({"8 File locked while calculating import size: " + File("S2", "b.QDE")}), Problems());
    EXPECT_EQ(1, Builds());
    EXPECT_FALSE(QVConnectController::GetForceRebuild(*first));
    EXPECT_TRUE(QVConnectController::GetForceRebuild(*second));
    EXPECT_FALSE(QVConnectController::GetForceRebuild(*third));
    EXPECT_EQ(Lines({"main.QDE"}), Recorded("S1", false));
    // S3 was never reached. Its database exists because the count had reset it, but its file list
    // is empty, so its files stay due for the next run.
    EXPECT_TRUE(Recorded("S3", false).empty());
}

// A progress log that notes, at each line, whether the school's marker is
// on disk.
class MarkerWatch : public XCaptureLog {
public:
    explicit MarkerWatch(QVSchoolConf const* school) : m_school(school) {}
    void Write(int level, char const* text) override
    {
        XCaptureLog::Write(level, text);
        // One entry per line written, so marked stays parallel to lines and the two can be
        // compared by length.
        marked.push_back(QVConnectController::GetForceRebuild(*m_school));
    }
    std::vector<bool> marked;

private:
    QVSchoolConf const* m_school;
};

TEST_F(ImportRunTest, TheMarkerCoversEveryWriteAndGoesOnlyAfterTheBuild)
{
    QVSchoolConf* conf = AddSchool("S1");
    Write("S1", "main.QDE", kData);
    MarkerWatch watch(conf);
    progress.SetLog(&watch);
    // A full import, then an update alone: at every line of the school's
    // build the marker is there; it goes at the end of the run.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        watch.lines.clear();
        watch.marked.clear();
        EXPECT_EQ(3u, Run());
        EXPECT_EQ(1u, std::count(watch.lines.begin(), watch.lines.end(), "5 Calculating job size..."));
        // Guards the next check, which would also pass if nothing had been logged.
        EXPECT_GT(watch.lines.size(), 10u);
        // A single line logged before the marker is set or after it is deleted would put a false
        // into the list.
        EXPECT_EQ(std::vector<bool>(watch.lines.size(), true), watch.marked);
        EXPECT_FALSE(QVConnectController::GetForceRebuild(*conf));
        Write("S1", "u.QDU", "#pragma update 20250101000000\r\nRoomKey,RoomName\r\n1,B\r\n");
    }
    // The watch is local and ends with this test body while progress lives on in the fixture, so
    // progress must not keep pointing at it.
    progress.SetLog(&progressLog);
}

TEST_F(ImportRunTest, ImportWithoutDataIsAnErrorAndEndsNormally)
{
    QVSchoolConf* conf = AddSchool("S1");
    Write("S1", "main.QDE", "RoomKey,RoomName\r\n// nothing\r\n");
    EXPECT_EQ(3u, Run());
    EXPECT_EQ(Lines({"8 No data found in import files."}), Problems());
    // The missing data is logged but raises no exception, so the school goes through the build and
    // loses its marker like any other.
    EXPECT_FALSE(QVConnectController::GetForceRebuild(*conf));
    EXPECT_EQ(1, Builds());
}

// The bundled sample school (samples/school), copied into a school's import
// folder as make run does.
TEST_F(ImportRunTest, SampleSchoolReadsCleanly)
{
    fs::path const sample = SAMPLE_SCHOOL_DIR;
    // Stops the test here if the sample is absent, before the copy below would throw.
    ASSERT_TRUE(fs::exists(sample / "main.QDE"));
    QVSchoolConf* conf = AddSchool("S1");
    fs::copy(sample, Folder("S1"), fs::copy_options::recursive);
    EXPECT_EQ(4u, Run());
    // Reports each problem as its own failure, so that one run shows them all.
    for (auto const& problem : Problems())
        ADD_FAILURE() << problem;
    EXPECT_EQ(Lines({"attendance.QDI", "calendar_weekly.inc", "calendar_days.inc", "grades_0042.inc", "main.QDE"}),
              Recorded("S1", false));
    EXPECT_EQ(Lines({"upd1.QDU"}), Recorded("S1", true));
    EXPECT_FALSE(QVConnectController::GetForceRebuild(*conf));
    EXPECT_EQ(0u, Count());
}

}  // namespace
