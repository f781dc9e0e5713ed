// Speed of the Search chapter's steps on the students' master list, on
// cards that Tarsel writes from generated schools of 4,000 and 40,000
// students (or the counts given): the list steps a results page runs per
// keystroke (a search key, one FindByText and the 20 rows of a page) and
// per sort change between "Last Name", "ID Number" and "Birthday" (the sort,
// then the search for the empty text or for today's birthdays), in
// milliseconds, the mean of many rounds; then the larger card's costs over
// the smaller's (goal: 1.5 at most, the costs growing with the logarithm of
// the list, not with the list).
//
//   search_bench [small large]    (default 4000 40000)

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "benchsupport.h"
#include "cardbenchsupport.h"
#include "qvdbstudent.h"
#include "studentlist.h"
#include "xpersonnameparser.h"

namespace fs = std::filesystem;

namespace {

char const* const kFirstNames[] = {"Anouk", "Bram", "Celia", "Dmitri", "Esme", "Farid", "Greta", "Hugo"};
char const* const kLastNames[] = {"Abernathy", "Brennan",  "Castellano", "Delacroix", "Eastwood", "Grisham",
                                  "Hartigan",  "Holloway", "Iverson",    "Moreau",    "Stavros",  "Valdivia"};
char const* const kTyped[] = {"h", "ho", "hol", "s", "st", "m", "mo", "a"};
constexpr int kRounds = 200;
constexpr int32_t kPageRows = 20;

// The extract of a school of count students with birthdays spread over
// the year.
void WriteSchool(fs::path const& folder, int count)
{
    fs::create_directories(folder);
    std::ofstream out(folder / "school.QDE");
    out << "#pragma exportsource \"Bench SIS\"\n#pragma exportdate 20250905\n#pragma schoolname \"Bench\"\n";
    out << "StdKey,StdNum,StdFirstName,StdLastName,StdBirthdate\n";
    for (int n = 0; n < count; ++n) {
        char id[16];
        char birthday[16];
        std::snprintf(id, sizeof id, "%06d", (n * 7919) % 1000003);
        std::snprintf(birthday, sizeof birthday, "%04d%02d%02d", 2008 + n % 8, 1 + n % 12, 1 + (n / 12) % 28);
        out << "S" << n << "," << id << "," << kFirstNames[n % 8] << "," << kLastNames[(n / 8) % 12] << (n / 96)
            << "," << birthday << "\n";
    }
    out << "*\n";
}

using bench::Ms;

struct Costs {
    double keystroke = 0;
    double sortChange = 0;
};

// The page's rows from the found one on, as the grid fetches them.
void FetchPage(StudentList& students, XUICellArray& cells, int32_t first)
{
    students.BeginRows(cells.Count(), cells.Indexes(), cells.Cells());
    for (int32_t row = first; row < first + kPageRows && row < students.RowCount(); ++row)
        students.GetRow(row, cells.Count(), cells.Indexes(), cells.Cells());
    students.EndRows(cells.Count(), cells.Indexes(), cells.Cells());
}

bool Measure(int count, fs::path const& root, Costs& costs)
{
    fs::path const folder = root / std::to_string(count);
    WriteSchool(folder / "school", count);
    if (!bench::WriteCard("search_bench", (folder / "school").string(), (folder / "card").string()))
        return false;
    bench::CardSchool card("search_bench", (folder / "card").string());
    if (!card.school)
        return false;
    XPersonNameParser longNames("L, F");
    XPersonNameParser shortNames("L, F1");
    MasterListContext context;
    context.school = card.school.get();
    context.longNames = &longNames;
    context.shortNames = &shortNames;
    StudentList students(context, card.record->GetImportedStudFields());
    students.Update(nullptr);
    XUICellArray cells(students.ColumnCount());
    for (int32_t n = 0; n < cells.Count(); ++n)
        cells.Indexes()[n] = n;

    costs.keystroke = Ms([&] {
                          for (int round = 0; round < kRounds; ++round) {
                              QVDBStudent key(nullptr);
                              int32_t const row = students.FindByText(XString(kTyped[round % 8]), key);
                              FetchPage(students, cells, row);
                          }
                      }) /
                      kRounds;

    char const* const sorts[] = {"ID Number", "Birthday", "Last Name"};
    XDate today;
    today.FromYMD(2025, 10, 15);
    costs.sortChange = Ms([&] {
                           for (int round = 0; round < kRounds; ++round) {
                               char const* field = sorts[round % 3];
                               students.Sorting().Toggle(field);
                               students.Update(nullptr);
                               QVDBStudent key(nullptr);
                               int32_t const row = students.CurrentSortColumn()->DateSetter() != nullptr
                                                       ? students.FindByValue(today, key)
                                                       : students.FindByText(XString(""), key);
                               FetchPage(students, cells, row);
                           }
                       }) /
                       kRounds;
    std::printf("%6d students: %8.3f ms per keystroke, %8.3f ms per sort change (%d rows)\n", count,
                costs.keystroke, costs.sortChange, students.RowCount());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    int const small = argc > 1 ? std::atoi(argv[1]) : 4000;
    int const large = argc > 2 ? std::atoi(argv[2]) : 40000;
    if (small <= 0 || large <= 0) {
        std::fprintf(stderr, "usage: search_bench [small large]\n");
        return 2;
    }
    fs::path const root = fs::temp_directory_path() / ("search_bench-" + std::to_string(getpid()));
    fs::remove_all(root);
    Costs a;
    Costs b;
    bool const ok = Measure(small, root, a) && Measure(large, root, b);
    fs::remove_all(root);
    if (!ok)
        return 1;
    std::printf("ratio %d/%d: keystroke %.2f, sort change %.2f (goal: 1.5 at most)\n", large, small,
                b.keystroke / a.keystroke, b.sortChange / a.sortChange);
    return 0;
}
