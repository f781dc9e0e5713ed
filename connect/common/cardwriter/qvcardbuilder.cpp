/*
 * Installs the handheld programs, help page, shortcuts and packed database onto a card from the
 * local program folder and the application data. Build stores the progress object and the card
 * root, then sizes the job, takes over the device records, checks the space and copies; a throwing
 * step ends the sequence there. The card path methods all start from m_cardRoot, so it must be set
 * before any of them is called, and they create folders as they go, so even asking for a path
 * changes the card. CopyDBToServer takes its own destination and needs no card root, which lets it
 * deliver the database alone.
 */
#include "qvcardbuilder.h"

#include <cerrno>

#include "ilog.h"
#include "packedpacker.h"
#include "qvconnectappinfo.h"
#include "qvconnectcontroller.h"
#include "qvdbdatabase.h"
#include "qvdeviceinfo.h"
#include "qvldbdatabase.h"
#include "qvmanifest.h"
#include "xexception.h"
#include "xfile.h"
#include "xfileiterate.h"
#include "xposixfiles.h"
#include "xprogress.h"
#include "xstrutil.h"

// The program file table stores the addresses of these pointers, not their values, and LocalSpecOf
// and CardSpecOf dereference them when a path is built.
char const* const QVCardBuilder::kSubFolderPALM = "PALM";
char const* const QVCardBuilder::kSubFolder2577 = "2577";
char const* const QVCardBuilder::kSubFolderBlackberry = "BlackBerry";
char const* const QVCardBuilder::kSubFolderHelp = "Help";
char const* const QVCardBuilder::kSubFolderPRC = "PRC";
char const* const QVCardBuilder::kSubFolderShortcuts = "Shortcuts";
char const* const QVCardBuilder::kVismoraPRCName = "Vismora.prc";
char const* const QVCardBuilder::kQuorvelPRCName = "Quorvel.prc";
char const* const QVCardBuilder::kStartPRCName = "Start.prc";
char const* const QVCardBuilder::kJPEGPRCName = "JpegLib.prc";
char const* const QVCardBuilder::kPNOJPEGPRCName = "pnoJpegLib.prc";
char const* const QVCardBuilder::kAESLibPRCName = "AESLib.prc";
char const* const QVCardBuilder::kMirrelEXEName = "Mirrel.exe";
char const* const QVCardBuilder::kQuorvelEXEName = "Quorvel.exe";
char const* const QVCardBuilder::kAutoRunEXEName = "Autorun.exe";
char const* const QVCardBuilder::kQuorvelHelpName = "Quorvel.htm";
char const* const QVCardBuilder::kOldDBName = "QuorvelDB.qdat";
char const* const QVCardBuilder::kOldPicName = "QuorvelDB.qvic";

namespace {

char const* const kObsoleteShortcutNames[] = {"Quorvel BB Storm.jad", "Quorvel BlackBerry.jad"};

char const kDeviceInfoName[] = "DeviceInfo.xml";
char const kSyncMessage[] = "Quorvel Database";

// The version the manifests give the card database: the local database's,
// or the format this program writes when no database is loaded.
XVersion DatabaseVersion()
{
    if (QVConnectController::LocalDB != nullptr)
        return QVConnectController::LocalDB->GetVersion();
    return XVersion(QVDBDatabase::kVersionText);
}

// The spec as a folder (a destination given without its final "/").
XFileSpec AsFolder(XFileSpec const& spec)
{
    XFileSpec folder(spec);
    // A null spec is returned unchanged. Otherwise "/media/card" becomes "/media/card/", so that
    // folders and names appended later land below it.
    if (!folder.IsNull() && !folder.IsFolder())
        folder.AppendFolderSeparator();
    return folder;
}

}  // namespace

// The count is written by hand and bounds the loops over the names, so it must change together
// with the array above.
QVCardBuilder::Names const QVCardBuilder::kObsoleteShortcuts = {kObsoleteShortcutNames, 2};

