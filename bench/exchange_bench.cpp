// Card data exchange benchmark: builds one desktop school through the school
// model (250 staff with 5 custom fields each, 1,400 sections, 20 custom-field
// definitions and, per student, 7 enrolments, 28 grades, 100 attendance
// facts, 2 contacts, 5 custom fields, a locker, a term and a daily schedule
// and 7 aggregates; two students in three have a photo, one in ten is
// inactive), then runs the card data exchange over it three times: in the
// clear and enciphered with every privacy switch on, and in the clear with
// the switches off that filter fields and records without withholding a
// table the school fills (so that every filter does its most work on the
// same records). For each run it prints the records copied per second; for
// the enciphered run also the megabytes the engine enciphered, as counted by
// the engine itself. Last it times the
// card's engine against nettle's raw AES-128-ECB over the same buffers, once
// in 1 MiB buffers and once in 128-byte ones (the size of a typical record).
//
//   exchange_bench [students]     default 4000
//
// Everything is written below a fresh folder in /tmp, removed at the end.

#include <nettle/aes.h>
#include <stdlib.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "iprogress.h"
#include "qvcarddataexchange.h"
#include "qvcardupdateprefs.h"
#include "qvconnectprefs.h"
#include "qvdbcontact.h"
#include "qvdbpersonsection.h"
#include "qvdbschedule.h"
#include "qvdbschool.h"
#include "qvdbschooldatabase.h"
#include "qvdbschooltables.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbstudentaggr.h"
#include "qvdbstudentatt.h"
#include "qvdbstudentbinscore.h"
#include "qvdbstudentsched.h"
#include "qvldbdatabase.h"
#include "qvschoolconf.h"
#include "qvdblocker.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"
#include "xdbtable.h"
#include "xexception.h"
#include "xfilespec.h"
#include "xprogress.h"
#include "xrijndaelengine.h"
#include "xvector.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Reads the clock a second time, so the result covers everything between the caller's own
// Clock::now() and this call. steady_clock never runs backwards, so a change of the system time
// during a run can't distort or negate the result.
double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Swallows text, position and size updates, so the timed exchange pays for the progress calls but
// not for any output.
class SilentBar : public IProgress {
public:
    explicit SilentBar(IProgress* parent) : IProgress(parent) {}

protected:
    void DoText(char const*) override {}
    void DoPosition(uint32_t) override {}
    void DoSize(uint32_t) override {}
};

// Gives the exchange a complete progress tree, a total bar under this object and a job bar under
// the total, with nothing drawn.
class SilentProgress : public XProgress {
public:
    // Members are built in declaration order, so m_total must stay declared before m_job, which
    // takes it as its parent.
    SilentProgress() : XProgress(0), m_total(this), m_job(&m_total)
    {
        // These pointers refer to the object's own members. A copy would still point into the
        // source object, so keep it where it was built and pass it by address.
        m_totalNode = &m_total;
        m_jobNode = &m_job;
    }

private:
    SilentBar m_total;
    SilentBar m_job;
};

// The card's engine, counting the bytes it enciphers.
class CountingEngine : public XRijndaelEngine {
public:
    // Counts first and then lets the real engine do the work, so the enciphered result is the same
    // as without counting.
    void EncryptInPlace(void* data, uint32_t size) const override
    {
        // Only whole 16-byte blocks count: a size of 100 adds 96, and a size of 15 adds nothing. A
        // null buffer adds nothing either.
        if (data != nullptr)
            m_bytes += size & ~uint32_t(15);
        XRijndaelEngine::EncryptInPlace(data, size);
    }
    uint64_t Bytes() const { return m_bytes; }
    void Zero() { m_bytes = 0; }

private:
    // Mutable because EncryptInPlace is const in the base class and the override still has to
    // count.
    mutable uint64_t m_bytes = 0;
};

// Puts count records that make(record, i) fills into the table.
template <class Record, class Make>
void PutRecords(QVDBSchoolDatabase& db, XDBTable* table, uint32_t count, Make const& make)
{
    // The table stays open for the whole batch, so opening and closing are paid once per table and
    // not once per record.
    table->OpenReadWrite();
    for (uint32_t i = 0; i < count; i++) {
        // A fresh record for each i, so a field that make leaves alone keeps its constructed value
        // and doesn't inherit the previous record's.
        Record record(&db);
        make(record, i);
        table->Put(&record);
    }
    table->Close();
}

