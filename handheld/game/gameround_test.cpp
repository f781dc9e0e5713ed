/*
 * Checks the question's whole life against students held in memory and a fake clock: drawing,
 * saving, restoring, answering, scoring and loading. The fixture lays out the three photo groups,
 * and each test then drives a GameRound that refers to the fixture's students and Names score, so
 * changes to either reach a round that already exists. Redraws are recognised by what happens to
 * the score's address, and draws vary only as the tests move the clock.
 */
#include <set>
#include <string>

#include "gametestsupport.h"
#include "viewerprefs.h"
#include "wcetestdevice.h"
#include "xpersonnameparser.h"
#include "xuri.h"

namespace {

class GameRoundTest : public WCETestDevice {
protected:
    void SetUp() override
    {
        WCEDeviceOptions options;
        // Generate seeds from the time, so the tests need a clock that they move themselves.
        options.fakeClock = true;
        Start(options);
    }

    // female, male, unknown counts laid out one after another in the index.
    void Groups(uint32_t female, uint32_t male, uint32_t unknown)
    {
        // Replaced as a whole, which drops earlier edits to single students; the groups must
        // therefore be set afterwards. The round keeps a reference to this member, so it sees the
        // new students without being rebuilt.
        students = MemoryStudents(female + male + unknown);
        students.groups.start[kGameFemale] = 0;
        students.groups.count[kGameFemale] = female;
        students.groups.start[kGameMale] = female;
        students.groups.count[kGameMale] = male;
        // The unknown group starts where the other two end: for 3, 3 and 5 it starts at 6 and
        // covers 6 to 10.
        students.groups.start[kGameUnknown] = female + male;
        students.groups.count[kGameUnknown] = unknown;
    }

    // Every candidate of the question inside [first, first + n), all distinct.
    void ExpectInside(GameRound const& round, uint32_t first, uint32_t n)
    {
        // A set drops duplicates, so four entries at the end prove four different students. The
        // bounds are index positions while Person() gives record numbers, so the check counts on
        // MemoryStudents giving both the same number.
        std::set<uint32_t> seen;
        for (int32_t c = 0; c < 4; ++c) {
            EXPECT_GE(round.Person(c), first);
            EXPECT_LT(round.Person(c), first + n);
            seen.insert(round.Person(c));
        }
        EXPECT_EQ(seen.size(), 4u);
        EXPECT_GE(round.Correct(), 0);
        EXPECT_LT(round.Correct(), 4);
        EXPECT_EQ(round.Answer(), -1);
    }

