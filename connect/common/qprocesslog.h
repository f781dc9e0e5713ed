// The connector's line protocol on standard output. Tarsel reports to its
// front end only there: QProcessLog is the run's log, QProcessProgress one
// progress bar, QProcessDualProgress the two-bar progress of the card
// update and the diagnostics run (qprocessprogress.h), and SchoolLine names
// the school being worked on.
//
// Each writer has two modes. In front-end mode (switch -q) the lines are
// tab-separated, beginning with "log", "progress" or "school" and a tab,
// for a program to parse; in plain mode they are meant for a person. In
// front-end mode every text printed has its TABs, CRs and LFs replaced by
// spaces, so no text from a setting or an import file can forge a line.
// Every writer prints through stdio's stdout, the stream the base library's
// application log prints to, so lines keep the order they were written in;
// a line that is not flushed reaches the front end with the next one that is.
#pragma once

#include <cstdint>

#include "xlog.h"

class XFileSpec;

class QProcessLog : public XLog {
public:
    // Plain mode, write level 7 (Warning), throw level 9 (Fatal).
    QProcessLog();
    ~QProcessLog() override;

    // Sets the mode of this log and of standard output as a whole: the
    // console lines of the base library's logs (XLogFile::FrontEndMode) are
    // then kept on one line too.
    void QtUI(bool on);
    bool QtUI() const { return m_qtUI; }

    // Always true: the log prints from its construction on.
    bool Started() override { return true; }

    using XLog::WriteLevel;
    void WriteLevel(int32_t level) { m_writeLevel = level; }

    // Lets marker files beside the program override the write level:
    // "proprietary.txt" starting with the developer code gives 0,
    // "verbosedebug.txt" 1, "debug.txt" 2, "quiet.txt" 10; without a marker
    // the level stays. The marker folder is the program's folder, or the one
    // holding "Contents" when the program lies in a bundle. A
    // "proprietary.txt" that can't be read throws the file layer's XException.
    void LogLevelFromFile();
    // The same with the markers looked for in the given folder.
    void LogLevelFromFile(XFileSpec const& folder);

    // In front-end mode prints "school\t<serial>\t<message>\n" (not flushed).
    static void SchoolLine(bool qtUI, char const* serial, char const* message);

protected:
    // "log\t<level name in lower case>\t<text>\n" in front-end mode,
    // "[<Level name>] <text>\n" in plain mode; flushed.
    void DoWrite(int level, char const* text) override;

private:
    bool m_qtUI;
};
