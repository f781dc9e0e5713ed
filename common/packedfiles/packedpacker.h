// PackedPacker: packs every file below an input folder into an output folder
// of archives ("PF-1", "PF-2", ...) and a FILE table that says where each
// file's bytes lie. Files are taken in listing order; files of 5 MiB and more
// are deferred to the end so they never share an archive with small ones;
// an archive holds at most 30 MiB unless a single file is larger.
//
// Pack empties the output folder first and again when it fails, so a
// partially written packed folder never remains; it therefore refuses an
// output folder that is the input, lies inside it or contains it. The packer
// owns its database and archive file only while Pack runs; the progress
// sink is the caller's. The handheld build (X_HANDHELD) only reads packed
// folders and has no packer.
#pragma once

#ifndef X_HANDHELD

#include <cstdint>

#include "packedarchiveplan.h"
#include "xfilespec.h"
#include "xvector.h"

class IProgress;
class PackedDB;
class XFile;

class PackedPacker {
public:
    PackedPacker();
    ~PackedPacker();
    PackedPacker(PackedPacker const&) = delete;
    PackedPacker& operator=(PackedPacker const&) = delete;

    // Packs every file below input into output, advancing progress (may be
    // null) by one per file. Throws XException on failure, after emptying
    // output.
    void Pack(XFileSpec const& output, XFileSpec const& input, IProgress* progress);

    // The number of files below the folder, through every sub-folder.
    static uint32_t PackProgressTicks(XFileSpec const& folder);

    // The steps of Pack.
    void CloseCurArchive();
    // Empties the folder.
    static void DeleteArchive(XFileSpec const& folder);
    void PackFolder(XFileSpec const& folder);
    void PackFile(XFileSpec const& file, bool defer);
    void PackBigFiles();

    // Whether one of the two folders is the other or lies inside it
    // (paths resolved, compared without regard to case).
    static bool FoldersOverlap(XFileSpec const& a, XFileSpec const& b);

private:
    void ClearDeferred();
    void CleanUpAfterFailure();

    PackedDB* m_db;
    XFileSpec m_output;
    XFileSpec m_input;
    IProgress* m_progress;
    XVector m_deferred;  // XFileSpec*, owned
    PackedArchivePlan m_plan;
    XFile* m_archive;
};

#endif  // X_HANDHELD
