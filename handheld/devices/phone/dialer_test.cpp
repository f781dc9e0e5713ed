/*
 * Checks the dialling rules on plain strings and the calls on simulated devices with and without a
 * phone. The rule tests use no fixture, since splitting and joining text needs no device. The call
 * tests change the device profile, then compare the returned text and WCEDevice::CallJournal,
 * which holds the numbers that reached the phone.
 */
#include <string>

#include "dialer.h"
#include "wcetestdevice.h"

namespace {

// Makes the null of a success printable and comparable; a std::string must not be built from a
// null pointer.
std::string Text(char const* failure)
{
    return failure ? failure : "(none)";
}


}  // namespace

using DialerTest = WCETestDevice;

TEST(DialerRules, SplitNumber)
{
    // The rows cover the limits of the split: "(1)" has too few characters before the ')' for an
    // area code, a capital 'X' starts no extension, and the dot in "555.1234" stays because only
    // '-' is removed.
    struct Case {
        char const* number;
        char const* area;
        char const* local;
        char const* extension;
    } const cases[] = {
        {"(123) 456-7890 x2222", "123", "4567890", "2222"},
        {"(1) 555-1234", "", "5551234", ""},
        {"555-1234X12", "", "5551234X12", ""},
        {"555-1234x12", "", "5551234", "12"},
        {" 456-7890 ", "", "4567890", ""},
        {"(604)555.1234", "604", "555.1234", ""},
        {"x12", "", "", "12"},
        {"", "", "", ""},
    };
    for (Case const& c : cases) {
        // The outputs start with a text, so a part that SplitNumber failed to overwrite with an
        // empty one would show.
        XString area("junk"), local("junk"), extension("junk");
        Dialer::SplitNumber(c.number, area, local, extension);
        EXPECT_STREQ(area.Get(), c.area) << c.number;
        EXPECT_STREQ(local.Get(), c.local) << c.number;
        EXPECT_STREQ(extension.Get(), c.extension) << c.number;
    }
}

TEST(DialerRules, ApplyRules)
{
    // In the "(1) 555-1234" row the number has no area code of its own, so 9, the default 604,
    // 5551234 and # are joined to "96045551234#". "555 1234" keeps its inner space, since trimming
    // works on the ends.
    struct Case {
        char const* number;
        char const* prefix;
        char const* areaCode;
        char const* extensionText;
        bool dialExtension;
        char const* suffix;
        char const* dialled;
    } const cases[] = {
        {"(123) 456-7890 x2222", "9", "", "", false, "", "91234567890"},
        {"(123) 456-7890 x2222", "9", "", ",", true, "", "91234567890,2222"},
        {"456-7890", "", "604", "", false, "", "6044567890"},
        {"555 1234", "", "604", "", false, "", "604555 1234"},
        {"(1) 555-1234", "9", "604", "", false, "#", "96045551234#"},
        {"555-1234", "", "", "p", true, "", "5551234"},  // no extension to dial
    };
    for (Case const& c : cases)
        EXPECT_STREQ(Dialer::ApplyRules(c.number, c.prefix, c.areaCode, c.extensionText, c.dialExtension, c.suffix)
                         .Get(),
                     c.dialled)
            << c.number;
}

TEST_F(DialerTest, AvailabilityIsKeptPerDeviceStart)
{
    EXPECT_EQ(Text(Dialer::CheckAvailable()), "This device has no CellCore.dll.");
    EXPECT_EQ(Text(Dialer::MakeCall("5551234", "Ann Lee")), "This device has no CellCore.dll.");
    WCEDevice::Profile().hasPhone = true;  // a phone added to the running device
    EXPECT_EQ(Text(Dialer::CheckAvailable()), "This device has no CellCore.dll.");
    // MakeCall asks CheckAvailable first, so the kept refusal stops it although a phone is there
    // by now.
    EXPECT_EQ(Text(Dialer::MakeCall("5551234", "Ann Lee")), "This device has no CellCore.dll.");
    EXPECT_TRUE(WCEDevice::CallJournal().empty());

    WCEDeviceOptions options;
    options.profile.hasPhone = true;
    // The library is present but lacks the routine, which gives the second failure text.
    options.profile.phoneMakeCall = false;
    Start(options);
    EXPECT_EQ(Text(Dialer::CheckAvailable()), "No tapiRequestMakeCall function.");
    EXPECT_EQ(Text(Dialer::MakeCall("5551234", "Ann Lee")), "No tapiRequestMakeCall function.");

    options.profile = WCEProfile::Preset("smartphone");
    // A new start makes the kept answer stale, so the availability is looked up again.
    Start(options);
    EXPECT_EQ(Text(Dialer::CheckAvailable()), "(none)");
    // The kept answer stands; the call itself finds the library gone.
    WCEDevice::Profile().hasPhone = false;
    EXPECT_EQ(Text(Dialer::CheckAvailable()), "(none)");
    // MakeCall loads the library afresh for the call, so its text can differ from the kept answer.
    EXPECT_EQ(Text(Dialer::MakeCall("5551234", "Ann Lee")), "This device has no CellCore.dll.");
    EXPECT_TRUE(WCEDevice::CallJournal().empty());
}

TEST_F(DialerTest, CallResultsBecomeTexts)
{
    WCEDeviceOptions options;
    options.profile = WCEProfile::Preset("smartphone");
    Start(options);
    EXPECT_EQ(Text(Dialer::MakeCall("91234567890", "Ann Lee")), "(none)");
    // The number arrives as passed: MakeCall applies no dialling rules.
    EXPECT_EQ(WCEDevice::CallJournal(), std::vector<std::string>{"91234567890"});

    struct Case {
        // Negative codes with a text of their own are followed by 7 and -1, which have none and
        // share the default.
        LONG result;
        char const* text;
    } const cases[] = {
        {-2, "No recipient specified for this call."}, {-3, "Call queue is full."},
        {-4, "Invalid address specified."},            {-16, "Request failed."},
        {-17, "Request cancelled."},                   {-18, "Invalid pointer."},
        {7, "Unknown error."},                         {-1, "Unknown error."},
    };
    for (Case const& c : cases) {
        // Changed on the running device without a new start: a call's result, unlike the
        // availability, is not kept.
        WCEDevice::Profile().phoneCallResult = c.result;
        EXPECT_EQ(Text(Dialer::MakeCall("5551234", "")), c.text) << c.result;
    }
}

TEST_F(DialerTest, NumbersPastTheBufferAreNotDialled)
{
    WCEDeviceOptions options;
    options.profile.hasPhone = true;
    Start(options);
    // 259 characters are the most that fit with the terminator in the 260-unit buffer.
    std::string const longest(259, '5');
    EXPECT_EQ(Text(Dialer::MakeCall(longest.c_str(), "Ann Lee")), "(none)");
    EXPECT_EQ(Text(Dialer::MakeCall((longest + "6").c_str(), "Ann Lee")), "Invalid address specified.");
    // One entry: the 260-character number was refused whole, not cut to its first 259 digits.
    EXPECT_EQ(WCEDevice::CallJournal(), std::vector<std::string>{longest});
}
