/*
 * Plays sound numbers inside and outside the known range, compares the journalled calls in order
 * with the expected aliases, then checks one alias look-up directly.
 */
#include <string>
#include <vector>

#include "systemsound.h"
#include "wcetestdevice.h"

using SystemSoundTest = WCETestDevice;

TEST_F(SystemSoundTest, EachSoundPlaysItsAlias)
{
    // The last three numbers lie outside 1 to 5 and must fall back to SYSTEMASTERISK.
    for (int sound : {1, 2, 3, 4, 5, 0, 9, -1})
        PlaySystemSound(sound);
    std::vector<std::string> const expected = {
        "PlaySound\tSYSTEMEXCLAMATION\t0", "PlaySound\tSYSTEMEXIT\t0",     "PlaySound\tSYSTEMHAND\t0",
        "PlaySound\tSYSTEMQUESTION\t0",    "PlaySound\tSYSTEMSTART\t0",    "PlaySound\tSYSTEMASTERISK\t0",
        "PlaySound\tSYSTEMASTERISK\t0",    "PlaySound\tSYSTEMASTERISK\t0",
    };
    EXPECT_EQ(WCEDriver::ShellJournal(), expected);
    EXPECT_STREQ(SystemSoundAlias(3), "SYSTEMHAND");
}
