// The handheld build of XLogFile and the application log. The log file is
// written under its own name from the start (no working name, nothing renamed
// at the end) and opened and closed for every line, so each line is on the
// card even if the program stops. When the file cannot be opened the log
// moves to a time-stamped name in the same folder and notes why there. The
// write level is the one given: no marker files choose it in this build, so
// LogLevelFromFile and ProprietaryCode are not part of it.

#include "xlogfile.h"

#include <cstdio>

#include "xappinfo.h"
#include "xdatetime.h"
#include "xexception.h"
#include "xsystem.h"
#include "xtextfile.h"

// The viewer gives its run log no path and never starts it.
XLogFile XAppInfo::AppLog(ILog::kInfo, ILog::kFatal);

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

// Opens the log's file; when that fails, moves the log to the time-stamped
// name, opens that (a failure there is thrown) and notes the error in it.
void XLogFile::OpenWorking(int mode)
{
    try {
        m_textFile->Open(m_finalSpec, mode, false);
    } catch (XException const& error) {
        XString message(error.what());
        m_finalSpec.FileName(m_finalSpec.FileNameAddTimeStamp());
        m_workingSpec = m_finalSpec;
        m_textFile->Open(m_finalSpec, mode, false);
        m_textFile->WriteString("XLogFile::Start(): ");
        m_textFile->WriteString(message);
        m_textFile->WriteString("\r\n");
    }
}

void XLogFile::Start()
{
    XLog::Start();
    if (m_finalSpec.FileName() == nullptr)
        XException::ThrowFHelper(0, "Can't open non-file: %s", m_finalSpec.Path());
    m_workingSpec = m_finalSpec;
    m_textFile = new XTextFile('\t', XString(), XString(), XString(), 0);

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

void XLogFile::End()
{
    delete m_textFile;
    m_textFile = nullptr;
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
