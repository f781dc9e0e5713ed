// The desktop build of XLogFile: the working file (".noindex") renamed to the
// final name at the end, and the marker files that choose the write level.
// The rest is shared with the handheld build in xlogfileportable.cpp.

#include "xlogfile.h"

#include "md5.h"
#include "xappinfo.h"
#include "xexception.h"
#include "xtextfile.h"

// The stamped name stays in m_workingSpec, so later lines go on in the same file and End renames
// that one. A second failure isn't caught here and reaches the caller.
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
    // From here on DoWrite sends lines to the file instead of standard output, since it tests this
    // pointer. WriteStartLines needs it as well, because OpenWorking opens through it.
    m_textFile = new XTextFile('\t', XString(), XString(), XString(), 0);
    if (m_finalSpec.Exists()) m_finalSpec.Delete();

    m_workingSpec = m_finalSpec;
    XString working(m_finalSpec.FileName());
    working += ".noindex";
    m_workingSpec.FileName(working);

    WriteStartLines();
}

void XLogFile::End() {
    delete m_textFile;
    // Sends any later message back to standard output.
    m_textFile = nullptr;
    // A log that never ran has no working file, and one already ended has
    // its working spec on the final name: nothing to rename.
    if (m_workingSpec.FileName() == nullptr || m_workingSpec == m_finalSpec || !m_workingSpec.Exists()) return;
    // A file may have appeared under the final name since Start deleted it; it gives way to this
    // run's log.
    if (m_finalSpec.Exists()) m_finalSpec.Delete();
    m_workingSpec.Rename(m_finalSpec.FileName());
}

// The code is the MD5 of this exact text, so a change to the wording, the short name or the
// version makes existing proprietary.txt files stop matching.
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

// DoWrite is called directly, so the announcement appears even on a log whose write level would
// drop it. When no marker applies, the level becomes 4 and the previous one is not kept.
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
        // StartsWith gives 0 for a match; text after the code is ignored.
        if (line.StartsWith(ProprietaryCode()) == 0) {
            level = ILog::kProprietary;
            return true;
        }
        // A wrong key doesn't end the search: with debug.txt beside it the result is still kDebug.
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
