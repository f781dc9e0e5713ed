// QVCardBuilder: writes everything a memory card (or any device folder) must
// hold for the handheld programs: the Palm programs and libraries, the
// Windows Mobile programs, the BlackBerry program unpacked from its archive,
// the help page, the shortcut files, empty ".nomedia" markers and the packed
// card database with its manifests. CopyDBToServer delivers only the packed
// database, into the update service's folder.
//
// Local layout (below the local root: the program's folder, or its parent
// unless that folder is named "Contents"):
//   PRC/        Vismora.prc Quorvel.prc Start.prc JpegLib.prc pnoJpegLib.prc AESLib.prc
//   2577/       Mirrel.exe Quorvel.exe Autorun.exe
//   Help/       Quorvel.htm
//   BlackBerry/ quorvel.zip
//   Shortcuts/  files copied to the card's root
// Card layout:
//   PALM/Launcher/{Vismora,Quorvel}.prc  PALM/Start.prc  PALM/DeviceInfo.xml
//   PALM/Programs/Quorvel/Libs/*.prc     PALM/Programs/Quorvel/DB/ (packed DB)
//   2577/Install/{Mirrel,Quorvel}.exe    2577/Autorun.exe
//   Help/Quorvel.htm   BlackBerry/Quorvel/ (the unpacked archive)
//
// Rules the writer keeps:
//  1. Every card path operation creates the folders on its way below the
//     card root; the local ones create nothing.
//  2. A program file missing locally is skipped: it adds nothing to the
//     space needed, its card copy is left as it is and is not counted as
//     space that the update frees.
//  3. Deleting one named card file removes a file or a link, never a folder;
//     a folder in the way of a copy fails the copy.
//  4. The device-information file is read and saved into the application's
//     "DeviceInfo" folder before it is deleted from the card; a file that
//     gives no record is saved there unchanged.
//  5. Archive entries with a ".." part, a ":" (read as "/" by paths) or an
//     over-long name are skipped; an entry is written through a temporary
//     file that replaces the entry's name only after every byte was read and
//     its CRC checked.
//
// The builder borrows its progress object for the duration of a call; the
// device list belongs to the caller.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "xfilespec.h"
#include "xstring.h"
#include "xvector.h"

class XProgress;

class QVCardBuilder {
public:
    static char const* const kSubFolderPALM;        // "PALM"
    static char const* const kSubFolder2577;        // "2577"
    static char const* const kSubFolderBlackberry;  // "BlackBerry"
    static char const* const kSubFolderHelp;        // "Help"
    static char const* const kSubFolderPRC;         // "PRC"
    static char const* const kSubFolderShortcuts;   // "Shortcuts"
    static char const* const kVismoraPRCName;
    static char const* const kQuorvelPRCName;
    static char const* const kStartPRCName;
    static char const* const kJPEGPRCName;
    static char const* const kPNOJPEGPRCName;
    static char const* const kAESLibPRCName;
    static char const* const kMirrelEXEName;
    static char const* const kQuorvelEXEName;
    static char const* const kAutoRunEXEName;
    static char const* const kQuorvelHelpName;
    static char const* const kOldDBName;   // "QuorvelDB.qdat"
    static char const* const kOldPicName;  // "QuorvelDB.qvic"

    // A list of file names compared without regard to case.
    struct Names {
        char const* const* names;
        uint32_t count;
        bool Contains(char const* name) const;
    };
    // "Quorvel BB Storm.jad", "Quorvel BlackBerry.jad": never left on a card.
    static Names const kObsoleteShortcuts;

    // Space added to what the update needs, in bytes.
    enum : uint32_t { kSpaceMargin = 5120 };

    QVCardBuilder();
    ~QVCardBuilder();

    // Writes the whole card at destination: sizes the job bar, retrieves the
    // device records into devices (emptied first), checks the space, then
    // CopyFiles; advances the total bar by unit at the end.
    void Build(XProgress* progress, uint32_t unit, XFileSpec const& destination, XVector& devices);
    // Packs TempDB (with the "extra" folder beside it) into the application
    // data's "Packed" folder, writes the manifests and copies the packed
    // files into destination; advances the total bar by unit.
    void CopyDBToServer(XProgress* progress, uint32_t unit, XFileSpec const& destination);

