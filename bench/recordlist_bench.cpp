// Speed of the handheld's record lists on a large card: Tarsel writes the
// card from card_update_bench's generated school, the bench opens it on a
// simulated device and lists the students by "Last Name", "First Name" and
// "ID Number". It prints the first open and then microseconds per sort
// change and per text search (FindByText), each the mean of many; the goal
// is under 1 ms each after the first open.
//
//   recordlist_bench [students]    (default 40000)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "cardbenchsupport.h"
#include "qvdbmainperson.h"
#include "qvdbschooldatabase.h"
#include "qvdbstudent.h"
#include "recordlist.h"
#include "xdbindex.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Has another bench program generate the extract, turns it into a card, and times a RecordList
// over the card's student table. main prepares the card and owns the scratch folder; Measure sets
// up the list's columns and runs the timings in a fixed order. The first open comes first, while
// the list is still unused, then the sort changes, then the text searches. The last two print
// averages, since a single step may be too short to time well.
char const* const kSorts[] = {"Last Name", "First Name", "ID Number"};
char const* const kTexts[] = {"Last1", "Last19", "Last777", "Last2", "La", "Last1999", "Last5", "Zed"};

double Micro(Clock::time_point since)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - since).count();
}

void Measure(QVDBSchoolDatabase& school)
{
    QVDBStudentTable* students = school.m_STUD;
    RecordList list(students, "Students", "student", 0);
    // All three sorts are added to the one column. Each ties a name to an index of the table, a
    // full comparison and a partial one. The names must match those in kSorts, as SetField picks a
    // sort by name.
    XUIColumn* column = list.Column(0);
    new RecordColumn(column, "Last Name", students, students->Index(QVDBPersonTable::Idx::LNAM),
                     QVDBPerson::CompareLastName, QVDBPerson::ComparePartialLastName, QVDBPerson::kLastName);
    new RecordColumn(column, "First Name", students, students->Index(QVDBPersonTable::Idx::FNAM),
                     QVDBPerson::CompareFirstName, QVDBPerson::ComparePartialFirstName, QVDBPerson::kFirstName);
    new RecordColumn(column, "ID Number", students, students->Index(QVDBMainPersonTable::Idx::IDNO),
                     QVDBMainPerson::CompareIDNumber, QVDBMainPerson::ComparePartialIDNumber,
                     QVDBMainPerson::kIDNumber);

    // The clock starts after the columns are set up, so this figure covers just the first sort and
    // Update.
    auto start = Clock::now();
    list.Sorting().SetField("Last Name");
    list.Update(nullptr);
    std::printf("%-28s %12.0f us (%d rows)\n", "first open and sort", Micro(start), list.RowCount());

    int const rounds = 20;
    // The field differs from the one before at each step except the very first, which repeats
    // "Last Name". Odd rounds run descending, so both directions are covered. The 3 in the divisor
    // is the length of kSorts: 20 x 3 = 60 updates.
    start = Clock::now();
    for (int n = 0; n < rounds; ++n)
        for (char const* field : kSorts) {
            list.Sorting().SetField(field);
            list.Sorting().SetDescending(n % 2 != 0);
            list.Update(nullptr);
        }
    std::printf("%-28s %12.1f us\n", "per sort change", Micro(start) / (rounds * 3));

    // The loop above ended on "ID Number" descending, so the order is set back before the clock
    // starts for the name searches.
    list.Sorting().SetField("Last Name");
    list.Sorting().SetDescending(false);
    list.Update(nullptr);
    QVDBStudent key(&school);
    int found = 0;
    start = Clock::now();
    // found goes up by one for each search that returns a row, that is, 0 or more. The time
    // includes making the XString for each text.
    for (int n = 0; n < rounds; ++n)
        for (char const* text : kTexts)
            found += list.FindByText(XString(text), key) >= 0;
    // 20 rounds of 8 texts make 160 searches; the sizeof keeps this right when texts are added.
    int const searches = rounds * int(sizeof kTexts / sizeof kTexts[0]);
    std::printf("%-28s %12.1f us (%d searches)\n", "per FindByText", Micro(start) / searches, found);
}

}  // namespace

int main(int argc, char** argv)
{
    int const count = argc > 1 ? std::atoi(argv[1]) : 40000;
    if (count <= 0) {
        std::fprintf(stderr, "usage: recordlist_bench [students]\n");
        return 2;
    }
    fs::path const root = fs::temp_directory_path() / ("recordlist_bench-" + std::to_string(getpid()));
    fs::remove_all(root);
    std::string const school = (root / "school").string();
    std::string const card = (root / "card").string();
    // Started before the extract is generated, so the printed seconds cover both that and the
    // card.
    auto const writeStart = Clock::now();
    // The || runs the card writer only when the extract was made; a failure of either removes the
    // folder and ends the bench.
    if (!bench::Run("recordlist_bench", std::string("'") + CARD_UPDATE_BENCH_PROGRAM + "' --extract '" + school + "' " +
                                            std::to_string(count)) ||
        !bench::WriteCard("recordlist_bench", school, card)) {
        fs::remove_all(root);
        return 1;
    }
    std::printf("%d students; card written in %.1f s\n", count, Micro(writeStart) / 1e6);

    // The inner block closes the card before the folder under it is removed.
    int status = 0;
    {
        bench::CardSchool opened("recordlist_bench", card);
        if (opened.school)
            Measure(*opened.school);
        else
            status = 1;
    }
    fs::remove_all(root);
    return status;
}
