// The line reader of the universal import format: one file read line by
// line, the kind of each line taken from its first byte, the directives and
// their dispatch, the #include and #safeinclude directives with their name
// placeholders, and the location prefix of every located message.
//
// Invariants:
//  1. TextFile is always the top of FileStack; the stack is one deeper than
//     the include nesting. An included file lives inside the #include line
//     that names it and shares the including file's pragmas, lookup tables,
//     aliases, columns, header and ExpectHeader.
//  2. A line's work ends at the first exception: a warning ends a directive
//     here, an EQVImpError ends the line and reading goes on in the same
//     file, anything else closes each file on the way out (they stay on
//     FileStack, so the final message names the innermost file) and ends
//     the run.
//  3. The line counter of the text file counts the line ends passed, so the
//     line being read is that count + 1.
#include <cstring>
#include <string>

#include "qvimportfilelock.h"
#include "qvldbimportfile.h"
#include "qvldbschooldatabase.h"
#include "qvuniversalimport.h"
#include "xfile.h"
#include "xprogress.h"
#include "ilog.h"
#include "xstack.h"
#include "xtextfile.h"

namespace {

// An include name is data of the import: only a plain name of a file in the
// including file's folder is taken.
bool IsPlainFileName(XString const& name)
{
    return name.Length() > 0 && name.StrChr('/') == nullptr && name != "." && name != "..";
}

void CloseQuietly(XTextFile* file)
{
    try {
        file->Close();
    } catch (XException const&) {
        // The exception already on its way is the one to report.
    }
}

void SkipUTF8ByteOrderMark(XTextFile* file)
{
    if (file->Size() < 3)
        return;
    unsigned char head[3] = {0, 0, 0};
    uint32_t count = 3;
    file->Read(head, count);
    if (count != 3 || head[0] != 0xEF || head[1] != 0xBB || head[2] != 0xBF)
        file->Rewind();
}

}  // namespace

void QVUniversalImport::ProcessImportFile(XFileSpec const& spec)
{
    if (spec.IsUTF16()) {
        Log->ErrorF("The file '%s' is UTF-16 format, and cannot be read by this version of Daruvaz.", spec.Path());
        return;
    }
    TextFile->OpenRead(spec);
    // A UTF-8 byte-order mark is no text: read as text it would void the
    // first word of the first line (a header's key column, a directive).
    SkipUTF8ByteOrderMark(TextFile);

    bool more = true;
    while (more) {
        try {
            try {
                more = ProcessNextLine();
            } catch (EQVImpError const& e) {
                // The line's work ends; reading goes on where it stopped.
                Log->ErrorF("%s%s", FileLocation(), e.what());
            }
            if (Progress != nullptr)
                Progress->IncJob(1);
        } catch (XException const&) {
            CloseQuietly(TextFile);
            throw;
        } catch (...) {
            CloseQuietly(TextFile);
            throw XException("Unknown error terminated import.", 0);
        }
    }

    try {
        if (SchoolDB != nullptr)
            AddFileToImportList(spec, UpdateRun ? SchoolDB->m_UFIL : SchoolDB->m_IFIL);
    } catch (...) {
        CloseQuietly(TextFile);
        throw;
    }
    TextFile->Close();
}

bool QVUniversalImport::ProcessNextLine()
{
    TextFile->SkipEmptyLines();
    if (TextFile->IsEOF())
        return false;

    char c = TextFile->ReadChar();
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '/' && !TextFile->IsEOF() && TextFile->PeekChar() == '/') {
        TextFile->ReadChar();
        SkipCommentLine("//");
    } else if (c == '!') {
        SkipCommentLine("!");
    } else if (c == '#') {
        TextFile->UnReadChar();
        ProcessDirective();
    } else if (c == '*') {
        if (DiagFile != nullptr)
            DiagFile->WriteString("*\r\n");
        ResetPerTableDefinitions();
        if (ExpectHeader)
            Log->InfoF("%sFound table terminator: '*', no headers processed since last table.", FileLocation());
        TextFile->SkipToNextLine();
        StoreRoutine = nullptr;
        ExpectHeader = true;
    } else if (c == '\t' || (u >= 0x20 && u <= 0xFE)) {
        TextFile->UnReadChar();
        if (ExpectHeader) {
            TextFile->FieldDelimiter(0);
            ProcessHeaderLine();
        } else {
            ProcessDataLine();
        }
    } else if (DiagFile != nullptr) {
        // A stray control byte (or 0xFF): dropped; the next call goes on
        // with the byte after it as if it began a line.
        DiagFile->WriteChar(c);
    }
    return true;
}