bool QVCardBuilder::Names::Contains(char const* name) const
{
    // With the obsolete list, "quorvel bb storm.JAD" matches its first entry, since case is
    // ignored; an empty list matches nothing.
    for (uint32_t i = 0; i < count; ++i)
        if (XStrCmpCI(names[i], name) == 0)
            return true;
    return false;
}

// The program files, in the order they are sized and copied.
QVCardBuilder::ProgramFile const QVCardBuilder::kProgramFiles[kProgramFileCount] = {
    {&kSubFolderPRC, &kVismoraPRCName, ProgramFile::kLauncher},
    {&kSubFolderPRC, &kQuorvelPRCName, ProgramFile::kLauncher},
    {&kSubFolderPRC, &kStartPRCName, ProgramFile::kStart},
    {&kSubFolderPRC, &kJPEGPRCName, ProgramFile::kLib},
    {&kSubFolderPRC, &kPNOJPEGPRCName, ProgramFile::kLib},
    {&kSubFolderPRC, &kAESLibPRCName, ProgramFile::kLib},
    {&kSubFolder2577, &kMirrelEXEName, ProgramFile::kInstall},
    {&kSubFolder2577, &kQuorvelEXEName, ProgramFile::kInstall},
    {&kSubFolder2577, &kAutoRunEXEName, ProgramFile::kPocketPCRoot},
    {&kSubFolderHelp, &kQuorvelHelpName, ProgramFile::kHelp},
};

QVCardBuilder::QVCardBuilder() : m_progress(nullptr) {}

QVCardBuilder::~QVCardBuilder() {}

// ---------------------------------------------------------------------------
// Paths

XFileSpec QVCardBuilder::LocalRootOf(XFileSpec const& programFolder)
{
    XFileSpec root(AsFolder(programFolder));
    // A program in "/opt/quorvel/bin/" gives the root "/opt/quorvel/", while one in
    // "/Apps/Quorvel.app/Contents/" keeps that folder as its root. The comparison ignores case.
    if (root.FolderName().CompareCI("Contents") != 0)
        root.ParentFolder();
    return root;
}

XFileSpec QVCardBuilder::GetLocalRootSpec()
{
    return LocalRootOf(QVConnectAppInfo::ProgramFolder());
}

XFileSpec QVCardBuilder::GetLocalFileSpec(char const* file, char const* folder, char const* subfolder)
{
    // Builds the path without touching the disk, so callers must test for existence themselves, as
    // CopyFilesSteps does before each program file.
    XFileSpec spec(GetLocalRootSpec());
    spec.AppendFolder(folder);
    if (subfolder != nullptr)
        spec.AppendFolder(subfolder);
    spec.FileName(file);
    return spec;
}

XFileSpec QVCardBuilder::GetLocalBlackberryZipSpec()
{
    return GetLocalFileSpec("quorvel.zip", kSubFolderBlackberry);
}

XFileSpec QVCardBuilder::GetLocalShortcutsRootSpec()
{
    XFileSpec spec(GetLocalRootSpec());
    spec.AppendFolder(kSubFolderShortcuts);
    return spec;
}

XFileSpec QVCardBuilder::TempDBSpec()
{
    XFileSpec spec(XAppInfo::s_appDataFolder);
    spec.AppendFolder("TempDB");
    return spec;
}

// The one place where card folders come into being. It is const because the builder does not
// change, yet the disk may: {"PALM", "Launcher"} on the root "/card/" yields
// "/card/PALM/Launcher/" and creates it when it is missing.
XFileSpec QVCardBuilder::CardFolder(std::initializer_list<char const*> folders) const
{
    XFileSpec spec(m_cardRoot);
    for (char const* folder : folders)
        spec.AppendFolder(folder);
    if (!spec.Exists())
        spec.Create();
    return spec;
}

XFileSpec QVCardBuilder::GetCardPalmRootSpec() const { return CardFolder({kSubFolderPALM}); }

XFileSpec QVCardBuilder::GetCardPalmProgramsSpec() const
{
    return CardFolder({kSubFolderPALM, "Programs", "Quorvel"});
}

