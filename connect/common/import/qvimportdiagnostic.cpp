// The diagnostic file: one school's whole import (every full-import file,
// then every update file, includes inlined) re-emitted in the import format
// by the ordinary reader with database writes off, personal values replaced
// at random. The file starts with comment lines about the program, the
// school configuration and the card options (neither password).
//
// The reader writes through the Diagnostic... writers below, each of which
// does nothing while DiagFile is null, so the same reading code serves the
// import run. Keys, references and codes stay clear, so the relations
// between records survive; names, addresses, identity numbers, notes and
// communication values are scrambled letter for letter and digit for digit
// (XRandom: a seeded run repeats), keeping lengths and punctuation.
#include <memory>

#include "ilog.h"
#include "qvcardupdateprefs.h"
#include "qvconnectcontroller.h"
#include "qvimportfield.h"
#include "qvimportfielddef.h"
#include "qvlut.h"
#include "qvschoolconf.h"
#include "xappinfo.h"
#include "xdate.h"
#include "xfile.h"
#include "xfileiterate.h"
#include "xorderedstringvector.h"
#include "xprogress.h"
#include "xstack.h"
#include "xstringformat.h"
#include "xsystem.h"
#include "xtextfile.h"

namespace {

// How a data-line column's raw value is written.
enum DiagnosticKind {
    kClear,           // as it is
    kScrambled,       // letters and digits replaced
    kCommunication,   // phone numbers by their digits, other values whole; only with Scramble
    kBirthDate,       // 1 January 2000 when it reads as a date
};

// The personal columns: names, addresses, parking, identity numbers, grade
// attendance figures, alerts and notes; also the names of the people of a
// conduct incident or outcome and work addresses.
int32_t const kScrambledIDs[] = {
    26,  27,  28,  29,  31,  35,  36,  37,  40,  41,  42,  43,  46,  47,  48,  49,  52,  63,  64,  65,  86,
    93,  95,  97,  98,  99,  106, 107, 108, 109, 111, 113, 114, 115, 118, 119, 120, 121, 124, 125, 126, 127,
    130, 131, 132, 133, 154, 164, 166, 168, 169, 170, 175, 176, 177, 178, 179, 183, 184, 185, 188, 189, 190,
    191, 194, 195, 196, 197, 200, 265, 277, 278, 279, 283, 357, 370, 404, 406, 411, 414, 417, 420, 432, 440,
    448, 463, 483, 484, 510, 511,
};

// Communication values and custom fields of students, staff and contacts.
int32_t const kCommunicationIDs[] = {70, 81, 82, 83, 84, 138, 149, 150, 151, 152, 205, 215, 216, 217, 218};

bool Listed(int32_t id, int32_t const* ids, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (ids[i] == id)
            return true;
    return false;
}

DiagnosticKind KindOf(int32_t id)
{
    if (id == -1 || Listed(id, kScrambledIDs, sizeof kScrambledIDs / sizeof kScrambledIDs[0]))
        return kScrambled;
    if (Listed(id, kCommunicationIDs, sizeof kCommunicationIDs / sizeof kCommunicationIDs[0]))
        return kCommunication;
    if (id == 33 || id == 147)
        return kBirthDate;
    return kClear;
}

// Q text Q after the modifier.
XString Quoted(char modifier, XString const& text)
{
    XString out;
    out += modifier;
    out += "\"";
    out += text;
    out += "\"";
    return out;
}

void AppendQuotedEach(XString& out, char modifier, XOrderedStringVector const* values)
{
    for (uint32_t i = 0; i < values->Count(); ++i)
        out += Quoted(modifier, *static_cast<XString const*>(values->Get(i)));
}

void AppendIfNotEmpty(XString& out, char modifier, XString const& text)
{
    if (text.Length() != 0)
        out += Quoted(modifier, text);
}

// The header entry of a column: its name and modifiers in a fixed order.
XString HeaderEntry(QVUniversalImport::QVImportField const* field)
{
    XString out = field->HeaderName;
    if (field->Aliased)
        return out;
    if (!field->ReadsData)
        out += "$";
    AppendIfNotEmpty(out, '=', field->DefaultValue);
    for (auto* piece = field->ConcatPieces->First(); piece != nullptr; piece = field->ConcatPieces->Next(piece)) {
        AppendIfNotEmpty(out, '+', piece->Separator);
        if (piece->ColumnName.Length() != 0) {
            out += "+";
            out += piece->ColumnName;
        }
    }
    if (field->FixedWidth != 0) {
        out += ":";
        out += XString(static_cast<int>(field->FixedWidth));
    }
    if (field->Lut != nullptr) {
        out += "@";
        out += field->Lut->Name;
    }
    AppendQuotedEach(out, '!', field->UseDefaultValues);
    for (uint32_t i = 0; i < field->Companions->Count(); ++i) {
        auto const* companion = static_cast<QVUniversalImport::QVImportField const*>(field->Companions->Get(i));
        if (companion != nullptr)
            out += Quoted('~', companion->HeaderName);
    }
    AppendQuotedEach(out, '^', field->SkipValues);
    AppendQuotedEach(out, '?', field->OnlyValues);
    AppendIfNotEmpty(out, '-', field->StripText);
    AppendIfNotEmpty(out, '%', field->StripChars);
    AppendIfNotEmpty(out, '{', field->StripLeading);
    AppendIfNotEmpty(out, '}', field->StripTrailing);
    return out;
}

}  // namespace

