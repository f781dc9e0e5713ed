// Table builder benchmark: writes a generated school's import files in the
// universal import format (students, sections of one period each, their
// enrolments, a calendar of school days and attendance facts, half by
// period and half by section), imports them with the importer's full run,
// which runs the builder behind it, and prints the import's time, the time
// of each import header and of each build phase with its peak resident
// memory, and the counts of the imported school against the files.
//
//   builder_bench [students sections days percent]   default: 4000 7 180 5
//
// sections: sections per student (one per period); days: school days;
// percent: the share of a student's meetings that have an absence. Phases
// are cut at the job texts; the peak memory of each is measured from a
// reset of the process's high-water mark (/proc/self/clear_refs). The
// import's peak is the highest of its headers'.
//
// Everything, the application data included (HOME and XDG_* point there),
// is written below a fresh folder in /tmp, removed at the end. Exits 1 when
// the import logs an error or the imported school misses a record.

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "importbenchsupport.h"
#include "ilog.h"
#include "qvcardupdateprefs.h"
#include "qvconnectcontroller.h"
#include "qvdbpersonsection.h"
#include "qvdbschooldatabase.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbstudentaggr.h"
#include "qvdbstudentatt.h"
#include "qvdbstudentsched.h"
#include "qvldbdatabase.h"
#include "qvldbschooldatabase.h"
#include "qvschoolconf.h"
#include "qvuniversalimport.h"
#include "xdate.h"
#include "xdbtable.h"
#include "xexception.h"
#include "xprogress.h"

namespace {

using bench::Extract;

using bench::Clock;
using bench::Seconds;
namespace fs = std::filesystem;

// The process's peak resident memory in kB since the last reset.
long PeakKB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmHWM:") == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

void ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// A job bar that closes one phase and opens the next at each text; a text
// that only updates a count ("Calculating import size: 900 lines") stays in
// its phase. Notes the highest peak of the rows it printed.
class PhaseBar : public IProgress {
public:
    explicit PhaseBar(IProgress* parent) : IProgress(parent) {}
    ~PhaseBar() override { Close(); }

    void Close()
    {
        if (m_name.empty())
            return;
        long const peak = PeakKB();
        std::printf("  %-50s %9.3f s %9ld kB\n", m_name.c_str(), Seconds(m_start), peak);
        maxPeakKB = std::max(maxPeakKB, peak);
        m_name.clear();
    }

    long maxPeakKB = 0;

protected:
    void DoText(char const* text) override
    {
        std::string name(text);
        name = name.substr(0, name.find(':'));
        if (name == m_name)
            return;
        Close();
        m_name = name;
        ResetPeak();
        m_start = Clock::now();
    }
    void DoPosition(uint32_t) override {}
    void DoSize(uint32_t) override {}

private:
    std::string m_name;
    Clock::time_point m_start;
};

// A total bar that ends the import when the builder begins: it prints the
// import's time and peak and starts the build's clock.
class RunBar : public bench::QuietBar {
public:
    explicit RunBar(IProgress* parent) : QuietBar(parent) {}

    PhaseBar* job = nullptr;
    Clock::time_point start;
    Clock::time_point buildStart;
    bool building = false;

protected:
    void DoText(char const* text) override
    {
        if (building || std::string(text) != "Calculating schedules and scores...")
            return;
        job->Close();
        std::printf("%-52s %9.3f s %9ld kB\n", "Import (the real importer, all files)", Seconds(start),
                    std::max(job->maxPeakKB, PeakKB()));
        std::printf("Build phases:\n");
        building = true;
        buildStart = Clock::now();
    }
};

struct Sizes {
    uint32_t students = 4000;
    uint32_t sections = 7;
    uint32_t days = 180;
    uint32_t percent = 5;
};

// What the generated files hold, to check the imported school against.
struct Expected {
    uint32_t staff = 0;
    uint32_t sections = 0;
    uint32_t enrolments = 0;
    uint32_t periodFacts = 0;
    uint32_t sectionFacts = 0;
};

char const kSchool[] = "0029";

// The school days: the weekdays from Monday 2 September 2024 on.
std::vector<std::string> SchoolDays(uint32_t count) { return bench::WeekdaysFrom(2024, 9, 2, count); }

std::string Clock24(uint32_t minute)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02u:%02u", minute / 60 % 24, minute % 60);
    return text;
}

