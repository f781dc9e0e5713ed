// QVConnectRun: one run of the connector after main has built the command
// line: the debug commands, the values taken from the switches and the two
// flows (the configuration update of -u and the card update, or with -g the
// diagnostics bundle), plus what main needs for the exit status.
//
// QVConnectController::RunCommandLine drives it: FirstStage lets its
// XException reach main; SecondStage and the flows run inside one handler
// that writes an XException's text to the run's log at level 8 (Error).
//
// Exit status. In front-end mode (-q) the front end reads the outcome from
// the protocol lines: a run that got past the debug commands exits 0, and an
// XException of a debug command exits with its code. In plain mode a run
// that failed (an XException ended it, or a check stopped it with an error)
// exits 1, and a run whose progress was cancelled (SIGINT) 130. In both
// modes a status taken from an exception's code is that code only when it
// lies in 1-125, since the system keeps only the low 8 bits and 126 and up
// mean other things; any other non-zero code gives 1.
//
// Passwords: the values of -p and -e are kept only as long as needed and
// are never logged.
#pragma once

#include <csignal>
#include <cstdint>

#include "xfilespec.h"
#include "xstring.h"

class QVConnectController;
class QVUser;
class XCommandLine;
class XException;

class QVConnectRun {
public:
    QVConnectRun(QVConnectController& controller, XCommandLine const& commandLine);
    ~QVConnectRun();

    // Reads -q and acts on the debug command -d. False when the debug
    // command ended the run.
    bool FirstStage();
    // Everything after the debug commands; XException reaches the caller.
    void SecondStage();

    // The flows.
    void UpdateConfiguration();
    void UpdateCard();

    // --- Outcome and exit status ---------------------------------------------
    // Forgets the outcome of an earlier run (tests run several).
    static void ResetOutcome();
    // The run failed: an exception ended it or a check stopped it.
    static void Failed() { s_failed = true; }
    static bool HasFailed() { return s_failed; }
    static bool WasCancelled() { return s_cancelled != 0; }
    // The SIGINT handler main installs: notes the cancel when a progress is
    // published and cancels it (QVConnectController::sigint). Async-signal-safe.
    static void Interrupt(int signal);
    // The status of a run that RunCommandLine ended.
    static int ExitStatus(bool qtUI);
    // The status of a run that an XException of the debug commands ended.
    static int ExitStatus(XException const& e, bool qtUI);

    // Overwrites the values of the -p and -e switches in the argument
    // memory (after the command line has copied them): other users' process
    // listings then show only the switch letters.
    static void WipePasswordArguments(int argc, char** argv);

private:
    QVConnectRun(QVConnectRun const&) = delete;
    QVConnectRun& operator=(QVConnectRun const&) = delete;

    // The debug commands "http" and "manifest".
    void Download(XString const& url);
    void TestManifest();
    // The card update flow's steps 6 to 9.
    QVUser* SelectUser();
    void LoadOrMakeSchools();

    // Writes the error and marks the run failed.
    void StopWithError(char const* format, char const* value);

    QVConnectController& m_controller;
    XCommandLine const& m_commandLine;
    bool m_encrypt;
    bool m_diagnostics;
    XFileSpec m_outputFolder;
    XString m_password;
    bool m_forceRebuild;

    static bool s_failed;
    static volatile sig_atomic_t s_cancelled;
};
