#include "xlogfile.h"

#include <cstdio>

#include "md5.h"
#include "xappinfo.h"
#include "xdatetime.h"
#include "xexception.h"
#include "xsystem.h"
#include "xtextfile.h"

bool XLogFile::s_frontEndMode = false;

XLogFile::XLogFile(int32_t writeLevel, int32_t throwLevel)
    : XLog(writeLevel, throwLevel), m_textFile(nullptr) {}

XLogFile::XLogFile(XLogFile const& other)
    : XLog(other),
      m_finalSpec(other.m_finalSpec),
      m_title(other.m_title),
      m_textFile(other.m_textFile),
      m_workingSpec(other.m_workingSpec) {}

XLogFile::~XLogFile() {}

void XLogFile::OpenWorking(int mode) {
    try {
        m_textFile->Open(m_workingSpec, mode, false);
    } catch (XException const& error) {
        XString message(error.what());
        m_workingSpec.FileName(m_workingSpec.FileNameAddTimeStamp());
        m_textFile->Open(m_workingSpec, mode, false);
        m_textFile->WriteString("XLogFile::Start(): ");
        m_textFile->WriteString(message);
        m_textFile->WriteString("\r\n");
    }
}

void XLogFile::Start() {
    XLog::Start();
    if (m_finalSpec.FileName() == nullptr)
        XException::ThrowFHelper(0, "Can't open non-file: %s", m_finalSpec.Path());
    m_textFile = new XTextFile('\t', XString(), XString(), XString(), 0);
    if (m_finalSpec.Exists()) m_finalSpec.Delete();

    m_workingSpec = m_finalSpec;
    XString working(m_finalSpec.FileName());
    working += ".noindex";
    m_workingSpec.FileName(working);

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

void XLogFile::End() {
    delete m_textFile;
    m_textFile = nullptr;
    // A log that never ran has no working file, and one already ended has
    // its working spec on the final name: nothing to rename.
    if (m_workingSpec.FileName() == nullptr || m_workingSpec == m_finalSpec || !m_workingSpec.Exists()) return;
    if (m_finalSpec.Exists()) m_finalSpec.Delete();
    m_workingSpec.Rename(m_finalSpec.FileName());
}

bool XLogFile::Started() { return !m_finalSpec.IsNull(); }

void XLogFile::DoWrite(int level, char const* text) {
    if (m_textFile != nullptr) {
        OpenWorking(6);
        m_textFile->WriteString(text != nullptr ? text : "");
        m_textFile->WriteString("\r\n");
        m_textFile->Close();
        return;
    }
    XString line = s_frontEndMode ? SingleLine(text) : XString(text != nullptr ? text : "");
    if (level == 6)
        printf("%s\n", line.Get());
    else
        printf("[%-7s] %s\n", LogLevelName(level), line.Get());
    fflush(stdout);
}

XString XLogFile::SingleLine(char const* text) {
    XString line(text != nullptr ? text : "");
    line.ReplaceChar('\t', ' ');
    line.ReplaceChar('\r', ' ');
    line.ReplaceChar('\n', ' ');
    return line;
}

void XLogFile::WriteLevel(int32_t level) {
    if (level != 10) {
        char text[64];
        snprintf(text, sizeof(text), "WriteLevel Changed to: %d", static_cast<int>(level));
        XAppInfo::AppLog.DoWrite(4, text);
    }
    m_writeLevel = level;
}

XString XLogFile::ProprietaryCode() {
    XString identity("XLogFile proprietary level ");
    identity += XAppInfo::s_shortName;
    identity += " ";
    identity += XAppInfo::s_version.ToString(4);
    return XString(MD5Str(identity.Get()));
}

void XLogFile::LogLevelFromFile() {
    XFileSpec folder;
    folder.AppPath();
    LogLevelFromFile(folder);
}

void XLogFile::LogLevelFromFile(XFileSpec const& folder) {
    DoWrite(4, "Setting Log Level from File.");
    int32_t level = 4;
    bool refused = false;
    MarkerLevel(folder, level, &refused);
    if (refused)
        DoWrite(4,
                "Key match failed for proprietary.txt, so will not set Proprietary Logging.  Please update to the "
                "correct proprietary.txt for this version or remove the current proprietary.txt file.");
    WriteLevel(level);
}

bool XLogFile::MarkerLevel(XFileSpec const& folder, int32_t& level, bool* proprietaryRefused) {
    XFileSpec marker(folder);
    marker.FileName("proprietary.txt");
    if (marker.Exists()) {
        XTextFile file(' ', XString(), XString(), XString(), 0);
        file.OpenRead(marker);
        XString line;
        file.ReadLine(line);
        file.Close();
        if (line.StartsWith(ProprietaryCode()) == 0) {
            level = ILog::kProprietary;
            return true;
        }
        if (proprietaryRefused != nullptr) *proprietaryRefused = true;
    }

    static struct {
        char const* name;
        int32_t level;
    } const kMarkers[] = {{"verbosedebug.txt", ILog::kVerbose}, {"debug.txt", ILog::kDebug}, {"quiet.txt", ILog::kNone}};
    for (auto const& m : kMarkers) {
        marker.FileName(m.name);
        if (marker.Exists()) {
            level = m.level;
            return true;
        }
    }
    return false;
}
