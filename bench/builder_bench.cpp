// Table builder benchmark: generates a school straight into a desktop school
// database (students, sections of seven periods, meetings, enrolments, a
// calendar of school days and attendance facts, half by period and half by
// section), then runs the builder over it and prints the generation time and
// each phase's wall time and peak resident memory.
//
//   builder_bench [students sections days percent]   default: 4000 7 180 5
//
// sections: sections per student (one per period); days: school days;
// percent: the share of a student's meetings that have an absence. Phases
// are cut at the builder's job texts; the peak memory of each is measured
// from a reset of the process's high-water mark (/proc/self/clear_refs).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "qvdbcaldate.h"
#include "qvdbcalendar.h"
#include "qvdbmeeting.h"
#include "qvdbperiod.h"
#include "qvdbpersonsection.h"
#include "qvdbroom.h"
#include "qvdbrotday.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbstudentaggr.h"
#include "qvdbstudentatt.h"
#include "qvdbstudentsched.h"
#include "qvdbterm.h"
#include "qvldbdatabase.h"
#include "qvldboptimtablebuilder.h"
#include "qvldbschooldatabase.h"
#include "xdate.h"
#include "xexception.h"
#include "xprogress.h"
#include "xtestfolder.h"

namespace {

using Clock = std::chrono::steady_clock;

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

// A job bar that closes one phase and opens the next at each text.
class PhaseBar : public IProgress {
public:
    explicit PhaseBar(IProgress* parent) : IProgress(parent) {}
    ~PhaseBar() override { Close(); }

    void Close()
    {
        if (m_name.empty())
            return;
        double const seconds = std::chrono::duration<double>(Clock::now() - m_start).count();
        std::printf("%-52s %9.3f s %9ld kB\n", m_name.c_str(), seconds, PeakKB());
        m_name.clear();
    }

protected:
    void DoText(char const* text) override
    {
        Close();
        m_name = text;
        ResetPeak();
        m_start = Clock::now();
    }
    void DoPosition(uint32_t) override {}
    void DoSize(uint32_t) override {}

private:
    std::string m_name;
    Clock::time_point m_start;
};

class QuietBar : public IProgress {
public:
    explicit QuietBar(IProgress* parent) : IProgress(parent) {}

protected:
    void DoText(char const*) override {}
    void DoPosition(uint32_t) override {}
    void DoSize(uint32_t) override {}
};

class BenchProgress : public XProgress {
public:
    BenchProgress() : XProgress(0), total(this), job(&total)
    {
        m_totalNode = &total;
        m_jobNode = &job;
    }
    QuietBar total;
    PhaseBar job;

protected:
    void DoText(char const*) override {}
    void DoPosition(uint32_t) override {}
    void DoSize(uint32_t) override {}
};

// Stores the record in the open table and returns its record index.
uint32_t Put(XDBTable* table, XDBRecord* record)
{
    std::unique_ptr<XDBRecord> owned(record);
    owned->SetModified();
    table->Put(owned.get());
    return owned->GetRecordIdx();
}

struct Sizes {
    uint32_t students = 4000;
    uint32_t sections = 7;
    uint32_t days = 180;
    uint32_t percent = 5;
};

// The school: terms S1 and S2 under a year, days A and B alternating, one
// period per section slot, sections of about 25 students each in their
// period, a teacher per five sections.
void Generate(QVLDBSchoolDatabase* db, Sizes const& n)
{
    uint32_t const first = XDate().FromYMD(2024, 9, 2).Raw();
    uint32_t const last = first + n.days - 1;

    db->m_TERM->OpenReadWrite();
    auto term = [&](char const* key, uint32_t start, uint32_t end) {
        auto* t = new QVDBTerm(db);
        t->PutOwnerIdx(0);
        t->PutAdminKey(key);
        t->PutCode(key);
        t->PutName(key);
        t->PutUInt32(QVDBTerm::kStartDate, start);
        t->PutUInt32(QVDBTerm::kEndDate, end);
        return Put(db->m_TERM, t);
    };
    uint32_t const year = term("YEAR", first, last);
    uint32_t const half = first + n.days / 2;
    uint32_t const terms[] = {term("S1", first, half - 1), term("S2", half, last)};
    (void)year;
    db->m_TERM->Close();

    db->m_ROTD->OpenReadWrite();
    uint32_t rotDays[2];
    for (int d = 0; d < 2; ++d) {
        auto* r = new QVDBRotDay(db);
        r->PutOwnerIdx(0);
        r->PutAdminKey(d ? "B" : "A");
        rotDays[d] = Put(db->m_ROTD, r);
    }
    db->m_ROTD->Close();

    db->m_PERD->OpenReadWrite();
    std::vector<uint32_t> periods;
    for (uint32_t p = 0; p < n.sections; ++p) {
        auto* r = new QVDBPeriod(db);
        r->PutOwnerIdx(0);
        std::string const code = std::to_string(p + 1);
        r->PutAdminKey(("P" + code).c_str());
        r->PutCode(code.c_str());
        r->PutName(code.c_str());
        periods.push_back(Put(db->m_PERD, r));
    }
    db->m_PERD->Close();

    db->m_CDAT->OpenReadWrite();
    for (uint32_t k = 0; k < n.days; ++k) {
        auto* date = new QVDBCalDate(db);
        date->PutOwnerIdx(0);
        date->PutUInt32(QVDBCalDate::kDate, first + k);
        date->PutDailyAttValue(1.0f);
        date->PutRotDayIdx(rotDays[k % 2]);
        Put(db->m_CDAT, date);
    }
    db->m_CDAT->Close();

    uint32_t const perPeriod = (n.students + 24) / 25;
    uint32_t const sectionCount = perPeriod * n.sections;
    XDBTable* const tables[] = {db->m_ROOM, db->m_STAF, db->m_SECT, db->m_IMP_MEET, db->m_STAF_SECT,
                                db->m_STUD, db->m_STUD_SECT, db->m_STUD_APER, db->m_STUD_ASEC};
    for (XDBTable* table : tables)
        table->OpenReadWrite();
    for (uint32_t r = 0; r < perPeriod; ++r) {
        auto* room = new QVDBRoom(db);
        std::string const key = "R" + std::to_string(r);
        room->PutAdminKey(key.c_str());
        room->PutName(key.c_str());
        Put(db->m_ROOM, room);
    }
    for (uint32_t t = 0; t < (sectionCount + 4) / 5; ++t) {
        auto* staff = new QVDBStaff(db);
        std::string const key = "T" + std::to_string(t);
        staff->PutAdminKey(key.c_str());
        staff->PutFirstName("Ann");
        staff->PutLastName(key.c_str());
        Put(db->m_STAF, staff);
    }
    // Section s meets in period s % sections, in room s / sections, in
    // term S1 or S2 on both days.
    for (uint32_t s = 0; s < sectionCount; ++s) {
        auto* section = new QVDBSection(db);
        std::string const key = "S" + std::to_string(s);
        section->PutAdminKey(key.c_str());
        section->PutName(key.c_str());
        Put(db->m_SECT, section);
        auto* meeting = new QVDBMeeting(db);
        meeting->PutOwnerIdx(s);
        meeting->PutTermIdx(terms[(s / n.sections) % 2]);
        meeting->PutPeriodIdx(periods[s % n.sections]);
        meeting->PutRoomIdx(s / n.sections);
        Put(db->m_IMP_MEET, meeting);
        auto* teaches = new XDBOwnedRecord(db);
        teaches->PutOwnerIdx(s / 5);
        teaches->PutLinkedRecordIdx(s);
        Put(db->m_STAF_SECT, teaches);
    }

    uint32_t seed = 12345;
    auto random = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFFFF;
    };
    for (uint32_t u = 0; u < n.students; ++u) {
        auto* student = new QVDBStudent(db);
        std::string const key = std::to_string(100000 + u);
        student->PutAdminKey(key.c_str());
        student->PutLastName(key.c_str());
        student->SetDefinedExplicit();
        Put(db->m_STUD, student);
        for (uint32_t p = 0; p < n.sections; ++p) {
            uint32_t const s = (u % perPeriod) * n.sections + p;
            auto* link = new XDBOwnedRecord(db);
            link->PutOwnerIdx(u);
            link->PutLinkedRecordIdx(s);
            Put(db->m_STUD_SECT, link);
            // Absences on a share of the days the section's term holds.
            uint32_t const termFirst = (s / n.sections) % 2 ? half : first;
            uint32_t const termDays = (s / n.sections) % 2 ? last + 1 - half : half - first;
            for (uint32_t k = 0; k < termDays; ++k) {
                if (random() % 100 >= n.percent)
                    continue;
                bool const byPeriod = random() % 2 == 0;
                auto* fact = new QVDBStudentAtt(db);
                fact->PutOwnerIdx(u);
                fact->PutUInt32(QVDBStudentAtt::kDate, termFirst + k);
                fact->PutTimeFrameIdx(byPeriod ? periods[p] : s);
                fact->PutUInt32(QVDBStudentAtt::kAbsent, 100);
                Put(byPeriod ? db->m_STUD_APER : db->m_STUD_ASEC, fact);
            }
        }
    }
    db->CloseAllTables();
}

} // namespace

