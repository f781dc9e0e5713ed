/*
 * Checks the suite's settings and its address ring against what the store holds. The load and save
 * cases put raw values under the suite's key, run LoadSave and compare the members, or list the
 * names a save left under both roots. The ring cases skip LoadSave: they start from the
 * constructed defaults, push and step, then read slots back from the store. The login set takes
 * part where the shared key matters, since it keeps a version value of its own there. Cases that
 * expect stored values to load put in a matching "Prefs Version" too, because another version
 * resets the set.
 */
#include "suiteprefs.h"

#include <gtest/gtest.h>

#include "loginprefs.h"
#include "preftestsupport.h"
#include "xuri.h"

namespace {

char const* const kSuiteKey = "Software\\Quorvel Suite";

class SuitePrefsTest : public PrefsTest {
protected:
    // Gives "long / short" for John Smith, so one comparison covers both formatters; with "F L"
    // and "F1 L" it is "John Smith / J Smith".
    static std::string Shown(SuitePrefs& prefs)
    {
        std::string const longName = prefs.LongFormatter().Format("Smith", "John", nullptr, nullptr);
        return longName + " / " + prefs.ShortFormatter().Format("Smith", "John", nullptr, nullptr);
    }
};

TEST_F(SuitePrefsTest, FreshDeviceLoadsDefaultsWithLastFirstAndWritesNothing)
{
    SuitePrefs prefs;
    prefs.LoadSave(false);
    EXPECT_STREQ(prefs.m_nameFormatName.Get(), "Last, First");
    EXPECT_STREQ(prefs.m_longNameFormat.Get(), "L, F");
    EXPECT_STREQ(prefs.m_shortNameFormat.Get(), "L, F1");
    EXPECT_EQ(Shown(prefs), "Smith, John / Smith, J");
    EXPECT_EQ(prefs.TimeoutMilliseconds(), 30000);
    EXPECT_EQ(prefs.m_curURINth.m_value, -1);
    EXPECT_EQ(prefs.m_uriSlotCount.m_value, 100);
    EXPECT_EQ(prefs.m_scanners[SuitePrefs::kACG].m_length.m_value, 6);
    // The SerialIO flag has no stored value, so this is the constructed default and no load can
    // change it.
    EXPECT_TRUE(prefs.m_scanners[SuitePrefs::kSerialIO].m_connected.m_value);
    // A load must not write, not even the version value; both roots are checked because a save
    // writes to both.
    EXPECT_TRUE(Names("HKCU.txt", kSuiteKey).empty());
    EXPECT_TRUE(Names("HKLM.txt", kSuiteKey).empty());
}

TEST_F(SuitePrefsTest, SuiteAndLoginSetsShareTheirKeyWithTwentyEightNames)
{
    SuitePrefs suite;
    suite.LoadSave(false);
    // The save follows a load that found nothing, so it stores the defaults. No address is pushed
    // here, which keeps "URI n" values out of the count below.
    suite.LoadSave(true);
    LoginPrefs login;
    login.LoadSave(true);
    for (char const* root : {"HKCU.txt", "HKLM.txt"}) {
        std::set<std::string> const names = Names(root, kSuiteKey);
        // The 28 names cover both sets together with their two version values. An item added to
        // either set, or a name used by both, changes this number.
        EXPECT_EQ(names.size(), 28u) << root;
        EXPECT_EQ(names.count("Grabba Scanner Connected"), 1u);
        EXPECT_EQ(names.count("Failed Login Time"), 1u);
    }
    XString version;
    // The two version values lie side by side under one key. If both sets used the same name, the
    // later save would overwrite the other's version and the next load would reset that set.
    Raw(kSuiteKey).ReadString("Prefs Version", version);
    EXPECT_STREQ(version.Get(), "1.0.1.0");
    Raw(kSuiteKey).ReadString("Version", version);
    EXPECT_STREQ(version.Get(), "1.0.0.0");
}

TEST_F(SuitePrefsTest, StoredFormatsWinOverTheFormattersConstructionValues)
{
    PutText(kSuiteKey, "Prefs Version", "1.0.1.0");
    PutText(kSuiteKey, "Name Format Name", "First Last");
    PutText(kSuiteKey, "LongNameFormat", "F L");
    PutText(kSuiteKey, "ShortNameFormat", "F1 L");
    SuitePrefs prefs;
    prefs.LoadSave(false);
    EXPECT_EQ(Shown(prefs), "John Smith / J Smith");

    SuitePrefs other;
    // The match ignores case, but the stored name takes the standard spelling "First Last", not
    // the text passed in.
    other.SetNameFormat("first last");
    EXPECT_STREQ(other.m_nameFormatName.Get(), "First Last");
    EXPECT_STREQ(other.m_longNameFormat.Get(), "F L");
    EXPECT_STREQ(other.m_shortNameFormat.Get(), "F1 L");
    EXPECT_EQ(Shown(other), "John Smith / J Smith");
    // A name that isn't "First Last" selects "Last, First"; there is no error for an unknown one.
    other.SetNameFormat("anything");
    EXPECT_EQ(Shown(other), "Smith, John / Smith, J");
}

// A stored format without a part letter would empty every name shown with
// it: it is replaced as an empty one is.
TEST_F(SuitePrefsTest, FormatWithoutPartLetterFallsBackToTheNamedFormat)
{
    // Each pass writes both good formats again before spoiling one, so the second pass doesn't
    // inherit the broken long format of the first. Both formats are then rebuilt from the stored
    // format name.
    for (char const* broken : {"LongNameFormat", "ShortNameFormat"}) {
        PutText(kSuiteKey, "Prefs Version", "1.0.1.0");
        PutText(kSuiteKey, "Name Format Name", "First Last");
        PutText(kSuiteKey, "LongNameFormat", "F L");
        PutText(kSuiteKey, "ShortNameFormat", "F1 L");
        PutText(kSuiteKey, broken, ", ");
        SuitePrefs prefs;
        prefs.LoadSave(false);
        EXPECT_EQ(Shown(prefs), "John Smith / J Smith") << broken;
        EXPECT_STREQ(prefs.m_longNameFormat.Get(), "F L");
        EXPECT_STREQ(prefs.m_shortNameFormat.Get(), "F1 L");
    }
}

TEST_F(SuitePrefsTest, TimeoutOutsideOneToOneHundredTwentyBecomesThirty)
{
    struct Case {
        int32_t stored;
        // Both edges are covered from either side: 120 and 1 are kept, while 121 and 0 become 30.
        int32_t loaded;
    } const cases[] = {{500, 30}, {121, 30}, {120, 120}, {5, 5}, {1, 1}, {0, 30}, {-3, 30}};
    for (Case const& c : cases) {
        PutText(kSuiteKey, "Prefs Version", "1.0.1.0");
        // The store takes unsigned values, so -3 goes in as 4294967293 and has to come back as a
        // negative number to be judged below the range.
        PutLong(kSuiteKey, "Timeout Seconds", uint32_t(c.stored));
        SuitePrefs prefs;
        prefs.LoadSave(false);
        EXPECT_EQ(prefs.m_timeoutSeconds.m_value, c.loaded) << c.stored;
        // The bounds apply after a save as well, so a bad value set in memory is corrected there
        // without another load.
        prefs.m_timeoutSeconds.m_value = c.stored;
        prefs.LoadSave(true);
        EXPECT_EQ(prefs.m_timeoutSeconds.m_value, c.loaded) << "after a save of " << c.stored;
    }
}

TEST_F(SuitePrefsTest, OtherPrefsVersionResetsTheSuiteSetButNotTheLoginSet)
{
    // Only the suite's version differs from the expected one; the login set's "Version" matches.
    // The suite must drop its stored 7 and 45, while the failed login count of 2 survives under
    // the same key.
    PutText(kSuiteKey, "Prefs Version", "1.0.0.9");
    PutLong(kSuiteKey, "CurURINth", 7);
    PutLong(kSuiteKey, "Timeout Seconds", 45);
    PutText(kSuiteKey, "Version", "1.0.0.0");
    PutLong(kSuiteKey, "Failed Login Count", 2);
    SuitePrefs suite;
    suite.LoadSave(false);
    EXPECT_EQ(suite.m_curURINth.m_value, -1);
    EXPECT_EQ(suite.m_timeoutSeconds.m_value, 30);
    EXPECT_STREQ(suite.m_nameFormatName.Get(), "Last, First");
    LoginPrefs login;
    login.LoadSave(false);
    EXPECT_EQ(login.m_failedLoginCount.m_value, 2u);
}

}  // namespace

