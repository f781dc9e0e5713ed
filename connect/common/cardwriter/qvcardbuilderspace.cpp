// The card writer's job-bar size and its space check: what the update
// writes against the card's free space plus what the update replaces.

#include <cinttypes>
#include <cstdio>

#include "packedpacker.h"
#include "qvcardbuilder.h"
#include "xexception.h"
#include "xfileiterate.h"
#include "xprogress.h"
#include "xstringformat.h"
#include "xutil.h"
#include "xvolume.h"

namespace {

// Steps of the job bar besides the files counted: the program files, their
// card copies and the copies themselves.
uint32_t const kFixedProgressSteps = 35;

// The code 0 goes with a message meant for the user; the function never returns, so callers need
// no path after it.
[[noreturn]] void ThrowReinstall(char const* what)
{
    XException::ThrowFHelper(0, "Could not find %s!  Please reinstall Quorvel Daruvaz.", what);
}

// The high half is widened before the shift, because shifting a 32-bit value by 32 bits is
// undefined.
uint64_t Join(uint32_t low, uint32_t high) { return (static_cast<uint64_t>(high) << 32) | low; }

// The number with its digits grouped in threes by commas.
XString CommaSep(uint64_t value)
{
    // The largest 64-bit number has 20 digits, so 32 characters hold it with its terminator.
    char digits[32];
    snprintf(digits, sizeof digits, "%" PRIu64, value);
    XString text(digits);
    XStringFormat::ToCommaSepInteger(text);
    return text;
}

}  // namespace

// A missing TempDB counts as zero here instead of raising an error; CheckCardSpace reports it. The
// card's database files are counted as they stand, so this has to run before they are deleted.
uint32_t QVCardBuilder::CalcProgressSize()
{
    XFileSpec tempDB(TempDBSpec());
    uint32_t tempFiles = tempDB.Exists() ? tempDB.FolderFileCount(true, "*.*") : 0;
    uint32_t packTicks = tempDB.Exists() ? PackedPacker::PackProgressTicks(tempDB) : 0;
    return 3 * tempFiles + GetCardDBFolder().FolderFileCount(true, "*.*") + kFixedProgressSteps + packTicks;
}

// Adds to a running 64-bit sum held in two halves. An absent file that need not exist adds
// nothing, yet the job bar still moves one step, which keeps its count independent of what is
// installed.
void QVCardBuilder::GetFileSize(uint32_t& low, uint32_t& high, XFileSpec const& file, bool mustExist)
{
    if (mustExist && !file.Exists())
        ThrowReinstall(file.Path());
    uint32_t fileLow = 0, fileHigh = 0;
    file.FileSize(fileLow, fileHigh);
    XAddDWORDs(low, high, fileLow, fileHigh);
    m_progress->IncJob(1);
}

// Adds the whole tree below the folder and hands the job bar to the walk. A required folder that
// is missing is reported by its name alone, as in "Could not find TempDB!".
void QVCardBuilder::GetFolderSize(uint32_t& low, uint32_t& high, XFileSpec const& folder, bool mustExist)
{
    if (mustExist && !folder.Exists())
        ThrowReinstall(folder.FolderName().Get());
    uint32_t folderLow = 0, folderHigh = 0;
    folder.FolderSize(folderLow, folderHigh, true, "*.*", m_progress);
    XAddDWORDs(low, high, folderLow, folderHigh);
}

// Takes the names from source but the sizes from other. With the same folder twice it sums that
// folder's files; with the card as other it sums the card files that share a name with a local
// one. Names without a counterpart add nothing.
void QVCardBuilder::GetFolderFileSize(uint32_t& low, uint32_t& high, XFileSpec const& source, XFileSpec const& other,
                                      Names const& excluded)
{
    if (!source.Exists())
        return;
    XFileIterate it(source, XString("*.*"), 1);
    XFileSpec entry;
    for (bool more = it.First(entry, nullptr); more; more = it.Next(entry, nullptr)) {
        if (entry.FileName() == nullptr || excluded.Contains(entry.FileName()))
            continue;
        XFileSpec match(other);
        match.FileName(entry.FileName());
        uint32_t fileLow = 0, fileHigh = 0;
        match.FileSize(fileLow, fileHigh);
        XAddDWORDs(low, high, fileLow, fileHigh);
    }
}

