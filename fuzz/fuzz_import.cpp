// Fuzzes the SIS importer end to end: one input becomes the files of one
// school's import folder, which a full import run (QVUniversalImport, as a
// card update makes it) reads into a fresh local database, with the
// derived-table builder run after it.
//
// Input: a first byte whose low two bits give the number of files less one,
// then for every file but the last its length (two bytes, least significant
// first); the files follow one after the other, the last taking the rest.
// The files are, in order, "a.QDE", "b.QDI", "inc.inc" and
// "Updates/u.QDU". An XException ends an import normally; a crash, a leak,
// a hang or an allocation above the fuzzer's limit is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzzbundle.h"
#include "qprocesslog.h"
#include "qvcardupdateprefs.h"
#include "qvconnectappinfo.h"
#include "qvconnectcontroller.h"
#include "qvldbdatabase.h"
#include "qvschoolconf.h"
#include "qvuniversalimport.h"
#include "xcapturelog.h"
#include "xexception.h"
#include "xprogress.h"
#include "xvector.h"

namespace fs = std::filesystem;

namespace {

char const* const kNames[] = {"a.QDE", "b.QDI", "inc.inc", "Updates/u.QDU"};

// The connector's application log, silenced.
class QuietAppLog : public QProcessLog {
protected:
    void DoWrite(int, char const*) override {}
};

// A log that keeps nothing.
class QuietLog : public XCaptureLog {
public:
    void Write(int, char const*) override {}
};

// The connector's home, data and program folders and one school whose
// import folder is School(), made once per process.
struct Connector {
    Connector()
    {
        base = fuzz::FreshFolder();
        for (char const* sub : {"home", "data", "prog", "school"})
            fs::create_directories(base + sub);
        setenv("HOME", (base + "home").c_str(), 1);
        setenv("XDG_DATA_HOME", (base + "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (base + "home/.config").c_str(), 1);
        QVConnectAppInfo::ProgramFolder(XFileSpec((base + "prog/").c_str()));
        controller = new QVConnectController;
        delete QVConnectController::AppLog;
        QVConnectController::AppLog = new QuietAppLog;
        school = new QVSchoolConf;
        school->SetSerial(XString("S1"));
        school->SetSiteName(XString("Fuzz School"));
        school->SchoolNumber = "0042";
        school->Import = true;
        school->SISImportFolder = XFileSpec(School().c_str());
        schools.Append(school);
        progress.SetLog(&log);
    }
    std::string School() const { return base + "school/"; }
    // Every run starts from an empty local database without rebuild
    // markers, so that an input does the same whatever ran before it.
    void Forget()
    {
        for (fs::directory_entry const& entry : fs::recursive_directory_iterator(base + "data"))
            if (entry.path().extension() == ".rebuild")
                fs::remove(entry.path());
        QVConnectController::LocalDB->Reset(nullptr);
    }

    std::string base;
    QVConnectController* controller;
    QVSchoolConf* school;
    XVector schools;
    QVCardUpdatePrefs prefs;
    QuietLog log;
    XProgress progress{0};
};

void WriteSchool(std::string const& folder, uint8_t const* data, size_t size)
{
    fs::remove_all(folder);
    fs::create_directories(folder + "Updates");
    if (size == 0)
        return;
    size_t const count = 1 + (data[0] & 3);
    size_t at = 1;
    std::vector<size_t> lengths;
    for (size_t i = 0; i + 1 < count; ++i) {
        size_t length = 0;
        if (at < size)
            length = data[at++];
        if (at < size)
            length |= size_t(data[at++]) << 8;
        lengths.push_back(length);
    }
    lengths.push_back(size);
    for (size_t i = 0; i < count; ++i) {
        size_t const take = std::min(lengths[i], size - std::min(at, size));
        fuzz::WriteFile(folder + kNames[i], std::vector<uint8_t>(data + at, data + at + take));
        at += take;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static Connector connector;
    WriteSchool(connector.School(), data, size);
    connector.Forget();
    try {
        QVUniversalImport importer(&connector.prefs, &connector.schools, QVConnectController::LocalDB,
                                   &connector.log);
        if (importer.GetImportUpdateCount(&connector.progress) != 0)
            importer.ImportUpdateSchools(&connector.progress, 1);
    } catch (XException const&) {
    }
    return 0;
}
