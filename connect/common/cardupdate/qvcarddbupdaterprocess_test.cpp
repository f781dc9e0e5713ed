// The card update end to end, as `make run` does it: the program Tarsel (of
// this build, in the folder "cmd" beside this test program's folder) run on
// a copy of the bundled sample school, the card read back the handheld's way.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "qvcarddbupdatertestsupport.h"
#include "qvdbschool.h"
#include "qvldbdatabase.h"
#include "xsystem.h"
#include "xtestfolder.h"

namespace {

namespace fs = std::filesystem;

// The program Tarsel of this build; empty when it is not there.
std::string TarselProgram()
{
    std::error_code error;
    fs::path const self = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return std::string();
    fs::path const program = self.parent_path().parent_path() / "cmd" / "Tarsel";
    return fs::exists(program) ? program.string() : std::string();
}

// Runs the program with the arguments and the environment; its exit status
// (-1 when it did not exit) and what it wrote go to the result.
int Spawn(std::vector<std::string> args, std::vector<std::string> env, std::string const& outFile)
{
    std::vector<char*> argv, envp;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int const spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(QVCardDBUpdaterProcessTest, SampleSchoolReachesTheCardAsTheHandheldReadsIt)
{
    std::string const program = TarselProgram();
    if (program.empty())
        GTEST_SKIP() << "Tarsel is not built beside this test program";
    fs::path const sample = fs::path(__FILE__).parent_path() / "../../../samples/school";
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
    int const status = Spawn({program, "-i" + school, "-n0042", "-o" + card, "-psample"},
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
