#include "packedcardfolder.h"

#include "xfileiterate.h"
#include "xfilespec.h"
#include "xstring.h"
#include "xvolume.h"

void PackedCardFolder::Destroy(XFileSpec const& folder)
{
    if (!folder.Exists())
        return;
    XVolume volume(folder);
    if (!volume.IsWriteable(false))
        return;
    XFileSpec files(folder);
    files.DeleteFolderFiles(nullptr, nullptr);
}

void PackedCardFolder::DeleteEntire(XFileSpec const& folder)
{
    if (!folder.Exists())
        return;
    // The listing shows symbolic links as files, and the deletes remove a
    // link itself: nothing outside the folder is touched.
    XFileIterate listing(folder, XString("*"), 17);
    XFileSpec entry;
    for (bool more = listing.First(entry, nullptr); more; more = listing.Next(entry, nullptr))
        if (entry.IsFolder())
            entry.Delete();
    listing.Close();
    XFileSpec(folder).Delete();
}
