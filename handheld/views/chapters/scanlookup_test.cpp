// Scans posted to the viewer with the real record chapters and the Search
// chapter installed: the person the code names is opened in its chapter,
// a code nobody carries lands on the Search chapter's notice, and a code
// both a student and a staff member carry opens the one the shown chapter
// (or Search page) is about.

#include <cstring>
#include <string>

#include "personchapterview.h"
#include "qvdbmainperson.h"
#include "recordchaptertestsupport.h"
#include "recordlist.h"
#include "scanner.h"
#include "searchchapterview.h"
#include "searchresultspage.h"
#include "xmemory.h"
#include "xuigrid.h"

namespace {

class ScanLookupTest : public RecordChaptersTest {
protected:
    void SetUp() override
    {
        RecordChaptersTest::SetUp();
        SetViewCreator(kSearchView, MakeSearchChapterView);
        AddSearchChapterResources();
    }
    void TearDown() override
    {
        RecordChaptersTest::TearDown();
        SetViewCreator(kSearchView, nullptr);
    }

    // A scan of the code as a scanner front end posts it.
    void Scan(char const* code, int32_t status = 0)
    {
        ScanMessage scan{Scanner::kSerialIO, status, static_cast<char*>(XMalloc(std::strlen(code) + 1))};
        std::strcpy(scan.text, code);
        ASSERT_TRUE(app->PostData(XUIM_SCAN, &scan, sizeof scan));
        WCEDriver::RunUntilIdle();
    }
    XURI CurrentAddress() const
    {
        XURI address;
        app->Suite().ReadURI(Cur(), address);
        return address;
    }
    static std::string Path(XURI const& address)
    {
        std::string path;
        for (uint32_t n = 0; n < address.SegmentCount(); ++n)
            path += (n ? "/" : "") + std::string(address.Segment(n).Get());
        return path;
    }
    std::string Key(char const* key) const { return CurrentAddress().GetString(key, XString("<none>")).Get(); }
    // The chapter shown and the ID number of its record: "Students 0042".
    std::string ShownPerson() const
    {
        auto* view = dynamic_cast<PersonChapterView*>(app->CurrentChapterView());
        if (view == nullptr)
            return "<no person chapter>";
        auto const* person = dynamic_cast<QVDBMainPerson const*>(view->CurrentRecord());
        return std::string(view->ChapterName().Get()) + " " + (person != nullptr ? person->GetIDNumber() : "<none>");
    }
    // The sounds played since the journal had size from.
    static std::vector<std::string> SoundsSince(size_t from)
    {
        std::vector<std::string> sounds;
        std::vector<std::string> const journal = WCEDriver::ShellJournal();
        for (size_t n = from; n < journal.size(); ++n)
            if (journal[n].rfind("PlaySound\t", 0) == 0)
                sounds.push_back(journal[n].substr(10, journal[n].find('\t', 10) - 10));
        return sounds;
    }
    SearchChapterView* Search() const { return dynamic_cast<SearchChapterView*>(app->CurrentChapterView()); }
};

TEST_F(ScanLookupTest, AScannedIDOpensItsPersonOrTheSearchNotice)
{
    LogInTo(SampleCard());
    Go("Classes", "RecordRow=1");
    struct Case {
        char const* code;
        char const* path;
        char const* row;      // "RecordRow" (the miss keeps the shown page's)
        char const* shown;    // the person chapter and ID shown
        char const* sound;
    } const cases[] = {
        {"0042", "Students", "42", "Students 0042", "SYSTEMASTERISK"},
        {"T005", "Staff", "8", "Staff T005", "SYSTEMASTERISK"},
        {"42", "Search/Default/Students", nullptr, "<no person chapter>", "SYSTEMEXCLAMATION"},
    };
    for (Case const& c : cases) {
        int32_t const before = Cur();
        size_t const journal = WCEDriver::ShellJournal().size();
        Scan(c.code);
        EXPECT_EQ(Cur(), before + 1) << c.code;
        EXPECT_EQ(Path(CurrentAddress()), c.path) << c.code;
        EXPECT_EQ(Key("School"), "Quorvel Demo") << c.code;
        EXPECT_EQ(Key("RecordSort"), "ID Number") << c.code;
        EXPECT_EQ(Key("RecordSortDescending"), "False") << c.code;
        if (c.row != nullptr) {
            EXPECT_EQ(Key("RecordRow"), c.row) << c.code;
        }
        EXPECT_EQ(ShownPerson(), c.shown) << c.code;
        EXPECT_EQ(SoundsSince(journal), std::vector<std::string>{c.sound}) << c.code;
    }
    // The notice stands in place of the Students page's rows.
    ASSERT_NE(Search(), nullptr);
    ASSERT_NE(Search()->CurrentResultsPage(), nullptr);
    EXPECT_STREQ(Search()->CurrentPage()->Name().Get(), "Students");
    EXPECT_EQ(Key("NotifyMsg"), "Quorvel contains no students or staff with id 42.");
    EXPECT_STREQ(Search()->CurrentResultsPage()->Grid()->NoticeText().Get(),
                 "Quorvel contains no students or staff with id 42.");

    // A miss on the Search chapter's Staff page turns to its Students page.
    Go("Search/Default/Staff");
    Scan("999");
    ASSERT_NE(Search(), nullptr);
    EXPECT_STREQ(Search()->CurrentPage()->Name().Get(), "Students");
    EXPECT_STREQ(Search()->CurrentResultsPage()->Grid()->NoticeText().Get(),
                 "Quorvel contains no students or staff with id 999.");

    // The student found from the Search chapter: her title names her.: its title names her.
    Scan("0042");
    ASSERT_EQ(ShownPerson(), "Students 0042");
    ASSERT_NE(View()->TitleText(), nullptr);
    EXPECT_NE(Title().find("Abernathy, Carmen"), std::string::npos) << Title();
    EXPECT_EQ(Key("RecordCol"), "0");

    // A scan that read nothing looks nothing up.
    int32_t const entry = Cur();
    Scan("0042", -1);
    Scan("T005", -1);
    EXPECT_EQ(Cur(), entry);
    EXPECT_EQ(ShownPerson(), "Students 0042");
}

TEST_F(ScanLookupTest, BackAfterAScanShowsThePageAsItWas)
{
    LogInTo(SampleCard());
    Go("Students", "RecordSort=Last Name&RecordRow=5");
    ASSERT_NE(View(), nullptr);
    int64_t const fifth = Shown();
    Scan("0001");
    ASSERT_EQ(ShownPerson(), "Students 0001");
    Back();
    ASSERT_EQ(ShownPerson().rfind("Students ", 0), 0u);
    EXPECT_EQ(Shown(), fifth);
    EXPECT_STREQ(View()->List()->Sorting().Field().Get(), "Last Name");

    Go("Search/Default/Students");
    ASSERT_NE(Search(), nullptr);
    XUIGrid* grid = Search()->CurrentResultsPage()->Grid();
    int32_t const row = grid->CurrentRow();
    XString sort = Search()->CurrentResultsPage()->List()->Sorting().Field();
    Scan("0042");
    ASSERT_EQ(ShownPerson(), "Students 0042");
    Back();
    ASSERT_NE(Search(), nullptr);
    EXPECT_STREQ(Search()->CurrentResultsPage()->List()->Sorting().Field().Get(), sort.Get());
    EXPECT_EQ(Search()->CurrentResultsPage()->Grid()->CurrentRow(), row);
}

TEST_F(ScanLookupTest, AScanDuringTheNameGameOpensTheViewerModule)
{
    // The person, or the notice, is the viewer's page: its address names the
    // viewer module, which becomes the current one; back returns to the game.
    LogInTo(SampleCard());
    for (char const* code : {"0042", "42"}) {
        app->GoTo(XURI("xui1://Vismora/Statistics?School=Quorvel Demo"));
        WCEDriver::RunUntilIdle();
        ASSERT_STREQ(app->CurrentModule().name, "Vismora");
        Scan(code);
        EXPECT_STREQ(CurrentAddress().host.Get(), "Quorvel") << code;
        EXPECT_STREQ(app->CurrentModule().name, "Quorvel") << code;
        EXPECT_EQ(Key("School"), "Quorvel Demo") << code;
        Back();
        EXPECT_STREQ(app->CurrentModule().name, "Vismora") << code;
    }
}

// Two students and two staff members; student 0002 and staff member 555 share
// their ID number with nobody, "555" is both a student's and a teacher's.
char const kSharedIDSchool[] = R"(#pragma exportsource "Test SIS"
#pragma exportdate 20250905
#pragma schoolname "Quorvel Demo"
#include calendar_weekly.inc
SchlKey,TchKey,TchFirstName,TchLastName,TchSex,TchCalRef,TchActive
0042,T1,Ann,Smith,F,REG,Y
0042,555,Olga,Other,F,REG,Y
*
StdKey,StdNum,StdFirstName,StdLastName,StdSex,StdCalRef
S1,555,John,Smith,M,REG
S2,0002,Amy,Brown,F,REG
*
)";

TEST_F(ScanLookupTest, ACodeBothCarryOpensTheStaffMemberOnlyFromStaffPages)
{
    LogInTo(WriteCard("shared", kSharedIDSchool));
    struct Case {
        char const* from;
        char const* opened;
    } const cases[] = {
        {"Staff", "Staff 555"},
        {"Search/Default/Staff", "Staff 555"},
        {"Students", "Students 555"},
        {"Search/Default/Students", "Students 555"},
        {"Classes", "Students 555"},
        // Staff first, yet no staff member 0002: the student.
        {"Staff", "Students 0002"},
        {"Search/Default/Staff", "Students 0002"},
    };
    for (Case const& c : cases) {
        Go(c.from);
        ASSERT_NE(app->CurrentChapterView(), nullptr) << c.from;
        Scan(std::string(c.opened).substr(std::string(c.opened).find(' ') + 1).c_str());
        EXPECT_EQ(ShownPerson(), c.opened) << c.from;
        EXPECT_EQ(Path(CurrentAddress()), std::string(c.opened).substr(0, std::string(c.opened).find(' ')))
            << c.from;
    }
}

}  // namespace
