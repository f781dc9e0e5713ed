// The logged-in state: scanner connections and their texts, the school
// data the list maker builds, and locking.

#include "loginstate.h"
#include "lookuplist.h"

#include <string>
#include <vector>

#include "qvdbschool.h"
#include "qvdbschooldatabase.h"
#include "qvdbstudent.h"
#include "xdbblob.h"
#include "scanner.h"
#include "viewertestsupport.h"
#include "xuidatasource.h"

namespace {

// A scanner whose connection answers a preset status.
class FakeScanner : public Scanner {
public:
    // Tests the logged-in state with fakes for the scanner connections and for the lists of the
    // school. The fake scanner reads its status through a pointer, so a test can change the next
    // outcome after the application has taken the scanner over. The list maker logs the kinds
    // asked for and counts live lists, which shows both the order of creation and the moment of
    // release. The remaining tests log in to generated cards and read the lookups, the game notice
    // and the held tables.
    FakeScanner(int32_t kind, int32_t* status) : Scanner(kind), m_result(status) {}
    int32_t Daruvaz(XUIWindow* owner) override
    {
        // Status 0 means connected, matching ScannerErrorText, which has no text for it; on
        // failure no owner is kept.
        m_connected = *m_result == 0;
        m_owner = m_connected ? owner : nullptr;
        return *m_result;
    }

private:
    int32_t* m_result;
};

// Lists the maker was asked for, in order; those it made are live.
std::vector<int32_t> g_asked;
int32_t g_live = 0;

class CountedList : public XUIDataSource {
public:
    CountedList() : XUIDataSource("Counted") { ++g_live; }
    ~CountedList() override { --g_live; }
};

XUIDataSource* MakeSomeLists(ViewerApp&, int32_t kind)
{
    g_asked.push_back(kind);
    // Two of the seven kinds are made, so the tests also cover kinds for which the maker answers
    // null.
    return kind == kStudentList || kind == kCalendarContext ? new CountedList() : nullptr;
}

class LoginStateTest : public ViewerTest {
protected:
    void TearDown() override
    {
        ViewerTest::TearDown();
        // The maker is a global that outlives the application object, so it is cleared for the
        // tests that follow.
        SetSchoolListMaker(nullptr);
    }
    std::string Connect(int32_t index, bool on)
    {
        // ConnectScanner reads the preference and takes no on or off argument, so the preference
        // is set first.
        app->Suite().m_scanners[index].m_connected.m_value = on;
        char const* text = app->ConnectScanner(index, app);
        // A std::string cannot be built from null, so the absence of a text gets a marker of its
        // own.
        return text != nullptr ? text : "<none>";
    }
};

}  // namespace

TEST_F(LoginStateTest, ScannersConnectByTheirPreferenceAndSayHowItWent)
{
    ASSERT_TRUE(StartApp());
    int32_t status = 0;
    // The application owns the scanner once it is in a slot. This pointer is for looking at its
    // state and is dead after the slot is emptied further down.
    auto* acg = new FakeScanner(Scanner::kACG, &status);
    app->SetScanner(Scanner::kACG, acg);
    app->SetScanner(Scanner::kGrabba, new FakeScanner(Scanner::kGrabba, &status));
    app->SetScanner(Scanner::kSerialIO, new FakeScanner(Scanner::kSerialIO, &status));

    status = -4;
    EXPECT_EQ(Connect(Scanner::kACG, true), "Could not open reader device.");
    // -1 has no text of its own for this scanner and falls to the general one. The failed attempt
    // with -4 left it disconnected, so this call tries again.
    status = -1;
    EXPECT_EQ(Connect(Scanner::kACG, true), "Unknown error in ACG connection/read.");
    status = 0;
    EXPECT_EQ(Connect(Scanner::kACG, true), "Scanner is connected.  Move the scanner over a card to read it.");
    EXPECT_TRUE(acg->IsConnected());
    EXPECT_EQ(Connect(Scanner::kACG, false),
              "Insert your scanner and check the 'Connected' check box above to activate it.");
    // Switching the preference off must end the connection as well as change the text.
    EXPECT_FALSE(acg->IsConnected());

    for (bool on : {true, false})
        EXPECT_EQ(Connect(Scanner::kGrabba, on), "Grabba scanner is not available on Windows Mobile.");
    // The serial scanner has a text for -1 alone, so -3 gives null.
    status = -3;
    EXPECT_EQ(Connect(Scanner::kSerialIO, true), "<none>");
    EXPECT_EQ(Connect(Scanner::kSerialIO, false),
              "The Serial IO scanner could not be detected.  Please activate Serial Magic and restart Quorvel.");
    // An empty slot gives the preference's text.
    app->SetScanner(Scanner::kACG, nullptr);
    EXPECT_EQ(Connect(Scanner::kACG, true), "Scanner is connected.  Move the scanner over a card to read it.");
    // 7 lies outside the three slots, so there is no text even with a preference to read from
    // another scanner.
    EXPECT_EQ(app->ConnectScanner(7, app), nullptr);
    EXPECT_STREQ(ScannerName(2), "SerialIO Scanner");
    EXPECT_EQ(ScannerName(3), nullptr);
}

