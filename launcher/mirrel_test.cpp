/*
 * Runs the launcher's WinMain on a simulated device and checks what it did in the device's
 * journals and windows. The fixture starts the device; a test that needs a viewer to start
 * installs it first, and without it the error box is expected. WinMain returns without a message
 * loop, so a test that wants the window to react calls RunUntilIdle itself.
 */
#include <string>
#include <vector>

#include "mirrel.h"
#include "wcetestdevice.h"

namespace {

class MirrelLaunch : public WCETestDevice {
protected:
    void SetUp() override
    {
        WCEDeviceOptions options;
        options.profile.programPath = MirrelProgramPath;
        Start(options);
    }

    // Taken by value to give WinMain a writable, terminated buffer. This holds for u"" too, where
    // element 0 is the terminator.
    static int Run(std::u16string commandLine)
    {
        return WinMain(reinterpret_cast<HINSTANCE>(uintptr_t(0x10000)), nullptr, &commandLine[0], SW_SHOW);
    }

    static void InstallViewer()
    {
        // Backslashes here, forward slashes in MirrelViewerPath: the device has to treat both as
        // the same program.
        WCEDevice::Profile().installedPrograms.push_back(u"\\Program Files\\Quorvel\\Quorvel.exe");
    }
};

TEST_F(MirrelLaunch, StartsTheViewerWithTheFixedSwitchWhateverItsOwnCommandLine)
{
    InstallViewer();
    // None of this text may turn up in the journal entry expected below.
    EXPECT_EQ(Run(u"-aOther \"-uxui1://x\" ; rm -rf /"), 0);
    EXPECT_EQ(WCEDevice::ProcessJournal(),
              std::vector<std::string>{"ShellExecuteEx\topen\t/Program Files/Quorvel/Quorvel.exe\t-aVismora"});
    EXPECT_TRUE(WCEDriver::ShellJournal().empty());

    // Its window stays until the device ends, shortened by the menu bar.
    HWND window = FindWindow(u"MIRREL", u"Mirrel");
    ASSERT_NE(window, nullptr);
    RECT rect;
    ASSERT_TRUE(GetWindowRect(window, &rect));
    EXPECT_EQ(rect.bottom - rect.top, WCEDevice::Profile().screenHeight - WCEDevice::Profile().menuBarHeight);
}

TEST_F(MirrelLaunch, ViewerNotInstalledShowsOneErrorBox)
{
    EXPECT_EQ(Run(u""), 0);
    EXPECT_TRUE(WCEDevice::ProcessJournal().empty());
    // 17 is MB_ICONHAND (16) plus MB_OKCANCEL (1).
    EXPECT_EQ(WCEDriver::ShellJournal(),
              std::vector<std::string>{"MessageBox\t-\tMirrel\tCould not find Quorvel.exe, please reinstall.\t17\t1"});
}

TEST_F(MirrelLaunch, ALauncherWindowAlreadyThereIsBroughtForwardAndNothingStarts)
{
    InstallViewer();
    // The test plays the earlier launcher with a class and title of the same names.
    WNDCLASS other{};
    other.lpfnWndProc = DefWindowProc;
    other.lpszClassName = u"MIRREL";
    ASSERT_NE(RegisterClass(&other), 0);
    HWND running = CreateWindow(u"MIRREL", u"Mirrel", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(running, nullptr);
    // Made second, so it starts above the launcher; its title also checks that the class alone is
    // not enough for a match.
    HWND later = CreateWindow(u"MIRREL", u"Other", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(later, nullptr);

    EXPECT_EQ(Run(u"-aOther"), 0);
    EXPECT_TRUE(WCEDevice::ProcessJournal().empty());
    EXPECT_TRUE(WCEDriver::ShellJournal().empty());
    // The running launcher now lies on top.
    std::string const tree = WCEDriver::WindowTree();
    // The tree lists upper windows first, so the smaller position is the one on top.
    EXPECT_LT(tree.find("\"Mirrel\""), tree.find("\"Other\"")) << tree;

    // A second run on the same device finds the first one's window.
    EXPECT_EQ(Run(u""), 0);
    EXPECT_TRUE(WCEDevice::ProcessJournal().empty());
}

TEST_F(MirrelLaunch, MenuBarOpensTheFullScreenAboutDialog)
{
    InstallViewer();
    ASSERT_EQ(Run(u""), 0);
    HWND window = FindWindow(u"MIRREL", u"Mirrel");
    ASSERT_NE(window, nullptr);
    bool seen = false;
    // The dialog is modal, so it has to be closed from inside its own loop. The flag makes sure
    // that IDOK is posted only once.
    WCEDriver::WhenIdle([&] {
        HWND about = FindWindow(nullptr, u"About Mirrel");
        if (about && !seen) {
            seen = true;
            PostMessage(about, WM_COMMAND, IDOK, 0);
        }
    });
    WCEDriver::Menu(u"HELP", u"About");
    WCEDriver::RunUntilIdle();
    EXPECT_TRUE(seen);
    EXPECT_EQ(FindWindow(nullptr, u"About Mirrel"), nullptr);
    // Presses OK in the menu bar, which closes the launcher window through WM_CLOSE.
    WCEDriver::SoftKey(1);
    WCEDriver::RunUntilIdle();
    EXPECT_FALSE(IsWindow(window));
}

}  // namespace