// The format must hold exactly one unsigned conversion such as %u or %05u; it isn't a literal
// here, so the compiler may not catch a mismatch. Results longer than 63 characters are cut off.
std::string Text(char const* format, uint32_t n)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, unsigned(n));
    return buffer;
}

// Writes 5,720 records that don't depend on the student count, plus 153 for each student: 617,720
// at the default 4000. Everything is derived from the loop index, so equal arguments give equal
// data. Owner and link indexes are computed from the same counters, so they rely on the tables
// being empty at the start and on records being numbered from 0 in the order they are put.
void BuildSchool(QVDBSchoolDatabase& db, uint32_t students)
{
    uint32_t const staff = 250;
    uint32_t const sections = 1400;
    PutRecords<QVDBStaff>(db, db.m_STAF, staff, [](QVDBStaff& r, uint32_t i) {
        r.PutAdminKey(Text("T%05u", i).c_str());
        r.PutFirstName(Text("Teacher%u", i).c_str());
        r.PutLastName(Text("Staffer%u", i % 97).c_str());
        r.PutIDNumber(Text("E%06u", i).c_str());
        r.PutSex(1 + i % 2);
        r.PutSSN(Text("%09u", 100000000 + i).c_str());
        r.SetDefinedExplicit();
    });
    uint32_t const definitions = 20;
    PutRecords<XDBCustomFieldDef>(db, db.m_CDEF, definitions, [](XDBCustomFieldDef& r, uint32_t i) {
        r.PutImportKey(Text("FIELD%u", i).c_str());
        r.PutTitle(Text("Field %u", i).c_str());
        r.PutFieldType(i % 5);
    });
    // Five consecutive records share an owner: record 17 belongs to staff member 3 and uses
    // definition 17. Because 20 is a multiple of 5, no owner gets the same definition twice.
    PutRecords<XDBCustomField>(db, db.m_STAF_CUST, 5 * staff, [&](XDBCustomField& r, uint32_t i) {
        r.PutOwnerIdx(i / 5);
        r.PutFieldDefIdx(i % definitions);
        r.PutValue(Text("value %u", i).c_str());
    });
    PutRecords<QVDBSection>(db, db.m_SECT, sections, [](QVDBSection& r, uint32_t i) {
        r.PutAdminKey(Text("SEC%05u", i).c_str());
        r.PutName(Text("Course section %u", i).c_str());
    });
    PutRecords<QVDBSchedule>(db, db.m_SECT_SCHE, sections, [](QVDBSchedule& r, uint32_t i) { r.PutOwnerIdx(i); });
    // Deals the sections out in turn. With 1400 sections and 250 staff, the first 150 staff get
    // six each and the other 100 get five.
    PutRecords<QVDBPersonSection>(db, db.m_STAF_SECT, sections, [&](QVDBPersonSection& r, uint32_t i) {
        r.PutOwnerIdx(i % staff);
        r.PutLinkedRecordIdx(i);
    });
    PutRecords<QVDBStudent>(db, db.m_STUD, students, [](QVDBStudent& r, uint32_t i) {
        r.PutAdminKey(Text("S%07u", i).c_str());
        // The cycle lengths 1013 and 2039 have no common factor, so a first and last name pair
        // repeats only after 2,065,507 students, which is beyond the limit main accepts.
        r.PutFirstName(Text("First%u", i % 1013).c_str());
        r.PutLastName(Text("Last%u", i % 2039).c_str());
        r.PutIDNumber(Text("%08u", 10000000 + i).c_str());
        r.PutGradeLevel(Text("%02u", 9 + i % 4).c_str());
        r.PutSex(i % 3);
        r.PutPhotoIdx(i % 3 == 2 ? 0xFFFFFFFFu : i);
        r.PutActive(i % 10 != 9);
        r.PutBirthDate(XDate(140000 + i % 2000));
        r.PutStateID(Text("ST%07u", i).c_str());
        r.PutBusIn(Text("Bus %u", i % 40).c_str());
        r.PutSSN(Text("%09u", 200000000 + i).c_str());
        r.SetDefinedExplicit();
    });
    PutRecords<XDBCustomField>(db, db.m_STUD_CUST, 5 * students, [&](XDBCustomField& r, uint32_t i) {
        r.PutOwnerIdx(i / 5);
        r.PutFieldDefIdx(i % definitions);
        r.PutValue(Text("value %u", i).c_str());
    });
    PutRecords<QVDBLocker>(db, db.m_STUD_LOCK, students, [](QVDBLocker& r, uint32_t i) {
        r.PutOwnerIdx(i);
        r.PutLockerNum(Text("L%05u", i).c_str());
        r.PutCombo(Text("%02u-17-33", i % 40).c_str());
    });
    // Student s takes seven consecutive sections starting at 7 * s, wrapping at 1400. Student 200
    // therefore starts at section 0 again, and 4000 students put 20 in each section.
    PutRecords<QVDBPersonSection>(db, db.m_STUD_SECT, 7 * students, [&](QVDBPersonSection& r, uint32_t i) {
        r.PutOwnerIdx(i / 7);
        r.PutLinkedRecordIdx(i % sections);
    });
    // Four bins for each of the seven enrolled sections. Record 30 belongs to student 1, section
    // 7, bin 2, and section 7 is the first one student 1 is enrolled in above. Changing the 7 or
    // the 4 in one place breaks this match.
    PutRecords<QVDBStudentBinScore>(db, db.m_STUD_BSCR, 28 * students, [&](QVDBStudentBinScore& r, uint32_t i) {
        r.PutOwnerIdx(i / 28);
        r.PutSectionIdx((i / 4) % sections);
        r.PutBinIdx(i % 4);
        r.PutGradeDefIdx(3);
        r.PutScore(0x80000000u + 1000 * (60 + i % 40));
    });
    // The dates cycle through 180 values, so the 100 facts of one student all fall on different
    // dates. This is the largest table: at the limit of 1,000,000 students the count is
    // 100,000,000, which still fits in uint32_t.
    PutRecords<QVDBStudentAtt>(db, db.m_STUD_ADTM, 100 * students, [&](QVDBStudentAtt& r, uint32_t i) {
        r.PutOwnerIdx(i / 100);
        r.PutDate(XDate(150000 + i % 180));
        r.PutSectionIdx(i % sections);
        r.PutAttCodeIdx(i % 3);
    });
    PutRecords<QVDBContact>(db, db.m_STUD_CONT, 2 * students, [](QVDBContact& r, uint32_t i) {
        r.PutOwnerIdx(i / 2);
        r.PutFirstName(Text("Parent%u", i % 811).c_str());
        // Uses the student's own last name: contacts 6 and 7 both belong to student 3 and are
        // called Last3.
        r.PutLastName(Text("Last%u", (i / 2) % 2039).c_str());
        r.PutRelationship(i % 2 ? "Mother" : "Father");
    });
    PutRecords<QVDBStudentTermSched>(db, db.m_STUD_TSCH, students,
                                     [](QVDBStudentTermSched& r, uint32_t i) { r.PutOwnerIdx(i); });
    PutRecords<QVDBStudentDailySched>(db, db.m_STUD_DSCH, students,
                                      [](QVDBStudentDailySched& r, uint32_t i) { r.PutOwnerIdx(i); });
    // Owner and section follow the same formulas as the enrolments, so there is one aggregate per
    // enrolment, and the copied student ID and section name agree with the records they refer to.
    PutRecords<QVDBStudentAggr>(db, db.m_STUD_AGGR, 7 * students, [&](QVDBStudentAggr& r, uint32_t i) {
        r.PutOwnerIdx(i / 7);
        r.PutSectionIdx(i % sections);
        r.PutSectionName(Text("Course section %u", i % sections).c_str());
        r.PutStudentName(Text("Last%u, First", (i / 7) % 2039).c_str());
        r.PutStaffNames(Text("Staffer%u", i % 97).c_str());
        r.PutRoom(Text("R%03u", i % 120).c_str());
        r.PutStudentID(Text("%08u", 10000000 + i / 7).c_str());
        r.PutFirstGrade("B+");
        r.PutSecondGrade("A-");
    });
}