void QVUniversalImport::SkipCommentLine(char const* lead)
{
    if (DiagFile == nullptr) {
        TextFile->SkipToNextLine();
        return;
    }
    // The rest of the line, its line end left for SkipEmptyLines to count.
    std::string line;
    while (!TextFile->IsEOF() && !TextFile->IsLineEnd())
        line += TextFile->ReadChar();
    DiagFile->WriteString(lead);
    DiagFile->Write(line.data(), static_cast<uint32_t>(line.size()));
    DiagFile->WriteString("\r\n");
    TextFile->SkipEmptyLines();
}

namespace {

// The directives that declare custom fields, with the kind each passes on.
struct CustomFieldDirective {
    char const* word;
    uint32_t kind;
};

CustomFieldDirective const kCustomFieldDirectives[] = {
    {"#custombasicfield", 0}, {"#customidfield", 0},     {"#customcomfield", 1},
    {"#customschoolfield", 2}, {"#custommedfield", 3},   {"#customhiddenfield", 8},
};

}  // namespace

void QVUniversalImport::ProcessDirective()
{
    // Where the arguments start: the white space skipped to get there may
    // cross line ends (a bare directive word takes its arguments from the
    // next line with visible bytes); a line end passed after it ends the line.
    uint32_t arguments = 0;
    auto lineEnded = [&]() { return TextFile->Position() != arguments && TextFile->AtLineStart(); };
    try {
        XString word;
        char delimiter = 0;
        TextFile->GetNextWordLC(word, delimiter, 0, " \t");
        TextFile->SkipWhiteSpace();
        arguments = TextFile->Position();

        bool handled = false;
        if (word == "#pragma" || word == "#set") {
            ProcessPragma(delimiter);
            handled = true;
        } else if (word == "#include" || word == "#safeinclude") {
            ProcessInclude(delimiter, word == "#include");
            handled = true;
        } else if (word == "#alias") {
            ProcessAlias(delimiter);
            handled = true;
        } else if (word == "#column") {
            ProcessColumn(delimiter);
            handled = true;
        }
        for (auto const& d : kCustomFieldDirectives) {
            if (!handled && word == d.word) {
                if (DiagFile != nullptr)
                    DiagFile->WriteString(word);
                ProcessCustomField(delimiter, d.kind);
                handled = true;
            }
        }
        if (!handled && (word == "#customgradefield" || word == "#customcndinfield" || word == "#customcndoutfield")) {
            if (DiagFile != nullptr)
                DiagFile->WriteString(word);
            if (word == "#customgradefield")
                ProcessCustomTableField(delimiter, 283, 4, SchoolDB != nullptr ? SchoolDB->m_GDEF : nullptr, "GRD");
            else if (word == "#customcndinfield")
                ProcessCustomTableField(delimiter, 455, 0, SchoolDB != nullptr ? SchoolDB->m_CIDF : nullptr, "CNDIN");
            else
                ProcessCustomTableField(delimiter, 489, 0, SchoolDB != nullptr ? SchoolDB->m_CODF : nullptr,
                                        "CNDOUT");
        }

        XString trailing;
        while (!TextFile->IsEOF() && !TextFile->IsLineEnd() && !lineEnded()) {
            XString next;
            char d = delimiter;
            TextFile->GetNextWordDelimUC(next, d, 0);
            trailing += next;
        }
        if (trailing.Length() > 0) {
            if (DiagFile != nullptr) {
                DiagFile->WriteString("// ");
                DiagFile->WriteString(trailing);
                DiagFile->WriteString("\r\n");
            }
            Log->WarningF("Data found at end of line: %s; indicates possible missing quotes on header data "
                          "containing a space",
                          trailing.Get());
        }
    } catch (EQVImpWarning const& e) {
        Log->WarningF("%s%s", FileLocation(), e.what());
    }
    if (lineEnded())
        TextFile->SkipEmptyLines();
    else
        TextFile->SkipToNextLine();
}