// Writes the school's import files into folder: school.QDE with the
// calendar, staff, students, sections and enrolments, which includes the
// attendance facts from period.inc (by period) and section.inc (by section).
//
// The school: terms S1 and S2 under a year, days A and B alternating, one
// period per section slot, sections of about 25 students each in their
// period and in S1 or S2, meeting on both days, a teacher per five sections.
// An absence falls on a share of the days of each enrolment's term, by
// period or by section at random.
Expected WriteSchool(std::string const& folder, Sizes const& n)
{
    std::vector<std::string> const days = SchoolDays(n.days);
    uint32_t const half = n.days / 2;
    Expected expected;

    Extract f(folder + "school.QDE");
    f.Line("// Generated school for the builder benchmark.");
    f.Line("#pragma timeformat \"HH:NN\"");
    f.Line("CalKey", "CalName");
    f.Line("REG", "Regular Calendar");
    f.End();
    f.Line("DayKey", "DayCode", "DayName", "DayCalRef", "DayOrder");
    f.Line("A", "A", "A Day", "REG", 1);
    f.Line("B", "B", "B Day", "REG", 2);
    f.End();
    f.Line("TermKey", "TermCode", "TermName", "TermStartDate", "TermEndDate", "TermParentTermRef", "TermCalRef",
           "TermOrder");
    f.Line("YR", "YR", "School Year", days.front(), days.back(), "", "REG", 1);
    f.Line("S1", "S1", "Semester 1", days.front(), days[half > 0 ? half - 1 : 0], "YR", "REG", 2);
    f.Line("S2", "S2", "Semester 2", days[half], days.back(), "YR", "REG", 3);
    f.End();
    // Periods of 55 minutes from 08:00, shorter when many fill ten hours.
    uint32_t const slot = n.sections <= 10 ? 55 : 600 / n.sections;
    f.Line("PerKey", "PerCode", "PerName", "PerStartTime", "PerEndTime", "PerHasAtt", "PerCalRef", "PerOrder");
    for (uint32_t p = 1; p <= n.sections; ++p) {
        uint32_t const start = 8 * 60 + (p - 1) * slot;
        f.Line("P" + std::to_string(p), p, "Period " + std::to_string(p), Clock24(start),
               Clock24(start + slot - 5), "Y", "REG", p);
    }
    f.End();
    f.Line("CalKey", "CalDate", "CalDateAttValue", "CalDateDayRef");
    for (uint32_t k = 0; k < n.days; ++k)
        f.Line("REG", days[k], 1, k % 2 ? "B" : "A");
    f.End();

    uint32_t const perPeriod = (n.students + 24) / 25;
    expected.sections = perPeriod * n.sections;
    expected.staff = (expected.sections + 4) / 5;
    f.Line("RoomKey", "RoomName");
    for (uint32_t r = 0; r < perPeriod; ++r)
        f.Line("R" + std::to_string(r), "Room " + std::to_string(r));
    f.End();
    f.Line("TchKey", "TchFirstName", "TchLastName", "StaffCalRef");
    for (uint32_t t = 0; t < expected.staff; ++t)
        f.Line("T" + std::to_string(t), "Ann", "Teacher" + std::to_string(t), "REG");
    f.End();
    f.Line("StdKey", "StdNum", "StdFirstName", "StdLastName", "StdGradeLevel", "StdCalRef");
    for (uint32_t u = 0; u < n.students; ++u)
        f.Line(100000 + u, u + 1, "First" + std::to_string(u % 500), "Last" + std::to_string(u), 9 + u % 4, "REG");
    f.End();
    // Section s meets in period s % sections, in room s / sections, in
    // semester 1 or 2 by s / sections.
    auto term = [&](uint32_t s) { return (s / n.sections) % 2; };
    f.Line("SecKey", "SecName", "SecTchRef", "SecRoomRef", "SecTermRef", "SecPerRef", "SecCalRef");
    for (uint32_t s = 0; s < expected.sections; ++s)
        f.Line("X" + std::to_string(s), "Section " + std::to_string(s), "T" + std::to_string(s / 5),
               "R" + std::to_string(s / n.sections), term(s) ? "S2" : "S1", "P" + std::to_string(s % n.sections + 1),
               "REG");
    f.End();
    f.Line("StdKey", "StdSecRef");
    for (uint32_t u = 0; u < n.students; ++u)
        for (uint32_t p = 0; p < n.sections; ++p)
            f.Line(100000 + u, "X" + std::to_string((u % perPeriod) * n.sections + p));
    f.End();
    expected.enrolments = n.students * n.sections;
    f.Line("AttCodeKey", "AttCodeCode", "AttCodeName", "AttCodeUnexcAbs");
    f.Line("A", "A", "Absent", 1);
    f.End();
    f.Line("#include period.inc");
    f.Line("#include section.inc");

    Extract byPeriod(folder + "period.inc");
    Extract bySection(folder + "section.inc");
    byPeriod.Line("AttStdRef", "AttDate", "AttPerRef", "AttAttCodeRef");
    bySection.Line("AttStdRef", "AttDate", "AttSecRef", "AttAttCodeRef");
    uint32_t seed = 12345;
    auto random = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFFFF;
    };
    for (uint32_t u = 0; u < n.students; ++u) {
        for (uint32_t p = 0; p < n.sections; ++p) {
            uint32_t const s = (u % perPeriod) * n.sections + p;
            uint32_t const first = term(s) ? half : 0;
            uint32_t const last = term(s) ? n.days : half;
            for (uint32_t k = first; k < last; ++k) {
                if (random() % 100 >= n.percent)
                    continue;
                if (random() % 2 == 0) {
                    byPeriod.Line(100000 + u, days[k], "P" + std::to_string(p + 1), "A");
                    ++expected.periodFacts;
                } else {
                    bySection.Line(100000 + u, days[k], "X" + std::to_string(s), "A");
                    ++expected.sectionFacts;
                }
            }
        }
    }
    byPeriod.End();
    bySection.End();
    return expected;
}