    // The delete-and-copy sequence of Build. Any XException becomes "Could
    // not copy one or more files to card. ..." with its text.
    void CopyFiles();
    // Reads card PALM/DeviceInfo.xml into devices, saves it into the
    // application's DeviceInfo folder and deletes it from the card.
    void RetrieveDeviceInfo(XVector& devices);
    // Replaces target by a copy of source and checks it; advances the job
    // bar. The copy takes the source's name in the target's folder
    // (XFileSpec::CopyTo); every program file keeps its name on the card.
    void CopyFile(XFileSpec source, XFileSpec target);
    // Copies the files directly in source into target; a file named in
    // excluded is removed from target and not copied. A missing source
    // copies nothing.
    void CopyFolder(XFileSpec const& source, XFileSpec const& target, Names const& excluded);
    // Unpacks the archive into the folder (rule 5). An archive that cannot
    // be opened unpacks nothing; a damaged entry writes nothing.
    void UnzipArchive(XFileSpec const& folder, XFileSpec const& archive);
    // Creates an empty file of that name in 2577, Help, BlackBerry and PALM
    // when missing; false when one of them failed.
    bool CreateFileInAllBaseFolders(char const* name);
    // Deletes the file or link of that name; a folder of that name is left
    // as it is and the result is false.
    static bool DeleteFileOnly(XFileSpec const& file);

    // --- space check and progress ---
    uint32_t CalcProgressSize();
    // Throws the reinstall exception for a missing TempDB and "Insufficient
    // space on card ..." when the card cannot hold the update.
    void CheckCardSpace();
    void GetFileSize(uint32_t& low, uint32_t& high, XFileSpec const& file, bool mustExist);
    void GetFolderSize(uint32_t& low, uint32_t& high, XFileSpec const& folder, bool mustExist);
    void GetFolderFileSize(uint32_t& low, uint32_t& high, XFileSpec const& source, XFileSpec const& other,
                           Names const& excluded);

    // --- local paths (nothing created) ---
    // The folder holding the program, or its parent unless it is "Contents".
    static XFileSpec LocalRootOf(XFileSpec const& programFolder);
    // LocalRootOf(QVConnectAppInfo::ProgramFolder()).
    static XFileSpec GetLocalRootSpec();
    static XFileSpec GetLocalFileSpec(char const* file, char const* folder, char const* subfolder = nullptr);
    static XFileSpec GetLocalBlackberryZipSpec();
    static XFileSpec GetLocalShortcutsRootSpec();

    // --- card paths (folders on the way created) ---
    XFileSpec GetCardPalmRootSpec() const;
    XFileSpec GetCardPalmProgramsSpec() const;
    XFileSpec GetCardDBFolder() const;
    XFileSpec GetCardPRCSpec(char const* name) const;
    XFileSpec GetCardStartPRCSpec() const;
    XFileSpec GetCardLibSpec(char const* name) const;
    XFileSpec GetOldDBSpec(char const* name) const;
    XFileSpec GetCardPocketPCRootSpec() const;
    XFileSpec GetCardPocketPCFileSpec(char const* name, bool install) const;
    XFileSpec GetCardBlackberryRootSpec() const;
    XFileSpec GetCardHelpRootSpec() const;
    XFileSpec GetCardHelpFileSpec(char const* name) const;

    void CardRoot(XFileSpec const& root) { m_cardRoot = root; }
    XFileSpec const& CardRoot() const { return m_cardRoot; }
    // The progress object that the steps log to when called without Build
    // (UnzipArchive logs the entries it skips); the caller keeps it alive.
    void Progress(XProgress* progress) { m_progress = progress; }

private:
    QVCardBuilder(QVCardBuilder const&) = delete;
    QVCardBuilder& operator=(QVCardBuilder const&) = delete;

    // One program file: its local folder and name, and its place on the card.
    struct ProgramFile {
        enum Place { kLauncher, kStart, kLib, kInstall, kPocketPCRoot, kHelp };
        char const* const* folder;
        char const* const* name;
        Place place;
    };
    enum : uint32_t { kProgramFileCount = 10 };
    static ProgramFile const kProgramFiles[kProgramFileCount];
    XFileSpec LocalSpecOf(ProgramFile const& file) const;
    XFileSpec CardSpecOf(ProgramFile const& file) const;

    // The card root with the folders appended, each created when missing.
    XFileSpec CardFolder(std::initializer_list<char const*> folders) const;
    // The application data's TempDB folder, not created (CheckCardSpace
    // must see a missing one).
    static XFileSpec TempDBSpec();
    void CopyFilesSteps();
    bool UnzipCurrentEntry(void* zip, XFileSpec const& file);

    XProgress* m_progress;
    XFileSpec m_cardRoot;
};
