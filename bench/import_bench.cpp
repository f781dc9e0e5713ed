// Import reader benchmark: writes N generated attendance lines (one header,
// then "student,date,period,code" lines with CR LF ends) into a scratch
// folder, reads them through the importer with database writes off (the
// header chooses the attendance kind and its columns; every line is split
// into them; no store routine runs), and reads the same bytes with a plain
// std::getline loop. Prints lines per second for both (the best of five
// alternating passes each) and the ratio (importer time over getline time;
// the goal is at most 3).
//
//   import_bench [count]    default: 1000000

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "benchsupport.h"
#include "qvimportfield.h"
#include "qvuniversalimport.h"
#include "xexception.h"
#include "xvector.h"

namespace {

using bench::Clock;
using bench::Seconds;

int const kPasses = 5;

// Writes the lines; returns the last one's values joined by "|".
std::string WriteLines(std::string const& path, uint32_t count)
{
    std::ofstream out(path, std::ios::binary);
    out << "AttStdRef,AttDate,AttPerRef,AttAttCodeRef\r\n";
    static char const* const codes[] = {"A", "T", "E", "U", "P"};
    char line[64];
    std::string last;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t day = 1 + (i / 3000) % 28;
        int n = std::snprintf(line, sizeof line, "S%05u,202509%02u,P%u,%s\r\n", (i * 7919u) % 50000u, day,
                              1 + i % 7, codes[i % 5]);
        out.write(line, n);
        if (i + 1 == count) {
            last.assign(line, static_cast<size_t>(n) - 2);
            for (char& c : last)
                if (c == ',')
                    c = '|';
        }
    }
    return last;
}

// The values in the header's columns, joined by "|".
std::string ColumnValues(QVUniversalImport const& importer)
{
    std::string values;
    QVUniversalImport::QVImportFieldList const* fields = importer.Fields;
    for (QVUniversalImport::QVImportField* field = fields->First(); field != nullptr; field = fields->Next(field)) {
        if (field != fields->First())
            values += "|";
        values += field->RawValue.Get();
    }
    return values;
}

double ReadWithImporter(std::string const& path, std::string const& lastLine)
{
    bench::Log log;
    XVector schools;
    QVUniversalImport importer(nullptr, &schools, nullptr, &log);
    importer.WriteDB = false;
    Clock::time_point start = Clock::now();
    importer.ReadTopLevelFile(XFileSpec(path.c_str()));
    double seconds = Seconds(start);
    if (!importer.HadData || log.count != 0 || importer.KeyField == nullptr || ColumnValues(importer) != lastLine)
        std::fprintf(stderr, "the importer did not read the data cleanly\n");
    return seconds;
}

double ReadWithGetline(std::string const& path, uint64_t& bytes)
{
    Clock::time_point start = Clock::now();
    std::ifstream in(path, std::ios::binary);
    std::string line;
    bytes = 0;
    while (std::getline(in, line))
        bytes += line.size();
    return Seconds(start);
}

}  // namespace

int main(int argc, char** argv)
{
    uint32_t count = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 1000000u;
    char folder[] = "/tmp/import_benchXXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    std::string path = std::string(folder) + "/att.QDE";
    int status = 0;
    try {
        std::string last = WriteLines(path, count);
        uint64_t bytes = 0;
        // One warm-up pass each, so both read from the page cache; then
        // the best of alternating passes, so that a moment's load on the
        // machine moves neither side alone.
        ReadWithGetline(path, bytes);
        ReadWithImporter(path, last);
        double getline = 0;
        double importer = 0;
        for (int pass = 0; pass < kPasses; ++pass) {
            double g = ReadWithGetline(path, bytes);
            double i = ReadWithImporter(path, last);
            getline = pass == 0 || g < getline ? g : getline;
            importer = pass == 0 || i < importer ? i : importer;
        }
        double lines = static_cast<double>(count) + 1;
        std::printf("lines: %u (%.1f MB)\n", count + 1, static_cast<double>(bytes) / 1e6);
        std::printf("importer: %12.0f lines/s\n", lines / importer);
        std::printf("getline:  %12.0f lines/s\n", lines / getline);
        std::printf("ratio:    %12.2f (importer time / getline time; goal at most 3)\n", importer / getline);
    } catch (XException const& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 1;
    }
    std::filesystem::remove_all(folder);
    return status;
}
