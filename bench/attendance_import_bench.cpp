// Attendance import benchmark: writes an attendance file of N generated
// AttPerRef lines (each student's lines together, by date and period, 30
// dates and 6 periods a student, one student per 180 lines) and imports it
// through the importer's line reader into a scratch school database. Prints
// lines per second for each size and the ratio of the last rate to the
// first: cost that grows linearly keeps the ratio near 1.
//
//   attendance_import_bench [lines ...]    default: 100000 400000

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "importbenchsupport.h"
#include "qvdbstudentatt.h"
#include "qvuniversalimport.h"
#include "xexception.h"

namespace {

constexpr uint32_t kDates = 30;
constexpr uint32_t kPeriods = 6;

void WriteFile(std::string const& path, uint32_t lines)
{
    std::ofstream out(path, std::ios::binary);
    out << "AttStdRef,AttDate,AttPerRef,AttAttCodeRef,AttAbs\r\n";
    char line[96];
    for (uint32_t i = 0; i < lines; ++i) {
        uint32_t student = i / (kDates * kPeriods);
        uint32_t date = (i / kPeriods) % kDates;
        uint32_t period = i % kPeriods;
        std::snprintf(line, sizeof line, "S%06u,202501%02u,%u,%s,%s\r\n", student, date + 1, period + 1,
                      period == 0 ? "A" : "P", period == 0 ? "1" : "0");
        out << line;
    }
}

// Imports the file into a fresh school database; returns the seconds taken.
double Import(std::string const& folder, std::string const& file, uint32_t& facts)
{
    std::string db = folder + "/db";
    std::filesystem::remove_all(db);
    bench::ScratchSchool scratch(db);
    QVUniversalImport& importer = scratch.importer;
    QVLDBSchoolDatabase* school = scratch.school.get();
    importer.OpenBasicTables();

    bench::Clock::time_point start = bench::Clock::now();
    importer.ReadTopLevelFile(XFileSpec(file.c_str()));
    importer.ResetRetainedRecords();
    school->CloseAllTables();
    double seconds = bench::Seconds(start);

    facts = school->m_STUD_APER->GetCountEvenClosed();
    return seconds;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<uint32_t> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 10)));
    if (sizes.empty())
        sizes = {100000u, 400000u};
    for (uint32_t size : sizes)
        if (size == 0) {
            std::fprintf(stderr, "usage: attendance_import_bench [lines ...]\n");
            return 2;
        }
    char folder[] = "/tmp/attendance_import_benchXXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    int status = 0;
    try {
        double first = 0;
        double last = 0;
        for (uint32_t size : sizes) {
            std::string file = std::string(folder) + "/att.QDE";
            WriteFile(file, size);
            uint32_t facts = 0;
            double seconds = Import(folder, file, facts);
            double rate = size / seconds;
            if (first == 0)
                first = rate;
            last = rate;
            std::printf("%9u lines: %8.2f s  %10.0f lines/s  %9u facts\n", size, seconds, rate, facts);
            if (facts != size) {
                std::fprintf(stderr, "expected %u facts\n", size);
                status = 1;
            }
        }
        std::printf("last rate / first rate: %.2f\n", last / first);
    } catch (XException const& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 1;
    }
    std::filesystem::remove_all(folder);
    return status;
}
