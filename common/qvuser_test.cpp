/*
 * Tests the user list against real files in a temporary folder. Users come either from XML text
 * written by Put and read by LoadFromFile, or from Add, which builds them in memory; the results
 * are checked by position in the list or in the written bytes. The fixture frees m_users at the
 * end of a test, so users appended there need no cleanup, while a test that fills a second list
 * has to empty that itself.
 */
#include "qvuser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "xfile.h"
#include "xstringencoder.h"
#include "xtestfolder.h"
#include "xvector.h"
#include "xxmlfile.h"

namespace {

class UserTest : public ::testing::Test {
protected:
    ~UserTest() override { QVUser::DeleteAll(m_users); }

    XFileSpec Put(std::string const& bytes) const
    {
        // Binary mode keeps CR LF as given, and the temporary stream is closed at the end of this
        // statement, so the file is complete before its path is handed out.
        std::ofstream(m_folder.File("QVUsers.xml"), std::ios::binary) << bytes;
        return Spec();
    }
    XFileSpec Spec() const { return XFileSpec(m_folder.File("QVUsers.xml").c_str()); }
    QVUser* Add(char const* id, char const* name)
    {
        QVUser* user = new QVUser;
        user->ID = id;
        user->Name = name;
        m_users.Append(user);
        return user;
    }
    QVUser* At(uint32_t i) const { return static_cast<QVUser*>(m_users.Get(i)); }

    XTestFolder m_folder{"qvuser"};
    XVector m_users{5};
};

std::string S(XString const& s) { return std::string(s.Get(), s.Length()); }

}  // namespace

TEST_F(UserTest, FirstOfTwoEqualIDsIsKeptWithItsOwnCardOptions)
{
    QVUser::LoadFromFile(m_users, Put("<QVUserFile>\r\n"
                                      "<QVCardUpdatePrefs CardID=\"99\"/>\r\n"
                                      "<QVUser ID=\"7\" Name=\"First\" Password=\"\">\r\n"
                                      "<QVCardUpdatePrefs CardID=\"1\"/>\r\n"
                                      "</QVUser>\r\n"
                                      "<QVUser ID=\"7\" Name=\"Second\" Password=\"\">\r\n"
                                      "<QVCardUpdatePrefs CardID=\"2\" IncludeStudLunch=\"1\"/>\r\n"
                                      "</QVUser>\r\n"
                                      "<QVUser ID=\"8\" Extra=\"x\">\r\n"
                                      "</QVUser>\r\n"
                                      "</QVUserFile>\r\n"));
    ASSERT_EQ(2u, m_users.Count());
    EXPECT_EQ("First", S(At(0)->Name));
    // Card 1, not 2: the options of the dropped second user must not spill over to the first one
    // with the same ID.
    EXPECT_EQ(1u, At(0)->CardPrefs.CardID);
    EXPECT_FALSE(At(0)->CardPrefs.IncludeStudLunch);
    // The third user takes position 1, since the duplicate took none; its unknown attribute is
    // ignored.
    EXPECT_EQ("8", S(At(1)->ID));
    EXPECT_EQ(0u, At(1)->Name.Length());
    EXPECT_EQ(0u, At(1)->CardPrefs.CardID);  // the options before any user were skipped

    // A foreign or missing file leaves the list empty.
    QVUser::LoadFromFile(m_users, Put("<QVCardUpdatePrefsFile>\r\n</QVCardUpdatePrefsFile>\r\n"));
    EXPECT_EQ(0u, m_users.Count());
    // Puts a user back, so that the empty list below shows that a missing file clears it too.
    Add("1", "x");
    QVUser::LoadFromFile(m_users, XFileSpec(m_folder.File("none.xml").c_str()));
    EXPECT_EQ(0u, m_users.Count());
}