// One count of the imported school against the generated one.
bool Check(char const* what, uint32_t imported, uint32_t generated)
{
    std::printf("  %-22s %9u", what, imported);
    if (imported == generated) {
        std::printf("\n");
        return true;
    }
    std::printf("   MISMATCH: the files hold %u\n", generated);
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    Sizes n;
    uint32_t* const fields[] = {&n.students, &n.sections, &n.days, &n.percent};
    for (int i = 1; i < argc && i <= 4; ++i)
        *fields[i - 1] = static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 10));
    if (n.sections == 0 || n.days < 2 || n.students == 0) {
        std::fprintf(stderr, "usage: builder_bench [students sections days percent]\n");
        return 2;
    }
    std::string const root = bench::MakeBenchHome("builder_bench");
    if (root.empty())
        return 1;
    std::string const extract = root + "/extract/";

    int status = 0;
    try {
        std::printf("%u students, %u sections each, %u days, %u%% absent\n", n.students, n.sections, n.days,
                    n.percent);
        auto const written = Clock::now();
        Expected const expected = WriteSchool(extract, n);
        uintmax_t bytes = 0;
        for (auto const& entry : fs::directory_iterator(extract))
            bytes += entry.file_size();
        std::printf("%-52s %9.3f s   (%.1f MB)\n", "Writing the import files", Seconds(written),
                    static_cast<double>(bytes) / 1e6);

        QVConnectController controller;
        controller.LoadLocalDB();
        bench::AddBenchSchool(extract, kSchool);

        QVCardUpdatePrefs cardPrefs;
        bench::Log log(ILog::kError);
        bench::Progress<RunBar, PhaseBar> progress;
        progress.SetLog(&log);
        progress.total.job = &progress.job;
        {
            QVUniversalImport importer(&cardPrefs, &QVConnectController::Schools, QVConnectController::LocalDB, &log);
            importer.GetImportUpdateCount(&progress);
            std::printf("Import headers:\n");
            ResetPeak();
            progress.total.start = Clock::now();
            importer.ImportUpdateSchools(&progress, 1);
            progress.job.Close();
        }
        if (!progress.total.building) {
            std::fprintf(stderr, "builder_bench: the builder did not run\n");
            status = 1;
        } else {
            std::printf("%-52s %9.3f s\n", "Whole build", Seconds(progress.total.buildStart));
        }
        if (log.errors != 0) {
            std::fprintf(stderr, "builder_bench: %d errors, the first: %s\n", log.errors, log.firstError.c_str());
            status = 1;
        }

        std::unique_ptr<QVDBSchoolDatabase> db(QVConnectController::LocalDB->LoadSchoolDB(XString(kSchool)));
        auto* local = static_cast<QVLDBSchoolDatabase*>(db.get());
        std::printf("Imported school:\n");
        bool complete = Check("students", local->m_STUD->GetCountEvenClosed(), n.students);
        complete &= Check("staff", local->m_STAF->GetCountEvenClosed(), expected.staff);
        complete &= Check("sections", local->m_SECT->GetCountEvenClosed(), expected.sections);
        complete &= Check("enrolments", local->m_STUD_SECT->GetCountEvenClosed(), expected.enrolments);
        complete &= Check("facts by period", local->m_STUD_APER->GetCountEvenClosed(), expected.periodFacts);
        complete &= Check("facts by section", local->m_STUD_ASEC->GetCountEvenClosed(), expected.sectionFacts);
        if (!complete)
            status = 1;
        std::printf("Built: %u date/time facts, %u term schedules, %u aggregates\n",
                    local->m_STUD_ADTM->GetCountEvenClosed(), local->m_STUD_TSCH->GetCountEvenClosed(),
                    local->m_STUD_AGGR->GetCountEvenClosed());
    } catch (XException const& e) {
        std::fprintf(stderr, "builder_bench: %s\n", e.what());
        status = 1;
    }
    fs::remove_all(root);
    return status;
}
