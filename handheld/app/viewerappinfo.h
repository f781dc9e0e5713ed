#pragma once
// ViewerAppInfo: the viewer's identity and its card: the name, version and
// product of the program, the main window's class name, and the volume of
// the card database last chosen, whose folder PALM\Programs\Quorvel\DB is
// the application's data folder.

#include "xstring.h"
#include "xvolume.h"

class ViewerAppInfo {
public:
    // Fills XAppInfo's identity: "Quorvel" 7.6.4.1, product "QVPOCKET",
    // creator 'QOff', first year 2002 (which also sets the build date).
    static void Initialize();
    // "HSL_" + the short name.
    static XString WindowClassName();
    // The data folder becomes the database folder on the volume.
    static void SetCardVolume(XVolume const& volume);
    // The database folder on a volume.
    static XFileSpec DatabaseFolder(XVolume const& volume);

    // The card volume of the database last chosen (an empty volume, which
    // never exists, at the start).
    static XVolume const& CardVolume();
    static void ChooseCardVolume(XVolume const& volume);
    static void ClearCardVolume();
};
