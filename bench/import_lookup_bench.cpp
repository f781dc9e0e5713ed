// Record lookup benchmark: fills a scratch school database with S students
// through the importer's GetStudentIdx, clears their ImportedNow flags as a
// full import's pre-pass does, then times L lookups the way attendance
// lines make them: GetStudentIdx of a scattered student, GetRetainedStudent
// over runs of 5 lines of one student, and MarkRecordRead of a record that
// is marked already. Prints nanoseconds per call and the flags words each
// pass wrote: after the pre-pass, each student's first mark writes its flags
// once, and nothing else writes.
//
//   import_lookup_bench [students lines]    default: 50000 400000

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "importbenchsupport.h"
#include "qvdbstudent.h"
#include "qvuniversalimport.h"
#include "xexception.h"

namespace {

using bench::Clock;
using bench::Seconds;

XString StudentKey(uint32_t n)
{
    char key[16];
    std::snprintf(key, sizeof key, "S%06u", n);
    return XString(key);
}

void Report(char const* what, double seconds, uint32_t calls, uint64_t writes)
{
    std::printf("%-30s %8.1f ns/call  %8llu flag writes\n", what, seconds * 1e9 / calls,
                static_cast<unsigned long long>(writes));
}

void Run(std::string const& folder, uint32_t students, uint32_t lines)
{
    bench::ScratchSchool scratch(folder + "/db");
    QVUniversalImport& importer = scratch.importer;
    QVLDBSchoolDatabase* school = scratch.school.get();
    school->m_STUD->OpenReadWrite();

    std::vector<XString> keys;
    keys.reserve(students);
    for (uint32_t i = 0; i < students; ++i)
        keys.push_back(StudentKey(i));

    Clock::time_point start = Clock::now();
    for (XString const& key : keys)
        importer.GetStudentIdx(key);
    Report("GetStudentIdx, new", Seconds(start), students, 0);

    school->PreProcessImportedTable(school->m_STUD);

    // Scattered students, each about lines / students times.
    uint64_t writes = importer.FlagWrites;
    start = Clock::now();
    for (uint32_t i = 0; i < lines; ++i)
        importer.GetStudentIdx(keys[(i * 7919u) % students]);
    Report("GetStudentIdx, stored", Seconds(start), lines, importer.FlagWrites - writes);

    writes = importer.FlagWrites;
    start = Clock::now();
    for (uint32_t i = 0; i < lines; ++i)
        importer.GetRetainedStudent(keys[((i / 5) * 7919u) % students]);
    Report("GetRetainedStudent, runs of 5", Seconds(start), lines, importer.FlagWrites - writes);

    std::unique_ptr<QVDBStudent> student(importer.GetStudent(keys[0]));
    writes = importer.FlagWrites;
    start = Clock::now();
    for (uint32_t i = 0; i < lines; ++i)
        importer.MarkRecordRead(school->m_STUD, student.get());
    Report("MarkRecordRead, marked", Seconds(start), lines, importer.FlagWrites - writes);

    importer.ResetRetainedRecords();
    school->CloseAllTables();
}

}  // namespace

int main(int argc, char** argv)
{
    uint32_t students = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 50000u;
    uint32_t lines = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 400000u;
    if (students == 0 || lines == 0) {
        std::fprintf(stderr, "usage: import_lookup_bench [students lines]\n");
        return 2;
    }
    char folder[] = "/tmp/import_lookup_benchXXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    int status = 0;
    try {
        std::printf("students: %u, lines: %u\n", students, lines);
        Run(folder, students, lines);
    } catch (XException const& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 1;
    }
    std::filesystem::remove_all(folder);
    return status;
}
