/*
 * Turns a school's photo groups into the draw for one question. FromSchool gathers the ranges,
 * Choose settles on one group and GameDrawPositions picks random places in it until four differ.
 * Both rely on Plays, because with fewer than four places the draw would never end.
 */
#include "gamedraw.h"

#include "qvdbschool.h"
#include "xutil.h"

namespace {

constexpr uint32_t kCandidates = 4;

}  // namespace

GamePhotoGroups GamePhotoGroups::FromSchool(QVDBSchool const& school)
{
    GamePhotoGroups groups;
    groups.start[kGameFemale] = school.GetStudPhotoFemaleStartNth();
    groups.count[kGameFemale] = school.GetStudPhotoFemaleCount();
    groups.start[kGameMale] = school.GetStudPhotoMaleStartNth();
    groups.count[kGameMale] = school.GetStudPhotoMaleCount();
    groups.start[kGameUnknown] = school.GetStudPhotoUnknownStartNth();
    groups.count[kGameUnknown] = school.GetStudPhotoUnknownCount();
    return groups;
}

bool GamePhotoGroups::Plays(GamePhotoGroup group, uint32_t indexCount) const
{
    // kGameNoGroup is -1 and would index before the arrays.
    if (group < kGameFemale || group > kGameUnknown)
        return false;
    uint32_t const first = start[group];
    uint32_t const n = count[group];
    // Subtracting avoids a wrapping sum: with start 4294967295 and count 4, start + count would
    // wrap to 3 and seem to fit an index of 100, but here first <= 100 already fails.
    return n >= kCandidates && first <= indexCount && n <= indexCount - first;
}

GamePhotoGroup GamePhotoGroups::Choose(uint32_t indexCount) const
{
    bool const female = Plays(kGameFemale, indexCount);
    bool const male = Plays(kGameMale, indexCount);
    if (female && male)
        return XRandom(2) == 0 ? kGameFemale : kGameMale;
    if (female)
        return kGameFemale;
    if (male)
        return kGameMale;
    return Plays(kGameUnknown, indexCount) ? kGameUnknown : kGameNoGroup;
}

GamePhotoGroup GameDrawPositions(GamePhotoGroups const& groups, uint32_t indexCount, uint32_t positions[4])
{
    GamePhotoGroup const group = groups.Choose(indexCount);
    if (group == kGameNoGroup)
        return group;
    uint32_t held = 0;
    while (held < kCandidates) {
        uint32_t const position = groups.start[group] + XRandom(groups.count[group]);
        bool drawn = false;
        for (uint32_t i = 0; i < held; ++i)
            drawn = drawn || positions[i] == position;
        // A repeat is dropped and drawn again, so held grows only with a new position.
        if (!drawn)
            positions[held++] = position;
    }
    return group;
}