XFileSpec QVCardBuilder::GetCardDBFolder() const { return CardFolder({kSubFolderPALM, "Programs", "Quorvel", "DB"}); }

XFileSpec QVCardBuilder::GetCardPRCSpec(char const* name) const
{
    XFileSpec spec(CardFolder({kSubFolderPALM, "Launcher"}));
    spec.FileName(name);
    return spec;
}

XFileSpec QVCardBuilder::GetCardStartPRCSpec() const
{
    XFileSpec spec(GetCardPalmRootSpec());
    spec.FileName(kStartPRCName);
    return spec;
}

XFileSpec QVCardBuilder::GetCardLibSpec(char const* name) const
{
    XFileSpec spec(CardFolder({kSubFolderPALM, "Programs", "Quorvel", "Libs"}));
    spec.FileName(name);
    return spec;
}

// Even a lookup of an old database file creates PALM/Programs/Quorvel, since the path goes through
// the creating card methods.
XFileSpec QVCardBuilder::GetOldDBSpec(char const* name) const
{
    XFileSpec spec(GetCardPalmProgramsSpec());
    spec.FileName(name);
    return spec;
}

XFileSpec QVCardBuilder::GetCardPocketPCRootSpec() const { return CardFolder({kSubFolder2577}); }

XFileSpec QVCardBuilder::GetCardPocketPCFileSpec(char const* name, bool install) const
{
    // With install true, "Mirrel.exe" goes to 2577/Install/Mirrel.exe; with false, "Autorun.exe"
    // goes to 2577/Autorun.exe.
    XFileSpec spec(install ? CardFolder({kSubFolder2577, "Install"}) : GetCardPocketPCRootSpec());
    spec.FileName(name);
    return spec;
}

XFileSpec QVCardBuilder::GetCardBlackberryRootSpec() const { return CardFolder({kSubFolderBlackberry, "Quorvel"}); }

XFileSpec QVCardBuilder::GetCardHelpRootSpec() const { return CardFolder({kSubFolderHelp}); }

XFileSpec QVCardBuilder::GetCardHelpFileSpec(char const* name) const
{
    XFileSpec spec(GetCardHelpRootSpec());
    spec.FileName(name);
    return spec;
}

XFileSpec QVCardBuilder::LocalSpecOf(ProgramFile const& file) const
{
    return GetLocalFileSpec(*file.name, *file.folder);
}

XFileSpec QVCardBuilder::CardSpecOf(ProgramFile const& file) const
{
    // Turns a table entry into its card path and creates the folder for it. A new Place value
    // needs its own case here, or its file would end up in the Help folder.
    switch (file.place) {
    case ProgramFile::kLauncher:
        return GetCardPRCSpec(*file.name);
    case ProgramFile::kStart:
        // The fixed start name is used here and the entry's own name is ignored; the two agree in
        // the table.
        return GetCardStartPRCSpec();
    case ProgramFile::kLib:
        return GetCardLibSpec(*file.name);
    case ProgramFile::kInstall:
        return GetCardPocketPCFileSpec(*file.name, true);
    case ProgramFile::kPocketPCRoot:
        return GetCardPocketPCFileSpec(*file.name, false);
    // Leaves the switch for the return below it, so that every path through the function returns a
    // spec.
    case ProgramFile::kHelp:
        break;
    }
    return GetCardHelpFileSpec(*file.name);
}

// ---------------------------------------------------------------------------
// Writing the card

void QVCardBuilder::Build(XProgress* progress, uint32_t unit, XFileSpec const& destination, XVector& devices)
{
    m_progress = progress;
    // Must come before the sizing and the device step, because card paths are built from this
    // root.
    m_cardRoot = AsFolder(destination);
    m_progress->TotalText("Writing to card...");
    m_progress->JobSize(CalcProgressSize());
    // Runs before the space check and the copying, so the device records are already saved in the
    // application's folder if one of those later steps throws.
    RetrieveDeviceInfo(devices);
    CheckCardSpace();
    CopyFiles();
    // Reached only when every step returned, so a failed build does not advance the total bar.
    m_progress->IncTotal(unit);
}

