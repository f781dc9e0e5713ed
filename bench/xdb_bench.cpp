// Record database benchmark: inserts N variable records carrying a text key and
// a word key, each under its own index, into a desktop table, closes it,
// reopens it and walks the text index in order; then the same rows with the
// same two indexes in SQLite inside one transaction. Prints records per second
// for both, their ratio, and the peak memory of each run.
//
//   xdb_bench [-e | -s] [-m BYTES] [-r RUNS] [count ...]    default: 10000 100000 1000000
//   -e runs the engine only, -s SQLite only (for profiling one side);
//   -m sets the engine database's memory budget (default 100000000);
//   -r runs each side RUNS times per count, alternating (default 7 below
//      1,000,000 records, 3 from there on).
//
// A shared machine makes single runs noisy: each count prints every run's
// ratio, the best run of each side and the ratio of the two bests (the
// figure to quote), the ratio of the least processor times (which waiting
// for a busy machine's processors does not disturb), and the median of the
// run ratios.
// Each run happens in a child process of its own so that its peak memory
// (the child's maximum resident set) is its own.

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "xdbdatabase.h"
#include "xdbindex.h"
#include "xdbvariablerec.h"
#include "xdbvariablerectable.h"
#include "xexception.h"
#include "xfilespec.h"

namespace {

// ---------------------------------------------------------------------------
// The rows: a deterministic mix of upper- and lower-case names and words.

struct Row {
    char name[24];
    uint32_t word;
};

class RowMaker {
public:
    explicit RowMaker(uint64_t start) : m_state(start) {}
    void Next(Row& row) {
        const uint64_t a = Step();
        const uint64_t b = Step();
        char* p = row.name;
        const int len = 6 + int(a % 10);
        for (int i = 0; i < len; ++i) {
            const unsigned letter = unsigned((a >> (4 + 5 * (i % 8))) ^ (b >> (3 * i))) % 26;
            *p++ = char(((b >> (i + 20)) & 1) ? 'A' + letter : 'a' + letter);
        }
        std::snprintf(p, sizeof(row.name) - size_t(len), "%05u", unsigned(b % 100000));
        row.word = uint32_t(b >> 32);
    }

private:
    uint64_t Step() {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return m_state ^ (m_state >> 29);
    }
    uint64_t m_state;
};

// ---------------------------------------------------------------------------
// The engine's side: one string slot, one word after the common header.

class BenchRec : public XDBVariableRec {
public:
    enum { kFixedSize = 12, kSlots = 1 };
    explicit BenchRec(XDBDatabase* db) : XDBVariableRec(db, kSlots, kFixedSize) {}
    BenchRec(XDBDatabase* db, uint32_t n, void* data, uint32_t size)
        : XDBVariableRec(db, kSlots, kFixedSize, n, data, size) {}

    uint32_t GetWord() const { return GetUInt32(2); }
    void PutWord(uint32_t value) { PutUInt32(2, value); }

