/*
 * Turns a sound number into a system sound alias and plays it through PlaySound. Both public
 * functions share one look-up, so the alias reported is the one played.
 */
#include "systemsound.h"

#include "wce.h"

namespace {

struct Sound {
    char const* alias;
    WCHAR const* wide;
};

// One alias literal gives both the narrow and the UTF-16 text.
#define SOUND(alias) {alias, u"" alias}
Sound const kSounds[] = {SOUND("SYSTEMASTERISK"), SOUND("SYSTEMEXCLAMATION"), SOUND("SYSTEMEXIT"),
                         SOUND("SYSTEMHAND"),     SOUND("SYSTEMQUESTION"),    SOUND("SYSTEMSTART")};
#undef SOUND

Sound const& SoundOf(int sound)
{
    // Entry 0 doubles as the fallback, so the index stays inside the table: 3 gives SYSTEMHAND,
    // while 9 and -1 give SYSTEMASTERISK.
    return sound >= 1 && sound <= 5 ? kSounds[sound] : kSounds[0];
}

}  // namespace

char const* SystemSoundAlias(int sound)
{
    return SoundOf(sound).alias;
}

void PlaySystemSound(int sound)
{
    PlaySound(SoundOf(sound).wide, nullptr, 0);
}
