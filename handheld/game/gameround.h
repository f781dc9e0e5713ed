#pragma once
// GameRound: the current question of a game view. Four candidates of one
// photo group, the right one and the user's answer; kept in and restored
// from the page address so that Back, Forward and a restart show the same
// question; answers counted in the game's score group.
//
// It is the list model "Game": loading fetches the candidates' names and
// photo numbers, resetting drops them. The school's students are reached
// through GameStudents, so the question does not depend on how the card is
// opened.

#include <cstdint>

#include "gamedraw.h"
#include "xstring.h"
#include "xuidatasource.h"

class GameScore;
class XPersonNameParser;
class XUIImage;
class XURI;

// One candidate as loading fetches it.
struct GameCandidate {
    XString last;
    XString first;
    uint32_t photoIdx = 0xFFFFFFFFu;
};

// What a question reads of the current school's students.
class GameStudents {
public:
    virtual ~GameStudents() = default;
    // The school's photo groups and the number of positions of its
    // photo-order index; false when no school is open.
    virtual bool PhotoGroups(GamePhotoGroups& groups, uint32_t& indexCount) = 0;
    // The record number at that position of the photo-order index.
    virtual uint32_t RecordAtPhotoPosition(uint32_t position) = 0;
    virtual uint32_t RecordCount() = 0;
    // Fills candidate from the record; false when the record does not
    // exist, is hidden or has no photo.
    virtual bool Candidate(uint32_t record, GameCandidate& candidate) = 0;
    // Frees image, then decodes photo record photoIdx of the student photo
    // table into it (small: at half size on a small screen); no photo
    // leaves it empty. The base has no photos.
    virtual void LoadPhoto(uint32_t photoIdx, XUIImage& image, bool small);
};

// The view holding the question: it saves its whole state into an address.
class GameRoundOwner {
public:
    virtual ~GameRoundOwner() = default;
    virtual void SaveState(XURI& address, int32_t level) = 0;
};

class GameRound : public XUIDataSource {
public:
    static constexpr uint32_t kNoPerson = 0xFFFFFFFFu;
    static constexpr int32_t kCandidates = 4;
    static constexpr int32_t kFullState = 3;

    // None of the four is owned. Without owner the question saves its own
    // state where the view would save its whole one.
    GameRound(GameScore& score, GameStudents& students, XPersonNameParser& names, GameRoundOwner* owner);

    // Draws a new question: seeds the generator with the time of day, then
    // four candidates of one playable group and the right one among them. No
    // playable group: no question (Correct() -1).
    void Generate();
    // Takes the question from the address; draws a new one (saved as the
    // game's address) when a candidate is gone, hidden or without photo, or
    // no valid "CorrectNth" is there. The question is marked for loading.
    void RestoreState(XURI const& address);
    // At level 3 or more: "PersonIdx1".."PersonIdx4", "CorrectNth", and
    // "AnswerNth" once answered.
    void SaveState(XURI& address, int32_t level) const;
    // Records answer n: the guesses go up, the correct answers when n is
    // right, and the game's saved address is emptied.
    void RecordAnswer(int32_t n);

    // "PersonIdx1".."PersonIdx4" for n 0..3, else null.
    static char const* PersonIdxKey(int32_t n);

    int32_t Correct() const { return m_correct; }
    int32_t Answer() const { return m_answer; }
    bool Answered() const { return m_answer >= 0 && m_answer < kCandidates; }
    uint32_t Person(int32_t n) const { return n >= 0 && n < kCandidates ? m_person[n] : kNoPerson; }
    GameScore& Score() const { return m_score; }

    // Candidate n's name in the long name format (valid after a load).
    XString CandidateName(int32_t n) const;
    // Candidate n's photo number in the student photo table (after a load).
    uint32_t CandidatePhotoIdx(int32_t n) const;
    // Candidate n's photo decoded into image, small (half size below 480
    // pixels); empty when there is none or it does not decode.
    void LoadCandidatePhoto(int32_t n, XUIImage& image) const;

    // The correct answers as a percentage of the guesses; 0 without guesses.
    static double Percent(GameScore const& score);
    // "Score: 3 / 4, 75.00%".
    static XString ScoreText(GameScore const& score);

    void Load(IProgress* progress) override;
    void Reset() override;

private:
    GameScore& m_score;
    GameStudents& m_students;
    XPersonNameParser& m_names;
    GameRoundOwner* m_owner;
    uint32_t m_person[kCandidates];
    int32_t m_correct;
    int32_t m_answer;
    GameCandidate m_candidates[kCandidates];
    bool m_loaded;
};
