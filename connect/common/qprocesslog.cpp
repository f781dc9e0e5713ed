/*
 * Prints log and school lines to standard output in the form the mode asks for. DoWrite takes the
 * mode from m_qtUI, while the static SchoolLine is told it by its caller. The write level can be
 * replaced through marker files, whose folder is worked out first and then passed to the overload.
 */
#include "qprocesslog.h"

#include <cstdio>

#include "qvconnectappinfo.h"
#include "xfilespec.h"
#include "xlogfile.h"
#include "xstring.h"
#include "xtextfile.h"

QProcessLog::QProcessLog() : XLog(ILog::kWarning, ILog::kFatal), m_qtUI(false) {}

QProcessLog::~QProcessLog() {}

void QProcessLog::QtUI(bool on) {
    m_qtUI = on;
    XLogFile::FrontEndMode(on);
}

void QProcessLog::DoWrite(int level, char const* text) {
    if (m_qtUI) {
        XString name(LogLevelName(level));
        name.ToLower();
        printf("log\t%s\t%s\n", name.Get(), XLogFile::SingleLine(text).Get());
    } else {
        printf("[%s] %s\n", LogLevelName(level), text != nullptr ? text : "");
    }
    fflush(stdout);
}

void QProcessLog::SchoolLine(bool qtUI, char const* serial, char const* message) {
    if (!qtUI) return;
    printf("school\t%s\t%s\n", XLogFile::SingleLine(serial).Get(), XLogFile::SingleLine(message).Get());
}

void QProcessLog::LogLevelFromFile() {
    XFileSpec folder = QVConnectAppInfo::ProgramFolder();
    // A program inside a bundle keeps its markers beside the bundle.
    XFileSpec parent(folder);
    // For App.app/Contents/MacOS/ the parent is App.app/Contents/, so the markers are looked for
    // in App.app/.
    if (parent.ParentFolder() && parent.FolderName() == "Contents") {
        folder = parent;
        folder.ParentFolder();
    }
    LogLevelFromFile(folder);
}

void QProcessLog::LogLevelFromFile(XFileSpec const& folder) {
    // Unlike XLogFile's, no marker leaves the level as it is.
    XLogFile::MarkerLevel(folder, m_writeLevel);
}