    static int CompareName(const void* a, const void* b) {
        const int c = CompareStrCI(a, b, 0);
        return c ? c : CompareIdx(a, b);
    }
    static int CompareWord(const void* a, const void* b) {
        const uint32_t x = static_cast<const BenchRec*>(a)->GetWord();
        const uint32_t y = static_cast<const BenchRec*>(b)->GetWord();
        if (x != y) return x < y ? -1 : 1;
        return CompareIdx(a, b);
    }
};

class BenchTable : public XDBVariableRecTable {
public:
    BenchTable(XDBDatabase* db, char const* tag) : XDBVariableRecTable(db, tag) {
        m_name = AddIndex(BenchRec::CompareName, "NAME");
        m_word = AddIndex(BenchRec::CompareWord, "WORD");
    }
    XDBRecord* Get(uint32_t n) override {
        uint32_t size = 0;
        void* data = GetIdx(n, size);
        if (!data) return nullptr;
        std::unique_ptr<BenchRec> rec(new BenchRec(m_database, n, data, size));
        rec->AssignVariableData();
        return rec.release();
    }
    void SchemaRecord(XXMLFile& file) override {
        XDBRecord::SchemaFixed(file);
        XDBRecord::SchemaUInt32(file, "Word");
        XDBVariableRec::SchemaVariable(file);
        XDBRecord::SchemaString(file, "Name");
    }
    XDBIndex* m_name;
    XDBIndex* m_word;
};

class BenchDatabase : public XDBDatabase {
public:
    BenchDatabase(const XFileSpec& folder, uint32_t budget) : XDBDatabase(folder, budget, nullptr) {
        table = new BenchTable(this, "BNCH");
        AddTable(table);
    }
    bool Exists() override { return table->Exists(); }
    bool CheckPassword(const XString&) override { return true; }
    BenchTable* table;
};

uint32_t g_budget = 100000000;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

struct Timing {
    double insert = 0;  // inserting and closing
    double walk = 0;    // reopening and walking the text index
    uint64_t check = 0; // keeps the walk from being optimised away
};

Timing RunEngine(const std::string& folder, uint32_t count) {
    XFileSpec spec(folder.c_str());
    spec.AppendFolderSeparator();
    Timing t;
    BenchDatabase db(spec, g_budget);
    RowMaker maker(12345);
    Row row;

    Clock::time_point start = Clock::now();
    db.table->OpenReadWrite();
    for (uint32_t i = 0; i < count; ++i) {
        maker.Next(row);
        BenchRec rec(&db);
        rec.PutString(0, row.name);
        rec.PutWord(row.word);
        db.table->Put(&rec);
    }
    db.table->Close();
    t.insert = Seconds(start);

    start = Clock::now();
    db.table->OpenRead(db.table->m_name);
    const uint32_t n = db.table->Count();
    for (uint32_t pos = 0; pos < n; ++pos) {
        XDBRecord* rec = db.table->Get(db.table->m_name->GetIdxAtPos(pos));
        const BenchRec* b = static_cast<const BenchRec*>(rec);
        t.check += b->GetWord() + uint8_t(b->GetString(0)[0]);
        delete rec;
    }
    db.table->Close();
    t.walk = Seconds(start);
    if (n != count) std::fprintf(stderr, "engine: %u records after reopening, expected %u\n", n, count);
    return t;
}

void SqlCheck(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s: %s\n", what, sqlite3_errmsg(db));
        std::exit(2);
    }
}