// Sums what the update needs, then what the card offers, and throws if the second is smaller. For
// a 1,000-byte TempDB and nothing installed the need is 1,000 plus the margin of 5,120, or 6,120
// bytes. Apart from the former program file, nothing is deleted until the check has passed.
void QVCardBuilder::CheckCardSpace()
{
    m_progress->JobText("Calculating required space...");
    uint32_t needLow = 0, needHigh = 0;
    // A program file that is not installed is skipped by the copy: it needs
    // no room and its card copy stays.
    bool installed[kProgramFileCount];
    // The presence of each file is remembered, because the second half must treat the card copies
    // by the same answer.
    for (uint32_t i = 0; i < kProgramFileCount; ++i) {
        XFileSpec local(LocalSpecOf(kProgramFiles[i]));
        installed[i] = local.Exists();
        GetFileSize(needLow, needHigh, local, false);
    }
    uint32_t zipLow = 0, zipHigh = 0;
    GetLocalBlackberryZipSpec().FileSize(zipLow, zipHigh);
    // The archive's size is added twice, so an archive of 10 bytes asks for 20.
    XAddDWORDs(needLow, needHigh, zipLow, zipHigh);
    XAddDWORDs(needLow, needHigh, zipLow, zipHigh);
    GetFolderFileSize(needLow, needHigh, GetLocalShortcutsRootSpec(), GetLocalShortcutsRootSpec(),
                      kObsoleteShortcuts);
    GetFolderSize(needLow, needHigh, TempDBSpec(), true);
    XAddDWORDs(needLow, needHigh, kSpaceMargin, 0);

    m_progress->JobText("Calculating available space...");
    // Deleted before the free space is read, so its bytes are already part of that figure and must
    // not be added again. It stays deleted even if the check then fails.
    DeleteFileOnly(GetCardPocketPCFileSpec(kQuorvelEXEName, false));
    uint32_t haveLow = 0, haveHigh = 0;
    XVolume(m_cardRoot).Free(haveLow, haveHigh);
    // The program folder counts whole, the libraries inside it included;
    // a library the update will not replace is not space it frees.
    XFileSpec programs(GetCardPalmProgramsSpec());
    uint32_t programsLow = 0, programsHigh = 0;
    GetFolderSize(programsLow, programsHigh, programs, false);
    uint64_t programsSize = Join(programsLow, programsHigh);
    // With 80 bytes in the folder, 30 of them in a library that is not installed locally, 50
    // remain. The comparison below keeps the unsigned subtraction from wrapping round.
    for (uint32_t i = 0; i < kProgramFileCount; ++i) {
        if (kProgramFiles[i].place != ProgramFile::kLib || installed[i])
            continue;
        uint32_t keptLow = 0, keptHigh = 0;
        GetCardLibSpec(*kProgramFiles[i].name).FileSize(keptLow, keptHigh);
        uint64_t kept = Join(keptLow, keptHigh);
        programsSize = kept < programsSize ? programsSize - kept : 0;
    }
    XAddDWORDs(haveLow, haveHigh, static_cast<uint32_t>(programsSize), static_cast<uint32_t>(programsSize >> 32));
    // Libraries are left out because the folder sum above already holds them, and files that are
    // not installed because their card copies stay.
    for (uint32_t i = 0; i < kProgramFileCount; ++i)
        if (kProgramFiles[i].place != ProgramFile::kLib && installed[i])
            GetFileSize(haveLow, haveHigh, CardSpecOf(kProgramFiles[i]), false);
    GetFolderSize(haveLow, haveHigh, GetCardBlackberryRootSpec(), false);
    // Nothing is excluded on this side: an obsolete shortcut is not copied, but its card copy is
    // removed and so gives its space back.
    Names const none = {nullptr, 0};
    GetFolderFileSize(haveLow, haveHigh, GetLocalShortcutsRootSpec(), m_cardRoot, none);

    uint64_t const need = Join(needLow, needHigh);
    uint64_t const have = Join(haveLow, haveHigh);
    // Equal amounts pass, as the margin is already part of the need.
    if (have < need) {
        XString text;
        text.PrintF(200, "Insufficient space on card for Quorvel, needed %s bytes, %s bytes available",
                    CommaSep(need).Get(), CommaSep(have).Get());
        throw XException(text.Get(), 0);
    }
    // These files were counted as available within the program folder, so they have to go before
    // the copy starts. Deleting them only now leaves them in place when the space is short.
    DeleteFileOnly(GetOldDBSpec(kOldDBName));
    DeleteFileOnly(GetOldDBSpec(kOldPicName));
}