// ---- The run ----------------------------------------------------------------------

bool QVUniversalImport::GenerateDiagnosticFile(XProgress* progress, XFileSpec const& spec, QVSchoolConf const* conf)
{
    QVConnectController::BroadcastSchoolChange(conf, "diagnostic");
    TextFile = nullptr;
    WriteDB = false;
    // A school that is not checked for update is re-emitted too.
    QVSchoolConf school(*conf);
    school.Import = true;
    Progress = progress;

    if (spec.Exists() && spec.Locked())
        throw EQVImpException(XString("Could not write to ") + spec.Path() + " because the file is locked.");

    std::unique_ptr<XFile> file(new XFile());
    file->Open(spec, XFile::kWrite);
    DiagFile = file.get();

    bool result = false;
    XString failure;
    try {
        DiagnosticWriteComment(XAppInfo::s_name + " " + XAppInfo::s_version.ToString(4));
        DiagnosticWriteComment(XString("Using OS: ") + XSystem::OSTypeName());
        DiagnosticWriteSchoolConf(school);
        DiagnosticWriteCardPrefs();

        if (Progress != nullptr) {
            // Starting clears a cancel request: one made already ends the run.
            Progress->ThrowIfCancelled();
            Progress->Start("Generate Diagnostic File");
            Progress->TotalText("Generating support diagnostic file...");
            Progress->CancelMsg("Diagnostic File Name has been cancelled.");
            Progress->TotalSize(2);
            Progress->TotalTextF("Simulating Import for %s", school.SiteName.Get());
        }
        ImportSchool(&school);
        if (Progress != nullptr)
            Progress->IncTotal(1);

        XFileIterate imports(school.SISImportFolder, XString("*.QDE"), 0);
        XFileIterate updates(school.SISImportFolder, XString("*.QDU"), 0);
        XFileSpec entry;
        if (!imports.First(entry, nullptr) && !updates.First(entry, nullptr)) {
            if (Progress != nullptr)
                Progress->Log(ILog::kWarning, "No import files found!");
            throw EQVImpException(XString("No import files found!"));
        }

        DiagFile->WriteString("\r\n//\r\n// Begin Update Files\r\n//\r\n\r\n");
        if (Progress != nullptr)
            Progress->TotalTextF("Simulating Update for %s", school.SiteName.Get());
        UpdateSchool(&school);
        if (Progress != nullptr) {
            Progress->IncTotal(1);
            Progress->Finish(true);
        }
        result = true;
    } catch (EQVImpException const& e) {
        failure = e.what();
    } catch (char const* text) {
        failure = text;
    } catch (...) {
        failure = "Unknown error generating diagnostic file.";
    }

    if (!result) {
        // The reading stops where it failed: the files it left open go.
        while (FileStack->Count() > 0)
            delete static_cast<XTextFile*>(FileStack->Pop());
        TextFile = nullptr;
        try {
            DiagnosticWriteComment(failure);
        } catch (XException const&) {
            // The result already says the file is incomplete.
        }
    }
    SchoolConf = nullptr;
    DiagFile = nullptr;
    file->Close();
    return result;
}

