// Speed of the students' master list on a card that Tarsel writes from a
// generated school with licence plates, lockers, medical conditions and
// inactive (hidden) students: the first Update, the sorts "ID Number",
// "Medical" (an index that mixes hidden students in) and "Locker" (an
// owned table), a 20-row page, a text search and a row lookup, in
// milliseconds; beside them the yardstick a per-row scan would cost:
// reading every student record once.
//
//   masterlist_bench [students]    (default 4000)

#include <algorithm>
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

// Generates a school extract, has it written to a card, then times the list on that card one step
// at a time and prints each figure as it comes. WriteSchool picks plates, lockers, conditions and
// inactive students by remainders of the student's number, so the same count gives the same data
// on every run. main keeps one StudentList for all the timings, so each step starts from the sort
// and rows that the step before it left. Once the card is being opened, failures set a status
// instead of returning, so the scratch folder is still removed.
char const* const kFirstNames[] = {"Anouk", "Bram", "Celia", "Dmitri", "Esme", "Farid", "Greta", "Hugo",
                                   "Ines", "Jonas", "Kaia", "Luca", "Mira", "Nils", "Odile", "Piet"};
char const* const kLastNames[] = {"Abernathy", "Brennan", "Castellano", "Delacroix", "Eastwood", "Fairweather",
                                  "Grisham", "Hartigan", "Iverson", "Jablonski", "Kowalczyk", "Lindqvist",
                                  "Moreau", "Northcott", "Okonkwo", "Quinlivan", "Rasmussen", "Valdivia"};

// The extract of a school of count students: every third with a plate,
// every second with a locker, every seventh with a condition, every tenth
// inactive.
void WriteSchool(fs::path const& folder, int count)
{
    fs::create_directories(folder);
    std::ofstream out(folder / "school.QDE");
    out << "#pragma exportsource \"Bench SIS\"\n#pragma exportdate 20250905\n#pragma schoolname \"Bench\"\n";
    out << "StdKey,StdNum,StdFirstName,StdLastName,StdLicPlate#,StdLockerNum,StdActive\n";
    for (int n = 0; n < count; ++n) {
        char id[16];
        // The multiplier scatters the ID numbers against the order of the records, so that sort
        // has to reorder the list: n = 1 gives 007919, and n = 127 gives 1005713 % 1000003,
        // written 005710.
        std::snprintf(id, sizeof id, "%06d", (n * 7919) % 1000003);
        // Names run through 16 x 18 = 288 pairs before the number after the last name goes up, so
        // no two students share a full name: n = 300 is Mira Abernathy1. Locker numbers fall as n
        // rises; with 4,000 students, n = 0 has L4000 and n = 2 has L3998. Inactive students have
        // an n ending in 8, which is even, so they all have a locker.
        out << "S" << n << "," << id << "," << kFirstNames[n % 16] << "," << kLastNames[(n / 16) % 18]
            << (n / 288) << "," << (n % 3 == 0 ? "P" + std::to_string(n) : "") << ","
            << (n % 2 == 0 ? "L" + std::to_string(count - n) : "") << "," << (n % 10 == 8 ? "N" : "Y") << "\n";
    }
    out << "*\nMedConditTypeKey,MedConditTypeName,MedConditTypeSeverity\nALRT,Asthma,ALERT\n"
           "LIFE,Peanut Allergy,LIFE\n*\nMedConditStdRef,MedConditTypeRef,MedConditNote\n";
    // Multiples of 7 are even and odd by turns, so the two conditions alternate. Student 28 is the
    // first to be both inactive and listed here, then every 70th after that.
    for (int n = 0; n < count; n += 7)
        out << "S" << n << "," << (n % 2 == 0 ? "LIFE" : "ALRT") << ",On file\n";
    out << "*\n";
}

using bench::Ms;

void Report(char const* what, double ms, char const* note = "")
{
    std::printf("%-34s %9.2f ms%s\n", what, ms, note);
}