TEST_F(UserTest, WrittenFileReadsBackWhole)
{
    QVUser* user = Add("1", "Ann \"A\" & <B>");
    user->Password = "pa&ss\"w<o>rd 3";
    user->CardPrefs.CardID = 12;
    user->CardPrefs.Password = "never written";
    Add("_default_", "Default User");
    QVUser::SaveToFile(m_users, Spec());

    std::string const text = XTestReadFile(m_folder.File("QVUsers.xml"));
    // Found at 0, so nothing stands before the root, not even an XML declaration.
    EXPECT_EQ(0u, text.find("<QVUserFile>\r\n<QVUser ID=\"1\" Name=\"Ann &quot;A&quot; &amp; &lt;B&gt;\" Password=\""));
    EXPECT_NE(std::string::npos, text.find("\">\r\n<QVCardUpdatePrefs Destination=\"\" "));
    EXPECT_NE(std::string::npos,
              text.find("CardID=\"0\"/>\r\n</QVUser>\r\n</QVUserFile>\r\n"));
    EXPECT_NE(std::string::npos, text.find("<QVUser ID=\"_default_\" Name=\"Default User\" Password=\"\">\r\n"));
    EXPECT_EQ(std::string::npos, text.find("never written"));
    // "pa&" would also appear if the password were written with character references alone, so its
    // absence shows that the encoder ran as well.
    EXPECT_EQ(std::string::npos, text.find("pa&"));

    // The stored password is the encoder's form in character references,
    // the form the switch -e carries.
    size_t const from = text.find("Password=\"") + 10;
    // The value begins 10 characters past the match, the length of the attribute name with its
    // equals sign and quote. The next quote ends it, because quotes inside a value are written as
    // references.
    XString const stored(text.substr(from, text.find('"', from) - from).c_str());
    EXPECT_EQ("pa&ss\"w<o>rd 3", S(XStringEncoder::Decode(XXMLFile::DecodeChars(stored))));

    XVector back(5);
    QVUser::LoadFromFile(back, Spec());
    ASSERT_EQ(2u, back.Count());
    QVUser const* first = static_cast<QVUser*>(back.Get(0));
    EXPECT_EQ("Ann \"A\" & <B>", S(first->Name));
    EXPECT_EQ("pa&ss\"w<o>rd 3", S(first->Password));
    EXPECT_EQ(12u, first->CardPrefs.CardID);
    QVUser::DeleteAll(back);
}

TEST_F(UserTest, UniqueNamesAndIDs)
{
    EXPECT_EQ("1", S(QVUser::GetUniqueID(m_users)));
    EXPECT_EQ("User", S(QVUser::GetUniqueName(m_users)));
    QVUser* one = Add("1", "User");
    Add("3", "user 2");
    // 1 and 3 are taken, so the gap at 2 is used; below, the name "user 2" blocks "User 2" in
    // spite of its case.
    EXPECT_EQ("2", S(QVUser::GetUniqueID(m_users)));
    EXPECT_EQ("User 3", S(QVUser::GetUniqueName(m_users)));

    EXPECT_TRUE(QVUser::NameInUse(m_users, XString("USER"), nullptr));
    EXPECT_FALSE(QVUser::NameInUse(m_users, XString("USER"), one));
    EXPECT_TRUE(QVUser::IDInUse(m_users, XString("3"), one));
    EXPECT_FALSE(QVUser::IDInUse(m_users, XString("1"), one));
}

TEST_F(UserTest, FindsAndCompares)
{
    Add("_default_", "Default User");
    QVUser* b = Add("2", "bob");
    Add("1", "Bob");
    EXPECT_EQ(nullptr, QVUser::FindByID(m_users, XString("_DEFAULT_")));
    EXPECT_EQ(At(0), QVUser::FindByID(m_users, XString("_default_")));
    // "bob" with ID 2 comes earlier and matches the name, so it is the ID that decides here.
    EXPECT_EQ(At(2), QVUser::FindByNameAndID(m_users, XString("BOB"), XString("1")));
    EXPECT_EQ(nullptr, QVUser::FindByNameAndID(m_users, XString("bob"), XString("3")));
    EXPECT_LT(0, QVUser::CompareNameAndID(b, At(2)));  // names equal but for case: "2" after "1"
    EXPECT_LT(0, QVUser::CompareName(At(0), b));  // "default user" after "bob"
    EXPECT_NE(0, QVUser::CompareID(At(0), b));
}

TEST_F(UserTest, DumpHidesThePassword)
{
    QVUser user;
    user.ID = "4";
    user.Name = "N";
    user.Password = "secret";
    {
        // The inner block ends the XFile before the file is read back.
        XFile out;
        out.Open(XFileSpec(m_folder.File("dump.txt").c_str()), XFile::kWrite);
        user.ToFile(out);
    }
    EXPECT_EQ("// ID: 4\r\n// Name: N\r\n// Password: ****\r\n", XTestReadFile(m_folder.File("dump.txt")));

    QVUser copy(user);
    copy.CardPrefs.CardID = 3;
    QVUser assigned;
    assigned = copy;
    // Copies keep the real password; it is the dump that masks it.
    EXPECT_EQ("secret", S(assigned.Password));
    EXPECT_EQ(3u, assigned.CardPrefs.CardID);
}