void QVCardBuilder::RetrieveDeviceInfo(XVector& devices)
{
    // Emptied first, so the caller gets no records of an earlier card even when this card has no
    // device file.
    QVDeviceInfo::DeleteAll(devices);
    XFileSpec file(GetCardPalmRootSpec());
    file.FileName(kDeviceInfoName);
    if (!file.Exists())
        return;
    try {
        QVDeviceInfo::LoadFromFile(devices, file);
    } catch (XException const&) {
        // Drops records loaded before the failure. The count is then zero, which sends the file to
        // the branch that keeps it unchanged.
        QVDeviceInfo::DeleteAll(devices);
    }
    // The records are kept before the card's file goes; a file that gives
    // none (another root, or one the reader refused) is kept as it is.
    XFileSpec folder(QVConnectAppInfo::GetDeviceInfoFolder());
    // Zero records covers both a refused file and one that was read but held none. Saving the raw
    // file under the next free folder name keeps its content for a later look.
    if (devices.Count() > 0) {
        QVDeviceInfo::SaveToFolder(devices, folder);
    } else {
        XFileSpec saved(QVDeviceInfo::NextFolderFile(folder));
        XFile copy;
        copy.Open(saved, XFile::kWrite);
        copy.WriteFileContents(file);
        copy.Close();
        m_progress->LogF(ILog::kError, "Could not read device information file, saved as %s", saved.Path());
    }
    // If either way of saving throws, this line is not reached and the card still holds its file.
    DeleteFileOnly(file);
}

void QVCardBuilder::CopyFiles()
{
    m_progress->JobText("Deleting old files...");
    // Both folders are emptied before anything is written, so files of an earlier update that have
    // no successor do not stay among the new ones.
    GetCardDBFolder().DeleteFolderContents(m_progress);
    GetCardBlackberryRootSpec().DeleteFolderContents(m_progress);
    m_progress->JobText("Copying files...");
    try {
        CopyFilesSteps();
    } catch (XException const& error) {
        // The original message is carried inside the new text, so the cause, such as a folder
        // blocking a copy, still reaches the user.
        XException::ThrowFHelper(0,
                                 "Could not copy one or more files to card.  Please free up some space on the card "
                                 "or use a larger card.  Error message: %s",
                                 error.what());
    }
}

void QVCardBuilder::CopyFilesSteps()
{
    // The unit is 0 because Build advances the total bar itself; a real unit here would count the
    // work twice.
    CopyDBToServer(m_progress, 0, GetCardDBFolder());
    // CopyFolder removes these names as well, but it returns at once when the local Shortcuts
    // folder is missing. This loop clears them from the card root in that case too.
    for (uint32_t i = 0; i < kObsoleteShortcuts.count; ++i) {
        XFileSpec shortcut(m_cardRoot);
        shortcut.FileName(kObsoleteShortcuts.names[i]);
        DeleteFileOnly(shortcut);
    }
    for (uint32_t i = 0; i < kProgramFileCount; ++i) {
        XFileSpec source(LocalSpecOf(kProgramFiles[i]));
        if (source.Exists()) {
            CopyFile(source, CardSpecOf(kProgramFiles[i]));
        } else {
            m_progress->LogF(ILog::kInfo, "Program file not installed, skipped: %s", source.Path());
            // A skipped file advances the job bar by 1 just as CopyFile does, so the table moves
            // it by 10 steps however many files are installed.
            m_progress->IncJob(1);
        }
    }
    // A failure here is logged and the update goes on, unlike a failed program copy, which throws.
    if (!CreateFileInAllBaseFolders(".nomedia"))
        m_progress->Log(ILog::kInfo, "Unable to create .nomedia files, skipping.");
    UnzipArchive(GetCardBlackberryRootSpec(), GetLocalBlackberryZipSpec());
    CopyFolder(GetLocalShortcutsRootSpec(), m_cardRoot, kObsoleteShortcuts);
    m_progress->Log(ILog::kInfo, "Finished file copy.");
}

