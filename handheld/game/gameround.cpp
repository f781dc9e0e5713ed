/*
 * Moves one four-choice question between a draw from the student index, the page address and the
 * loaded names and photo numbers. RestoreState takes the question from the address or falls back
 * to Generate, writes a redrawn one to the score group's address, and ends in Reset so that Load
 * has to run again. Names and photo numbers are available only between Load and Reset, while the
 * record numbers, the right index and the answer outlast both. RecordAnswer updates the counts and
 * the address in the shared GameScore.
 */
#include "gameround.h"

#include "xuiimage.h"

#include <cstdio>

#include "viewerprefs.h"
#include "xpersonnameparser.h"
#include "xtime.h"
#include "xuri.h"
#include "xutil.h"

namespace {

char const* const kCorrectKey = "CorrectNth";
char const* const kAnswerKey = "AnswerNth";

}  // namespace

GameRound::GameRound(GameScore& score, GameStudents& students, XPersonNameParser& names, GameRoundOwner* owner)
    : XUIDataSource("Game"),
      m_score(score),
      m_students(students),
      m_names(names),
      m_owner(owner),
      m_person{kNoPerson, kNoPerson, kNoPerson, kNoPerson},
      m_correct(-1),
      m_answer(-1),
      m_loaded(false)
{
}

char const* GameRound::PersonIdxKey(int32_t n)
{
    static char const* const keys[kCandidates] = {"PersonIdx1", "PersonIdx2", "PersonIdx3", "PersonIdx4"};
    return n >= 0 && n < kCandidates ? keys[n] : nullptr;
}

void GameRound::Generate()
{
    // Each draw seeds anew from the clock, so two draws at the same clock value start from the
    // same seed.
    XSeedRandom(XTime::Now().Raw());
    // Cleared before the early returns, so a failed draw leaves Correct() at -1 and Load shows its
    // message.
    m_correct = -1;
    m_answer = -1;
    GamePhotoGroups groups;
    uint32_t indexCount = 0;
    if (!m_students.PhotoGroups(groups, indexCount))
        return;
    uint32_t positions[kCandidates];
    if (GameDrawPositions(groups, indexCount, positions) == kGameNoGroup)
        return;
    for (int32_t n = 0; n < kCandidates; ++n)
        m_person[n] = m_students.RecordAtPhotoPosition(positions[n]);
    m_correct = int32_t(XRandom(kCandidates));
}

void GameRound::RestoreState(XURI const& address)
{
    uint32_t const records = m_students.RecordCount();
    bool usable = true;
    for (int32_t n = 0; n < kCandidates; ++n) {
        m_person[n] = address.GetLongInRange(PersonIdxKey(n), kNoPerson, 0, records);
        GameCandidate candidate;
        // All four numbers are still read after one has failed; usable only spares the remaining
        // lookups.
        if (usable && (m_person[n] == kNoPerson || !m_students.Candidate(m_person[n], candidate)))
            usable = false;
    }
    m_correct = address.GetIntClamped(kCorrectKey, -1, -1, kCandidates);
    m_answer = -1;
    if (!usable || m_correct == -1) {
        Generate();
        // SaveState only sets keys, so without this an old "AnswerNth" could end up beside the new
        // question.
        m_score.m_address.Clear();
        if (m_owner)
            m_owner->SaveState(m_score.m_address, kFullState);
        else
            SaveState(m_score.m_address, kFullState);
    } else {
        m_answer = address.GetIntClamped(kAnswerKey, -1, -1, kCandidates);
    }
    Reset();
}

void GameRound::SaveState(XURI& address, int32_t level) const
{
    if (level < kFullState)
        return;
    for (int32_t n = 0; n < kCandidates; ++n)
        address.SetInt(PersonIdxKey(n), int32_t(m_person[n]));
    address.SetInt(kCorrectKey, m_correct);
    if (Answered())
        address.SetInt(kAnswerKey, m_answer);
}

void GameRound::RecordAnswer(int32_t n)
{
    m_answer = n;
    ++m_score.m_guessCount;
    if (n == m_correct)
        ++m_score.m_correctCount;
    // An emptied address no longer has the xui1 scheme, so GameStatsResumes turns down an answered
    // question.
    m_score.m_address.Clear();
}

XString GameRound::CandidateName(int32_t n) const
{
    if (!m_loaded || n < 0 || n >= kCandidates)
        return XString();
    return XString(m_names.Format(m_candidates[n].last.Get(), m_candidates[n].first.Get(), nullptr, nullptr));
}

uint32_t GameRound::CandidatePhotoIdx(int32_t n) const
{
    return m_loaded && n >= 0 && n < kCandidates ? m_candidates[n].photoIdx : kNoPerson;
}

void GameRound::LoadCandidatePhoto(int32_t n, XUIImage& image) const
{
    m_students.LoadPhoto(CandidatePhotoIdx(n), image, true);
}

void GameStudents::LoadPhoto(uint32_t, XUIImage& image, bool)
{
    image.Free();
}

double GameRound::Percent(GameScore const& score)
{
    if (score.m_guessCount == 0)
        return 0.0;
    // Both counts become double before the division; in integers 3 / 4 would give 0 instead of
    // 0.75.
    return double(score.m_correctCount) / double(score.m_guessCount) * 100.0;
}

XString GameRound::ScoreText(GameScore const& score)
{
    char text[80];
    std::snprintf(text, sizeof text, "Score: %u / %u, %.2f%%", unsigned(score.m_correctCount),
                  unsigned(score.m_guessCount), Percent(score));
    return XString(text);
}

void GameRound::Load(IProgress* progress)
{
    XUIDataSource::Load(progress);
    if (m_correct == -1) {
        SetMessage("Game has not yet been generated.");
        return;
    }
    for (int32_t n = 0; n < kCandidates; ++n) {
        // Emptied first, so nothing of an earlier question remains where Candidate fills nothing
        // in.
        m_candidates[n] = GameCandidate();
        m_students.Candidate(m_person[n], m_candidates[n]);
    }
    m_loaded = true;
}

void GameRound::Reset()
{
    for (GameCandidate& candidate : m_candidates)
        candidate = GameCandidate();
    m_loaded = false;
    XUIDataSource::Reset();
}
