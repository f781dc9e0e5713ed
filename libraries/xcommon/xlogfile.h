#pragma once
// XLogFile: the base library's concrete log. While no file is started it
// prints to standard output ("[%-7s] %s", a Note as the bare text); once
// started it writes one line per message into a file that is opened and
// closed for every line. In front-end mode (a program parses standard
// output) a console message is kept on one line: its TABs, CRs and LFs
// become spaces. The file runs under a working name ending
// ".noindex" and is renamed to its final name when the log ends. Marker
// files beside the program choose the write level.
// The log owns its text-file object while it runs; a copy shares that
// pointer without owning it (neither destructor deletes it).

#include <cstdint>

#include "xfilespec.h"
#include "xlog.h"
#include "xstring.h"

class XTextFile;

class XLogFile : public XLog {
public:
    XLogFile(int32_t writeLevel, int32_t throwLevel);
    XLogFile(XLogFile const& other);
    ~XLogFile() override;

    void Start() override;
    void End() override;
    bool Started() override;

    using XLog::WriteLevel;
    // Announces the new level through the application log (unless it is
    // None) and sets it.
    void WriteLevel(int32_t level);
    // Chooses the write level from the marker files in the program's folder.
    void LogLevelFromFile();
    // The same with the marker files looked for in the given folder.
    void LogLevelFromFile(XFileSpec const& folder);
    // The code that the first line of "proprietary.txt" must begin with to
    // unlock the Proprietary level: 32 lowercase hex digits derived from the
    // program's short name and version.
    static XString ProprietaryCode();
    // The write level that the marker files of folder ask for, first found:
    // "proprietary.txt" whose first line starts with ProprietaryCode() gives
    // ILog::kProprietary, then "verbosedebug.txt", "debug.txt" and "quiet.txt"
    // give kVerbose, kDebug and kNone. Returns false, level untouched, when
    // none applies; proprietaryRefused (when given) tells that a
    // "proprietary.txt" with another key was passed over.
    static bool MarkerLevel(XFileSpec const& folder, int32_t& level, bool* proprietaryRefused = nullptr);

    // Front-end mode of the console lines, for every log of the process.
    static void FrontEndMode(bool on) { s_frontEndMode = on; }
    static bool FrontEndMode() { return s_frontEndMode; }
    // The text with every TAB, CR and LF replaced by a space (null gives "").
    static XString SingleLine(char const* text);

    XFileSpec const& FinalSpec() const { return m_finalSpec; }
    void FinalSpec(XFileSpec const& spec) { m_finalSpec = spec; }
    XString const& Title() const { return m_title; }
    void Title(XString const& title) { m_title = title; }
    XFileSpec const& WorkingSpec() const { return m_workingSpec; }

protected:
    void DoWrite(int level, char const* text) override;

private:
    XLogFile& operator=(XLogFile const&) = delete;

    // Opens the working file; on failure switches to its time-stamped name
    // once and records the error there.
    void OpenWorking(int mode);
    // Opens the working file anew and writes the title, the time and the
    // system's name to it (both builds' Start end with it).
    void WriteStartLines();

    XFileSpec m_finalSpec;
    XString m_title;
    XTextFile* m_textFile;
    XFileSpec m_workingSpec;

    static bool s_frontEndMode;
};
