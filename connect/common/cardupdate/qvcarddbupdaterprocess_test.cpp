// The card update end to end, as `make run` does it: the program Tarsel (of
// this build) run on
// a copy of the bundled sample school, the card read back the handheld's way.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "qvcarddbupdatertestsupport.h"
#include "qvdbschool.h"
#include "qvldbdatabase.h"
#include "tarseltestsupport.h"
#include "xsystem.h"
#include "xtestfolder.h"

namespace {

namespace fs = std::filesystem;

}  // namespace

TEST(QVCardDBUpdaterProcessTest, SampleSchoolReachesTheCardAsTheHandheldReadsIt)
{
    std::string const program = TarselProgram();
    if (program.empty())
        GTEST_SKIP() << "Tarsel is not part of this build";
    fs::path const sample = SAMPLE_SCHOOL_DIR;
    ASSERT_TRUE(fs::exists(sample / "main.QDE"));

    XTestFolder root("qvcardrun");
    std::string const school = root.File("school") + "/";
    std::string const data = root.File("share");
    std::string const card = root.File("card") + "/";
    fs::copy(sample, school, fs::copy_options::recursive);
    fs::copy_file(sample / "../demo/QVPrefs.xml", school + "QVPrefs.xml");  // no catalogue download
    fs::create_directories(data);
    fs::create_directories(root.File("home"));

    std::string const outFile = root.File("stdout.txt");
    int const status = RunProgram({program, "-i" + school, "-n0042", "-o" + card, "-psample"},
                                  {"HOME=" + root.File("home"), "XDG_DATA_HOME=" + data, "PATH=/usr/bin:/bin"}, outFile);
    std::string const out = XTestReadFile(outFile);
    ASSERT_EQ(0, status) << out;
    EXPECT_EQ(std::string::npos, out.find("[Error]")) << out;

    // The sample school's ID is the one the run gave its temporary school.
    QVLDBDatabase local(XFileSpec((data + "/Quorvel Daruvaz/LocalDB/").c_str()), 100000000, nullptr);
    ASSERT_EQ(1u, local.GetSchoolTable()->GetCountEvenClosed());
    local.GetSchoolTable()->OpenRead();
    std::unique_ptr<QVDBSchool> record(local.GetSchoolTable()->Get(0));
    local.GetSchoolTable()->Close();
    ASSERT_TRUE(record);
    std::string const id = record->GetID();
    std::vector<QVTestStudent> const students = QVTestLocalStudents(local, id.c_str());

    QVTestCard const read = QVTestReadCard(card, "sample", id.c_str());
    EXPECT_TRUE(read.opened);
    EXPECT_EQ(XSystem::IsLittleEndian(), read.nonNativeEndian);
    EXPECT_EQ(std::vector<std::string>{id}, read.schoolIDs);
    EXPECT_EQ(students, read.students);
}
