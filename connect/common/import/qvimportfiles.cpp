// Imported-file records (IFIL, UFIL), the change tests that decide whether a
// school needs a full import or its update files, and the ordered list of
// update files to apply.
#include <memory>

#include "ilog.h"
#include "qvimportfilelock.h"
#include "qvldbimportfile.h"
#include "qvldbschooldatabase.h"
#include "qvschoolconf.h"
#include "qvuniversalimport.h"
#include "xfileiterate.h"
#include "xtextfile.h"

QVUniversalImport::QVUpdateFile::QVUpdateFile(XDateTime const& stamp, XFileSpec const& spec)
    : Stamp(stamp), Spec(spec)
{
}

QVUniversalImport::QVUpdateFile::~QVUpdateFile() {}

// Passing Compare keeps the array sorted as files are added, so the update files come out oldest
// stamp first.
QVUniversalImport::QVUpdateFileArray::QVUpdateFileArray() : XVector(5, Compare) {}

QVUniversalImport::QVUpdateFileArray::~QVUpdateFileArray() {}

void QVUniversalImport::QVUpdateFileArray::DeleteAll()
{
    for (uint32_t i = 0; i < Count(); ++i)
        delete Get(i);
    RemoveAll();
}

int QVUniversalImport::QVUpdateFileArray::Compare(void const* a, void const* b)
{
    return static_cast<QVUpdateFile const*>(a)->Stamp.Compare(
        static_cast<QVUpdateFile const*>(b)->Stamp);
}

// ---------------------------------------------------------------------------
// Recording and change tests

void QVUniversalImport::AddFileToImportList(XFileSpec const& spec, QVLDBImportFileTable* table)
{
    // Without database writes the table is not even searched.
    if (!WriteDB)
        return;
    XDateTime modified = spec.Modified();
    // Gives the stored record of this name or a new one, and the pointer here owns it either way.
    // A file that does not exist is recorded too, with a null date, so its later appearance shows
    // up as a change.
    std::unique_ptr<QVLDBImportFile> record(table->FindOrNewByFileName(XString(spec.FileName())));
    if (record->GetFileModDate() != modified.Date())
        record->PutFileModDate(modified.Date());
    if (record->GetFileModTime() != modified.Time())
        record->PutFileModTime(modified.Time());
    table->Put(record.get());
}

// Returns true as soon as one recorded file differs in date or time from the file in the folder,
// and false when all records match or the table is empty. Files that have no record are not
// noticed here; AreAdditionalFilesOfType looks for those.
bool QVUniversalImport::IsFileUnchangedInImportList(XFileSpec const& folder, QVLDBImportFileTable* table)
{
    for (uint32_t i = 0; i < table->Count(); ++i) {
        std::unique_ptr<QVLDBImportFile> record(table->Get(i));
        if (!record)
            continue;
        // Records hold bare file names, so each is looked up in the folder passed in.
        XFileSpec spec(folder);
        spec.FileName(XString(record->GetFileName()));
        XDateTime found = spec.Modified();
        XDate storedDate = record->GetFileModDate();
        XTime storedTime = record->GetFileModTime();
        // Dates must match exactly; the tolerance below applies to times within the same date.
        if (storedDate != found.Date())
            return true;
        if (storedTime != found.Time()) {
            // Logged for any difference in time, even one that is then tolerated.
            Log->InfoF("Mod time for %s, Stored: %s Found: %s", record->GetFileName(),
                       storedTime.ToString(TimeFormat).Get(), found.Time().ToString(TimeFormat).Get());
            // Within two seconds either way is the same time: some file
            // systems keep modification times in two-second steps.
            int64_t difference = static_cast<int64_t>(found.Time().Raw()) - static_cast<int64_t>(storedTime.Raw());
            // Raw counts milliseconds. Stored 1500 against found 0 gives -1500, which is no
            // change; stored 2000 gives -2000, which is one. The conversion to signed 64 bits
            // keeps a negative difference from wrapping.
            if (difference >= 2000 || difference <= -2000)
                return true;
        }
    }
    return false;
}

// Returns true at the first file of the type that has no record in the table.
bool QVUniversalImport::AreAdditionalFilesOfType(XString const& ext, XString const& mask, XFileSpec const& folder,
                                                 QVLDBImportFileTable* table)
{
    XFileIterate it(folder, mask, 0);
    XFileSpec entry;
    for (bool more = it.First(entry, nullptr); more; more = it.Next(entry, nullptr)) {
        if (entry.FileName() == nullptr || !entry.HasExt(ext.Get()))
            continue;
        std::unique_ptr<QVLDBImportFile> record(table->FindOrNewByFileName(XString(entry.FileName())));
        // A name not in the table yields a new record without an index. It is never put, so asking
        // does not add it.
        if (record->GetRecordIdx() == XDBTable::kNoRecord)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Update files

void QVUniversalImport::BuildUpdateFileArray()
{
    // Starts afresh on each call, which deletes the entries of the previous one; pointers into the
    // array do not survive a rebuild.
    UpdateFiles->DeleteAll();
    XFileIterate it(SchoolConf->SISImportFolder, XString("*.QDU"), 0);
    XFileSpec entry;
    for (bool more = it.First(entry, nullptr); more; more = it.Next(entry, nullptr)) {
        if (entry.FileName() == nullptr || !entry.HasExt("QDU"))
            continue;
        // Without a school database there is nothing to compare with, so every update file is
        // taken.
        if (SchoolDB != nullptr) {
            // Applied already when recorded with exactly this stamp.
            std::unique_ptr<QVLDBImportFile> record(SchoolDB->m_UFIL->FindOrNewByFileName(XString(entry.FileName())));
            XDateTime modified = entry.Modified();
            // Exact to the time, without the two seconds that IsFileUnchangedInImportList allows:
            // a file touched one second later is applied again.
            if (record->GetRecordIdx() != XDBTable::kNoRecord && record->GetFileModDate() == modified.Date() &&
                record->GetFileModTime() == modified.Time())
                continue;
        }
        OrderUpdateFile(entry);
    }
}

void QVUniversalImport::OrderUpdateFile(XFileSpec const& spec)
{
    if (QVImportFileLocked(spec)) {
        Log->WarningF("The file %s was locked and was ignored.", spec.Path());
        return;
    }
    XTextFile file(0, XString("\""), XString("\""), XString(""), XTextFile::kPlatformNone);
    file.OpenRead(spec);
    // The pragma stands at the very start of a line within the first 200
    // lines, one space between its words.
    bool found = false;
    while (!file.IsEOF() && file.LineCount() <= 199) {
        XString word;
        char endedBy = 0;
        file.GetNextWordLC(word, endedBy, 0, " ");
        if (word == "#pragma") {
            file.GetNextWordLC(word, endedBy, 0, " ");
            if (word == "update") {
                found = true;
                break;
            }
        }
        file.SkipToNextLine();
    }
    if (found) {
        XString text;
        char endedBy = 0;
        file.GetNextWordLC(text, endedBy, 0, " ");
        XDateTime stamp;
        stamp.FromString("YYYYMMDDHHNNSS", text.Get());
        if (!stamp.Date().IsNull()) {
            // The array's DeleteAll frees this object.
            UpdateFiles->Add(new QVUpdateFile(stamp, spec));
            file.Close();
            return;
        }
    }
    file.Close();
    Log->WarningF("The file %s was not a valid update file and was ignored.", spec.Path());
}
