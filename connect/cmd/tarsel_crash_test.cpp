// Tarsel killed at points spread over a whole card update of the sample
// school and then run again with the same arguments: the second run must
// end well and write the card that an uninterrupted run writes, table by
// table. Several kill points run at once, each in its own folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tarselruns.h"
#include "tarseltestsupport.h"
#include "xtestfolder.h"

namespace {

using namespace tarselruns;

// Kill points worked at once, each two runs of one process.
unsigned const kWorkers = 8;

// Where to kill: every line that starts with one of these texts, which
// cover every phase of the build and the steps before and after it.
char const* const kKillAt[] = {
    // loading and the import of the school's files and its update files
    "Loading Local DB.",
    "Importing Rooms",
    "Importing Grades",
    "Importing Fees",
    "Updating Students",
    // the build, each phase
    "Calculating schedules and scores...",
    "Calculating job size...",
    "Assigning default names...",
    "Recalculating",
    "Processing",
    "Resolving section dates...",
    "Calculating fee balances...",
    // photos, the card database and the card
    "Importing student photos",
    "Updating card:",
    "Updating Student Aggregate",
    "Writing to card...",
    "Copying files...",
};

// The progress lines to kill at, in the order of a run: each line that
// starts with one of the texts above, once.
std::vector<std::string> KillPoints(std::vector<std::string> const& progress)
{
    std::vector<std::string> points;
    std::set<std::string> seen;
    for (std::string const& line : progress)
        for (char const* text : kKillAt)
            if (line.rfind(text, 0) == 0 && seen.insert(line).second) {
                points.push_back(line);
                break;
            }
    return points;
}

// The clean run's card, then every kill point in its own folders: killed,
// run again, the card compared.
void KillAndRunAgain(bool configured, size_t atLeast, size_t atMost)
{
    if (TarselProgram().empty())
        GTEST_SKIP() << "Tarsel is not part of this build";
    XTestFolder root("tarselcrash");

    Folders const clean(root.File("clean"), configured);
    clean.Make();
    Outcome const first = RunTarsel(clean);
    ASSERT_EQ(0, first.status) << first.output;
    ASSERT_EQ(std::string::npos, first.output.find("[Error]")) << first.output;
    CardTables const expected = ReadCard(clean.Card());
    ASSERT_GT(expected.size(), 70u);

    std::vector<std::string> points = KillPoints(first.progress);
    if (points.size() > atMost) {
        // Spread over the whole run, keeping the first and the last.
        std::vector<std::string> spread;
        for (size_t i = 0; i < atMost; ++i)
            spread.push_back(points[i * (points.size() - 1) / (atMost - 1)]);
        points = spread;
    }
    ASSERT_GE(points.size(), atLeast);

    // Each worker checks its card as soon as its runs are done (one card
    // read at a time) and removes the folders at once, which spreads the
    // cost of the deletes.
    struct Result {
        std::string point;
        Outcome killed;
        Outcome again;
        std::string differences;
    };
    std::vector<Result> results(points.size());
    std::atomic<size_t> next{0};
    std::mutex reading;
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < kWorkers; ++w)
        workers.emplace_back([&] {
            for (size_t i = next++; i < points.size(); i = next++) {
                Result& r = results[i];
                r.point = points[i];
                Folders const folders(root.File("kill" + std::to_string(i)), configured);
                folders.Make();
                r.killed = RunTarsel(folders, r.point);
                r.again = RunTarsel(folders);
                {
                    std::lock_guard<std::mutex> lock(reading);
                    r.differences = Differences(expected, ReadCard(folders.Card()));
                }
                std::error_code ignored;
                std::filesystem::remove_all(folders.Root(), ignored);
            }
        });
    for (std::thread& worker : workers)
        worker.join();

    for (Result const& r : results) {
        SCOPED_TRACE("killed at \"" + r.point + "\"");
        ASSERT_FALSE(r.killed.progress.empty());
        EXPECT_EQ(r.point, r.killed.progress.back()) << r.killed.output;
        EXPECT_EQ(0, r.again.status) << r.again.output;
        EXPECT_EQ(std::string::npos, r.again.output.find("[Error]")) << r.again.output;
        EXPECT_EQ("", r.differences);
    }
}

TEST(TarselCrashTest, AKilledRunOfATemporarySchoolIsRepeatedInFull) { KillAndRunAgain(false, 24, 1000); }

TEST(TarselCrashTest, AKilledRunOfAConfiguredSchoolIsRepeatedInFull) { KillAndRunAgain(true, 8, 8); }

}  // namespace
