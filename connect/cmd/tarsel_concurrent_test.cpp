// Card updates at once: sixteen Tarsel runs over copies of the sample
// school, each with its own application data and card folder on one file
// system, all end well and write their cards. (A card whose write test is
// refused still fails its run with "Can't update card: card locked.": see
// the card update's own tests, which refuse it through a mount table.)
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tarselruns.h"
#include "tarseltestsupport.h"
#include "xtestfolder.h"

namespace {

using namespace tarselruns;

TEST(TarselConcurrentTest, SixteenCardUpdatesAtOnceAllEndWell)
{
    if (TarselProgram().empty())
        GTEST_SKIP() << "Tarsel is not part of this build";
    XTestFolder root("tarselmany");
    unsigned const kRuns = 16;
    std::vector<Folders> folders;
    for (unsigned i = 0; i < kRuns; ++i) {
        folders.emplace_back(root.File("run" + std::to_string(i)), i % 2 == 1);
        folders.back().Make();
    }
    std::vector<Outcome> outcomes(kRuns);
    std::vector<std::thread> runs;
    for (unsigned i = 0; i < kRuns; ++i)
        runs.emplace_back([&, i] { outcomes[i] = RunTarsel(folders[i]); });
    for (std::thread& run : runs)
        run.join();

    for (unsigned i = 0; i < kRuns; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(0, outcomes[i].status) << outcomes[i].output;
        EXPECT_EQ(std::string::npos, outcomes[i].output.find("[Error]")) << outcomes[i].output;
        EXPECT_GT(ReadCard(folders[i].Card()).size(), 70u);
    }
}

}  // namespace
