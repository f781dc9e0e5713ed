/*
 * Checks the card writer's space test through Build, reading the needed and available bytes from
 * the error text. Each case sets the free bytes of the mounted test card and the files on both
 * sides, so the two figures can be worked out by hand. In these cases the need starts from the
 * TempDB files plus a margin of 5,120 bytes. Other tests cover the exact limit, sizes above 32
 * bits, a missing TempDB and the removal of the former database files.
 */
#include "qvcardbuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "qvcardbuildertestsupport.h"
#include "qvdeviceinfo.h"
#include "xexception.h"
#include "xvector.h"

namespace {

namespace fs = std::filesystem;

// Holds the device list that Build requires and turns its exceptions into text, so that both
// outcomes can be compared as strings.
class CardSpaceTest : public QVCardBuilderTest {
protected:
    ~CardSpaceTest() override { QVDeviceInfo::DeleteAll(m_devices); }

    void Build() { m_builder.Build(&m_progress, 76, CardSpec(), m_devices); }
    // The text Build raises, or "" when it passes.
    std::string BuildError()
    {
        // The code is checked here once for all callers; an exception of another type would pass
        // through and fail the test.
        try {
            Build();
        } catch (XException const& e) {
            EXPECT_EQ(0, e.Code());
            return e.what();
        }
        return "";
    }
    static std::string Insufficient(char const* need, char const* have)
    {
        return std::string("Insufficient space on card for Quorvel, needed ") + need + " bytes, " + have +
               " bytes available";
    }

    XVector m_devices{5, QVDeviceInfo::CompareGUID};
};

}  // namespace

// The need is 1,000 + 5,120 = 6,120 bytes. With 6,119 free neither the database nor a marker file
// may appear on the card; with 6,120 the same build succeeds.
TEST_F(CardSpaceTest, EqualSpaceIsEnoughAndOneByteLessStopsBeforeAnyCopy)
{
    Put(AppData("TempDB/INFO.TBL"), std::string(1000, 'x'));
    m_mounts.free = 6119;
    EXPECT_EQ(Insufficient("6,120", "6,119"), BuildError());
    EXPECT_FALSE(Exists(Card("PALM/Programs/Quorvel/DB/FILE.TBL")));
    EXPECT_FALSE(Exists(Card("Help/.nomedia")));

    m_mounts.free = 6120;
    EXPECT_EQ("", BuildError());
    EXPECT_TRUE(IsFile(Card("PALM/Programs/Quorvel/DB/FILE.TBL")));
}

// 5,000,000,000 does not fit in 32 bits: it is one times 4,294,967,296 plus 705,032,704. Losing
// the high half on either side would change the figures in the message.
TEST_F(CardSpaceTest, SizesBeyondFourGigabytesKeepAllTheirBits)
{
    Put(AppData("TempDB/BIG.TBL"), "");
    fs::resize_file(AppData("TempDB/BIG.TBL"), 5000000000ull);  // sparse
    // The free space equals the file alone, so the shortfall is exactly the margin.
    m_mounts.free = 5000000000ull;
    EXPECT_EQ(Insufficient("5,000,005,120", "5,000,000,000"), BuildError());
}

