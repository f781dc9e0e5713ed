/*
 * Checks the exit status and the password wiping of QVConnectRun through its static functions
 * alone, so no controller or command line is built. The outcome sits in static flags that outlive
 * a test, so each row of the first table, and the check after it, starts with ResetOutcome. Inputs
 * and expected values stand side by side in tables or parallel lists.
 */
#include "qvconnectrun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "qprocessprogress.h"
#include "qvconnectcontroller.h"
#include "xexception.h"

namespace {

TEST(QVConnectRunTest, ExitStatusOfARun)
{
    struct Case {
        bool failed;
        bool cancelled;
        bool qtUI;
        int status;
    } const cases[] = {
        {false, false, false, 0}, {true, false, false, 1}, {false, true, false, 130}, {true, true, false, 130},
        {false, false, true, 0},  {true, false, true, 0},  {true, true, true, 0},
    };
    QProcessDualProgress progress;
    for (Case const& c : cases) {
        QVConnectRun::ResetOutcome();
        if (c.failed)
            QVConnectRun::Failed();
        // Interrupt notes a cancel only while Progress is set, so the object is published just
        // around the call. Row {true, true, false} then gives 130 (128 + 2 for SIGINT): the cancel
        // outranks the failure's 1.
        if (c.cancelled) {
            QVConnectController::Progress = &progress;
            QVConnectRun::Interrupt(SIGINT);
            QVConnectController::Progress = nullptr;
        }
        EXPECT_EQ(c.status, QVConnectRun::ExitStatus(c.qtUI)) << c.failed << c.cancelled << c.qtUI;
    }
    // An interrupt while nothing is published cancels nothing.
    QVConnectRun::ResetOutcome();
    QVConnectRun::Interrupt(SIGINT);
    EXPECT_FALSE(QVConnectRun::WasCancelled());
    EXPECT_EQ(0, QVConnectRun::ExitStatus(false));
}

TEST(QVConnectRunTest, ExitStatusOfAnException)
{
    // The low 8 bits of 256 are 0, which would read as success, so it becomes 1.
    struct Case {
        int code;
        bool qtUI;
        int status;
    } const cases[] = {
        {0, false, 1},  {0, true, 0},    {2, false, 2},   {2, true, 2},  {125, true, 125},
        {126, true, 1}, {256, false, 1}, {256, true, 1},  {-1, true, 1}, {-1, false, 1},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.status, QVConnectRun::ExitStatus(XException("x", c.code), c.qtUI)) << c.code << c.qtUI;
}

TEST(QVConnectRunTest, PasswordArgumentsAreOverwritten)
{
    // Each value byte becomes one star, so -psecret keeps its length with six.
    std::vector<std::string> texts = {"Tarsel", "-psecret", "-Esecret2", "-q", "-oFolder/", "-e", "-", "", "-Pxy"};
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    QVConnectRun::WipePasswordArguments(static_cast<int>(argv.size()), argv.data());
    std::vector<std::string> const expected = {"Tarsel", "-p******", "-E*******", "-q", "-oFolder/", "-e", "-", "",
                                               "-P**"};
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_STREQ(expected[i].c_str(), argv[i]);
}

}  // namespace
