/*
 * Checks process starts on a simulated device: which programs may start, what the journal records,
 * what a mapped host program receives, how command lines are joined and split, and how
 * WCE_PROGRAMS fills the profile. The first two tests use the fixture's device, while the last
 * stops any running device and starts its own from the environment. Starts return at once, so a
 * test that reads a host program's output must call WaitForProcesses first.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "wcetestdevice.h"

using WCEProcess = WCETestDevice;

TEST_F(WCEProcess, InstalledProgramsStartAndAreJournalled)
{
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcess(u"peghelp.exe", u"\\Windows\\Quorvel.htm#Sched_Page", nullptr, nullptr, FALSE, 0,
                              nullptr, nullptr, nullptr, &info));
    EXPECT_TRUE(CloseHandle(info.hProcess));
    EXPECT_TRUE(CloseHandle(info.hThread));
    ASSERT_TRUE(CreateProcess(u"\\Windows\\IEXPLORE.EXE", u"x", nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              nullptr, nullptr));

    // This program is neither listed nor a file on the device. The refused start must be absent
    // from the journal compared at the end.
    EXPECT_FALSE(CreateProcess(u"tetris.exe", u"", nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    SHELLEXECUTEINFO shell{};
    shell.cbSize = sizeof shell;
    shell.lpVerb = u"open";
    shell.lpFile = u"/Program Files/Quorvel/Quorvel.exe";  // the program's own file on the device
    shell.lpParameters = u"-aVismora";
    shell.nShow = 5;
    ASSERT_TRUE(ShellExecuteEx(&shell));
    shell.lpFile = u"/Program Files/Quorvel/Missing.exe";
    EXPECT_FALSE(ShellExecuteEx(&shell));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(WCEDevice::ProcessJournal(),
              (std::vector<std::string>{"CreateProcess\tpeghelp.exe\t\\Windows\\Quorvel.htm#Sched_Page",
                                        "CreateProcess\t\\Windows\\IEXPLORE.EXE\tx",
                                        "ShellExecuteEx\topen\t/Program Files/Quorvel/Quorvel.exe\t-aVismora"}));
}

TEST_F(WCEProcess, MappedProgramsRunOnTheHostFromAnArgumentVector)
{
    std::string const script = WCEDevice::Root() + "/host-program";
    std::string const out = WCEDevice::Root() + "/host-out";
    // The script prints "none" for a variable that did not arrive and puts each argument in
    // brackets on its own line, so that empty arguments and inner spaces show.
    WriteHostFile(script,
                  "#!/bin/sh\n"
                  "{ echo \"leak=${X_LEAK_CHECK-none} out=${WCE_TEST_OUT-none}\"\n"
                  "  for a in \"$@\"; do echo \"[$a]\"; done; } > \"$WCE_TEST_OUT\"\n");
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    // One variable with the WCE_ prefix and one without: only the first may reach the script.
    setenv("WCE_TEST_OUT", out.c_str(), 1);
    setenv("X_LEAK_CHECK", "leaked", 1);
    WCEDevice::Profile().hostPrograms[u"\\Windows\\peghelp.exe"] = script;

    // Two spaces separate just once, quotes keep "b c" together, and empty quotes give an empty
    // argument. A shell would have run $(id) and ended the command at the semicolon.
    ASSERT_TRUE(CreateProcess(u"peghelp.exe", u"a  \"b c\" $(id) ;d \"\"", nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, nullptr, nullptr));
    WCEDevice::WaitForProcesses();
    unsetenv("WCE_TEST_OUT");
    unsetenv("X_LEAK_CHECK");
    EXPECT_EQ(ReadHostFile(out), "leak=none out=" + out + "\n[a]\n[b c]\n[$(id)]\n[;d]\n[]\n");
}

TEST(WCECommandLine, JoinsAndSplits)
{
    EXPECT_EQ(WCEJoinCommandLine({"-aVismora", "-uxui1://a b"}), u"-aVismora \"-uxui1://a b\"");
    EXPECT_EQ(WCEJoinCommandLine({}), u"");
    EXPECT_EQ(WCEJoinCommandLine({"", "x"}), u"\"\" x");
    EXPECT_EQ(WCESplitCommandLine(u"-aVismora \"-uxui1://a b\""),
              (std::vector<std::u16string>{u"-aVismora", u"-uxui1://a b"}));
    // Quotes may open inside a word and do not end it, so this is a single argument.
    EXPECT_EQ(WCESplitCommandLine(u"  a\"b c\"d  "), (std::vector<std::u16string>{u"ab cd"}));
    EXPECT_TRUE(WCESplitCommandLine(u"   ").empty());
}

TEST(WCEProgramsEnvironment, MapsDeviceProgramsToHostOnesAndInstallsThem)
{
    WCEDevice::Stop();
    // The double semicolon leaves an empty entry, which must be skipped and not refused.
    setenv("WCE_PROGRAMS", "\\Program Files\\Other\\Other.exe=/bin/true;;\\Windows\\x.exe=/bin/false", 1);
    WCEDevice::StartFromEnvironment(u"\\Program Files\\Mirrel\\Mirrel.exe");
    std::map<std::u16string, std::string> const expected = {{u"\\Program Files\\Other\\Other.exe", "/bin/true"},
                                                            {u"\\Windows\\x.exe", "/bin/false"}};
    EXPECT_EQ(WCEDevice::Profile().hostPrograms, expected);
    SHELLEXECUTEINFO shell{};
    shell.cbSize = sizeof shell;
    shell.lpFile = u"/Program Files/Other/Other.exe";
    // Nothing but the mapping names this program, so the start succeeds only if mapping also
    // installs it.
    EXPECT_TRUE(ShellExecuteEx(&shell));
    // The running program's own file is made, not the viewer's.
    struct stat st;
    EXPECT_EQ(stat((WCEDevice::Root() + "/files/Program Files/Mirrel/Mirrel.exe").c_str(), &st), 0);
    EXPECT_NE(stat((WCEDevice::Root() + "/files/Program Files/Quorvel/Quorvel.exe").c_str(), &st), 0);
    WCEDevice::WaitForProcesses();
    WCEDevice::Stop();

    // In turn the device path, the equals sign and the host path are missing. Each must stop the
    // start and leave no device running.
    for (char const* bad : {"=/bin/true", "\\Windows\\x.exe", "\\Windows\\x.exe="}) {
        setenv("WCE_PROGRAMS", bad, 1);
        EXPECT_THROW(WCEDevice::StartFromEnvironment(), WCEDeviceError) << bad;
        EXPECT_FALSE(WCEDevice::Running());
    }
    unsetenv("WCE_PROGRAMS");
}
