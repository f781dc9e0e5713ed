/*
 * Checks the card options through real files: defaults, the text dump, the written element and
 * what reading changes. Objects are given values that differ from the defaults or from the file,
 * so that an unwanted reset or overwrite becomes visible. The password is followed through each
 * form, since it may be read but must not appear in any output.
 */
#include "qvcardupdateprefs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "xfile.h"
#include "xtestfolder.h"
#include "xxmlfile.h"

namespace {

class CardUpdatePrefsTest : public ::testing::Test {
protected:
    XFileSpec Spec(char const* name) const { return XFileSpec(m_folder.File(name).c_str()); }
    void Put(char const* name, std::string const& bytes) const
    {
        std::ofstream(m_folder.File(name), std::ios::binary) << bytes;
    }
    // A card-preferences file holding the given element lines.
    XFileSpec PrefsFile(std::string const& elements) const
    {
        Put("p.xml", "<QVCardUpdatePrefsFile>\r\n" + elements + "</QVCardUpdatePrefsFile>\r\n");
        return Spec("p.xml");
    }
    std::string Dump(QVCardUpdatePrefs const& prefs) const
    {
        {
            // The inner block destroys the XFile, and so closes it, before the dump is read back.
            XFile out;
            out.Open(Spec("dump.txt"), XFile::kWrite);
            prefs.ToFile(out);
        }
        return XTestReadFile(m_folder.File("dump.txt"));
    }

    XTestFolder m_folder{"qvcardprefs"};
};

// Splits at CR LF and drops the separators. For "a\r\nb\r\n" start moves from 0 to 3 to 6, which
// equals the size; a last line without CR LF leaves start short of it and fails the check.
std::vector<std::string> Lines(std::string const& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(text.size(), start) << "a line without CR LF at the end";
    return lines;
}

}  // namespace

TEST_F(CardUpdatePrefsTest, NewObjectAndItsDump)
{
    QVCardUpdatePrefs prefs;
    EXPECT_TRUE(prefs.IncludeStudAttendance);
    EXPECT_FALSE(prefs.IncludeStudFees);
    EXPECT_FALSE(prefs.IncludeStudInactive);
    EXPECT_TRUE(prefs.IncludeStaffInactive);
    EXPECT_FALSE(prefs.IncludeStaffSSN);
    EXPECT_FALSE(prefs.BiasPocketPC);
    EXPECT_EQ(0u, prefs.CardID);

    // Set only so that the loop at the end can prove its absence from the dump.
    prefs.Password = "secret";
    std::vector<std::string> lines = Lines(Dump(prefs));
    ASSERT_EQ(34u, lines.size());
    EXPECT_EQ("// Destination: ", lines[0]);
    EXPECT_EQ("// IncludeStudAttendance: 1", lines[1]);
    EXPECT_EQ("// IncludeStudFees: 0", lines[8]);
    EXPECT_EQ("// BiasPocketPC: 0", lines[32]);
    EXPECT_EQ("// CardID: 0", lines[33]);
    for (std::string const& line : lines)
        EXPECT_EQ(std::string::npos, line.find("secret"));
}

TEST_F(CardUpdatePrefsTest, ElementWrittenInStoredOrderWithoutThePassword)
{
    QVCardUpdatePrefs prefs;
    prefs.Password = "secret";
    // Contains the characters that must be escaped inside an attribute: ampersand, quotes and
    // angle brackets.
    prefs.Destination = "a&b \"c\" <d>";
    prefs.IncludeStudLunch = true;
    // The largest ID that fits; it would come out negative if it were written as a signed 32-bit
    // number.
    prefs.CardID = 4294967295u;
    prefs.SaveToFile(Spec("out.xml"));

    std::string const text = XTestReadFile(m_folder.File("out.xml"));
    std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("<QVCardUpdatePrefsFile>", lines[0]);
    EXPECT_EQ("</QVCardUpdatePrefsFile>", lines[2]);
    std::string const& element = lines[1];
    // Position 0 means that the element begins with this text, which fixes the attribute order.
    EXPECT_EQ(0u, element.find("<QVCardUpdatePrefs Destination=\"a&amp;b &quot;c&quot; &lt;d&gt;\" "
                               "IncludeStudAttendance=\"1\" IncludeStudBus=\"1\""));
    EXPECT_NE(std::string::npos, element.find(" IncludeStudLunch=\"1\" "));
    EXPECT_NE(std::string::npos, element.find(" IncludeStaffSSN=\"0\" BiasPocketPC=\"0\" CardID=\"4294967295\"/>"));
    EXPECT_EQ(std::string::npos, text.find("Password"));
    EXPECT_EQ(std::string::npos, text.find("secret"));

    QVCardUpdatePrefs back;
    back.LoadFromFile(Spec("out.xml"));
    EXPECT_EQ(std::string("a&b \"c\" <d>"), back.Destination.Get());
    EXPECT_TRUE(back.IncludeStudLunch);
    EXPECT_EQ(4294967295u, back.CardID);
    // The password was never written, so the object read back keeps its empty one.
    EXPECT_EQ(0u, back.Password.Length());
}