int main(int argc, char** argv)
{
    Sizes n;
    uint32_t* const fields[] = {&n.students, &n.sections, &n.days, &n.percent};
    for (int i = 1; i < argc && i <= 4; ++i)
        *fields[i - 1] = static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 10));
    if (n.sections == 0 || n.days == 0 || n.students == 0) {
        std::fprintf(stderr, "usage: builder_bench [students sections days percent]\n");
        return 2;
    }
    try {
        XTestFolder folder("builderbench.");
        QVLDBDatabase district(folder.Spec(), 200000000, nullptr);
        district.Reset(nullptr);
        std::unique_ptr<QVLDBSchoolDatabase> db(
            static_cast<QVLDBSchoolDatabase*>(district.LoadSchoolDB(XString("BENCH"))));
        db->Reset(nullptr);

        std::printf("%u students, %u sections each, %u days, %u%% absent\n", n.students, n.sections, n.days,
                    n.percent);
        ResetPeak();
        auto const start = Clock::now();
        Generate(db.get(), n);
        std::printf("%-52s %9.3f s %9ld kB\n", "Generating the school (in place of an import)",
                    std::chrono::duration<double>(Clock::now() - start).count(), PeakKB());
        std::printf("facts: %u by period, %u by section\n", db->m_STUD_APER->GetCountEvenClosed(),
                    db->m_STUD_ASEC->GetCountEvenClosed());

        QVLDBOptimTableBuilder builder{XDateTime()};
        BenchProgress progress;
        auto const build = Clock::now();
        builder.BuildTables(&progress, nullptr, db.get(), 1, nullptr);
        progress.job.Close();
        std::printf("%-52s %9.3f s\n", "Whole build", std::chrono::duration<double>(Clock::now() - build).count());
        std::printf("date/time facts: %u, term schedules: %u, aggregates: %u\n",
                    db->m_STUD_ADTM->GetCountEvenClosed(), db->m_STUD_TSCH->GetCountEvenClosed(),
                    db->m_STUD_AGGR->GetCountEvenClosed());
        db.reset();
    } catch (XException const& e) {
        std::fprintf(stderr, "builder_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
