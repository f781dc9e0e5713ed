// The name game over the sample card: its school's photo groups and the
// students drawn from them through the photo-order index.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "gamecardstudents.h"
#include "personphoto.h"
#include "qvdbstudent.h"
#include "samplecardschooltest.h"
#include "viewerprefs.h"
#include "xpersonnameparser.h"
#include "xuiimage.h"

namespace {

using GameCardTest = SampleCardSchoolTest;

TEST_F(GameCardTest, DrawsFourVisibleStudentsWithPhotosOfOneSex)
{
    GameCardStudents students(*record, *school->m_STUD, school->m_STUD_PHOT);
    GamePhotoGroups groups;
    uint32_t indexCount = 0;
    ASSERT_TRUE(students.PhotoGroups(groups, indexCount));
    EXPECT_EQ(groups.start[kGameFemale], 0u);
    EXPECT_EQ(groups.count[kGameFemale], 37u);
    EXPECT_EQ(groups.start[kGameMale], 37u);
    EXPECT_EQ(groups.count[kGameMale], 38u);

    ViewerPrefs prefs;
    XPersonNameParser formatter("L, F");
    GameRound round(prefs.m_games[ViewerPrefs::kNames], students, formatter, nullptr);
    std::set<uint32_t> sexes;
    for (int i = 0; i < 20; ++i) {
        // Drawn and loaded with the table closed, checked with it open.
        round.Generate();
        ASSERT_NE(round.Correct(), -1);
        round.Update(nullptr);
        EXPECT_STREQ(round.Message().Get(), "");
        EXPECT_NE(round.CandidatePhotoIdx(round.Correct()), GameRound::kNoPerson);
        EXPECT_NE(std::string(round.CandidateName(round.Correct()).Get()).find(", "), std::string::npos);
        school->m_STUD->OpenRead();
        std::set<uint32_t> questionSexes;
        for (int32_t n = 0; n < 4; ++n) {
            std::unique_ptr<QVDBStudent> student(school->m_STUD->Get(round.Person(n)));
            ASSERT_TRUE(student);
            EXPECT_TRUE(student->IsVisible());
            EXPECT_TRUE(student->HasPhoto());
            questionSexes.insert(student->GetSex());
        }
        EXPECT_EQ(questionSexes.size(), 1u);
        sexes.insert(questionSexes.begin(), questionSexes.end());
        school->m_STUD->Close();
        WCEDevice::AdvanceTime(17);
    }
    EXPECT_EQ(sexes, (std::set<uint32_t>{1, 2}));

    // The candidates' photos decode at half size on this small screen.
    XUIImage photo;
    for (int32_t n = 0; n < 4; ++n) {
        round.LoadCandidatePhoto(n, photo);
        ASSERT_FALSE(photo.IsEmpty()) << n;
        XUIImage full;
        LoadPersonPhoto(full, school->m_STUD_PHOT, round.CandidatePhotoIdx(n), false);
        EXPECT_NEAR(photo.Size().x, full.Size().x / 2, 4) << n;
    }
    // Without a photo table, or past the question's candidates, none.
    GameCardStudents noPhotos(*record, *school->m_STUD);
    noPhotos.LoadPhoto(round.CandidatePhotoIdx(0), photo, true);
    EXPECT_TRUE(photo.IsEmpty());
    round.LoadCandidatePhoto(4, photo);
    EXPECT_TRUE(photo.IsEmpty());
}

}  // namespace
