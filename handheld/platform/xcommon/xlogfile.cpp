// The handheld build of XLogFile and the application log. The log file is
// written under its own name from the start (no working name, nothing renamed
// at the end) and opened and closed for every line, so each line is on the
// card even if the program stops. When the file cannot be opened the log
// moves to a time-stamped name in the same folder and notes why there. The
// write level is the one given: no marker files choose it in this build, so
// LogLevelFromFile and ProprietaryCode are not part of it. What does not
// touch the file's name lives in libraries/xcommon/xlogfileportable.cpp.

#include "xlogfile.h"

#include "xappinfo.h"
#include "xexception.h"
#include "xtextfile.h"

// The viewer gives its run log no path and never starts it.
XLogFile XAppInfo::AppLog(ILog::kInfo, ILog::kFatal);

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

    WriteStartLines();
}

void XLogFile::End()
{
    delete m_textFile;
    m_textFile = nullptr;
}