void QVUniversalImport::ProcessInclude(char delimiter, bool isInclude)
{
    if (DiagFile != nullptr) {
        DiagFile->WriteString(isInclude ? "// #include" : "// #safeinclude");
        DiagFile->WriteChar(delimiter);
        DiagFile->WriteChar('"');
    }
    XString name;
    char d = delimiter;
    if (!TextFile->GetNextWordDelim(name, d, 0) || name.Length() == 0) {
        if (DiagFile != nullptr)
            DiagFile->WriteString("\"\r\n");
        return;
    }
    if (DiagFile != nullptr) {
        DiagFile->WriteString(name);
        DiagFile->WriteString("\"\r\n");
    }
    FormatIncludeFileName(name);

    QVLDBImportFileTable* record = nullptr;
    if (SchoolDB != nullptr)
        record = UpdateRun ? SchoolDB->m_UFIL : SchoolDB->m_IFIL;

    if (IsPlainFileName(name)) {
        XFileSpec spec = TextFile->Spec().Folder();
        spec.FileName(name);
        if (spec.Exists() && !FileStackContainsSpec(spec)) {
            if (QVImportFileLocked(spec)) {
                if (record != nullptr)
                    AddFileToImportList(spec, record);
                Log->ErrorF("File \"%s\" is locked in Import Folder.", name.Get());
                return;
            }
            XTextFile* included = new XTextFile(TextFile->FieldDelimiter(), OpenQuotes, CloseQuotes, StartQuotes,
                                                XTextFile::kPlatformWindows);
            FileStack->Push(included);
            TextFile = included;
            ProcessImportFile(spec);
            delete static_cast<XTextFile*>(FileStack->Pop());
            TextFile = static_cast<XTextFile*>(FileStack->Current());
            return;
        }
        // Missing, or open already (an include cycle): recorded without a
        // date when missing, so that its later appearance counts as a change.
        if (record != nullptr)
            AddFileToImportList(spec, record);
    }
    if (isInclude)
        Log->ErrorF("File \"%s\" does not exist in Import Folder.", name.Get());
    else
        Log->InfoF("File \"%s\" does not exist in Import Folder.", name.Get());
}

void QVUniversalImport::FormatIncludeFileName(XString& name)
{
    char const* text = name.Get();
    char const* percent = strchr(text, '%');
    if (percent != nullptr) {
        XString result(text, static_cast<uint32_t>(percent - text));
        // Pieces after the first '%' alternate: placeholder, literal text.
        bool placeholder = true;
        char const* piece = percent + 1;
        for (;;) {
            char const* end = strchr(piece, '%');
            uint32_t length = end != nullptr ? static_cast<uint32_t>(end - piece) : static_cast<uint32_t>(strlen(piece));
            XString part(piece, length);
            if (!placeholder)
                result += part;
            else if (length == 0)
                result += "%";
            else if (part.CompareCI("SCHOOLKEY") == 0 || part.CompareCI("SCHLKEY") == 0)
                result += SchoolKey;
            else
                result += part;
            if (end == nullptr)
                break;
            piece = end + 1;
            placeholder = !placeholder;
        }
        if (result.Length() > 0)
            name = result;
    }
    name.Trim();
}

bool QVUniversalImport::FileStackContainsSpec(XFileSpec const& spec) const
{
    for (uint32_t i = 0; i < FileStack->Count(); ++i)
        if (static_cast<XTextFile*>(FileStack->Nth(i))->Spec() == spec)
            return true;
    return false;
}

char const* QVUniversalImport::FileLocation()
{
    if (TextFile == nullptr) {
        m_location = "";
    } else {
        char const* name = TextFile->Spec().FileName();
        XString line(static_cast<unsigned long>(TextFile->LineCount() + 1));
        m_location = name != nullptr ? name : "";
        m_location += ", ";
        m_location += line;
        m_location += ": ";
    }
    return m_location.Get();
}
