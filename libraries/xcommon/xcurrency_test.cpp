/*
 * Checks money amounts as raw ten-thousandths: parsing into them, the text forms made from them,
 * their comparison, and formatting in a locale's currency style. The locale tests depend on the
 * process environment, because Localize reads its monetary locale from there on each call.
 * LocaleEnv therefore changes the variables for one test and puts them back when it leaves scope.
 */
#include "xcurrency.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <locale.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

// glibc keeps the search path of a locale found through LOCPATH (the test
// sets LOCPATH when it builds its own locale); that is no leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:__argz_add_sep\n";
}

namespace {

std::string Str(XString const& s)
{
    return s.Get();
}

} // namespace

TEST(XCurrency, Parsing)
{
    // Text before the first digit is passed over, and a later non-digit ends the number, so "12
    // 345" gives 12. A point after that end is refused, which is why "1,234.56" fails. Decimals
    // past the fourth are dropped, and a whole part beyond 32 bits saturates at 2147483647.
    struct Case {
        char const* text;
        bool ok;
        int64_t value;
    } cases[] = {
        {"12.5", true, 125000},
        {"$ 12.5", true, 125000},
        {"-12.5", true, 125000},
        {"12.34567", true, 123456},
        {".5", true, 5000},
        {"12.", true, 120000},
        {"12.05", true, 120500},
        {"12 345", true, 120000},
        {"99999999999", true, int64_t(2147483647) * 10000},
        {"1.2.3", false, 0},
        {"1,234.56", false, 0},
        {"", false, 0},
        {"abc", false, 0},
        {nullptr, false, 0},
    };
    for (auto const& c : cases) {
        // Starts from a value no case expects, so a failed parse has to be seen resetting the
        // amount to 0.
        XCurrency v(int64_t(77));
        EXPECT_EQ(v.FromString(c.text), c.ok) << (c.text ? c.text : "(null)");
        EXPECT_EQ(v.Raw(), c.value) << (c.text ? c.text : "(null)");
    }
    EXPECT_EQ(XCurrency("7.25").Raw(), 72500);
}

TEST(XCurrency, TextForms)
{
    // The two-decimal forms cut and do not round: 123456 is 12.3456 and gives "12.34", and 5 gives
    // "0.00", which the truncated form shortens to "0".
    struct Case {
        int64_t value;
        char const* decimal;
        char const* two;
        char const* trunc;
        char const* raw;
    } cases[] = {
        {125000, "12.5000", "12.50", "12.50", "125000"},
        {120000, "12.0000", "12.00", "12", "120000"},
        {5, "0.0005", "0.00", "0", "5"},
        {123456, "12.3456", "12.34", "12.34", "123456"},
    };
    for (auto const& c : cases) {
        XCurrency v(c.value);
        EXPECT_EQ(Str(v.ToDecimalString()), c.decimal);
        EXPECT_EQ(Str(v.ToString()), c.two);
        EXPECT_EQ(Str(v.ToTruncString()), c.trunc);
        EXPECT_EQ(Str(v.ToRawString()), c.raw);
    }
}

TEST(XCurrency, NegativeAmountsKeepOneSign)
{
    // The value -5000 has a whole part of 0, which cannot carry a sign itself, so the minus has to
    // be written separately.
    EXPECT_STREQ(XCurrency(int64_t(-125000)).ToDecimalString().Get(), "-12.5000");
    EXPECT_STREQ(XCurrency(int64_t(-5000)).ToString().Get(), "-0.50");
    EXPECT_STREQ(XCurrency(int64_t(-30000)).ToString().Get(), "-3.00");
}

TEST(XCurrency, ComparisonIsSigned)
{
    XCurrency a(int64_t(-5)), b(int64_t(5));
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b >= a);
    EXPECT_TRUE(a != b);
    EXPECT_EQ(XCurrency::Compare(&a, &b), 1);
    EXPECT_EQ(XCurrency::Compare(&b, &b), 0);
}

// Runs a check with the environment's monetary locale set to `name`, building
// it from the system's locale sources into a temporary folder when it is not
// installed. Skips when neither works.
class LocaleEnv
{
public:
    // On failure ok() stays false and the test decides whether to skip. The old values are saved
    // before anything is changed, since the destructor restores them in every case.
    explicit LocaleEnv(char const* name, char const* source, char const* charmap) : m_ok(false)
    {
        Save("LC_ALL", m_all);
        Save("LOCPATH", m_path);
        locale_t probe = newlocale(LC_MONETARY_MASK, name, (locale_t)0);
        if (!probe && access("/usr/bin/localedef", X_OK) == 0) {
            char tmpl[] = "/tmp/xcurrency_locale_XXXXXX";
            if (mkdtemp(tmpl)) {
                m_dir = tmpl;
                std::string cmd = std::string("/usr/bin/localedef -i ") + source + " -f " + charmap + " " +
                                  m_dir + "/" + name + " >/dev/null 2>&1";
                // localedef may report warnings and still write the locale.
                int rc = std::system(cmd.c_str());
                (void)rc;
                // Must be set before the second newlocale call, which looks for the new locale
                // under this path.
                setenv("LOCPATH", m_dir.c_str(), 1);
                probe = newlocale(LC_MONETARY_MASK, name, (locale_t)0);
            }
        }
        if (probe) {
            freelocale(probe);
            // LC_ALL overrides LC_MONETARY and LANG, so the chosen locale holds whatever the
            // machine has set.
            setenv("LC_ALL", name, 1);
            m_ok = true;
        }
    }
    ~LocaleEnv()
    {
        Restore("LC_ALL", m_all);
        Restore("LOCPATH", m_path);
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir);
    }
    bool ok() const { return m_ok; }

private:
    // Keeps an unset variable apart from one set to the empty text, so that Restore can unset it
    // again.
    struct Saved {
        bool set = false;
        std::string value;
    };
    static void Save(char const* var, Saved& s)
    {
        char const* v = getenv(var);
        s.set = v != nullptr;
        s.value = v ? v : "";
    }
    static void Restore(char const* var, Saved const& s)
    {
        if (s.set)
            setenv(var, s.value.c_str(), 1);
        else
            unsetenv(var);
    }
    bool m_ok;
    std::string m_dir;
    Saved m_all, m_path;
};

TEST(XCurrency, LocalizeInPlainLocale)
{
    // The C locale is built in, so nothing has to be generated and a failure here is a real one.
    LocaleEnv env("C", "", "");
    ASSERT_TRUE(env.ok());
    EXPECT_EQ(Str(XCurrency::Localize("12.50")), "12.50");
    EXPECT_EQ(Str(XCurrency(int64_t(125000)).ToLocalizedString()), "12.50");
    EXPECT_EQ(Str(XCurrency::Localize("abc")), "");
    EXPECT_EQ(Str(XCurrency::Localize("1,5")), "");
    EXPECT_EQ(Str(XCurrency::Localize("")), "");
}

TEST(XCurrency, LocalizeReadsPointDecimalsInACommaLocale)
{
    LocaleEnv env("de_DE.UTF-8", "de_DE", "UTF-8");
    if (!env.ok())
        GTEST_SKIP() << "no German locale available";
    // "12.50" is twelve and a half whatever the locale; the euro sign comes
    // back in the Windows Latin-1 code page.
    EXPECT_EQ(Str(XCurrency::Localize("12.50")), "12,50 \x80");
    // In the German style the point groups thousands and the comma marks the decimals.
    EXPECT_EQ(Str(XCurrency::Localize("-1234.5")), "-1.234,50 \x80");
}
