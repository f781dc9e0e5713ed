// The contacts list: the sample card's entries and their lookup by stored
// keys, and entries built from contacts in memory: labels, the emergency
// mark and the numbers of equal texts.

#include "contactslistpane.h"

#include "ownedrecordpanetest.h"
#include "qvdbcontact.h"

namespace {

// Supplies contacts built in memory, so that labels and numbering can be tested without records on
// the card.
class ContactsListPaneTest : public PaneCardTest {
protected:
    // A contact of the person's table, in memory.
    QVDBContact* Contact(char const* relationship, char const* last, char const* first, bool emergency,
                         uint32_t callOrder = 0, char const* key = "")
    {
        // The caller receives a plain pointer; MakeContactEntry takes it over in Texts.
        auto* contact = new QVDBContact(school);
        contact->PutString(QVDBContact::kRelationship, relationship);
        contact->PutString(QVDBContact::kLastName, last);
        contact->PutString(QVDBContact::kFirstName, first);
        contact->PutString(QVDBContact::kAdminKey, key);
        contact->PutFlag(QVDBContact::kFlagWord, QVDBContact::kBitIsEmergency, true, emergency);
        contact->PutUInt32(QVDBContact::kCallOrder, callOrder);
        return contact;
    }
    // Builds entries as Load does, Self first and each contact against those before it, but keeps
    // the given order: the call order is not used for sorting here.
    std::vector<std::string> Texts(std::vector<QVDBContact*> const& contacts)
    {
        std::vector<std::unique_ptr<ContactEntry>> made;
        made.push_back(MakeContactEntry(nullptr, nullptr, made));
        for (QVDBContact* contact : contacts)
            made.push_back(MakeContactEntry(nullptr, contact, made));
        std::vector<std::string> texts;
        for (auto const& entry : made)
            texts.push_back(entry->displayText.Get());
        return texts;
    }
};

}  // namespace

TEST_F(ContactsListPaneTest, ListsSelfThenTheContactsByCallOrder)
{
    ContactsListPane pane(school->m_STUD_CONT);
    XDBRecord* student = StudentByKey("100001");
    pane.Bind(student);
    // Bind has just cleared the list; the entries are made by this load.
    pane.Update(nullptr);
    ASSERT_EQ(pane.RowCount(), 3);
    XString text;
    EXPECT_EQ(std::string(pane.GetCellText(0, 0, text).Get()), "Self: Fairweather, Yara");
    EXPECT_EQ(std::string(pane.GetCellText(1, 0, text).Get()), "Father: Fairweather, Nadim (Emergency)");
    EXPECT_EQ(std::string(pane.GetCellText(2, 0, text).Get()), "Grandparent: Fairweather, Hana (Emergency)");
    // Self returns the very record that was bound, not a copy.
    EXPECT_EQ(pane.RecordAt(0), student);
    EXPECT_FALSE(pane.EntryAt(0)->isContact);
    ASSERT_NE(pane.RecordAt(1), nullptr);
    EXPECT_TRUE(pane.EntryAt(1)->isContact);
    // Row 3 is one past the last of the three entries.
    EXPECT_EQ(pane.RecordAt(3), nullptr);

    // The text matches row 2 without regard to case, so the label "x" is not consulted.
    EXPECT_EQ(pane.FindEntry("grandparent: fairweather, hana (emergency)", "x"), 2);
    // No display text equals "x", so the second pass finds the label "Father" in row 1.
    EXPECT_EQ(pane.FindEntry("x", "FATHER"), 1);
    EXPECT_EQ(pane.FindEntry("x", "y"), 0);

    pane.Reset();
    // Even the Self entry is gone until the next load.
    EXPECT_EQ(pane.RowCount(), 0);
}

TEST_F(ContactsListPaneTest, AnUnboundPaneReadsNoTableAndHasItsSelfEntry)
{
    ContactsListPane pane(school->m_STUD_CONT);
    pane.Update(nullptr);
    ASSERT_EQ(pane.RowCount(), 1);
    XString text;
    EXPECT_EQ(std::string(pane.GetCellText(0, 0, text).Get()), "Self: [No Name]");
    // Without a person, Load skips the whole table step, so the table is not even opened.
    EXPECT_FALSE(school->m_STUD_CONT->IsOpen());
}

TEST_F(ContactsListPaneTest, LabelsMarksAndNumbersOfEntries)
{
    // The emergency suffix makes the first text different, so the second contact is the first
    // plain "Mother: Lee, Ann" and has no number. The third and fourth find one and two equal
    // texts before them and become (2) and (3).
    EXPECT_EQ(Texts({Contact("Mother", "Lee", "Ann", true, 1), Contact("Mother", "Lee", "Ann", false, 2),
                     Contact("Mother", "Lee", "Ann", false, 3), Contact("Mother", "Lee", "Ann", false, 4)}),
              (std::vector<std::string>{"Self: [No Name]", "Mother: Lee, Ann (Emergency)", "Mother: Lee, Ann",
                                        "Mother: Lee, Ann (2)", "Mother: Lee, Ann (3)"}));
    // One case for each label source: the emergency flag without a relationship, the admin key
    // when both are missing, and a relationship with an empty name.
    EXPECT_EQ(
        Texts({Contact("", "Ray", "Bo", true), Contact("", "", "", false, 0, "C-17"), Contact("Aunt", "", "", false)}),
        (std::vector<std::string>{"Self: [No Name]", "Emergency: Ray, Bo", "C-17: [No Name]", "Aunt: [No Name]"}));
}
