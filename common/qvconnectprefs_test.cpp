/*
 * Checks the settings from three sides: the exact bytes and mode of a saved file, what reading
 * does with odd or absent values, and the policy merge. The file tests share a fixture with a
 * scratch folder, one file path and one settings object; Read writes a small file and loads it
 * into that object. The merge tests need no file and build lists of schools instead.
 */
#include "qvconnectprefs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "qvschoolconf.h"
#include "xtestfolder.h"

namespace {

// Passes the length along, so the whole string is compared and not just the part before a zero
// byte.
std::string S(XString const& s) { return std::string(s.Get(), s.Length()); }

class ConnectPrefsTest : public ::testing::Test {
protected:
    // Binary mode keeps the line ends as given. The temporary stream closes at the end of the
    // statement, so the bytes are in the file before a load starts.
    void Put(std::string const& bytes) { std::ofstream(m_file.Path(), std::ios::binary) << bytes; }
    std::string Contents() const { return XTestReadFile(m_file.Path()); }
    // Reads a file holding one element with the given attributes.
    void Read(std::string const& attributes)
    {
        // The object is not reset here, so fields without an attribute keep what an earlier step
        // left in them.
        Put("<QVConnectPrefsFile>\r\n<QVConnectPrefs " + attributes + "/>\r\n</QVConnectPrefsFile>\r\n");
        m_prefs.LoadFromFile(m_file);
    }

    XTestFolder m_scratch{"qvconnectprefs"};
    // Built from m_scratch, so it has to be declared after it.
    XFileSpec const m_file = XFileSpec(m_scratch.File("QVPrefs.xml").c_str());
    QVConnectPrefs m_prefs;
};

// A list of schools with the given policies, freed when it goes.
struct Schools {
    // Rows are written in this order: {4, 3, 30} is 4 characters, 3 attempts and 30 minutes.
    struct Policy {
        uint32_t minChars;
        uint32_t attempts;
        uint32_t minutes;
    };
    explicit Schools(std::initializer_list<Policy> policies)
    {
        for (Policy const& p : policies) {
            // The list holds plain pointers; the destructor frees them through DeleteAll, so they
            // must not be deleted elsewhere.
            QVSchoolConf* s = new QVSchoolConf;
            s->MinPasswordChars = p.minChars;
            s->LockoutAttempts = p.attempts;
            s->LockoutMinutes = p.minutes;
            list.Append(s);
        }
    }
    ~Schools() { QVSchoolConf::DeleteAll(list); }
    XVector list;
};

}  // namespace

TEST_F(ConnectPrefsTest, AFreshSaveWritesTheDefaultsInOrder)
{
    // The identifier differs from run to run, so its form is checked here and its text is spliced
    // into the expected file below.
    std::string const guid = S(m_prefs.InstallationGUID);
    ASSERT_EQ(32u, guid.size());
    EXPECT_EQ(std::string::npos, guid.find_first_not_of("0123456789abcdef"));

    m_prefs.SaveToFile(m_file);
    // Compares every byte, so a change in attribute order, line ends or the written form of a
    // default shows up. The date 16000101 is the default last check.
    EXPECT_EQ("<QVConnectPrefsFile>\r\n"
              "<QVConnectPrefs AutoUpdateEnabled=\"1\" AutoUpdateTimeout=\"2000\" AutoUpdateLastCheck=\"16000101\" "
              "TalkBackEnabled=\"1\" TalkBackAsked=\"0\" MinPasswordChars=\"4\" LockoutAttempts=\"0\" "
              "LockoutMinutes=\"10000\" InstallationGUID=\"" +
                  guid +
                  "\" LogLevel=\"4\" SchoolNth=\"0\" CardID=\"0\" LastUserID=\"\" ShowFilters=\"0\"/>\r\n"
                  "</QVConnectPrefsFile>\r\n",
              Contents());
    struct stat st;
    ASSERT_EQ(0, stat(m_file.Path(), &st));
    // The wider mask also covers the set-ID and sticky bits.
    EXPECT_EQ(0600u, st.st_mode & 07777u);
}

