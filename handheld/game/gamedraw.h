#pragma once
// The photo groups of a school and the drawing of a question's four
// candidates from them.
//
// The students' photo-order index lists the visible students with a photo
// first, grouped by sex; the school record gives each group's first position
// in that index and its length. A group plays when it holds at least four
// students and lies wholly inside the index: a damaged record must not make
// the draw read past the index.

#include <cstdint>

class QVDBSchool;

enum GamePhotoGroup : int32_t { kGameFemale = 0, kGameMale = 1, kGameUnknown = 2, kGameNoGroup = -1 };

struct GamePhotoGroups {
    uint32_t start[3] = {0, 0, 0};
    uint32_t count[3] = {0, 0, 0};

    static GamePhotoGroups FromSchool(QVDBSchool const& school);

    // At least four students, and start + count (without overflow) within
    // the index's indexCount positions.
    bool Plays(GamePhotoGroup group, uint32_t indexCount) const;
    // The female group or the male one at random when both play, the one
    // that plays, else the unknown group when it plays; kGameNoGroup when
    // none does.
    GamePhotoGroup Choose(uint32_t indexCount) const;
};

// Four distinct positions of the chosen group's index range, in the order
// drawn (XRandom; the caller seeds it). Answers the group, or kGameNoGroup
// (positions untouched) when none plays.
GamePhotoGroup GameDrawPositions(GamePhotoGroups const& groups, uint32_t indexCount, uint32_t positions[4]);