TEST_F(LoginStateTest, SchoolDataIsMadeByKindAndFreedWithTheSchool)
{
    // The log is global and is emptied before the maker is installed. Both come before the login,
    // since opening the school is what calls the maker.
    g_asked.clear();
    SetSchoolListMaker(MakeSomeLists);
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(Login("sample"));
    std::vector<int32_t> const order = {kAttendanceFilterList, kStudentList, kStaffList, kClassList,
                                        kIncidentList,        kOutcomeList, kCalendarContext};
    // Comparing the whole sequence also catches a kind that is asked for twice, left out or out of
    // place.
    EXPECT_EQ(g_asked, order);
    EXPECT_EQ(g_live, 2);
    EXPECT_NE(app->SchoolData(kStudentList), nullptr);
    EXPECT_EQ(app->SchoolData(kStaffList), nullptr);
    // GetCurrentSchool gives the record away, so it is held in a unique_ptr.
    std::unique_ptr<QVDBSchool> school(app->GetCurrentSchool());
    ASSERT_TRUE(school);

    app->Lock();
    // The count returns from 2 to 0, so the lists were deleted and not merely dropped from the
    // array.
    EXPECT_EQ(g_live, 0);
    EXPECT_EQ(app->SchoolDB(), nullptr);
    EXPECT_FALSE(app->SchoolTablesHeld());
    EXPECT_EQ(app->GetCurrentSchool(), nullptr);
    EXPECT_NE(Screen(), nullptr);
}

namespace {

std::vector<std::string> Shown(XUIDataSource* list)
{
    std::vector<std::string> rows;
    if (list == nullptr)
        return rows;
    // Rows exist once the list has been updated, and a new filter also takes effect here.
    list->Update(nullptr);
    XString text;
    for (int32_t row = 0; row < list->RowCount(); ++row)
        rows.push_back(list->GetCellText(row, 0, text).Get());
    return rows;
}

}  // namespace

TEST_F(LoginStateTest, TheOpenSchoolsLookupsShowTheirStringsInOrder)
{
    WCEDevice::InsertCard("Storage Card", SampleCard(), true);
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(Login("sample"));
    auto* days = dynamic_cast<LookupList*>(app->Lookup(1));
    ASSERT_NE(days, nullptr);
    std::vector<std::string> const all = Shown(days);
    // The extra first row and six day records.
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(all.front(), "All Days");
    // Filter positions come from card data: one past the records is skipped.
    days->SetIndexFilter({3, 1, 9});
    // Positions count records and not rows: behind the first row, position 3 is all[4] and
    // position 1 is all[2]. 9 is past the six records, and the first row stays in front of the
    // filtered ones.
    EXPECT_EQ(Shown(days), (std::vector<std::string>{"All Days", all[4], all[2]}));
    EXPECT_EQ(days->RecordAtRow(0), nullptr);
    // The attendance codes and reasons are the two lookups with a comparator, so they come in the
    // order of string 1.
    EXPECT_EQ(Shown(app->Lookup(7)), (std::vector<std::string>{"A", "E", "H", "T"}));
    EXPECT_EQ(Shown(app->Lookup(8)), (std::vector<std::string>{"APT", "FAM", "ILL"}));
}

TEST_F(LoginStateTest, TheGameNoticeFollowsEachSchoolsPhotoCounts)
{
    // Six photos in total, yet no single count reaches four.
    std::string const few = Card("few", "--photo-counts 3/0/3");
    std::string const enough = Card("enough", "--photo-counts 4/0/0");
    LogInTo(few);
    EXPECT_STREQ(app->GameNotice(), "Not enough photos in database to play this game.");
    EXPECT_FALSE(app->SchoolTablesHeld());

    // Another card after a lock: its school has enough, and the notice of
    // the first is gone.
    app->Lock();
    WCEDevice::RemoveCard("Storage Card");
    WCEDevice::InsertCard("Storage Card", enough, true);
    Screen()->RefreshDatabases();
    ASSERT_TRUE(Login("sample"));
    EXPECT_EQ(app->GameNotice(), nullptr);
    ASSERT_TRUE(app->SchoolTablesHeld());
    EXPECT_TRUE(app->SchoolDB()->m_STUD->IsOpen());
    EXPECT_TRUE(app->SchoolDB()->m_STUD_PHOT->IsOpen());
    // Freeing the school closes the two held tables and clears the flag before the database is
    // deleted.
    app->FreeSchoolData();
    EXPECT_FALSE(app->SchoolTablesHeld());
    EXPECT_EQ(app->SchoolDB(), nullptr);
}