TEST_F(ConnectPrefsTest, SavedValuesReadBack)
{
    // Each value differs from its default, so a field that is not written or not read back cannot
    // pass unnoticed.
    m_prefs.AutoUpdateEnabled = false;
    m_prefs.AutoUpdateTimeout = XTime(500);
    m_prefs.AutoUpdateLastCheck.FromYMD(2026, 12, 17);
    m_prefs.TalkBackEnabled = false;
    m_prefs.TalkBackAsked = true;
    m_prefs.MinPasswordChars = 8;
    m_prefs.LockoutAttempts = 3;
    m_prefs.LockoutMinutes = 30;
    m_prefs.InstallationGUID = "guid";
    m_prefs.LogLevel = 2;
    m_prefs.SchoolNth = 5;
    m_prefs.CardID = 123456;
    // Contains the characters that have to be encoded inside an attribute.
    m_prefs.LastUserID = "O'Neil & <Co> \"x\"";
    m_prefs.ShowFilters = true;
    m_prefs.SaveToFile(m_file);

    // A second object is needed: m_prefs already holds the expected values and would pass even if
    // nothing were read.
    QVConnectPrefs read;
    read.LoadFromFile(m_file);
    EXPECT_FALSE(read.AutoUpdateEnabled);
    EXPECT_EQ(500u, read.AutoUpdateTimeout.Raw());
    EXPECT_EQ(m_prefs.AutoUpdateLastCheck, read.AutoUpdateLastCheck);
    EXPECT_FALSE(read.TalkBackEnabled);
    EXPECT_TRUE(read.TalkBackAsked);
    EXPECT_EQ(8u, read.MinPasswordChars);
    EXPECT_EQ(3u, read.LockoutAttempts);
    EXPECT_EQ(30u, read.LockoutMinutes);
    EXPECT_EQ("guid", S(read.InstallationGUID));
    EXPECT_EQ(2u, read.LogLevel);
    EXPECT_EQ(5u, read.SchoolNth);
    EXPECT_EQ(123456u, read.CardID);
    EXPECT_EQ("O'Neil & <Co> \"x\"", S(read.LastUserID));
    EXPECT_TRUE(read.ShowFilters);
}

TEST_F(ConnectPrefsTest, ReadingKeepsValuesInRangeAndSkipsNonIntegers)
{
    // Each row gives the attributes of one file and the four fields expected after reading it,
    // starting from defaults.
    struct Case {
        char const* attributes;
        uint32_t minChars;
        uint32_t attempts;
        uint32_t minutes;
        uint32_t cardID;
    } const cases[] = {
        {"MinPasswordChars=\"2\"", 4, 0, 10000, 0},
        {"MinPasswordChars=\"20\"", 16, 0, 10000, 0},
        {"MinPasswordChars=\"16\"", 16, 0, 10000, 0},
        {"MinPasswordChars=\"abc\"", 4, 0, 10000, 0},
        {"MinPasswordChars=\"\" LockoutMinutes=\"\"", 4, 0, 0, 0},
        {"LockoutAttempts=\"12\"", 4, 9, 10000, 0},
        {"LockoutAttempts=\"-1\"", 4, 0, 10000, 0},
        {"LockoutMinutes=\"x5\" CardID=\"12a\"", 4, 0, 10000, 0},
        {"CardID=\"42\" LockoutMinutes=\"0\"", 4, 0, 0, 42},
        {"CardID=\"-1\"", 4, 0, 10000, 0},
    };
    for (Case const& c : cases) {
        // Without the reset a row would see its predecessor's values: the 42 of the ninth row
        // would still be there in the tenth, whose -1 is not taken.
        m_prefs = QVConnectPrefs();
        Read(c.attributes);
        EXPECT_EQ(c.minChars, m_prefs.MinPasswordChars) << c.attributes;
        EXPECT_EQ(c.attempts, m_prefs.LockoutAttempts) << c.attributes;
        EXPECT_EQ(c.minutes, m_prefs.LockoutMinutes) << c.attributes;
        EXPECT_EQ(c.cardID, m_prefs.CardID) << c.attributes;
    }

    // A value that is not taken is still brought into range.
    m_prefs.MinPasswordChars = 30;
    // Direct assignment bypasses the limits that reading applies, which is how 30 and 20 get in.
    // The attributes are not digits, so the clamps work on these old values and give 16 and 9.
    m_prefs.LockoutAttempts = 20;
    Read("MinPasswordChars=\"x\" LockoutAttempts=\"y\"");
    EXPECT_EQ(16u, m_prefs.MinPasswordChars);
    EXPECT_EQ(9u, m_prefs.LockoutAttempts);
}

TEST_F(ConnectPrefsTest, OnlyOneIsTrueAndAnEmptyGUIDKeepsTheGeneratedOne)
{
    // Copied first, because the reads below may replace the field.
    XString const generated = m_prefs.InstallationGUID;
    // The first two switches default to true, so their false results show that other texts
    // actively switch them off.
    Read("AutoUpdateEnabled=\"true\" TalkBackEnabled=\"\" TalkBackAsked=\"1\" ShowFilters=\"yes\" "
         "InstallationGUID=\"\" Unknown=\"1\" AutoUpdateLastCheck=\"20261231\"");
    EXPECT_FALSE(m_prefs.AutoUpdateEnabled);
    EXPECT_FALSE(m_prefs.TalkBackEnabled);
    EXPECT_TRUE(m_prefs.TalkBackAsked);
    EXPECT_FALSE(m_prefs.ShowFilters);
    EXPECT_EQ(S(generated), S(m_prefs.InstallationGUID));
    EXPECT_EQ(XDate().FromYMD(2026, 12, 31), m_prefs.AutoUpdateLastCheck);
    Read("InstallationGUID=\"stored\"");
    EXPECT_EQ("stored", S(m_prefs.InstallationGUID));
}