    // Declared before names, which is a reference into it and is initialised in this order.
    ViewerPrefs prefs;
    GameScore& names = prefs.m_games[ViewerPrefs::kNames];
    MemoryStudents students{0};
    XPersonNameParser formatter{"L, F"};
};

TEST_F(GameRoundTest, DrawsFourDistinctStudentsOfOnePlayableGroup)
{
    GameRound round(names, students, formatter, nullptr);
    // Only the first group has the four students a question needs, so each draw must stay in 0 to
    // 9.
    Groups(10, 3, 2);
    for (int i = 0; i < 10; ++i) {
        round.Generate();
        ExpectInside(round, 0, 10);
        // Moves the seed on; with the clock standing still the ten draws would all be the same.
        WCEDevice::AdvanceTime(7);
    }
    Groups(3, 3, 5);
    round.Generate();
    ExpectInside(round, 6, 5);

    // Both groups play: over 40 draws with the clock moving both come up,
    // each question inside one of them.
    Groups(6, 6, 0);
    std::set<int> groupsSeen;
    for (int i = 0; i < 40; ++i) {
        round.Generate();
        // With six in each group, records 0 to 5 are the first group and 6 to 11 the second. One
        // candidate tells the group, and ExpectInside then holds the other three to it.
        bool const female = round.Person(0) < 6;
        ExpectInside(round, female ? 0 : 6, 6);
        groupsSeen.insert(female ? 0 : 1);
        WCEDevice::AdvanceTime(13);
    }
    EXPECT_EQ(groupsSeen.size(), 2u);

    // A group of exactly four gives those four.
    Groups(0, 4, 0);
    round.Generate();
    ExpectInside(round, 0, 4);
}

TEST_F(GameRoundTest, NoPlayableGroupMakesNoQuestion)
{
    GameRound round(names, students, formatter, nullptr);
    struct Case {
        uint32_t start;
        uint32_t count;
        uint32_t indexCount;
    } const cases[] = {
        {0, 3, 9},                    // too few
        {6, 4, 9},                    // runs past the index
        {0xFFFFFFFEu, 4, 9},          // start + count overflows
        {0, 0xFFFFFFFFu, 9},          // an unset word
        {0xFFFFFFFFu, 0xFFFFFFFFu, 9},
    };
    for (Case const& c : cases) {
        students = MemoryStudents(c.indexCount);
        // All three groups get the same bad range, so no playable one is left to hide the result.
        for (int g = 0; g < 3; ++g) {
            students.groups.start[g] = c.start;
            students.groups.count[g] = c.count;
        }
        round.Generate();
        EXPECT_EQ(round.Correct(), -1) << c.start << " " << c.count;
        // Update runs Load, which finds Correct() at -1 and sets the message.
        round.Update(nullptr);
        EXPECT_STREQ(round.Message().Get(), "Game has not yet been generated.");
    }
    // Nine students in all, yet no single group reaches four: groups are not pooled.
    Groups(3, 3, 3);
    round.Generate();
    EXPECT_EQ(round.Correct(), -1);
}

TEST_F(GameRoundTest, SavesItsQuestionOnlyAtFullStateAndTheAnswerOnlyOnceGiven)
{
    Groups(8, 0, 0);
    GameRound round(names, students, formatter, nullptr);
    round.Generate();
    XURI partial("xui1://Vismora/Names");
    round.SaveState(partial, 2);
    EXPECT_EQ(partial.ParameterCount(), 0u);

    XURI full;
    round.SaveState(full, 3);
    // The default 99 lies outside the records 0 to 7, so a missing key cannot pass for a saved
    // one.
    for (int32_t n = 0; n < 4; ++n)
        EXPECT_EQ(full.GetLong(GameRound::PersonIdxKey(n), 99), round.Person(n));
    EXPECT_EQ(full.GetLong("CorrectNth", 99), uint32_t(round.Correct()));
    EXPECT_EQ(full.GetString("AnswerNth", "none"), XString("none"));
    EXPECT_EQ(GameRound::PersonIdxKey(4), nullptr);
    EXPECT_EQ(GameRound::PersonIdxKey(-1), nullptr);

    round.RecordAnswer(2);
    // Saved over the same address: the question's keys are set again to the same values and
    // "AnswerNth" joins them.
    round.SaveState(full, 3);
    EXPECT_EQ(full.GetLong("AnswerNth", 99), 2u);

    // Restored from that address, the same answered question.
    GameRound again(names, students, formatter, nullptr);
    again.RestoreState(full);
    for (int32_t n = 0; n < 4; ++n)
        EXPECT_EQ(again.Person(n), round.Person(n));
    EXPECT_EQ(again.Correct(), round.Correct());
    EXPECT_EQ(again.Answer(), 2);
}

TEST_F(GameRoundTest, RestoringABrokenQuestionDrawsANewOneAndSavesItAsTheGamesAddress)
{
    Groups(8, 0, 0);
    // Records 5 and 6 become unusable in two different ways; with eight records, 8 is the first
    // number that does not exist.
    students.students[5].visible = false;
    students.students[6].photoIdx = 0xFFFFFFFFu;
    auto address = [](char const* persons, char const* correct, char const* answer) {
        XString text = XString("xui1://Vismora/Names?") + persons + "&CorrectNth=" + correct;
        if (answer)
            text = text + "&AnswerNth=" + answer;
        return XURI(text.Get());
    };
    char const* const good = "PersonIdx1=0&PersonIdx2=1&PersonIdx3=2&PersonIdx4=3";
    struct Case {
        char const* persons;
        char const* correct;
        bool redrawn;
    } const cases[] = {
        {good, "1", false},
        {good, "7", true},
        {good, "-1", true},
        {"PersonIdx1=0&PersonIdx2=5&PersonIdx3=2&PersonIdx4=3", "1", true},  // hidden
        {"PersonIdx1=0&PersonIdx2=1&PersonIdx3=6&PersonIdx4=3", "1", true},  // no photo
        {"PersonIdx1=0&PersonIdx2=1&PersonIdx3=2&PersonIdx4=8", "1", true},  // no such record
        {"PersonIdx1=0&PersonIdx2=1&PersonIdx3=2", "1", true},
    };
    for (Case const& c : cases) {
        // A marker: it survives when the question is taken from the address and is replaced when a
        // new one is drawn.
        names.m_address = XURI("xui1://old");
        GameRound round(names, students, formatter, nullptr);
        round.RestoreState(address(c.persons, c.correct, "4"));
        EXPECT_NE(round.Correct(), -1) << c.persons << " " << c.correct;
        EXPECT_EQ(round.Answer(), -1);  // "AnswerNth" 4 reads as unanswered
        EXPECT_TRUE(round.NeedsLoad());
        if (c.redrawn) {
            // Building the expected address from an empty one works because RestoreState clears
            // the score's address before saving, and without an owner only the question's own keys
            // go in.
            XURI expected;
            round.SaveState(expected, 3);
            EXPECT_EQ(names.m_address.ToString(), expected.ToString()) << c.persons << " " << c.correct;
        } else {
            EXPECT_EQ(round.Person(3), 3u);
            EXPECT_EQ(names.m_address.ToString(), XString("xui1://old"));
        }
    }
}

TEST_F(GameRoundTest, ARedrawnQuestionIsSavedThroughItsOwnersFullState)
{
    // Stands in for a view: it writes its own parameter first and then lets the round add the
    // question. "School" can reach the score's address only through this path.
    struct Owner : GameRoundOwner {
        void SaveState(XURI& address, int32_t level) override
        {
            address.FromString("xui1://Vismora/Names?School=North");
            round->SaveState(address, level);
        }
        GameRound* round = nullptr;
    } owner;
    Groups(4, 0, 0);
    GameRound round(names, students, formatter, &owner);
    // The round needs the owner at construction, so the pointer back is set afterwards, before
    // RestoreState can call SaveState.
    owner.round = &round;
    // The address names no candidates, which forces the redraw.
    round.RestoreState(XURI("xui1://Vismora/Names?School=North"));
    ASSERT_NE(round.Correct(), -1);
    EXPECT_EQ(names.m_address.GetString("School", ""), XString("North"));
    EXPECT_EQ(names.m_address.GetLong("CorrectNth", 99), uint32_t(round.Correct()));
}

TEST_F(GameRoundTest, AnswersCountAndScoreText)
{
    Groups(4, 0, 0);
    GameRound round(names, students, formatter, nullptr);
    EXPECT_EQ(GameRound::ScoreText(names), XString("Score: 0 / 0, 0.00%"));
    names.m_address = XURI("xui1://Vismora/Names");
    for (bool right : {true, true, false, true}) {
        round.Generate();
        uint32_t const correctBefore = names.m_correctCount;
        // One past the right answer, modulo 4, is in range and wrong: for 3 it gives 0.
        round.RecordAnswer(right ? round.Correct() : (round.Correct() + 1) % 4);
        EXPECT_EQ(names.m_correctCount, correctBefore + (right ? 1 : 0));
        EXPECT_TRUE(round.Answered());
        EXPECT_EQ(names.m_address.ToString(), XString(""));
    }
    EXPECT_EQ(GameRound::ScoreText(names), XString("Score: 3 / 4, 75.00%"));
    // A third does not come out even: 33.333... is cut to two decimals.
    names.m_guessCount = 3;
    names.m_correctCount = 1;
    EXPECT_EQ(GameRound::ScoreText(names), XString("Score: 1 / 3, 33.33%"));
}

TEST_F(GameRoundTest, LoadingFetchesTheCandidatesNamesAndPhotos)
{
    Groups(4, 0, 0);
    GameRound round(names, students, formatter, nullptr);
    round.Generate();
    round.Update(nullptr);
    EXPECT_STREQ(round.Message().Get(), "");
    for (int32_t n = 0; n < 4; ++n) {
        // The expected texts and photo number are derived from the record number, so a candidate
        // loaded into the wrong place would show.
        uint32_t const p = round.Person(n);
        EXPECT_EQ(round.CandidateName(n), XString().PrintF(40, "Last%u, First%u", unsigned(p), unsigned(p)));
        EXPECT_EQ(round.CandidatePhotoIdx(n), p);
    }
    // Only the loaded texts go; the question itself stays.
    round.Reset();
    EXPECT_EQ(round.CandidateName(0), XString(""));
}

}  // namespace
