// PackedCardFolder: what a database on the card does to its whole folder,
// shared by the packed folder's database and the district database. Plain
// static functions on the folder given; they hold nothing and never throw
// for a missing folder.
#pragma once

class XFileSpec;

class PackedCardFolder {
public:
    // Deletes what the folder holds (XFileSpec::DeleteFolderFiles with its
    // default mask, which takes sub-folders too), keeping the folder, when
    // the folder exists and its volume can be written.
    static void Destroy(XFileSpec const& folder);
    // Deletes every sub-folder of the folder, then the folder, when it
    // exists. Symbolic links are removed themselves, never what they point
    // to.
    static void DeleteEntire(XFileSpec const& folder);
};