// ---- The writers --------------------------------------------------------------------

void QVUniversalImport::DiagnosticWrite(XString const& text, bool quoted)
{
    if (DiagFile == nullptr)
        return;
    if (quoted)
        DiagFile->WriteChar('"');
    DiagFile->WriteString(text);
    if (quoted)
        DiagFile->WriteChar('"');
}

void QVUniversalImport::DiagnosticWriteComment(XString const& text)
{
    if (DiagFile == nullptr)
        return;
    DiagFile->WriteString("// ");
    DiagFile->WriteString(text);
    DiagFile->WriteString("\r\n");
}

void QVUniversalImport::DiagnosticWriteSchoolConf(QVSchoolConf const& conf)
{
    if (DiagFile == nullptr)
        return;
    DiagFile->WriteString("//\r\n// Begin School Configuration\r\n//\r\n");
    conf.ToFile(*DiagFile);
    DiagFile->WriteString("//\r\n// End School Configuration\r\n//\r\n");
}

void QVUniversalImport::DiagnosticWriteCardPrefs()
{
    if (DiagFile == nullptr)
        return;
    DiagFile->WriteString("//\r\n// Begin Card Prefs\r\n//\r\n");
    if (CardPrefs != nullptr)
        CardPrefs->ToFile(*DiagFile);
    DiagFile->WriteString("//\r\n// End Card Prefs\r\n//\r\n");
}

void QVUniversalImport::DiagnosticWriteHeader()
{
    if (DiagFile == nullptr)
        return;
    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        if (field != Fields->First())
            DiagFile->WriteChar('\t');
        DiagFile->WriteString(HeaderEntry(field));
    }
    DiagFile->WriteString("\r\n");
}

void QVUniversalImport::DiagnosticWriteData()
{
    if (DiagFile == nullptr)
        return;
    bool first = true;
    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        if (!field->ReadsData)
            continue;
        // An empty value still writes its place, so the columns stay aligned.
        if (!first)
            DiagFile->WriteChar('\t');
        XString text = field->RawValue.Length() != 0 ? DiagnosticValue(field) : XString();
        DiagnosticWrite(text, first);
        first = false;
    }
    DiagFile->WriteString("\r\n");
}

XString QVUniversalImport::DiagnosticValue(QVImportField* field)
{
    XString text = field->RawValue;
    int32_t const id = field->FieldDef->ID;
    switch (KindOf(id)) {
    case kClear:
        break;
    case kScrambled:
        if (id == -1 && (field->HeaderName.StartsWithCI("z") == 0))
            break;
        XStringFormat::ScrambleAlphaNumChars(text);
        break;
    case kCommunication: {
        if (!field->FieldDef->Scramble)
            break;
        // Only a value that reads as a number keeps its letters apart from
        // digits: a bare extension in an e-mail address is no phone number.
        XString number = text;
        if (InterpretPhoneNumber(number) && number.Length() != 0)
            XStringFormat::ScrambleNumChars(text);
        else
            XStringFormat::ScrambleAlphaNumChars(text);
        break;
    }
    case kBirthDate: {
        XDate date;
        if (ReadDate(date, field->GetFullValue()))
            text = XDate("YYYYMMDD", "20000101").ToString(DateFormat);
        break;
    }
    }
    return text;
}