TEST_F(CardUpdatePrefsTest, AttributesOverwriteOnlyTheirFields)
{
    QVCardUpdatePrefs prefs;
    // Each of these four values differs from a new object's, so a load that reset the fields first
    // would be noticed.
    prefs.CardID = 9;
    prefs.Destination = "kept";
    prefs.IncludeStudSSN = true;
    prefs.IncludeStudBus = false;
    prefs.LoadFromFile(PrefsFile("<QVCardUpdatePrefs IncludeStudLunch=\"1\"/>\r\n"));
    EXPECT_TRUE(prefs.IncludeStudLunch);
    EXPECT_EQ(9u, prefs.CardID);
    EXPECT_EQ(std::string("kept"), prefs.Destination.Get());
    EXPECT_TRUE(prefs.IncludeStudSSN);
    EXPECT_FALSE(prefs.IncludeStudBus);

    // Only "1" switches a switch on; a CardID that is no number is ignored;
    // unknown attributes and elements are skipped; the last element wins.
    struct Case {
        char const* attributes;
        bool ssn;
        uint32_t cardID;
    } const cases[] = {
        {"IncludeStudSSN=\"true\"", false, 9},
        {"IncludeStudSSN=\"1\" CardID=\"12a\"", true, 9},
        {"CardID=\"42\" Unknown=\"x\"", true, 42},
        {"CardID=\"\"", true, 9},
        {"CardID=\"4294967296\"", true, 9},
        {"CardID=\"-1\"", true, 9},
    };
    // Every case starts from ID 9 and the SSN switch on. "true" is not "1" and so turns the switch
    // off, while an absent attribute leaves it on; 4294967296 is one past the limit and leaves 9.
    for (Case const& c : cases) {
        QVCardUpdatePrefs read;
        read.CardID = 9;
        read.IncludeStudSSN = true;
        read.LoadFromFile(PrefsFile(std::string("<QVCardUpdatePrefs ") + c.attributes + "/>\r\n"));
        EXPECT_EQ(c.ssn, read.IncludeStudSSN) << c.attributes;
        EXPECT_EQ(c.cardID, read.CardID) << c.attributes;
    }

    QVCardUpdatePrefs two;
    two.LoadFromFile(PrefsFile("<QVCardUpdatePrefs CardID=\"1\" IncludeStudFees=\"1\"/>\r\n"
                               "<Other CardID=\"7\"/>\r\n"
                               "<QVCardUpdatePrefs CardID=\"2\"/>\r\n"));
    // The ID goes from 1 to 2, and the 7 of the foreign element between them is skipped.
    EXPECT_EQ(2u, two.CardID);
    // The second element does not mention this switch, so the value from the first one stays.
    EXPECT_TRUE(two.IncludeStudFees);
}

TEST_F(CardUpdatePrefsTest, MissingOrForeignFileChangesNothing)
{
    QVCardUpdatePrefs prefs;
    prefs.CardID = 5;
    prefs.LoadFromFile(Spec("missing.xml"));
    // The inner element is valid and only the root is wrong, so reading 6 would mean that the root
    // was not checked.
    Put("foreign.xml", "<QVUserFile>\r\n<QVCardUpdatePrefs CardID=\"6\"/>\r\n</QVUserFile>\r\n");
    prefs.LoadFromFile(Spec("foreign.xml"));
    EXPECT_EQ(5u, prefs.CardID);
}

TEST_F(CardUpdatePrefsTest, ClearPasswordIsReadAndDroppedOnTheNextWrite)
{
    QVCardUpdatePrefs prefs;
    prefs.LoadFromFile(PrefsFile("<QVCardUpdatePrefs Password=\"old pw\" CardID=\"3\"/>\r\n"));
    EXPECT_EQ(std::string("old pw"), prefs.Password.Get());

    // Copying and assigning carry all fields, the password included; only the written forms leave
    // it out.
    QVCardUpdatePrefs copy(prefs);
    EXPECT_EQ(3u, copy.CardID);
    EXPECT_EQ(std::string("old pw"), copy.Password.Get());
    QVCardUpdatePrefs assigned;
    assigned = prefs;
    EXPECT_EQ(3u, assigned.CardID);

    // Overwrites the very file that held the password, as happens when an older file is saved
    // again.
    prefs.SaveToFile(Spec("p.xml"));
    EXPECT_EQ(std::string::npos, XTestReadFile(m_folder.File("p.xml")).find("Password"));
}
