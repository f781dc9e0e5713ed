// Import sizing: before a school's files are read, the job bar is sized to
// the number of lines the reader is going to take, so that one step per
// line read moves it from empty to full. Lines are counted per file with
// its includes, each file once per run (SizeCache).
//
// An include is counted only under the name the reader takes (a plain name
// in the including file's folder), so nothing outside the import folder is
// opened. A file enters the cache with a count of 0 while it is counted, so
// an include cycle counts 0 where it recurs instead of looping.
#include <memory>

#include "qvimportfilelock.h"
#include "qvimportsizing.h"
#include "qvschoolconf.h"
#include "qvsortedbyname.h"
#include "xexception.h"
#include "xfileiterate.h"
#include "xprogress.h"
#include "xtextfile.h"
#include "xutil.h"

char const* const QVUniversalImport::kProgressDelims = " ,;\t\r\n";

// ---- The cache -------------------------------------------------------------------

QVUniversalImport::QVImportProgressCalcedFileList::QVImportProgressCalcedFileList() : XVector(5, Compare) {}

QVUniversalImport::QVImportProgressCalcedFileList::~QVImportProgressCalcedFileList() = default;

QVUniversalImport::QVImportProgressCalcedFile* QVUniversalImport::QVImportProgressCalcedFileList::AddNew(
    uint32_t count, XString const& name)
{
    std::unique_ptr<QVImportProgressCalcedFile> file(new QVImportProgressCalcedFile{count, name});
    Add(file.get());
    return file.release();
}

QVUniversalImport::QVImportProgressCalcedFile* QVUniversalImport::QVImportProgressCalcedFileList::FindByName(
    XString const& name) const
{
    return QVFindFirstCI(*this, name, &QVImportProgressCalcedFile::Name);
}

void QVUniversalImport::QVImportProgressCalcedFileList::DeleteAll()
{
    for (uint32_t i = 0; i < Count(); ++i)
        delete Get(i);
    RemoveAll();
}

int QVUniversalImport::QVImportProgressCalcedFileList::Compare(void const* a, void const* b)
{
    return static_cast<QVImportProgressCalcedFile const*>(a)->Name.CompareCI(
        static_cast<QVImportProgressCalcedFile const*>(b)->Name);
}

// ---- Counting ----------------------------------------------------------------------

namespace {

// An include name is data of the import: only a plain name of a file in the
// including file's folder is taken (as the line reader does).
bool IsPlainFileName(XString const& name)
{
    return name.Length() > 0 && name.StrChr('/') == nullptr && name != "." && name != "..";
}

bool IsLineEndChar(char c) { return c == '\r' || c == '\n'; }

}  // namespace

uint32_t QVUniversalImport::CalcQDESize(XFileSpec const& spec, uint32_t linesBefore)
{
    if (QVImportFileLocked(spec))
        XException::ThrowFHelper(0, "File locked while calculating import size: %s", spec.Path());
    XString const name(spec.FileName() != nullptr ? spec.FileName() : "");
    if (QVImportProgressCalcedFile const* counted = SizeCache->FindByName(name))
        return counted->Count;

    // In the cache with 0 while counted: a recurring include adds nothing.
    QVImportProgressCalcedFile* entry = SizeCache->AddNew(0, name);
    XTextFile file(0, XString(kOpenQuoteCharacters), XString(kCloseQuoteCharacters),
                   XString(kOnlyStartOpenQuoteCharacters), XTextFile::kPlatformNone);
    uint32_t count = 0;
    try {
        file.OpenRead(spec);
        XString chunk;
        for (;;) {
            char endedBy = 0;
            uint32_t lineEnds = file.LineCount();
            if (!file.ReadTextChunk(kProgressDelims, chunk, endedBy, 0))
                break;
            if (chunk.CompareCI("#include") == 0 || chunk.CompareCI("#safeinclude") == 0) {
                XString included;
                char delimiter = ' ';
                if (file.GetNextWordDelim(included, delimiter, 0) && included.Length() > 0) {
                    FormatIncludeFileName(included);
                    if (IsPlainFileName(included)) {
                        XFileSpec includedSpec = spec.Folder();
                        includedSpec.FileName(included);
                        if (includedSpec.Exists())
                            count += CalcQDESize(includedSpec, count + linesBefore);
                    }
                }
            }
            ++count;
            if (file.IsEOF())
                break;
            // A line end that ended the chunk was passed with it; any other
            // end (a line end left unread included) skips the rest of the
            // line and the empty lines after it.
            if (!IsLineEndChar(endedBy) || file.LineCount() == lineEnds)
                file.SkipToNextLine();
            UpdateCalcSizeMessage(count + linesBefore);
        }
        file.Close();
    } catch (XException const&) {
        SizeCache->Remove(static_cast<void const*>(entry));
        delete entry;
        throw;
    } catch (...) {
        SizeCache->Remove(static_cast<void const*>(entry));
        delete entry;
        throw XException("Unknown error calculating import size.", 0);
    }
    entry->Count = count;
    if (Progress != nullptr)
        Progress->Tick();
    return count;
}

uint32_t QVUniversalImport::CalcImportSchoolProgressSize(QVSchoolConf const* conf)
{
    SizeCache->DeleteAll();
    if (!conf->Import)
        return 0;
    uint32_t total = 0;
    XFileIterate it(conf->SISImportFolder, XString("*.*"), 0);
    XFileSpec entry;
    for (bool more = it.First(entry, nullptr); more; more = it.Next(entry, nullptr))
        if (entry.FileName() != nullptr && (entry.HasExt("QDE") || entry.HasExt("QDI")))
            total += CalcQDESize(entry, total);
    return total;
}

uint32_t QVUniversalImport::CalcUpdateSchoolProgressSize(QVSchoolConf const*)
{
    uint32_t total = 0;
    for (uint32_t i = 0; i < UpdateFiles->Count(); ++i)
        total += CalcQDESize(UpdateFiles->Get(i)->Spec, total);
    return total;
}

void QVUniversalImport::UpdateCalcSizeMessage(uint32_t lines)
{
    uint32_t now = XTickCount();
    if (LastSizeMessageTick >= now)
        return;
    if (Progress != nullptr) {
        Progress->JobTextF("Calculating import size: %u lines", lines);
        Progress->ThrowIfCancelled();
    }
    LastSizeMessageTick = now;
}
