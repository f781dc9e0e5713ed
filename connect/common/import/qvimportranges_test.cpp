/*
 * Runs small import texts through the section import and checks which term keys the stored
 * meetings carry and what was logged. ReadText feeds the text in, and Terms reads the keys back
 * from the meetings, so a case covers both the expansion of a range and its storing. A logged line
 * starts with its level, 4 for an info and 7 for a warning, followed by the file and line where
 * there is one. The log keeps growing across reads, so a test that compares it again clears it
 * first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvimportstoretestsupport.h"

namespace {

class ImportRangeTest : public QVImportStoreTest {
protected:
    // The term keys the section line's term range gave, in order.
    Lines Terms(char const* section)
    {
        Lines out;
        // A meeting's text begins with its term key and a space; if there were no space, find
        // would give npos and the whole text would be kept.
        for (std::string const& meeting : Meetings(section))
            out.push_back(meeting.substr(0, meeting.find(' ')));
        return out;
    }
};

TEST_F(ImportRangeTest, StartAndEndNameTheKeysBetweenThem)
{
    struct Case {
        char const* start;
        char const* end;
        Lines keys;
        Lines log;
    };
    std::vector<Case> const cases = {
        {"9", "12", {"9", "10", "11", "12"}, {}},
        {"08", "12", {"08", "09", "10", "11", "12"}, {}},
        {"P08", "P12", {"P08", "P09", "P10", "P11", "P12"}, {}},
        {"P1", "P4", {"P1", "P2", "P3", "P4"}, {}},
        {"A1", "B3", {"A1", "A2", "A3", "B1", "B2", "B3"}, {}},
        {"1", "21", {}, {}},
        {"3", "", {"3"}, {}},
        {"5", "2", {"5"}, {"4 t.QDE, 3: Start Term 5 is greater than end Term 2, ignoring end."}},
        {"1", "30", {"1"}, {"4 t.QDE, 3: Range between Term 1 and 30 is greater than maximum range 21, ignoring end."}},
        {"A1",
         "Z9",
         {"A1"},
         {"4 t.QDE, 3: Range between Term A1 and Z9 is greater than maximum range 21, ignoring end."}},
        {"ABC1", "XYZ9", {}, {"7 t.QDE, 3: Could not translate TermStart/EndRef for ABC1 and XYZ9"}},
    };
    // Taken by value because the 21 keys of the case 1 to 21 are filled in below.
    for (Case c : cases) {
        SCOPED_TRACE(std::string(c.start) + "-" + c.end);
        log.lines.clear();
        if (std::string(c.end) == "21")
            for (int i = 1; i <= 21; ++i)
                c.keys.push_back(std::to_string(i));
        std::string key = std::string("S") + c.start + "-" + c.end;
        ReadText("SecKey,SecRoomRef,SecStartTermRef,SecEndTermRef\n\n" + key + ",,\"" + c.start + "\",\"" + c.end +
                 "\"\n");
        EXPECT_EQ(c.keys, Terms(key.c_str()));
        EXPECT_EQ(c.log, log.lines);
    }
}

TEST_F(ImportRangeTest, AStartWithoutEndColumnIsOneKeyAndTheLimitComesFromThePragma)
{
    ReadText("SecKey,SecStartTermRef\nS1,3\n");
    EXPECT_EQ(Lines({"3"}), Terms("S1"));

    // Each digit runs by itself here, 1 to 3 and 2 to 4, which gives 9 keys and not the 23 numbers
    // from 12 to 34.
    ReadText("#pragma maxexpectedterms 30\nSecKey,SecStartTermRef,SecEndTermRef\nS2,12,34\n");
    EXPECT_EQ(Lines({"12", "13", "14", "22", "23", "24", "32", "33", "34"}), Terms("S2"));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ImportRangeTest, ARangeNeverYieldsMoreThanAThousandKeys)
{
    ReadText("#pragma maxexpectedterms 5000\nSecKey,SecStartTermRef,SecEndTermRef\nS1,1,2000\n");
    EXPECT_EQ(Lines({"1"}), Terms("S1"));
    EXPECT_EQ(Lines({"4 t.QDE, 3: Range between Term 1 and 2000 is greater than maximum range 1000, ignoring end."}),
              log.lines);
    // Limits up to 4294967295 are taken as the cap of 1000 too.
    log.lines.clear();
    ReadText("#pragma maxexpectedterms 4294967295\nSecKey,SecStartTermRef,SecEndTermRef\nS2,1,1000\n");
    EXPECT_EQ(1000u, Terms("S2").size());
    EXPECT_TRUE(log.lines.empty());
}

// S1 asks for 50 * 50 * 50 = 125000 meetings and is refused; S2 asks for 50 * 40 * 50 = 100000,
// exactly the limit, and is stored.
TEST_F(ImportRangeTest, ASectionNamingTooManyMeetingsStoresNoneOfThem)
{
    ReadText("#pragma maxexpectedterms 100\n#pragma maxexpecteddays 100\n#pragma maxexpectedperiods 100\n"
             "#pragma maxexpectedtimeslots 100\n"
             "SecKey,SecName,SecStartTermRef,SecEndTermRef,SecStartDayRef,SecEndDayRef,SecStartPerRef,SecEndPerRef\n"
             "S1,Algebra,1,50,1,50,1,50\n"
             "S2,Geometry,1,50,1,40,1,50\n");
    EXPECT_EQ(Lines({"7 t.QDE, 6: Section S1 names 125000 meetings, more than 100000; its meetings were not stored."}),
              log.lines);
    EXPECT_TRUE(Meetings("S1").empty());
    ASSERT_NE(nullptr, Section("S1"));
    EXPECT_STREQ("Algebra", Section("S1")->GetName());
    EXPECT_EQ(100000u, Meetings("S2").size());
    // The total equals the count of S2 alone, so S1 left no meeting behind, although its name was
    // stored.
    EXPECT_EQ(100000u, school->m_IMP_MEET->Count());
    EXPECT_EQ(50u, school->m_TERM->Count());
}

}  // namespace