TEST_F(CardSpaceTest, CountsWhatTheUpdateWritesAgainstWhatItReplaces)
{
    // The set-up functions receive the fixture as a parameter, since the table's lambdas capture
    // nothing. The sums start from 6,120 needed and 0 available.
    struct Case {
        char const* name;
        std::function<void(CardSpaceTest&)> setUp;
        char const* need;
        char const* have;
    } const cases[] = {
        {"nothing installed, empty card", [](CardSpaceTest&) {}, "6,120", "0"},
        {"help, archive twice, shortcuts but the obsolete one; the card files they replace",
         [](CardSpaceTest& t) {
             // Needed: 6,120 + 100 help + 2 x 10 archive + 7 shortcut = 6,247, without the 5
             // obsolete bytes. Available: 50 database + 40 help + 20 BlackBerry + 3 + 200
             // shortcuts = 313.
             Put(t.Local("Help/Quorvel.htm"), std::string(100, 'h'));
             Put(t.Card("Help/Quorvel.htm"), std::string(40, 'h'));
             Put(t.Local("BlackBerry/quorvel.zip"), std::string(10, 'z'));
             Put(t.Local("Shortcuts/Go.lnk"), std::string(7, 'g'));
             Put(t.Local("Shortcuts/Quorvel BB Storm.jad"), std::string(5, 'j'));
             Put(t.Card("Go.lnk"), std::string(3, 'g'));
             Put(t.Card("Quorvel BB Storm.jad"), std::string(200, 'j'));
             Put(t.Card("PALM/Programs/Quorvel/DB/PF-1"), std::string(50, 'p'));
             Put(t.Card("BlackBerry/Quorvel/x.cod"), std::string(20, 'b'));
         },
         "6,247", "313"},
        {"a card library that stays is not freed; the former program place is emptied first",
         [](CardSpaceTest& t) {
             // The folder holds 80 bytes, but the 30 of the library stay, which leaves 50. The 9
             // bytes of Quorvel.exe do not appear, because it is deleted before the free space is
             // read and the test's figure is fixed at 0.
             Put(t.Card("PALM/Programs/Quorvel/Libs/JpegLib.prc"), std::string(30, 'l'));
             Put(t.Card("PALM/Programs/Quorvel/QuorvelDB.qdat"), std::string(50, 'o'));
             Put(t.Card("2577/Quorvel.exe"), std::string(9, 'e'));
         },
         "6,120", "50"},
        {"an installed library replaces its card copy",
         [](CardSpaceTest& t) {
             // The new library adds 10 to the need, and the old copy now counts as freed: 30 + 50
             // = 80.
             Put(t.Local("PRC/JpegLib.prc"), std::string(10, 'l'));
             Put(t.Card("PALM/Programs/Quorvel/Libs/JpegLib.prc"), std::string(30, 'l'));
             Put(t.Card("PALM/Programs/Quorvel/QuorvelDB.qdat"), std::string(50, 'o'));
         },
         "6,130", "80"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides are emptied so that no case inherits files from the one before; the
        // 1,000-byte table is then put back.
        fs::remove_all(Local(""));
        fs::remove_all(Card(""));
        fs::create_directories(Card(""));
        fs::remove_all(AppData("TempDB"));
        Put(AppData("TempDB/INFO.TBL"), std::string(1000, 'x'));
        c.setUp(*this);
        // With no free space the available figure consists solely of what the update replaces, and
        // each case ends in the error whose numbers are compared.
        m_mounts.free = 0;
        EXPECT_EQ(Insufficient(c.need, c.have), BuildError());
        // Holds after a failed check too, since the former program file is deleted before the
        // space is measured.
        EXPECT_FALSE(Exists(Card("2577/Quorvel.exe")));
    }
}

// The message names the folder without its path.
TEST_F(CardSpaceTest, AMissingTempDBAsksForAReinstall)
{
    fs::remove_all(AppData("TempDB"));
    EXPECT_EQ("Could not find TempDB!  Please reinstall Quorvel Daruvaz.", BuildError());
}

// The fixture's default of 4 GiB free lets the check pass, after which both former files must be
// gone.
TEST_F(CardSpaceTest, DeletesTheFormerDatabaseFilesOnceTheSpaceIsThere)
{
    Put(AppData("TempDB/INFO.TBL"), "x");
    Put(Card("PALM/Programs/Quorvel/QuorvelDB.qdat"), "old");
    Put(Card("PALM/Programs/Quorvel/QuorvelDB.qvic"), "old");
    Build();
    EXPECT_FALSE(Exists(Card("PALM/Programs/Quorvel/QuorvelDB.qdat")));
    EXPECT_FALSE(Exists(Card("PALM/Programs/Quorvel/QuorvelDB.qvic")));
}