namespace {

struct Ring {
    int32_t first, cur, last;
};

// The braces fill Ring by position, so the order here must stay first, cur, last as in the struct.
Ring Indexes(SuitePrefs const& prefs)
{
    return {prefs.m_firstURINth.m_value, prefs.m_curURINth.m_value, prefs.m_lastURINth.m_value};
}

std::string Address(SuitePrefs& prefs, int32_t n)
{
    XURI address("xui1://Unset");
    prefs.ReadURI(n, address);
    return address.ToString().Get();
}

XURI Numbered(int32_t n)
{
    return XURI(("xui1://Quorvel/Page" + std::to_string(n)).c_str());
}

}  // namespace

TEST_F(SuitePrefsTest, AFullHistoryRingDropsItsOldestAddress)
{
    SuitePrefs prefs;
    EXPECT_FALSE(prefs.HasCurrentURI());
    EXPECT_FALSE(prefs.CanGoBack());
    EXPECT_FALSE(prefs.StepBack());
    // With the default of 100 slots these pushes fill slots 0 to 99 exactly, so nothing is dropped
    // yet.
    for (int32_t n = 0; n < 100; ++n)
        prefs.PushURI(Numbered(n));
    Ring ring = Indexes(prefs);
    EXPECT_EQ(ring.first, 0);
    EXPECT_EQ(ring.cur, 99);
    EXPECT_EQ(ring.last, 99);
    EXPECT_EQ(Address(prefs, 99), "xui1://Quorvel/Page99");
    EXPECT_FALSE(prefs.CanGoForward());

    // The 101st push moves Cur from 99 to 0 and Last with it. That slot is also First, so First
    // moves to 1 and Page0 is overwritten by Page100.
    prefs.PushURI(Numbered(100));
    ring = Indexes(prefs);
    EXPECT_EQ(ring.first, 1);
    EXPECT_EQ(ring.cur, 0);
    EXPECT_EQ(ring.last, 0);
    EXPECT_EQ(Address(prefs, 0), "xui1://Quorvel/Page100");
    EXPECT_TRUE(prefs.StepBack());
    EXPECT_EQ(prefs.m_curURINth.m_value, 99);  // wraps from 0
    EXPECT_TRUE(prefs.StepForward());
    EXPECT_EQ(prefs.m_curURINth.m_value, 0);

    // Slots outside the ring are neither read nor written.
    prefs.WriteURI(-1, Numbered(7));
    // 100 is the slot count, one past the last valid slot of 99.
    prefs.WriteURI(100, Numbered(7));
    EXPECT_EQ(Address(prefs, -1), "xui1://Unset");
    EXPECT_EQ(Address(prefs, 100), "xui1://Unset");
}