double SortBy(StudentList& students, char const* field)
{
    // The Update is inside the timed call, so the figure covers it together with the change of
    // field.
    return Ms([&] {
        students.Sorting().SetField(field);
        students.Update(nullptr);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    int const count = argc > 1 ? std::atoi(argv[1]) : 4000;
    // atoi gives 0 for text that is not a number, so such an argument ends here too.
    if (count <= 0) {
        std::fprintf(stderr, "usage: masterlist_bench [students]\n");
        return 2;
    }
    fs::path const root = fs::temp_directory_path() / ("masterlist_bench-" + std::to_string(getpid()));
    fs::remove_all(root);
    WriteSchool(root / "school", count);
    // Started after WriteSchool, so the printed seconds leave out making the extract.
    auto const writeStart = bench::Clock::now();
    if (!bench::WriteCard("masterlist_bench", (root / "school").string(), (root / "card").string())) {
        fs::remove_all(root);
        return 1;
    }
    std::printf("%d students; card written in %.1f s\n", count, bench::Seconds(writeStart));

    // The block below ends the card's life before its folder is removed.
    int status = 0;
    {
        bench::CardSchool card("masterlist_bench", (root / "card").string());
        QVDBSchoolDatabase* school = card.school.get();
        if (!school) {
            status = 1;
        } else {
            // The context takes bare pointers to the parsers, so they are declared before the list
            // and outlive it.
            XPersonNameParser longNames("L, F");
            XPersonNameParser shortNames("L, F1");
            MasterListContext context;
            context.school = school;
            context.longNames = &longNames;
            context.shortNames = &shortNames;
            StudentList students(context, card.record->GetImportedStudFields());

            Report("first Update (\"Last Name\")", Ms([&] { students.Update(nullptr); }));
            std::printf("%-34s %9d\n", "  rows", students.RowCount());
            Report("sort \"ID Number\"", SortBy(students, "ID Number"));
            Report("sort \"Medical\"", SortBy(students, "Medical"));
            std::printf("%-34s %9d\n", "  rows", students.RowCount());
            Report("sort \"Locker\"", SortBy(students, "Locker"));
            std::printf("%-34s %9d\n", "  rows", students.RowCount());
            // The page and the lookups below need the last name order back; this time is not
            // reported.
            SortBy(students, "Last Name");

            XUICellArray cells(students.ColumnCount());
            for (int32_t n = 0; n < cells.Count(); ++n)
                cells.Indexes()[n] = n;
            // With 3,600 rows the page is rows 1800 to 1819. A list of fewer than 39 rows gives a
            // shorter page, because the loop stops at RowCount.
            int32_t const first = students.RowCount() / 2;
            Report("a 20-row page", Ms([&] {
                       students.BeginRows(cells.Count(), cells.Indexes(), cells.Cells());
                       for (int32_t row = first; row < std::min(first + 20, students.RowCount()); ++row)
                           students.GetRow(row, cells.Count(), cells.Indexes(), cells.Cells());
                       students.EndRows(cells.Count(), cells.Indexes(), cells.Cells());
                   }));
            QVDBStudent key(nullptr);
            int32_t found = -1;
            Report("FindByText (\"Moreau\")", Ms([&] { found = students.FindByText(XString("Moreau"), key); }));
            std::unique_ptr<XDBRecord> middle(students.GetRecordAtRow(first));
            uint32_t const number = middle ? middle->GetRecordIdx() : 0;
            Report("FindRow", Ms([&] { found = students.FindRow(number); }));
            // A round trip: the number of the record in the middle row must lead FindRow back to
            // that same row.
            if (found != first) {
                std::fprintf(stderr, "masterlist_bench: FindRow gave %d, not %d\n", found, first);
                status = 1;
            }

            XDBTable* table = school->m_STUD;
            // The caller owns the record that Get returns, so each one is deleted at once. The
            // loop goes over the table, not the list, so inactive students are read too.
            Report("yardstick: every student read", Ms([&] {
                       for (uint32_t n = 0; n < table->Count(); ++n)
                           delete table->Get(n);
                   }),
                   "  (what a per-row scan costs)");
        }
    }
    fs::remove_all(root);
    return status;
}
