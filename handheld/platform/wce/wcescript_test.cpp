/*
 * Runs scripts against a small two-window program and checks what its window procedure received,
 * what went to standard error and the run's exit code. The fixture's SetUp builds the windows and
 * the menu bar that the scripts refer to; Run writes a script to a host file, installs it and
 * pumps messages, and the script moves on when the pump finds the queue empty. ProgramProc notes
 * input in g_seen, which the first test compares as a whole, so order counts as much as content.
 */
#include <gtest/gtest.h>

#include "wcescript.h"
#include "wcetestdevice.h"

namespace {

// Shared by both windows, as both are of the class Program. An entry does not say which window got
// the message; the client coordinates tell.
std::vector<std::string> g_seen;

LRESULT CALLBACK ProgramProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        g_seen.push_back(std::string(message == WM_LBUTTONDOWN ? "down " : "up ") +
                         std::to_string(GET_X_LPARAM(lParam)) + "," + std::to_string(GET_Y_LPARAM(lParam)));
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        g_seen.push_back(std::string(message == WM_KEYDOWN ? "keydown " : "keyup ") + std::to_string(wParam));
        return 0;
    case WM_COMMAND:
        g_seen.push_back("command " + std::to_string(LOWORD(wParam)));
        return 0;
    case WM_DEVICECHANGE:
        g_seen.push_back("devicechange " + std::to_string(wParam));
        return 0;
    case WM_DESTROY:
        // The child is destroyed through this procedure too; only a window without a parent may
        // end the loop.
        if (GetParent(window) == nullptr)
            PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

// A program that runs a script from its own loop, as a program run does.
class WCEScript : public WCETestDevice {
protected:
    void SetUp() override
    {
        WCEDeviceOptions options;
        // With the fake clock, "wait 5000" moves GetTickCount on without the test taking five
        // seconds.
        options.fakeClock = true;
        Start(options);
        g_seen.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = ProgramProc;
        wc.lpszClassName = u"Program";
        ASSERT_NE(RegisterClass(&wc), 0);
        main = CreateWindow(u"Program", u"Main", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
        // The target of @7 in the scripts. It is 40 by 10, so its centre arrives as 20,5 in its
        // own client coordinates.
        child = CreateWindow(u"Program", u"Child", WS_CHILD | WS_VISIBLE, 20, 30, 40, 10, main,
                             reinterpret_cast<HMENU>(intptr_t(7)), nullptr, nullptr);
        SetFocus(main);
        // The bar's resource must be known before SHCreateMenuBar asks for it by nToolBarId.
        // "Edit" opens a popup with command 32790; "Go" is the second soft key and sends command
        // 40 directly.
        WCEAddMenuBar({102, {{0, u"Edit", 0, {{32790, u"Search..."}}}, {0, u"Go", 40, {}}}});
        SHMENUBARINFO bar{};
        bar.cbSize = sizeof bar;
        bar.hwndParent = main;
        bar.nToolBarId = 102;
        ASSERT_TRUE(SHCreateMenuBar(&bar));
    }

    // Runs the script from the program's loop; answers the run's exit code
    // and what it printed.
    int Run(std::string const& script, std::string& printed)
    {
        std::string const path = HostFolder("script") + "/s.txt";
        WriteHostFile(path, script);
        WCEInstallScript(path);
        testing::internal::CaptureStderr();
        MSG m;
        // The bound keeps a script that never closes the program from hanging the test.
        for (int i = 0; i < 1000; ++i) {
            // An empty, unfiltered peek is the idle moment at which a script line runs, so the
            // loop goes on instead of leaving.
            if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
                continue;
            if (m.message == WM_QUIT)
                break;
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        printed = testing::internal::GetCapturedStderr();
        // The host folder differs between runs, so the text is cut to start at "s.txt", which the
        // expected messages can name.
        size_t const slash = printed.rfind("/s.txt");
        if (slash != std::string::npos)
            printed = printed.substr(slash + 1);
        // The program's own code is given as 0, so a 3 can come only from the script.
        return WCEProgramRunExitCode(0);
    }

    HWND main = nullptr;
    HWND child = nullptr;
};

TEST_F(WCEScript, LinesBecomeTheProgramsInput)
{
    std::string const folder = HostFolder("card");
    std::string const out = HostFolder("out");
    std::string printed;
    int const code = Run("tap 5 6\n"
                         "\n"
                         "down @7 2 3\n"
                         "up @7\n"
                         "key RETURN\n"
                         "keydown 65\n"
                         "softkey 2\n"
                         "menu \"Edit\" \"Search...\"\n"
                         "card \"Storage Card\" " + folder + " ro\n"
                         "remove \"Storage Card\"\n"
                         "answer 2\n"
                         "wait 5000\n"
                         "expect \"Child\"\n"
                         "tree " + out + "/tree.txt\n"
                         "journal " + out + "/journal.txt\n",
                         printed);
    EXPECT_EQ(code, 0) << printed;
    // "down 2,3" is the offset given after @7 and "up 20,5" the child's centre. "key" gives both
    // halves of a press, "keydown" just the first. The last two are the card's arrival (0x8000)
    // and its removal (0x8004).
    std::vector<std::string> const expected = {"down 5,6",     "up 5,6",        "down 2,3",       "up 20,5",
                                               "keydown 13",   "keyup 13",      "keydown 65",     "command 40",
                                               "command 32790", "devicechange 32768", "devicechange 32772"};
    EXPECT_EQ(g_seen, expected);
    EXPECT_GE(GetTickCount(), 5000u);
    EXPECT_EQ(MessageBox(nullptr, u"x", u"y", MB_OKCANCEL), IDCANCEL);  // the script's answer
    EXPECT_NE(ReadHostFile(out + "/tree.txt").find("Program 7 \"Child\""), std::string::npos);
    EXPECT_NE(ReadHostFile(out + "/journal.txt").find("text\t"), std::string::npos);
    EXPECT_FALSE(IsWindow(main));  // closed at the end of the script
}

TEST_F(WCEScript, ABadLineNamesItselfAndEndsTheRun)
{
    struct {
        char const* script;
        char const* printed;
    } const cases[] = {
        {"tap 10\n", "s.txt:1: tap: X Y expected\n"},
        {"\ntap @99\n", "s.txt:2: tap: no shown window with id 99\n"},
        {"key F13\n", "s.txt:1: key: no key \"F13\"\n"},
        {"softkey 3\n", "s.txt:1: softkey: \"3\" is no number from 1 to 2\n"},
        {"menu \"Edit\" \"Open...\"\n", "s.txt:1: menu: \"Edit\" has no item \"Open...\"\n"},
        {"type \"ab\n", "s.txt:1: a text without its closing quote\n"},
        {"expect \"nowhere\"\n", "s.txt:1: expect: \"nowhere\" not found\n"},
        {"remove Card\n", "s.txt:1: RemoveCard: no card \"Card\"\n"},
        {"fly 1 2\n", "s.txt:1: unknown command \"fly\"\n"},
    };
    for (auto const& c : cases) {
        // A failed line closes the main window, so the next case needs new windows and an empty
        // g_seen.
        SetUp();
        std::string printed;
        EXPECT_EQ(Run(c.script, printed), 3) << c.script;
        EXPECT_EQ(printed, c.printed);
        EXPECT_FALSE(IsWindow(main)) << c.script;
    }
}

}  // namespace
