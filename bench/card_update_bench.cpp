// Card update benchmark: writes a generated school extract in the universal
// import format (fixed seed: 200 staff, 1,400 sections over 7 periods and 2
// semesters, 180 school days; per student 7 enrolments with 4 grades each,
// 100 attendance facts and 2 contacts), then runs the stages of one card
// update over it on this thread and prints the wall and CPU seconds of each
// and their total:
//   import    the SIS import of the extract into the desktop database
//   build     the derived-table builder behind it
//   exchange  the card data exchange into TempDB, enciphered
//   pack      PackedPacker::Pack of TempDB
// The goal is a total under 10 s on one core.
//
//   card_update_bench [students]     default 4000
//   card_update_bench --extract FOLDER [students]   writes only the extract
//
// Everything, the application data included (HOME and XDG_* point there),
// is written below a fresh folder in /tmp, removed at the end.

#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "importbenchsupport.h"
#include "iprogress.h"
#include "packedpacker.h"
#include "qvcarddataexchange.h"
#include "qvcardupdateprefs.h"
#include "qvconnectappinfo.h"
#include "qvconnectcontroller.h"
#include "qvdbschooldatabase.h"
#include "qvdbstudent.h"
#include "qvldbdatabase.h"
#include "qvschoolconf.h"
#include "qvuniversalimport.h"
#include "xdate.h"
#include "xdbtable.h"
#include "xexception.h"
#include "xprogress.h"

namespace {

using bench::Extract;

namespace fs = std::filesystem;

// Times one card update stage by stage on a school made up from the constants below. WriteExtract
// turns them into a single import file whose rows refer to one another by generated keys, and main
// feeds that file through the import, the card exchange and the packer, each stage reading what
// the one before it left on disk. Import and build happen inside one importer call, so a progress
// bar that watches for the builder's text supplies the moment that separates them. Every stage is
// held as a Clocks difference, and the total is the sum of those differences.
uint32_t const kStaff = 200;
uint32_t const kSections = 1400;
// WriteExtract relies on how these counts relate. kSections is a multiple of kPeriods, so each
// period has the same number of sections (1400 / 7 = 200), and kEnrolments must not exceed
// kPeriods, because a student's enrolment number doubles as the period offset.
uint32_t const kPeriods = 7;
uint32_t const kDays = 180;
uint32_t const kEnrolments = 7;
// Also the number of grading bins. Their dates come from quarters of the year, so a value above 4
// would index past the end of the school days.
uint32_t const kGradesPerEnrolment = 4;
uint32_t const kAttendance = 100;
uint32_t const kContacts = 2;
char const kSchool[] = "0042";

// Wall and CPU clocks read together.
struct Clocks {
    // Seconds from the steady clock's arbitrary starting point, so only the difference of two
    // readings means anything.
    double wall;
    // CPU seconds of the whole process, all threads included; with several threads busy it can
    // grow faster than wall.
    double cpu;
    static Clocks Now()
    {
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        double const wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        return {wall, static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) / 1e9};
    }
    Clocks operator-(Clocks const& o) const { return {wall - o.wall, cpu - o.cpu}; }
    Clocks& operator+=(Clocks const& o)
    {
        wall += o.wall;
        cpu += o.cpu;
        return *this;
    }
};

// A silent bar; the total bar notes when the builder begins.
class BuildWatchBar : public bench::QuietBar {
public:
    explicit BuildWatchBar(IProgress* parent) : QuietBar(parent) {}
    bool buildStarted = false;
    // Meaningful only once buildStarted is true.
    Clocks buildStart{};

protected:
    void DoText(char const* text) override
    {
        // The text must match the builder's exactly, and only the first match counts, so a repeat
        // cannot move the split. If it never comes, main charges the whole run to import.
        if (!buildStarted && std::string(text) == "Calculating schedules and scores...") {
            buildStarted = true;
            buildStart = Clocks::Now();
        }
    }
};

// Pads to five digits, so Key("S", 42) gives S00042. Tables that refer to each other must build
// the key with the same prefix and number.
std::string Key(char const* prefix, uint32_t n)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%05u", prefix, static_cast<unsigned>(n));
    return buffer;
}

// The school days: the weekdays from Monday 25 August 2025 on.
std::vector<std::string> SchoolDays() { return bench::WeekdaysFrom(2025, 8, 25, kDays); }