// Sums over the whole table list and not just the tables BuildSchool fills, so a table added to
// the list is counted without a change here.
uint64_t RecordCount(QVDBSchoolDatabase& db)
{
    uint64_t count = 0;
    for (uint32_t i = 0; i < QVDBSchoolTables::kCount; i++)
        count += db.GetTableByTag(QVDBSchoolTables::Get(i)->tag)->GetCountEvenClosed();
    return count;
}

// MB/s of enciphering total bytes in place, chunk bytes at a time.
template <class Encipher>
double Rate(std::vector<uint8_t>& buffer, uint32_t chunk, uint64_t total, Encipher const& encipher)
{
    // The chunk must not exceed the buffer, or the inner loop never runs and the outer one never
    // ends. Each pass enciphers the output of the pass before it.
    Clock::time_point const start = Clock::now();
    uint64_t done = 0;
    while (done < total) {
        for (size_t at = 0; at + chunk <= buffer.size() && done < total; at += chunk, done += chunk)
            encipher(buffer.data() + at, chunk);
    }
    // Divides by the bytes actually processed, which can exceed total by less than one chunk. A
    // megabyte is 1,000,000 bytes here, although the buffers are sized in MiB.
    return double(done) / 1e6 / Seconds(start);
}

void CompareEngineWithNettle()
{
    XRijndaelEngine engine;
    engine.PutPassword(XString("bench"));
    uint8_t key[16];
    // Both sides use the key derived from the same password, and both are set up before the timing
    // starts, so only the enciphering is compared.
    XRijndaelEngine::DeriveKey(XString("bench"), key);
    struct aes128_ctx ctx;
    aes128_set_encrypt_key(&ctx, key);

    std::vector<uint8_t> buffer(1 << 20);
    for (size_t i = 0; i < buffer.size(); i++)
        buffer[i] = uint8_t(i * 131);
    // 512 MiB for each measurement: 512 calls with the large buffer, 4,194,304 with the small one.
    // The small one therefore shows the cost per call.
    uint64_t const total = uint64_t(512) << 20;
    std::printf("\n%-12s %14s %14s %8s\n", "buffer", "engine MB/s", "nettle MB/s", "ratio");
    for (uint32_t chunk : {uint32_t(1) << 20, uint32_t(128)}) {
        double const mine = Rate(buffer, chunk, total, [&](uint8_t* p, uint32_t n) { engine.EncryptInPlace(p, n); });
        // nettle requires a length that is a multiple of 16, which both chunk sizes are, and
        // allows source and destination to be the same buffer.
        double const raw = Rate(buffer, chunk, total, [&](uint8_t* p, uint32_t n) { aes128_encrypt(&ctx, n, p, p); });
        std::printf("%-12s %14.1f %14.1f %7.0f%%\n", chunk == 128 ? "128 B" : "1 MiB", mine, raw, 100.0 * mine / raw);
    }
}

} // namespace

