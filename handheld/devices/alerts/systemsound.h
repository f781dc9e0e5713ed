// The device's system sounds, played by alias: 1 "SYSTEMEXCLAMATION",
// 2 "SYSTEMEXIT", 3 "SYSTEMHAND", 4 "SYSTEMQUESTION", 5 "SYSTEMSTART", any
// other number (0 included) "SYSTEMASTERISK".
#pragma once

// The alias of a sound number.
char const* SystemSoundAlias(int sound);

// Plays the sound's alias (no module, flags 0); returns when the platform
// does.
void PlaySystemSound(int sound);
