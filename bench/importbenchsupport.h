// Helpers shared by the benchmarks that import generated extracts: the
// extract file writer and a scratch school database with an importer bound
// to it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "qvconnectcontroller.h"
#include "qvldbdatabase.h"
#include "qvldbschooldatabase.h"
#include "qvschoolconf.h"
#include "qvuniversalimport.h"
#include "xdate.h"
#include "xfilespec.h"
#include "xvector.h"

namespace bench {

// One extract file: values joined by ",", lines ended by CR LF, each table
// ended by "*".
class Extract {
public:
    explicit Extract(std::string const& path) : m_out(path, std::ios::binary) {}
    template <class... Parts>
    void Line(Parts const&... parts)
    {
        bool first = true;
        ((m_out << (first ? "" : ",") << parts, first = false), ...);
        m_out << "\r\n";
    }
    void End() { m_out << "*\r\n"; }

private:
    std::ofstream m_out;
};

// A fresh local district database in folder (made when missing) holding one
// school database "S1", and an importer writing into it with the default
// pragmas. The members are destroyed importer first, district last.
struct ScratchSchool {
    explicit ScratchSchool(std::string const& folder)
        : district(XFileSpec(MadeFolder(folder).c_str()), 200000000, nullptr)
    {
        district.Reset(nullptr);
        school.reset(static_cast<QVLDBSchoolDatabase*>(district.LoadSchoolDB(XString("S1"))));
        school->Reset(nullptr);
        importer.ResetPragmas();
        importer.SchoolDB = school.get();
        importer.WriteDB = true;
    }
    ~ScratchSchool() { importer.SchoolDB = nullptr; }

    QVLDBDatabase district;
    std::unique_ptr<QVLDBSchoolDatabase> school;
    Log log;
    XVector schools;
    QVUniversalImport importer{nullptr, &schools, nullptr, &log};

private:
    static std::string MadeFolder(std::string const& folder)
    {
        std::filesystem::create_directories(folder);
        return folder + "/";
    }
};

// The first count weekdays from the Monday year/month/day on, as
// "YYYYMMDD".
inline std::vector<std::string> WeekdaysFrom(int year, int month, int day, uint32_t count)
{
    std::vector<std::string> days;
    uint32_t const monday = XDate().FromYMD(year, month, day).Raw();
    for (uint32_t offset = 0; days.size() < count; ++offset) {
        if (offset % 7 >= 5)
            continue;
        XString text;
        XDate(monday + offset).ToString(text, "YYYYMMDD");
        days.push_back(text.Get());
    }
    return days;
}

// Makes a temporary folder /tmp/<name>XXXXXX that stands in for the home
// folder (HOME and the XDG folders point at it) and holds an empty
// "extract/" folder for the generated import files; the caller removes it.
// Returns the folder, or "" (with the reason on stderr) when it cannot.
inline std::string MakeBenchHome(char const* name)
{
    std::string pattern = std::string("/tmp/") + name + "XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return std::string();
    }
    for (char const* variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        setenv(variable, pattern.c_str(), 1);
    std::filesystem::create_directories(pattern + "/extract");
    return pattern;
}

// Adds to the controller's school list a checked school with the given
// serial and school number whose import folder is extract.
inline QVSchoolConf* AddBenchSchool(std::string const& extract, char const* serial)
{
    auto* school = new QVSchoolConf;
    school->SetSiteName(XString("Bench School"));
    school->SetSerial(XString(serial));
    school->SchoolNumber = serial;
    school->Import = true;
    school->SISImportFolder = XFileSpec(extract.c_str());
    QVConnectController::Schools.Add(school);
    return school;
}

}  // namespace bench