bool QVCardBuilder::DeleteFileOnly(XFileSpec const& file)
{
    // A missing name falls through both tests and gives true, so the result means that no folder
    // blocks the name, not that something was deleted.
    XPosixFiles::Kind kind = XPosixFiles::KindOf(file.Path(), false);
    if (kind == XPosixFiles::kFolder)
        return false;
    if (kind != XPosixFiles::kMissing)
        XFileSpec(file).Delete();
    return true;
}

void QVCardBuilder::CopyFile(XFileSpec source, XFileSpec target)
{
    // Removing the old target first also gives the existence check below its meaning: a file found
    // there afterwards cannot be the previous copy.
    if (!DeleteFileOnly(target))
        XException::ThrowFHelper(EISDIR, "Error copying %s to %s", source.Path(), target.Path());
    source.CopyTo(target);
    if (!target.Exists())
        throw XException("Error copying file.", 0);
    m_progress->IncJob(1);
}

void QVCardBuilder::CopyFolder(XFileSpec const& source, XFileSpec const& target, Names const& excluded)
{
    if (!source.Exists())
        return;
    XFileIterate it(source, XString("*.*"), 1);
    XFileSpec entry;
    for (bool more = it.First(entry, nullptr); more; more = it.Next(entry, nullptr)) {
        // Entries without a file name, such as folders, are passed over.
        if (entry.FileName() == nullptr)
            continue;
        XFileSpec copy(AsFolder(target));
        copy.FileName(entry.FileName());
        // Deletion comes before the exclusion test so that an excluded file leaves the card. The
        // result is checked only after that test, so a folder bearing an excluded name is left
        // alone without failing the copy.
        bool deleted = DeleteFileOnly(copy);
        if (excluded.Contains(entry.FileName()))
            continue;
        if (!deleted)
            XException::ThrowFHelper(EISDIR, "Error copying %s to %s", entry.Path(), copy.Path());
        entry.CopyTo(copy);
    }
}

bool QVCardBuilder::CreateFileInAllBaseFolders(char const* name)
{
    try {
        // The first failure ends the loop and the remaining folders get no marker. Existing
        // markers are kept, and CardFolder creates any of the four folders that is missing.
        for (char const* folder : {kSubFolder2577, kSubFolderHelp, kSubFolderBlackberry, kSubFolderPALM}) {
            XFileSpec file(CardFolder({folder}));
            file.FileName(name);
            if (!file.Exists())
                file.Create();
        }
    } catch (XException const&) {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The packed database

void QVCardBuilder::CopyDBToServer(XProgress* progress, uint32_t unit, XFileSpec const& destination)
{
    m_progress = progress;
    XFileSpec tempDB(QVConnectAppInfo::GetTempDBFolder());
    XFileSpec extra(tempDB);
    // The folder sits beside TempDB: "/data/TempDB/" leads to "/data/extra/". Its files are merged
    // before packing, so they become part of the packed database.
    extra.ParentFolder();
    extra.AppendFolder("extra");
    if (extra.Exists()) {
        m_progress->Log(ILog::kInfo, "Found extra folder, copying contents to TempDB.");
        extra.FolderCopy(tempDB, true, "*.*", nullptr, false);
    }
    XFileSpec packed(XAppInfo::s_appDataFolder);
    packed.AppendFolder("Packed");
    if (!packed.Exists())
        packed.Create();
    PackedPacker packer;
    packer.Pack(packed, tempDB, m_progress);
    // The manifests are written after packing and before the copy, so they describe the finished
    // files and travel to the destination with them.
    QVManifest::Create(packed, XString(kSyncMessage), DatabaseVersion());
    packed.FolderCopy(AsFolder(destination), true, "*.*", m_progress, true);
    m_progress->IncTotal(unit);
}