Timing RunSqlite(const std::string& folder, uint32_t count) {
    const std::string path = folder + "/bench.sqlite";
    Timing t;
    RowMaker maker(12345);
    Row row;
    sqlite3* db = nullptr;

    Clock::time_point start = Clock::now();
    SqlCheck(sqlite3_open(path.c_str(), &db), db, "open");
    SqlCheck(sqlite3_exec(db,
                          "CREATE TABLE bnch(id INTEGER PRIMARY KEY, name TEXT, word INTEGER);"
                          "CREATE INDEX bnch_name ON bnch(name COLLATE NOCASE);"
                          "CREATE INDEX bnch_word ON bnch(word);",
                          nullptr, nullptr, nullptr),
             db, "create");
    SqlCheck(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt* insert = nullptr;
    SqlCheck(sqlite3_prepare_v2(db, "INSERT INTO bnch(name, word) VALUES (?, ?)", -1, &insert, nullptr), db,
             "prepare");
    for (uint32_t i = 0; i < count; ++i) {
        maker.Next(row);
        sqlite3_bind_text(insert, 1, row.name, -1, SQLITE_STATIC);
        sqlite3_bind_int64(insert, 2, row.word);
        SqlCheck(sqlite3_step(insert), db, "insert");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    SqlCheck(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
    t.insert = Seconds(start);

    start = Clock::now();
    SqlCheck(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), db, "reopen");
    sqlite3_stmt* walk = nullptr;
    SqlCheck(sqlite3_prepare_v2(db, "SELECT name, word FROM bnch ORDER BY name COLLATE NOCASE", -1, &walk, nullptr),
             db, "prepare walk");
    uint32_t n = 0;
    int rc;
    while ((rc = sqlite3_step(walk)) == SQLITE_ROW) {
        t.check += uint32_t(sqlite3_column_int64(walk, 1)) + sqlite3_column_text(walk, 0)[0];
        ++n;
    }
    SqlCheck(rc, db, "walk");
    sqlite3_finalize(walk);
    sqlite3_close(db);
    t.walk = Seconds(start);
    if (n != count) std::fprintf(stderr, "sqlite: %u rows walked, expected %u\n", n, count);
    return t;
}

struct Result {
    Timing timing;
    long peakKiB = 0;
    double cpu = 0;  // the child's processor time, user and system
    bool ok = false;
};

// Runs one workload in a child process over a fresh folder.
template <class Fn>
Result RunInChild(Fn fn, uint32_t count) {
    char folderTemplate[] = "/tmp/xdb_bench_XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    Result result;
    if (!folder) {
        std::perror("mkdtemp");
        return result;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        return result;
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Timing t;
        int status = 0;
        try {
            t = fn(std::string(folder), count);
        } catch (const XException& e) {
            std::fprintf(stderr, "error: %s (%d)\n", e.what(), e.Code());
            status = 1;
        }
        if (write(fds[1], &t, sizeof t) != ssize_t(sizeof t)) status = 1;
        _exit(status);
    }
    close(fds[1]);
    const bool gotTiming = read(fds[0], &result.timing, sizeof result.timing) == ssize_t(sizeof result.timing);
    close(fds[0]);
    int status = 0;
    struct rusage usage;
    std::memset(&usage, 0, sizeof usage);
    wait4(pid, &status, 0, &usage);
    result.peakKiB = usage.ru_maxrss;
    result.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    result.ok = gotTiming && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}

void Print(const char* who, uint32_t count, const Result& r, const char* note) {
    const double total = r.timing.insert + r.timing.walk;
    std::printf("%-7s %9u  insert %10.0f rec/s  walk %10.0f rec/s  total %10.0f rec/s  (%.2f s)  peak %7.1f MiB%s\n",
                who, count, count / r.timing.insert, count / r.timing.walk, count / total, total,
                r.peakKiB / 1024.0, note);
}

double Total(const Result& r) { return r.timing.insert + r.timing.walk; }

// The runs of one side: the best (shortest) run, and the highest peak.
struct Side {
    std::vector<Result> runs;
    Result Best() const {
        Result best = runs.front();
        for (const Result& r : runs) {
            if (Total(r) < Total(best)) best = r;
        }
        for (const Result& r : runs) best.peakKiB = std::max(best.peakKiB, r.peakKiB);
        return best;
    }
    // The least processor time of the runs: what a busy machine disturbs
    // least (time waiting for a processor is not counted).
    double BestCpu() const {
        double best = runs.front().cpu;
        for (const Result& r : runs) best = std::min(best, r.cpu);
        return best;
    }
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<uint32_t> counts;
    bool runEngine = true, runSqlite = true;
    int runs = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-e") == 0) {
            runSqlite = false;
        } else if (std::strcmp(argv[i], "-s") == 0) {
            runEngine = false;
        } else if (std::strcmp(argv[i], "-m") == 0 && i + 1 < argc) {
            g_budget = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "-r") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            counts.push_back(uint32_t(std::strtoul(argv[i], nullptr, 10)));
        }
    }
    if (counts.empty()) counts = {10000, 100000, 1000000};
    std::printf("engine memory budget %u bytes\n", g_budget);

    int failures = 0;
    for (uint32_t count : counts) {
        const int n = runs ? runs : count < 1000000 ? 7 : 3;
        Side engine, sqlite;
        std::vector<double> ratios;
        bool failed = false;
        for (int run = 0; run < n && !failed; ++run) {
            // Alternating, so that a busy spell of the machine falls on both.
            Result e, s;
            if (runEngine) {
                e = RunInChild(RunEngine, count);
                failed = failed || !e.ok;
                if (e.ok) engine.runs.push_back(e);
            }
            if (runSqlite) {
                s = RunInChild(RunSqlite, count);
                failed = failed || !s.ok;
                if (s.ok) sqlite.runs.push_back(s);
            }
            if (e.ok && s.ok) ratios.push_back(Total(s) / Total(e));
        }
        if (failed) {
            std::printf("%u records: run failed\n", count);
            ++failures;
            continue;
        }
        char note[64];
        std::snprintf(note, sizeof note, "  (best of %d)", n);
        if (runEngine) Print("engine", count, engine.Best(), note);
        if (runSqlite) Print("sqlite", count, sqlite.Best(), note);
        if (runEngine && runSqlite) {
            const Result be = engine.Best(), bs = sqlite.Best();
            std::printf("ratio   %9u  engine speed / sqlite speed = %.2f best against best (insert %.2f, walk %.2f)\n",
                        count, Total(bs) / Total(be), bs.timing.insert / be.timing.insert,
                        bs.timing.walk / be.timing.walk);
            std::printf("cpu     %9u  engine speed / sqlite speed = %.2f by the least processor time (%.2f s against %.2f s)\n",
                        count, sqlite.BestCpu() / engine.BestCpu(), engine.BestCpu(), sqlite.BestCpu());
            std::printf("runs    %9u  median %.2f, each run:", count, Median(ratios));
            for (double r : ratios) std::printf(" %.2f", r);
            std::printf("\n");
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return failures ? 1 : 0;
}
