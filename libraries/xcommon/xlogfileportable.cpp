// XLogFile above the system, the same in the desktop and the handheld build:
// construction, the lines that start a log file, writing a line (to the file
// or, for a log without one, to standard output), the single-line form and
// the write level. Each build's xlogfile.cpp names and opens the file
// (OpenWorking, Start, End); the desktop build also reads the marker files.

#include "xlogfile.h"

#include <cstdio>

#include "xappinfo.h"
#include "xdatetime.h"
#include "xsystem.h"
#include "xtextfile.h"

bool XLogFile::s_frontEndMode = false;

XLogFile::XLogFile(int32_t writeLevel, int32_t throwLevel) : XLog(writeLevel, throwLevel), m_textFile(nullptr) {}

XLogFile::XLogFile(XLogFile const& other)
    : XLog(other),
      m_finalSpec(other.m_finalSpec),
      m_title(other.m_title),
      m_textFile(other.m_textFile),
      m_workingSpec(other.m_workingSpec)
{
}

XLogFile::~XLogFile() {}

void XLogFile::WriteStartLines()
{
    OpenWorking(2);
    XString now = XDateTime::Now().ToString(XString("WWW, MMM DD, YYYY: HH:NN:SS AA"));
    m_textFile->WriteString(m_title);
    m_textFile->WriteString("\r\n");
    m_textFile->WriteString(now);
    m_textFile->WriteString("\r\nOS: ");
    m_textFile->WriteString(XSystem::OSTypeName());
    m_textFile->WriteString("\r\n\r\n");
    m_textFile->Close();
}

bool XLogFile::Started()
{
    return !m_finalSpec.IsNull();
}

void XLogFile::DoWrite(int level, char const* text)
{
    if (m_textFile != nullptr) {
        OpenWorking(6);
        m_textFile->WriteString(text != nullptr ? text : "");
        m_textFile->WriteString("\r\n");
        m_textFile->Close();
        return;
    }
    XString line = s_frontEndMode ? SingleLine(text) : XString(text != nullptr ? text : "");
    if (level == ILog::kNote)
        printf("%s\n", line.Get());
    else
        printf("[%-7s] %s\n", LogLevelName(level), line.Get());
    fflush(stdout);
}

XString XLogFile::SingleLine(char const* text)
{
    XString line(text != nullptr ? text : "");
    line.ReplaceChar('\t', ' ');
    line.ReplaceChar('\r', ' ');
    line.ReplaceChar('\n', ' ');
    return line;
}

void XLogFile::WriteLevel(int32_t level)
{
    if (level != ILog::kNone) {
        char text[64];
        snprintf(text, sizeof text, "WriteLevel Changed to: %d", static_cast<int>(level));
        XAppInfo::AppLog.DoWrite(ILog::kInfo, text);
    }
    m_writeLevel = level;
}