TEST_F(SuitePrefsTest, APushAfterGoingBackDiscardsTheForwardEntries)
{
    SuitePrefs prefs;
    for (int32_t n = 0; n < 5; ++n)
        prefs.PushURI(Numbered(n));
    EXPECT_TRUE(prefs.StepBack());
    EXPECT_TRUE(prefs.StepBack());
    EXPECT_TRUE(prefs.CanGoForward());
    // Five pushes leave Cur at 4 and two steps back bring it to 2. The push therefore lands in
    // slot 3 and Last follows it, which puts slot 4 outside the ring although nothing erases its
    // stored address.
    prefs.PushURI(Numbered(9));
    Ring const ring = Indexes(prefs);
    EXPECT_EQ(ring.first, 0);
    EXPECT_EQ(ring.cur, 3);
    EXPECT_EQ(ring.last, 3);
    EXPECT_FALSE(prefs.CanGoForward());
    EXPECT_EQ(Address(prefs, 3), "xui1://Quorvel/Page9");
    // At the oldest entry there is no going back.
    while (prefs.StepBack()) {
    }
    // First is still 0 because the ring never filled, so the loop stops there and doesn't wrap to
    // slot 99.
    EXPECT_EQ(prefs.m_curURINth.m_value, 0);
    EXPECT_FALSE(prefs.CanGoBack());
}