// Writes each table as a heading row, its rows and End, with the values in the order of the
// headings. Tables come in dependency order: a row refers only to keys already written, such as
// sections after their courses, teachers, terms and periods. With students at 0 the student tables
// keep their headings but get no rows.
void WriteExtract(std::string const& path, uint32_t students)
{
    // One generator with a fixed seed serves all the tables, so repeated runs of a build get the
    // same school. Adding or removing a draw shifts every value drawn after it.
    std::mt19937 random(20251218);
    std::vector<std::string> const days = SchoolDays();
    uint32_t const half = kDays / 2;
    uint32_t const quarter = kDays / 4;
    Extract f(path);
    f.Line("// Generated school for the card update benchmark.");
    f.Line("#pragma timeformat \"HH:NN\"");

    f.Line("CalKey", "CalName");
    f.Line("REG", "Regular Calendar");
    f.End();
    f.Line("TermKey", "TermCode", "TermName", "TermStartDate", "TermEndDate", "TermParentTermRef", "TermCalRef",
           "TermOrder");
    f.Line("YR", "YR", "School Year", days.front(), days.back(), "", "REG", 1);
    f.Line("S1", "S1", "Semester 1", days.front(), days[half - 1], "YR", "REG", 2);
    f.Line("S2", "S2", "Semester 2", days[half], days.back(), "YR", "REG", 3);
    f.End();
    f.Line("PerKey", "PerCode", "PerName", "PerStartTime", "PerEndTime", "PerHasAtt", "PerCalRef", "PerOrder");
    for (uint32_t p = 1; p <= kPeriods; ++p) {
        char start[16], end[16];
        uint32_t const minute = 8 * 60 + (p - 1) * 55;
        std::snprintf(start, sizeof start, "%02u:%02u", minute / 60, minute % 60);
        std::snprintf(end, sizeof end, "%02u:%02u", (minute + 50) / 60, (minute + 50) % 60);
        f.Line(p, p, "Period " + std::to_string(p), start, end, "Y", "REG", p);
    }
    f.End();
    f.Line("CalKey", "CalDate", "CalDateAttValue");
    for (auto const& day : days)
        f.Line("REG", day, 1);
    f.End();

    f.Line("TchKey", "TchFirstName", "TchLastName", "TchSex", "TchPosition", "StaffCalRef");
    for (uint32_t t = 0; t < kStaff; ++t)
        f.Line(Key("T", t), "Teacher" + std::to_string(t), "Staffer" + std::to_string(t % 97), t % 2 ? "F" : "M",
               "Teacher", "REG");
    f.End();

    f.Line("StdKey", "StdNum", "StdFirstName", "StdLastName", "StdSex", "StdGradeLevel", "StdCalRef");
    for (uint32_t s = 0; s < students; ++s)
        f.Line(Key("S", s), 100000 + s, "First" + std::to_string(random() % 500),
               "Last" + std::to_string(random() % 2000), random() % 2 ? "F" : "M", 9 + s % 4, "REG");
    f.End();

    f.Line("ConStdRef", "ConKey", "ConFirstName", "ConLastName", "ConRelationship", "ConCallOrder");
    for (uint32_t s = 0; s < students; ++s)
        for (uint32_t c = 0; c < kContacts; ++c)
            f.Line(Key("S", s), Key("S", s) + "-" + std::to_string(c + 1), "Parent" + std::to_string(random() % 300),
                   "Last" + std::to_string(random() % 2000), c == 0 ? "Mother" : "Father", c + 1);
    f.End();

    // Section i meets in period 1 + i % 7, in semester 1 or 2, taught by
    // teacher i % 200: every teacher has seven sections.
    f.Line("CrsKey", "CrsCode", "CrsName");
    for (uint32_t i = 0; i < kSections; ++i)
        f.Line(Key("C", i), Key("C", i), "Course " + std::to_string(i));
    f.End();
    f.Line("SecKey", "SecName", "SecCrsRef", "SecTchRef", "SecTermRef", "SecPerRef", "SecCalRef");
    // Because 200 % 7 is 4, a teacher's sections fall in seven different periods: teacher 0 has
    // sections 0, 200, 400 and so on, at offsets 0, 4, 1, 5, 2, 6, 3.
    for (uint32_t i = 0; i < kSections; ++i)
        f.Line(Key("X", i), "Section " + std::to_string(i), Key("C", i), Key("T", i % kStaff),
               (i / kPeriods) % 2 ? "S2" : "S1", 1 + i % kPeriods, "REG");
    f.End();

    // Each student takes one section of every period.
    std::vector<uint32_t> enrolled(static_cast<size_t>(students) * kEnrolments);
    // The picks are kept in enrolled because the grades further down must name the same sections
    // as the enrolments. Multiplying the draw by kPeriods and adding p keeps the section in period
    // p + 1: a draw of 57 with p = 2 gives section 401, and 401 % 7 is 2, so it meets in period 3.
    // The highest result is 199 * 7 + 6 = 1399, the last section.
    uint32_t const perPeriod = kSections / kPeriods;
    for (uint32_t s = 0; s < students; ++s)
        for (uint32_t p = 0; p < kEnrolments; ++p)
            enrolled[s * kEnrolments + p] = (random() % perPeriod) * kPeriods + p;
    f.Line("StdKey", "StdSecRef");
    for (uint32_t s = 0; s < students; ++s)
        for (uint32_t p = 0; p < kEnrolments; ++p)
            f.Line(Key("S", s), Key("X", enrolled[s * kEnrolments + p]));
    f.End();

    static char const* const kLetters[] = {"A", "B", "C", "D", "F"};
    f.Line("GrdScoreKey", "GrdScoreCode", "GrdScoreName");
    for (char const* letter : kLetters)
        f.Line(letter, letter, std::string("Grade ") + letter);
    f.End();
    f.Line("BinKey", "BinCode", "BinName", "BinStartDate", "BinEndDate", "BinCalRef", "BinOrder");
    // With 180 days a quarter is 45 days, so Q1 covers days 0 to 44 and Q4 days 135 to 179,
    // without gaps or overlap.
    for (uint32_t q = 0; q < kGradesPerEnrolment; ++q)
        f.Line("Q" + std::to_string(q + 1), "Q" + std::to_string(q + 1), "Quarter " + std::to_string(q + 1),
               days[q * quarter], days[(q + 1) * quarter - 1], "REG", q + 1);
    f.End();
    f.Line("GrdStdRef", "GrdSecRef", "GrdBinRef", "GrdKind", "GrdValue");
    // Each enrolment gets a grade in all the bins, whichever semester its section meets in.
    for (uint32_t s = 0; s < students; ++s)
        for (uint32_t p = 0; p < kEnrolments; ++p)
            for (uint32_t q = 0; q < kGradesPerEnrolment; ++q)
                f.Line(Key("S", s), Key("X", enrolled[s * kEnrolments + p]), "Q" + std::to_string(q + 1), "Grade",
                       kLetters[random() % 5]);
    f.End();

    f.Line("AttCodeKey", "AttCodeCode", "AttCodeName", "AttCodeUnexcAbs", "AttCodeUnexcTardy");
    f.Line("A", "A", "Absent", 1, "");
    f.Line("T", "T", "Tardy", "", 1);
    f.End();
    // A hundred distinct (day, period) slots per student: a stride through
    // the 1,260 slots that shares no factor with their number.
    uint32_t const slots = kDays * kPeriods;
    f.Line("AttStdRef", "AttDate", "AttPerRef", "AttAttCodeRef");
    for (uint32_t s = 0; s < students; ++s) {
        uint32_t const start = random() % slots;
        for (uint32_t k = 0; k < kAttendance; ++k) {
            // The slot wraps round the year: from start 1255, k = 1 gives 1266 % 1260 = 6, which
            // is day 0, period 7. Slots stay distinct only while kAttendance is at most 1260 and
            // the stride shares no factor with 1260. About two in three facts are tardies.
            uint32_t const slot = (start + k * 11) % slots;
            f.Line(Key("S", s), days[slot / kPeriods], 1 + slot % kPeriods, random() % 3 ? "T" : "A");
        }
    }
    f.End();
}