TEST_F(ConnectPrefsTest, MissingFileOrAnotherRootLeavesEveryValue)
{
    // Differs from the default 4, so a load that reset the fields would be seen.
    m_prefs.LogLevel = 7;
    m_prefs.LoadFromFile(m_file);  // no file
    EXPECT_EQ(7u, m_prefs.LogLevel);
    // The inner element has the right name; only the root differs, and that is enough to ignore
    // the file.
    Put("<QVSISFile>\r\n<QVConnectPrefs LogLevel=\"1\"/>\r\n</QVSISFile>\r\n");
    m_prefs.LoadFromFile(m_file);
    EXPECT_EQ(7u, m_prefs.LogLevel);
    // Several elements: each applies over the one before.
    Put("<QVConnectPrefsFile>\r\n<QVConnectPrefs LogLevel=\"1\" CardID=\"3\"/>\r\n"
        "<QVConnectPrefs LogLevel=\"2\"/>\r\n</QVConnectPrefsFile>\r\n");
    // The second element has no CardID, so the 3 of the first one remains while LogLevel moves on
    // to 2.
    m_prefs.LoadFromFile(m_file);
    EXPECT_EQ(2u, m_prefs.LogLevel);
    EXPECT_EQ(3u, m_prefs.CardID);
}

TEST_F(ConnectPrefsTest, ShouldUpdateOnlyWhenEnabledAndNotCheckedToday)
{
    EXPECT_TRUE(m_prefs.ShouldUpdate());  // last check 1600
    m_prefs.AutoUpdateLastCheck = XDate::Today();
    EXPECT_FALSE(m_prefs.ShouldUpdate());
    m_prefs.AutoUpdateLastCheck = XDate::Today().Dec(0, 0, 1);
    EXPECT_TRUE(m_prefs.ShouldUpdate());
    // The last check is still in the past here, so the switch alone accounts for the false result.
    m_prefs.AutoUpdateEnabled = false;
    EXPECT_FALSE(m_prefs.ShouldUpdate());
}

TEST(ConnectPrefs, PolicyMergesWithTheSchools)
{
    QVConnectPrefs prefs;
    struct Attempts {
        uint32_t connector;
        uint32_t schools;
        uint32_t expected;
    } const attempts[] = {{5, 3, 3}, {0, 4, 4}, {5, 0, 5}, {0, 0, 0}, {3, 5, 3}};
    for (Attempts const& c : attempts) {
        // The first and last numbers stay fixed; only the attempts vary, with a fresh one-school
        // list for each row.
        Schools schools({{4, c.schools, 10000}});
        prefs.LockoutAttempts = c.connector;
        EXPECT_EQ(c.expected, prefs.GetEffectiveLockoutAttempts(&schools.list)) << c.connector << " " << c.schools;
    }

    // Covers an unset value on either side, the longer time in both orders, zero on either side,
    // and both unset.
    struct Minutes {
        uint32_t connector;
        uint32_t schools;
        uint32_t expected;
    } const minutes[] = {{30, 10000, 30}, {10000, 60, 60}, {30, 60, 60}, {60, 30, 60},
                         {0, 60, 0},      {30, 0, 0},      {10000, 10000, 10000}};
    for (Minutes const& c : minutes) {
        // The schools' minutes count only where the school locks.
        Schools schools({{4, 3, c.schools}});
        prefs.LockoutMinutes = c.connector;
        EXPECT_EQ(c.expected, prefs.GetEffectiveLockoutMinutes(&schools.list)) << c.connector << " " << c.schools;
    }

    prefs.MinPasswordChars = 6;
    Schools low({{3, 0, 10000}, {5, 0, 10000}});
    EXPECT_EQ(6u, prefs.GetEffectiveMinPasswordChars(&low.list));
    // The school's 20 comes back as 16. The connector's function does not clamp, so that limit is
    // applied in QVSchoolConf.
    Schools high({{3, 0, 10000}, {20, 0, 10000}});
    EXPECT_EQ(16u, prefs.GetEffectiveMinPasswordChars(&high.list));
    EXPECT_EQ(6u, prefs.GetEffectiveMinPasswordChars(nullptr));
    // With a null list the connector's own values come through unchanged.
    prefs.LockoutAttempts = 2;
    prefs.LockoutMinutes = 15;
    EXPECT_EQ(2u, prefs.GetEffectiveLockoutAttempts(nullptr));
    EXPECT_EQ(15u, prefs.GetEffectiveLockoutMinutes(nullptr));
}
