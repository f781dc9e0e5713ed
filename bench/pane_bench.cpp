// The schedule and attendance panes' per-record path: a school of N
// students (default 4000) with 20 attendance facts each, plus one student
// with 180 days x 7 periods (1,260 facts), is written through Tarsel
// (card_writer) onto a card; the card is read the handheld's way and the
// time to fill both panes for that student (the schedule load, the roster
// lookups and the attendance counts) is printed in ms, next to the same on
// a school of 300 students as the yardstick. Goal: under 50 ms at 4,000
// students, within 1.5x of 300.
//
//   pane_bench [students]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "attendancepane.h"
#include "calendarcontext.h"
#include "cardbenchsupport.h"
#include "lookuplist.h"
#include "qvdbcalendar.h"
#include "qvdbstudent.h"
#include "rostercache.h"
#include "schedulepane.h"
#include "xdate.h"

namespace {

// Builds two schools that differ only in their number of students and compares the time to fill
// the panes for the same student in both. Measure takes each school through the whole path:
// WriteSchool makes the extract, the card writer turns it into a card, and TimePanes opens the
// card and returns its best time. Student 0 has the same classes and facts in both schools, so a
// higher time on the larger one comes from the size of the tables around that student. The goal is
// printed beside the result and does not affect the exit code.
constexpr int kDays = 180;
constexpr int kPeriods = 7;
// Seven periods of 40 sections make 280 sections at either school size, so it is the rosters that
// grow: about 7 or 8 students a section at 300 students, 100 at 4,000.
constexpr int kSectionsPerPeriod = 40;

// School days from 1 September 2025, Monday to Friday.
std::string SchoolDay(int n)
{
    XDate date;
    date.FromYMD(2025, 9, 1);
    // counted goes up on weekdays only, because the && skips it at weekends. For n = 5 the first
    // week uses up 0 to 4, the weekend is stepped over, and Monday 20250908 is returned. The walk
    // starts again from 1 September on each call, which is affordable because it happens outside
    // the timed part.
    for (int counted = 0;;) {
        int const weekday = date.ToDayOfWeek();
        if (weekday != 0 && weekday != 6 && counted++ == n)
            break;
        ++date;
    }
    return date.ToString("YYYYMMDD").Get();
}

void WriteSchool(std::string const& folder, int students)
{
    std::filesystem::create_directories(folder);
    // The stream is closed when this function returns, so the extract is complete on disk before
    // Measure starts the card writer.
    std::ofstream out(folder + "/main.QDE");
    out << "#pragma exportsource \"Sample SIS\"\n#pragma exportdate 20260601\n#pragma timeformat \"HH:NN\"\n";
    out << "CalKey,CalName\nREG,Regular\n*\n";
    // The term runs from the first to the last generated school day, 20250901 to 20260508, so all
    // the attendance dates below fall inside it.
    out << "TermKey,TermCode,TermName,TermStartDate,TermEndDate,TermParentTermRef,TermCalRef,TermOrder\n"
        << "YR,YR,Year," << SchoolDay(0) << "," << SchoolDay(kDays - 1) << ",,REG,1\n*\n";
    out << "PerKey,PerCode,PerName,PerStartTime,PerEndTime,PerHasAtt,PerCalRef,PerOrder\n";
    // Period p starts at hour 7 + p: period 1 runs from 8:00 to 8:50 and period 7 from 14:00 to
    // 14:50. The bell rows below repeat these times, so the two must be changed together.
    for (int p = 1; p <= kPeriods; ++p)
        out << p << "," << p << ",Period " << p << "," << 7 + p << ":00," << 7 + p << ":50,Y,REG," << p << "\n";
    out << "*\nBellKey,BellName,BellTimeOrder,BellTimeStart,BellTimeEnd\n";
    for (int p = 1; p <= kPeriods; ++p)
        out << "DAY,Day," << p << "," << 7 + p << ":00," << 7 + p << ":50\n";
    out << "*\nCalKey,CalDate,CalDateAttValue,CalDateDesc,CalDateBellRef\n";
    for (int d = 0; d < kDays; ++d)
        out << "REG," << SchoolDay(d) << ",1,,DAY\n";
    out << "*\nRoomKey,RoomName,RoomDesc\n";
    for (int r = 0; r < kSectionsPerPeriod; ++r)
        out << "R" << r << ",Room " << r << ",Wing\n";
    out << "*\nSchlKey,TchKey,TchFirstName,TchLastName\n";
    for (int t = 0; t < kSectionsPerPeriod; ++t)
        out << "0042,T" << t << ",Teacher,Number" << t << "\n";
    out << "*\nCrsKey,CrsCode,CrsName\n";
    for (int c = 0; c < kSectionsPerPeriod; ++c)
        out << "C" << c << ",C" << c << ",Course " << c << "\n";
    out << "*\nSecKey,SecName,SecCrsRef,SecTchRef,SecRoomRef,SecTermRef,SecPerRef,SecCalRef\n";
    for (int p = 1; p <= kPeriods; ++p)
        for (int c = 0; c < kSectionsPerPeriod; ++c)
            out << "S" << p << "-" << c << ",Course " << c << " " << p << ",C" << c << ",T" << c << ",R" << c
                << ",YR," << p << ",REG\n";
    out << "*\nStdKey,StdNum,StdFirstName,StdLastName,StdCalRef\n";
    for (int s = 0; s < students; ++s)
        out << "K" << s << "," << 100000 + s << ",First,Last" << s << ",REG\n";
    out << "*\nStdKey,StdSecRef\n";
    // One section in each period, shifted by one course from period to period, so a student never
    // has the same course twice. Student 0 gets S1-1 to S7-7; student 39 wraps round to S1-0 in
    // period 1.
    for (int s = 0; s < students; ++s)
        for (int p = 1; p <= kPeriods; ++p)
            out << "K" << s << ",S" << p << "-" << (s + p) % kSectionsPerPeriod << "\n";
    out << "*\nAttCodeKey,AttCodeCode,AttCodeName,AttCodeExcAbs,AttCodeUnexcAbs,AttCodeUnexcTardy,AttCodeExcused\n"
        << "A,A,Absent,,1,,N\nT,T,Tardy,,,1,N\nE,E,Excused,1,,,Y\n*\n";
    out << "AttStdRef,AttDate,AttPerRef,AttAttCodeRef,AttAttReasonRef\n";
    char const* const codes[] = {"A", "T", "E"};
    // Student 0 gets a fact for every period of every day, 180 x 7 = 1,260. The codes rotate
    // through the day and shift by one each day: day 0 starts T, E, A and day 1 starts E, A, T.
    for (int d = 0; d < kDays; ++d)
        for (int p = 1; p <= kPeriods; ++p)
            out << "K0," << SchoolDay(d) << "," << p << "," << codes[(d + p) % 3] << ",\n";
    // Steps of 9 days keep a student's 20 facts on different days, since 19 x 9 = 171 is still
    // below 180. Student 1 starts on day 7 with A in period 1 and ends on day 178 with T in period
    // 6. At 4,000 students this adds 79,980 facts that the panes must not pay for.
    for (int s = 1; s < students; ++s)
        for (int f = 0; f < 20; ++f)
            out << "K" << s << "," << SchoolDay((s * 7 + f * 9) % kDays) << "," << 1 + f % kPeriods << ","
                << codes[f % 3] << ",\n";
    out << "*\n";
}

// The best of several fills of both panes for student 0, in ms; -1 when
// the card's school does not open.
double TimePanes(std::string const& card)
{
    double best = 1e9;
    {
        bench::CardSchool opened("pane_bench", card);
        QVDBSchoolDatabase* school = opened.school.get();
        if (school == nullptr)
            return -1;

        struct LookupRow {
            char const* name;
            char const* tag;
            char const* firstRow;
            XDBCompareFunc compare;
        };
        // The order must follow the PaneSources constants, because the lists are stored by
        // position here and fetched by kTerms, kDays and the others below. A row out of place
        // would hand the calendar context the wrong table.
        LookupRow const rows[PaneSources::kLookupCount] = {
            {"Terms", "TERM", nullptr, nullptr},
            {"Days", "ROTD", "All Days", nullptr},
            {"Periods", "PERD", nullptr, nullptr},
            {"Bell Schedules", "BELL", nullptr, nullptr},
            {"Tumbles", "TUMB", nullptr, nullptr},
            {"Time Frames", "TIMF", nullptr, nullptr},
            {"Bins", "BINS", nullptr, nullptr},
            {"Attendance Codes", "ATTC", nullptr, LookupList::CompareString1},
            {"Attendance Reasons", "ATTR", nullptr, LookupList::CompareString1},
        };
        // These own the lists, while sources and the context get bare pointers to them. They are
        // declared first so that they are destroyed last.
        std::unique_ptr<LookupList> lookups[PaneSources::kLookupCount];
        PaneSources sources;
        sources.school = school;
        for (int32_t n = 0; n < PaneSources::kLookupCount; ++n) {
            lookups[n] = std::make_unique<LookupList>(rows[n].name, school->GetTableByTag(rows[n].tag), n == 0 || n == 1 ? 2 : 1,
                                                      rows[n].firstRow, rows[n].compare);
            sources.lookups[n] = lookups[n].get();
        }
        CalendarContext context(school->m_CALE, lookups[PaneSources::kTerms].get(), lookups[PaneSources::kDays].get(),
                                lookups[PaneSources::kPeriods].get(), lookups[PaneSources::kTimeFrames].get(),
                                lookups[PaneSources::kBins].get(), nullptr);
        sources.calendarContext = &context;
        // Both functions ask the context on each call instead of keeping a calendar, so they
        // follow the Select made in each run.
        sources.calendar = [&context]() -> QVDBCalendar const* { return context.Current(); };
        sources.usableCalendar = [&context]() {
            QVDBCalendar const* calendar = context.Current();
            // A usable calendar has a schedule and a range of 1 to 499.
            return calendar != nullptr && calendar->GetHasDateTimeSchedule() && calendar->GetDateRange() > 0 &&
                   calendar->GetDateRange() < 500;
        };

        std::unique_ptr<QVDBStudent> student;
        {
            // The table is held open just for this read; the record is owned by student and lives
            // on through the runs. Record 0 is taken to be K0, the first student written.
            PaneTableOpen open(school->m_STUD);
            student.reset(school->m_STUD->Get(0));
        }
        // The roster cache and both panes are new in each run, so none of them starts out filled.
        // The lookup lists and the calendar context are shared by all seven runs, and the lowest
        // time is kept.
        for (int run = 0; run < 7; ++run) {
            RosterCache roster;
            SchedulePane schedule("Students", "student", sources, &roster);
            AttendancePane attendance(&schedule);
            auto const start = std::chrono::steady_clock::now();
            // The calendar is selected and updated before the panes, which reach it through
            // sources. Only attendance is bound to the student; it was given the schedule pane
            // when it was made.
            context.Select(int32_t(student->GetCalendarIdx()));
            context.Update(nullptr);
            attendance.Bind(student.get());
            attendance.Update(nullptr);
            schedule.Update(nullptr);
            double const ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            // A check that the panes really were filled, made once and after the clock has been
            // read. The "Date" view must have one row for each day in the calendar's range. A
            // mismatch is reported but does not stop the bench.
            if (run == 0) {
                attendance.SelectView("Date");
                attendance.Update(nullptr);
                int32_t const days = int32_t(context.Current() != nullptr ? context.Current()->GetDateRange() : 0);
                if (attendance.RowCount() != days || days == 0 || schedule.RowCount() == 0)
                    std::fprintf(stderr, "pane_bench: expected %d days and some classes, got %d and %d\n", days,
                                 attendance.RowCount(), schedule.RowCount());
            }
            best = ms < best ? ms : best;
            roster.EmptySections();
        }
    }
    return best;
}

double Measure(std::string const& scratch, int students)
{
    std::string const folder = scratch + "/school" + std::to_string(students);
    std::string const card = scratch + "/card" + std::to_string(students);
    WriteSchool(folder, students);
    // The quotes keep paths with spaces whole. Both output streams go to the log, so the bench's
    // own output stays short.
    std::string const command = std::string("'") + CARD_WRITER_PROGRAM + "' tarsel '" + folder + "' '" + card +
                                "' --no-photos >'" + scratch + "/writer.log' 2>&1";
    // Exiting here skips the clean-up in main, which leaves the log in place for the message to
    // point to.
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "pane_bench: card_writer failed; see %s/writer.log\n", scratch.c_str());
        std::exit(1);
    }
    double const ms = TimePanes(card);
    if (ms < 0)
        std::exit(1);
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    int const students = argc > 1 ? std::atoi(argv[1]) : 4000;
    // Student 0 is the special one, so at least one more is needed to have an ordinary student in
    // the school.
    if (students < 2) {
        std::fprintf(stderr, "usage: pane_bench [students (at least 2)]\n");
        return 2;
    }
    std::string const scratch =
        (std::filesystem::temp_directory_path() / ("pane_bench." + std::to_string(::getpid()))).string();
    double const small = Measure(scratch, 300);
    double const large = Measure(scratch, students);
    std::filesystem::remove_all(scratch);
    // Above 1, the ratio is the slowdown on the larger school: 4 ms against 5 ms gives 1.25.
    std::printf("both panes, one student with %d facts: %.2f ms at 300 students, %.2f ms at %d students "
                "(ratio %.2f; goal under 50 ms and 1.5)\n",
                kDays * kPeriods, small, large, students, large / small);
    return 0;
}
