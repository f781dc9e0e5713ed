// Tarsel run as a process: a temporary HOME and application-data folder
// with the catalogue auto-update switched off, standard output captured.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "qvdbschool.h"
#include "qvldbdatabase.h"
#include "qvschoolconf.h"
#include "qvuser.h"
#include "qvvendor.h"
#include "tarseltestsupport.h"
#include "xdatetime.h"
#include "xexception.h"
#include "xhttp.h"
#include "xstringencoder.h"
#include "xsystem.h"
#include "xtestfolder.h"
#include "xtime.h"

namespace {

namespace fs = std::filesystem;

// File name of the service beside Tarsel. The tests put a script or the real service there and
// find its process by that path.
char const kServiceName[] = "Quorvel Update Service";

// The exit status and the captured standard output of one run; Has looks for a piece of text
// anywhere in that output.
struct Result {
    int status;
    std::string out;
    bool Has(std::string const& text) const { return out.find(text) != std::string::npos; }
};

// Gives each test its own tree under m_root: home, config and data for the child's environment, in
// for the -i switch and out for -o. Run starts Tarsel on that tree and waits for its result. Tests
// that may start a service call UseProgramFolder first and then put a service beside the copy;
// TearDown stops whatever still runs from there.
class TarselTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (char const* folder : {"home", "config", "data/Quorvel Daruvaz", "out", "in"})
            fs::create_directories(m_root.File(folder));
        // Written before any run: data is the child's XDG_DATA_HOME, so Tarsel finds these
        // preferences in its application-data folder.
        Put(AppData("QVPrefs.xml"), "<QVConnectPrefsFile>\r\n<QVConnectPrefs AutoUpdateEnabled=\"0\" "
                                    "LogLevel=\"5\"/>\r\n</QVConnectPrefsFile>\r\n");
    }
    void TearDown() override
    {
        // A service outlives the run that started it, so it is stopped here, while m_root still
        // exists. An empty m_program means that the test set up no service.
        if (!m_program.empty())
            XSystem::KillProcess(XFileSpec(ProgramFile(kServiceName).c_str()));
    }

    std::string AppData(std::string const& name) const { return m_root.File("data/Quorvel Daruvaz/" + name); }
    // Without a name, Out and In give the folder itself with a trailing slash, the form in which
    // the tests hand it to -o and -i.
    std::string Out(std::string const& name = "") const { return m_root.File("out/" + name); }
    std::string In(std::string const& name = "") const { return m_root.File("in/" + name); }
    std::string ProgramFile(std::string const& name) const { return m_program + "/" + name; }
    static void Put(std::string const& path, std::string const& bytes)
    {
        // The temporary stream closes at the end of the statement, so the whole file is there for
        // the program started next. Binary mode keeps the bytes as given, and an existing file is
        // replaced.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(std::string const& path) { return XTestReadFile(path); }

    // A copy of Tarsel in a folder of its own, so that the update service it
    // starts is the one put beside it.
    void UseProgramFolder()
    {
        // Setting m_program also makes Run use the copy and TearDown look for a service, so this
        // comes before any use of ProgramFile.
        m_program = m_root.File("prog");
        fs::create_directories(m_program);
        fs::copy_file(TarselProgram(), ProgramFile("Tarsel"));
    }
    // A stand-in service that writes its process ID, its arguments and its
    // parent's command line to "service.txt", then runs until stopped (or
    // fails at once).
    void UseFakeService(bool exitAtOnce)
    {
        std::string const file = m_root.File("service.txt");
        // The script fills a ".part" file and then renames it, so TakeServiceLines, which waits
        // for the final name, can't read half a list. Each argument gets a line of its own, which
        // keeps one with a space, such as "A B", whole. The NULs between the parent's arguments
        // become spaces, so its command line is the last single line.
        std::string script = "#!/bin/sh\n{ echo $$; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; "
                             "/usr/bin/tr '\\0' ' ' < /proc/$PPID/cmdline; echo; } > '" +
                             file + ".part'\n/bin/mv '" + file + ".part' '" + file + "'\n";
        // The loop keeps the shell itself alive under the process ID it wrote; a single long sleep
        // could outlive the killed shell.
        script += exitAtOnce ? "exit 1\n" : "while :; do /bin/sleep 0.1; done\n";
        fs::remove(ProgramFile(kServiceName));
        Put(ProgramFile(kServiceName), script);
        // A file made by ofstream has no execute permission, and the service must be started as a
        // program.
        chmod(ProgramFile(kServiceName).c_str(), 0700);
    }
    std::vector<std::string> TakeServiceLines()
    {
        std::string const file = m_root.File("service.txt");
        for (int i = 0; i < 300 && !fs::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<std::string> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        fs::remove(file);
        return lines;
    }
    // A process ID of 0 stands for no process running from that path.
    bool ServiceRunning() const { return XSystem::PID(XFileSpec(ProgramFile(kServiceName).c_str())) != 0; }

    // Runs Tarsel once with the switches and returns its status and output. The home and XDG
    // variables point into m_root, which keeps the run away from the user's own settings. Each run
    // uses the same output file, so its text is read into the Result at once.
    Result Run(std::vector<std::string> const& switches)
    {
        std::string const program = m_program.empty() ? TarselProgram() : ProgramFile("Tarsel");
        std::vector<std::string> args = {program};
        args.insert(args.end(), switches.begin(), switches.end());
        std::vector<std::string> env = {"HOME=" + m_root.File("home"), "XDG_DATA_HOME=" + m_root.File("data"),
                                        "XDG_CONFIG_HOME=" + m_root.File("config"), "PATH=/usr/bin:/bin"};
        std::string const outFile = m_root.File("stdout.txt");
        int error = 0;
        int const status = RunProgram(args, env, outFile, &error);
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_EQ(0, error);
        return Result{status, Read(outFile)};
    }

    // Makes one school entry that the caller must release. The password is there so that
    // DiagnosticsBundle can check that it's left out of the bundle.
    static QVSchoolConf* School(char const* name, char const* serial, bool checked)
    {
        QVSchoolConf* school = new QVSchoolConf;
        school->SetSiteName(XString(name));
        school->SetSerial(XString(serial));
        school->Import = checked;
        school->SISPassword = "sis-secret";
        return school;
    }
    // "QVConfig.xml" of the -i folder: the schools, checked as told.
    void PutSchools(std::vector<std::pair<char const*, bool>> const& schools)
    {
        XVector list(5);
        // Serials count up from "1" in list order: for Adams and Baker they are "1" and "2", the
        // IDs that ConfigurationUpdateRecordsTheSchools looks up.
        int serial = 1;
        for (auto const& [name, checked] : schools)
            list.Append(School(name, std::to_string(serial++).c_str(), checked));
        QVSchoolConf::SaveToFile(list, XFileSpec(In("QVConfig.xml").c_str()));
        // The list holds the plain pointers made by School, so they are released here once the
        // file is written.
        QVSchoolConf::DeleteAll(list);
    }
    // "QVUsers.xml" of the -i folder with the user "2", "A B".
    void PutUser()
    {
        XVector list(5);
        QVUser* user = new QVUser;
        // The ID matches the -a2 switch of the service tests, and the space in the name shows
        // whether it reaches the service as one argument.
        user->ID = "2";
        user->Name = "A B";
        list.Append(user);
        QVUser::SaveToFile(list, XFileSpec(In("QVUsers.xml").c_str()));
        QVUser::DeleteAll(list);
    }
    // Finds a TCP port for the real service: binding to port 0 on the loopback address lets the
    // system pick a free one, getsockname tells which, and closing the socket leaves it to the
    // service.
    static int FreePort()
    {
        int const s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        close(s);
        // The port comes back in network byte order.
        return ntohs(address.sin_port);
    }

    XTestFolder m_root{"tarsel"};
    std::string m_program;
};

// Compared exactly, double space included. Its presence shows that a run got as far as the
// password check, its absence that the run ended earlier or passed the check.
char const kNoPassword[] = "Cannot run update without password set.  run command line with -p option.";

TEST_F(TarselTest, NoSwitchesNeedsAPassword)
{
    Result plain = Run({});
    EXPECT_TRUE(plain.Has(std::string("\n[Error] ") + kNoPassword + "\n")) << plain.out;
    EXPECT_EQ(1, plain.status);

    // With -q the same failure becomes a tab-separated log line and the status is 0, so a front
    // end must learn of it from the output.
    Result frontEnd = Run({"-q"});
    EXPECT_TRUE(frontEnd.Has(std::string("log\terror\t") + kNoPassword + "\n")) << frontEnd.out;
    EXPECT_EQ(0, frontEnd.status);
}

TEST_F(TarselTest, DebugCommands)
{
    Result crash = Run({"-dCRASH"});
    EXPECT_TRUE(crash.Has("[Error] Simulated Crash Requested using -dcrash.\n")) << crash.out;
    // The simulated crash ends the run before the password check, whereas the unknown command
    // below only warns and the run goes on to that check.
    EXPECT_FALSE(crash.Has(kNoPassword));
    EXPECT_EQ(1, crash.status);
    EXPECT_EQ(0, Run({"-q", "-dcrash"}).status);

    Result unknown = Run({"-dfoo"});
    EXPECT_TRUE(unknown.Has("[Warning] Unrecognized debug command: foo\n")) << unknown.out;
    EXPECT_TRUE(unknown.Has(kNoPassword));
}

TEST_F(TarselTest, PasswordSwitches)
{
    // Pins "JD" as the encoded form of "b", so that -eJD in the runs below really carries a
    // password.
    ASSERT_STREQ("JD", XStringEncoder::Encode(XString("b")).Get());
    Result both = Run({"-pa", "-eJD"});
    EXPECT_TRUE(both.Has("[Error] Both Password \"-p\" and Encoded Password \"-e\" defined, please reomve one.\n"))
        << both.out;
    EXPECT_EQ(1, both.status);

    // An -e that decodes to nothing is no second password.
    Result one = Run({"-pa", "-e"});
    EXPECT_FALSE(one.Has("Both Password"));
    EXPECT_FALSE(one.Has(kNoPassword));
    // The password switch must not be echoed into the output.
    EXPECT_FALSE(one.Has("-pa"));

    // The encoded password alone is enough.
    Result encoded = Run({"-eJD"});
    EXPECT_FALSE(encoded.Has(kNoPassword)) << encoded.out;
}

TEST_F(TarselTest, ManifestOfAnOutputFolder)
{
    // Each file holds its own name; the test then looks for the three names in both manifests.
    for (char const* name : {"PF-1", "PF-2", "FILE.TBL"})
        Put(Out(name), name);
    Result run = Run({"-dmanifest", "-o" + Out()});
    EXPECT_EQ(0, run.status) << run.out;
    for (char const* manifest : {"qvmanifest.xml", "manifest.xml"}) {
        std::string const text = Read(Out(manifest));
        for (char const* name : {"PF-1", "PF-2", "FILE.TBL"})
            EXPECT_NE(std::string::npos, text.find(name)) << manifest << " lacks " << name;
    }

    Result without = Run({"-dmanifest"});
    EXPECT_TRUE(without.Has("[Error] Can't test manifest without an output folder.\n")) << without.out;
    EXPECT_EQ(1, without.status);
}

TEST_F(TarselTest, ServerFoldersAndTagChecks)
{
    Result noOutput = Run({"-tx"});
    EXPECT_TRUE(noOutput.Has(
        "[Error] Cannot start server if Out File was not defined.  Please include -o switch as well.\n"))
        << noOutput.out;
    EXPECT_EQ(1, noOutput.status);

    UseProgramFolder();
    UseFakeService(false);
    Result dontRun = Run({"-tdontrun", "-o" + Out(), "-pX"});
    // Without an -a switch the folder below qvserver is "_default_"; with "-a2" it is "2", as the
    // service tests show.
    EXPECT_TRUE(fs::is_directory(Out("qvserver/_default_"))) << dontRun.out;
    EXPECT_FALSE(dontRun.Has("Starting server"));
    EXPECT_FALSE(fs::exists(m_root.File("service.txt")));
    EXPECT_FALSE(ServiceRunning());
}

TEST_F(TarselTest, StartsTheServiceWithItsArguments)
{
    UseProgramFolder();
    UseFakeService(false);
    PutSchools({{"Adams", true}});
    PutUser();
    std::vector<std::string> const switches = {"-g", "-i" + In(), "-o" + Out(), "-ttag", "-b127.0.0.1:8089",
                                               "-a2", "-pSECRET"};
    Result first = Run(switches);
    EXPECT_EQ(0, first.status) << first.out;
    EXPECT_TRUE(first.Has("[Progress] Server started...\n")) << first.out;
    EXPECT_FALSE(first.Has("SECRET"));
    std::vector<std::string> lines = TakeServiceLines();
    // 16 lines: the process ID, 14 arguments and the parent's command line.
    ASSERT_EQ(16u, lines.size());
    std::string const firstPid = lines[0];
    std::vector<std::string> const args(lines.begin() + 1, lines.end() - 1);
    // args[9] is the time of the run, which can't be known beforehand. It's copied into the
    // expected list so that the other 13 arguments can be compared at once, and its form is
    // checked on its own below.
    std::vector<std::string> const expected = {"-root", Out("qvserver"), "-directory", "2", "-tag", "tag",
                                               "-user", "A B", "-date", args[9], "-logfile",
                                               AppData("Quorvel Update Service.exe.log.noindex"), "-ports",
                                               "127.0.0.1:8089"};
    EXPECT_EQ(expected, args);
    EXPECT_TRUE(std::regex_match(args[9], std::regex("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d"))) << args[9];
    // The parent's command line no longer holds the password.
    EXPECT_NE(std::string::npos, lines.back().find(" -p****** ")) << lines.back();
    EXPECT_EQ(std::string::npos, lines.back().find("SECRET"));
    EXPECT_TRUE(ServiceRunning());

    // A second run stops the first service before it starts its own.
    Result second = Run(switches);
    EXPECT_EQ(0, second.status) << second.out;
    lines = TakeServiceLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(firstPid, lines[0]);
    // The system may give an old process ID to another process, so a live entry counts as the
    // first service only if its command line names the service.
    EXPECT_FALSE(fs::exists("/proc/" + firstPid + "/cmdline") &&
                 Read("/proc/" + firstPid + "/cmdline").find(kServiceName) != std::string::npos);
    EXPECT_TRUE(ServiceRunning());
}

TEST_F(TarselTest, AServiceThatEndsAtOnceIsReported)
{
    UseProgramFolder();
    UseFakeService(true);
    PutSchools({{"Adams", true}});
    // The service's early end must reach the user twice, as progress and as an error, and also set
    // the exit status.
    Result run = Run({"-g", "-i" + In(), "-o" + Out(), "-ttag"});
    char const kFailed[] = "Quorvel Update Service appears to have failed view log file for more information.\n";
    EXPECT_TRUE(run.Has(std::string("[Progress] ") + kFailed)) << run.out;
    EXPECT_TRUE(run.Has(std::string("[Error] ") + kFailed)) << run.out;
    EXPECT_EQ(1, run.status);
}

TEST_F(TarselTest, TheServiceServesItsFolderOn127001)
{
    UseProgramFolder();
    fs::copy_file(UPDATE_SERVICE_PROGRAM, ProgramFile(kServiceName));
    PutSchools({{"Adams", true}});
    PutUser();
    // A port picked at run time keeps the test from clashing with a server that already listens on
    // a fixed one.
    int const port = FreePort();
    Result run = Run({"-g", "-i" + In(), "-o" + Out(), "-ttag", "-b127.0.0.1:" + std::to_string(port), "-a2"});
    EXPECT_EQ(0, run.status) << run.out;
    ASSERT_TRUE(ServiceRunning());
    // It holds none of Tarsel's standard streams.
    int32_t const pid = XSystem::PID(XFileSpec(ProgramFile(kServiceName).c_str()));
    // If the service kept them, a front end reading Tarsel's output through a pipe would see no
    // end of file while the service runs.
    EXPECT_EQ("/dev/null", fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/1").string());

    // The file is added while the service runs. The path "/2/PF-1" leads to it because qvserver is
    // the service's root and -a2 named the folder.
    Put(Out("qvserver/2/PF-1"), "packed bytes");
    XTestFolder fetched("tarselget");
    std::string const target = fetched.File("PF-1");
    // The target starts empty, so the bytes compared below can only come from the download.
    Put(target, "");
    XHTTP::Get(XFileSpec(target.c_str()), XString(("http://127.0.0.1:" + std::to_string(port) + "/2/PF-1").c_str()),
               XDateTime(), XTime(5000));
    EXPECT_EQ("packed bytes", Read(target));

    // The debug command "http" downloads into the output folder, under a
    // file name that stays inside it.
    std::string const url = "-dhttp://127.0.0.1:" + std::to_string(port) + "/2/";
    Result download = Run({url + "PF-1", "-o" + fetched.Path() + "/"});
    EXPECT_EQ(0, download.status) << download.out;
    Result missing = Run({url + "absent", "-o" + fetched.Path() + "/"});
    // substr(2) drops the "-d" of the switch and leaves the address as the message shows it.
    EXPECT_TRUE(missing.Has("[Error] Failed to download " + url.substr(2) + "absent\n")) << missing.out;
    // A failed download must not leave an empty file behind.
    EXPECT_FALSE(fs::exists(fetched.File("absent")));
    // Taken as a file name, ".." would mean the folder above the output folder.
    Result dots = Run({url + "..", "-o" + fetched.Path() + "/"});
    EXPECT_TRUE(dots.Has("[Error] Failed to download")) << dots.out;
    // Only the downloaded file is there: nothing was made for "..".
    EXPECT_EQ(1, std::distance(fs::directory_iterator(fetched.Path()), fs::directory_iterator()));
    Result noFolder = Run({url + "PF-1"});
    EXPECT_TRUE(noFolder.Has("[Error] Can't test http without an output folder.\n")) << noFolder.out;

    // The service logs into the application-data folder.
    std::string const log = Read(AppData("Quorvel Update Service.exe.log.noindex"));
    EXPECT_NE(std::string::npos, log.find("Listening on 127.0.0.1:" + std::to_string(port))) << log;
    EXPECT_NE(std::string::npos, log.find("GET /2/PF-1 200")) << log;
}

TEST_F(TarselTest, DiagnosticsBundle)
{
    PutSchools({{"Adams", true}, {"Baker", false}});
    Result run = Run({"-g", "-i" + In()});
    EXPECT_EQ(0, run.status) << run.out;
    EXPECT_TRUE(run.Has("[Progress] Generating diagnostic file for 1 of 2 schools; You can include more schools in "
                        "this report by checking a school on the Update Device screen.\n"))
        << run.out;
    std::string const bundle = m_root.File("home/Desktop/Daruvaz Diagnostics/");
    std::vector<std::string> entries;
    for (auto const& entry : fs::directory_iterator(bundle))
        entries.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no set order, so they are sorted before the
    // comparison.
    std::sort(entries.begin(), entries.end());
    // Baker is unchecked and gets no folder, yet the bundle's configuration below still lists both
    // schools.
    EXPECT_EQ((std::vector<std::string>{"Adams", "QVCardPrefs.xml", "QVConfig.xml"}), entries);
    std::string const config = Read(bundle + "QVConfig.xml");
    EXPECT_NE(std::string::npos, config.find("SiteName=\"Adams\""));
    EXPECT_NE(std::string::npos, config.find("SiteName=\"Baker\""));
    // School gave the entries a password; the bundle's copy must show the attribute empty.
    EXPECT_NE(std::string::npos, config.find("SISPassword=\"\""));
    // Position 0 means that the file begins with this text.
    EXPECT_EQ(0u, Read(bundle + "Adams/Adams.qdi").find("// "));

    PutSchools({{"Adams", false}, {"Baker", false}});
    Result none = Run({"-g", "-i" + In()});
    EXPECT_TRUE(none.Has("[Error] Cannot run Diagnostic Generation without any schools checked.  Please click on "
                         "Update Device Screen and select one or more schools.\n"))
        << none.out;
    EXPECT_EQ(1, none.status);
}

TEST_F(TarselTest, ConfigurationUpdateRecordsTheSchools)
{
    PutSchools({{"Adams", true}, {"Baker", false}});
    // An attribute the program does not know goes when it rewrites the file.
    std::string config = Read(In("QVConfig.xml"));
    // 14 is the length of "<QVSchoolConf " with its space, so the new attribute goes into the
    // first school's tag.
    config.replace(config.find("<QVSchoolConf "), 14, "<QVSchoolConf Unknown=\"1\" ");
    Put(In("QVConfig.xml"), config);

    Result run = Run({"-u" + In(), "-i" + In(), "-o" + Out("new/")});
    EXPECT_EQ(0, run.status) << run.out;
    EXPECT_TRUE(run.Has("[Progress] Updating local database.\n"));
    EXPECT_TRUE(run.Has("[Progress] Saving schools.\n"));
    EXPECT_TRUE(fs::is_directory(Out("new")));
    std::string const rewritten = Read(In("QVConfig.xml"));
    EXPECT_EQ(std::string::npos, rewritten.find("Unknown="));
    // The unchecked school must survive the rewrite; only the unknown attribute goes.
    EXPECT_NE(std::string::npos, rewritten.find("SiteName=\"Baker\""));

    XVector vendors(5);
    // The ID is copied into a string of its own because DeleteAll then releases the vendors.
    XString const vendorID = QVVendor::GetDefaultVendor(vendors)->ID;
    QVVendor::DeleteAll(vendors);
    QVLDBDatabase db(XFileSpec(AppData("LocalDB/").c_str()), 200000000, nullptr);
    // Both schools must be recorded, the unchecked one too. The record is found by the school's
    // serial and bears it as its name, not "Adams" or "Baker".
    for (char const* id : {"1", "2"}) {
        std::unique_ptr<QVDBSchool> record(db.GetSchoolRecord(XString(id)));
        ASSERT_NE(nullptr, record) << id;
        EXPECT_STREQ(id, record->GetName());
        EXPECT_STREQ(vendorID.Get(), record->GetVendorID());
    }

    // The -u folder has to exist already, unlike the -o folder "new/", which the run above made.
    Result missing = Run({"-u" + Out("missing/")});
    EXPECT_TRUE(missing.Has("[Error] Input Folder does not exist: " + Out("missing/") + "\n")) << missing.out;
    EXPECT_EQ(1, missing.status);
}

}  // namespace