// The column widths match the heading that main prints, so change both together.
void Row(char const* name, Clocks const& c) { std::printf("%-10s %8.2f %8.2f\n", name, c.wall, c.cpu); }

}  // namespace

int main(int argc, char** argv)
{
    // --extract FOLDER [students]: only the extract, as FOLDER/school.QDE,
    // for the benches that have Tarsel write a card from it.
    if (argc > 2 && std::string(argv[1]) == "--extract") {
        // Text that is not a number parses as 0 and yields a school without students.
        uint32_t const count = argc > 3 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 4000u;
        fs::create_directories(argv[2]);
        WriteExtract(std::string(argv[2]) + "/school.QDE", count);
        return 0;
    }
    uint32_t const students = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 4000u;
    // Has to come before the controller is created, so that the application data already goes to
    // the scratch home.
    std::string const root = bench::MakeBenchHome("card_update_bench");
    if (root.empty())
        return 1;
    std::string const extract = root + "/extract/";

    int status = 0;
    try {
        WriteExtract(extract + "school.QDE", students);
        std::printf("students: %u (extract %.1f MB)\n", static_cast<unsigned>(students),
                    static_cast<double>(fs::file_size(extract + "school.QDE")) / 1e6);

        QVConnectController controller;
        controller.LoadLocalDB();
        bench::AddBenchSchool(extract, kSchool);

        QVCardUpdatePrefs cardPrefs;
        bench::Log log;
        bench::Progress<BuildWatchBar, BuildWatchBar> progress;
        progress.SetLog(&log);
        QVCardDataExchange exchange(&QVConnectController::Prefs, &cardPrefs, &QVConnectController::Schools,
                                    &QVConnectController::Vendors);
        uint32_t const unit = exchange.GetSingleSchoolProgressTotal();

        Clocks import{}, build{}, exchanged{}, packed{};
        {
            // Confined to this block, so the importer is gone before the school database is loaded
            // for the count. The update count below runs before the clock is read and is not
            // charged to any stage.
            QVUniversalImport importer(&cardPrefs, &QVConnectController::Schools, QVConnectController::LocalDB, &log);
            importer.GetImportUpdateCount(&progress);
            Clocks const start = Clocks::Now();
            importer.ImportUpdateSchools(&progress, unit);
            Clocks const end = Clocks::Now();
            // Readings of 100 at the start, 106 at the builder's text and 109 at the end give
            // import 6 and build 3. Without the text the split is the end, and build shows 0.
            Clocks const split = progress.total.buildStarted ? progress.total.buildStart : end;
            import = split - start;
            build = end - split;
        }
        {
            std::unique_ptr<QVDBSchoolDatabase> db(QVConnectController::LocalDB->LoadSchoolDB(XString(kSchool)));
            std::printf("desktop students: %u\n", static_cast<unsigned>(db->m_STUD->GetCountEvenClosed()));
        }

        XFileSpec temp = QVConnectAppInfo::GetTempDBFolder();
        // Cleared before the clock starts, so old contents neither mix with this exchange nor add
        // to its time.
        temp.DeleteFolderContents();
        Clocks start = Clocks::Now();
        exchange.ExchangeSchools(&progress, QVConnectController::LocalDB, temp, XString("bench"), true, 42);
        exchanged = Clocks::Now() - start;

        XFileSpec output((root + "/Packed/").c_str());
        output.Create();
        start = Clocks::Now();
        PackedPacker packer;
        // Reads the folder the exchange has just filled, so it cannot run earlier.
        packer.Pack(output, temp, &progress);
        packed = Clocks::Now() - start;

        std::printf("%-10s %8s %8s\n", "stage", "wall s", "cpu s");
        Row("import", import);
        Row("build", build);
        Row("exchange", exchanged);
        Row("pack", packed);
        // Sums only the timed spans; writing the extract, counting students and preparing folders
        // are left out.
        Clocks total = import;
        total += build;
        total += exchanged;
        total += packed;
        Row("total", total);
        struct rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        // Linux reports ru_maxrss in units of 1024 bytes, so 500000 prints as 512.0 MB. It is the
        // peak since the process started, covering the extract's generation as well as the stages.
        std::printf("peak resident memory: %.1f MB\n", usage.ru_maxrss * 1024.0 / 1e6);
        std::printf("goal: total under 10 s on one core\n");
        // Logged errors are reported here but do not change the exit status; an XException does.
        if (log.errors != 0)
            std::printf("errors: %d, the first: %s\n", log.errors, log.firstError.c_str());
    } catch (XException const& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 1;
    }
    // Reached after success and after an XException alike. The controller and the exchange live
    // inside the try block, so they are destroyed before their files are removed.
    fs::remove_all(root);
    return status;
}