int main(int argc, char** argv)
{
    uint32_t students = 4000;
    if (argc > 1) {
        char* end = nullptr;
        unsigned long const n = std::strtoul(argv[1], &end, 10);
        // Rejects text without digits, trailing characters as in "12x", zero and anything above
        // the limit. An overflowing number comes back from strtoul as its largest value and so
        // fails the last test.
        if (end == argv[1] || *end != '\0' || n == 0 || n > 1000000) {
            std::fprintf(stderr, "usage: exchange_bench [students]   (1 to 1000000, default 4000)\n");
            return 2;
        }
        students = uint32_t(n);
    }

    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char folderName[] = "/tmp/exchange_bench.XXXXXX";
    if (mkdtemp(folderName) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    std::string const folder = folderName;
    int status = 0;
    // A failure in here sets the status and falls through to the removal of the folder. The
    // database object lives inside the block, so it is destroyed before its files are deleted.
    try {
        fs::create_directories(folder + "/local");
        fs::create_directories(folder + "/TempDB");
        QVLDBDatabase local(XFileSpec((folder + "/local/").c_str()), 100000000, nullptr);
        local.Reset(nullptr);
        {
            QVDBSchoolTable* schools = local.GetSchoolTable();
            schools->OpenReadWrite();
            std::unique_ptr<QVDBSchool> record(schools->FindOrNewByID(XString("B1")));
            record->PutName("Bench High");
            // The school has to be stored under its ID before LoadSchoolDB can be asked for "B1"
            // below.
            schools->Put(record.get());
            schools->Close();
        }
        uint64_t records = 0;
        {
            Clock::time_point const start = Clock::now();
            // The school object lives only in this block, so it is destroyed before the exchange
            // runs over the same data; only the record count is kept.
            std::unique_ptr<QVDBSchoolDatabase> school(local.LoadSchoolDB(XString("B1")));
            school->Reset(nullptr);
            BuildSchool(*school, students);
            records = RecordCount(*school);
            std::printf("desktop school: %u students, %" PRIu64 " records, built in %.2f s\n", unsigned(students),
                        records, Seconds(start));
        }

        QVConnectPrefs appPrefs;
        QVCardUpdatePrefs cardPrefs;
// Applied to each entry of the switch list and ignores its default, so a switch added to that list
// is turned on here as well.
#define QV_BENCH_ALL_ON(name, initial) cardPrefs.name = true;
        QV_CARD_UPDATE_SWITCHES(QV_BENCH_ALL_ON)
#undef QV_BENCH_ALL_ON
        XVector schools;
        XVector vendors;
        auto* school = new QVSchoolConf;
        // The same ID as the school record created above; the two must be changed together.
        school->SetSerial(XString("B1"));
        school->SetSiteName(XString("Bench High"));
        schools.Append(school);

        std::printf("\n%-10s %10s %14s %12s\n", "card", "seconds", "records/s", "MB enciphered");
        struct Run {
            char const* name;
            bool encrypt;
            bool filtered;
        };
        // The filtered run must come last: it clears switches in the cardPrefs shared by all runs,
        // and nothing sets them again.
        for (Run const run : {Run{"clear", false, false}, Run{"encrypted", true, false}, Run{"filtered", false, true}}) {
            bool const encrypt = run.encrypt;
            if (run.filtered) {
                // Every switch whose filter changes fields or records of a
                // table the school fills, and that withholds no such table.
                for (bool QVCardUpdatePrefs::*include :
                     {&QVCardUpdatePrefs::IncludeStudBus, &QVCardUpdatePrefs::IncludeStudCom,
                      &QVCardUpdatePrefs::IncludeStudDemogs, &QVCardUpdatePrefs::IncludeStudInactive,
                      &QVCardUpdatePrefs::IncludeStudLockerCombo, &QVCardUpdatePrefs::IncludeStudLunch,
                      &QVCardUpdatePrefs::IncludeStudMedical, &QVCardUpdatePrefs::IncludeStudNotes,
                      &QVCardUpdatePrefs::IncludeStudSchoolInfo, &QVCardUpdatePrefs::IncludeStudSSN,
                      &QVCardUpdatePrefs::IncludeStaffCom, &QVCardUpdatePrefs::IncludeStaffInactive,
                      &QVCardUpdatePrefs::IncludeStaffMedical, &QVCardUpdatePrefs::IncludeStaffSchoolInfo,
                      &QVCardUpdatePrefs::IncludeStaffSSN})
                    cardPrefs.*include = false;
            }
            // Each run starts with an empty output folder, and clearing it stays outside the timed
            // part.
            fs::remove_all(folder + "/TempDB");
            fs::create_directories(folder + "/TempDB");
            // A new engine per run starts the byte count at zero. It is declared before the
            // exchange that uses it, so it is destroyed after it.
            CountingEngine engine;
            SilentProgress progress;
            QVCardDataExchange exchange(&appPrefs, &cardPrefs, &schools, &vendors);
            exchange.UseEngine(&engine);
            Clock::time_point const start = Clock::now();
            exchange.ExchangeSchools(&progress, &local, XFileSpec((folder + "/TempDB/").c_str()),
                                     XString("bench-password"), encrypt, 42);
            double const seconds = Seconds(start);
            // The rate uses the record count of the desktop school, the same for all three runs,
            // so it also counts records that the filtered run leaves out.
            std::printf("%-10s %10.2f %14.0f %12.1f\n", run.name, seconds,
                        double(records) / seconds, double(engine.Bytes()) / 1e6);
        }
        // Frees the QVSchoolConf created above, after the last exchange that was given the list.
        QVSchoolConf::DeleteAll(schools);
        CompareEngineWithNettle();
    } catch (XException const& e) {
        std::fprintf(stderr, "exchange_bench: %s (%d)\n", e.what(), e.Code());
        status = 1;
    } catch (std::exception const& e) {
        std::fprintf(stderr, "exchange_bench: %s\n", e.what());
        status = 1;
    }
    std::error_code ec;
    // The error_code form doesn't throw, so a failed removal leaves the exit status as it is.
    fs::remove_all(folder, ec);
    return status;
}
