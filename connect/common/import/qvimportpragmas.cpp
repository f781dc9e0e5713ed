// Pragma lines ("#pragma" or "#set"): the options of the file being read.
// The pragma state lives for one top-level file (ResetPragmas runs before
// each); included files share it. The builder's plausibility limits and the
// school configuration's creator version and verify request are not reset.
#include <cstring>

#include "qvimpexception.h"
#include "qvldboptimtablebuilder.h"
#include "qvschoolconf.h"
#include "qvuniversalimport.h"
#include "ilog.h"
#include "xappinfo.h"
#include "xfile.h"
#include "xpersonnameparser.h"
#include "xtextfile.h"
#include "xversion.h"

namespace {

// The pragmas that set a builder limit: the word, the setter, the default
// for an argument that is not a number.
struct LimitPragma {
    char const* word;
    void (QVLDBOptimTableBuilder::*put)(uint32_t);
    uint32_t defaultValue;
};

LimitPragma const kLimitPragmas[] = {
    {"maxexpectedterms", &QVLDBOptimTableBuilder::PutMaxExpectedTerms,
     QVLDBOptimTableBuilder::kDefaultMaxExpectedTerms},
    {"maxexpecteddays", &QVLDBOptimTableBuilder::PutMaxExpectedDays, QVLDBOptimTableBuilder::kDefaultMaxExpectedDays},
    {"maxexpectedperiods", &QVLDBOptimTableBuilder::PutMaxExpectedPeriods,
     QVLDBOptimTableBuilder::kDefaultMaxExpectedPeriods},
    {"maxexpectedtimeslots", &QVLDBOptimTableBuilder::PutMaxExpectedTimeSlots,
     QVLDBOptimTableBuilder::kDefaultMaxExpectedTimeSlots},
    {"maxexpectedbins", &QVLDBOptimTableBuilder::PutMaxExpectedBins, QVLDBOptimTableBuilder::kDefaultMaxExpectedBins},
};

// The pragmas that only set a flag (and are echoed as their word alone).
struct FlagPragma {
    char const* word;
    bool QVUniversalImport::*flag;
};

FlagPragma const kFlagPragmas[] = {
    {"crskeyinseckey", &QVUniversalImport::CrsKeyInSecKey},
    {"termsarebins", &QVUniversalImport::TermsAreBins},
    {"reppersarebins", &QVUniversalImport::TermsAreBins},
    {"gradesdontcreatesections", &QVUniversalImport::GradesDontCreateSections},
    {"attendancedoesntcreatedates", &QVUniversalImport::AttendanceDoesntCreateDates},
};

// The pragmas that take one argument and change nothing.
char const* const kInertPragmas[] = {"exportsource", "exportdate", "schoolname"};

// The pragmas whose argument is a mask, echoed in double quotes.
struct MaskPragma {
    char const* word;
    XString QVUniversalImport::*mask;
};

MaskPragma const kMaskPragmas[] = {
    {"dateformat", &QVUniversalImport::DateFormat},
    {"timeformat", &QVUniversalImport::TimeFormat},
    {"datetimeformat", &QVUniversalImport::DateTimeFormat},
};

// The delimiters of the quote pragma's arguments: those of a header line,
// without the line ends, which end the line instead.
char const* const kQuoteArgumentDelims = " ,;\t";

// The echo of a pragma in the diagnostic file: "#pragma", then the delimiter
// before every part; the caller ends the line.
class PragmaEcho {
public:
    PragmaEcho(XFile* file, char delimiter) : m_file(file), m_delimiter(delimiter) {}
    PragmaEcho& Start(char const* word)
    {
        if (m_file != nullptr)
            m_file->WriteString("#pragma");
        return Part(word);
    }
    PragmaEcho& Part(XString const& text)
    {
        if (m_file != nullptr) {
            m_file->WriteChar(m_delimiter);
            m_file->WriteString(text);
        }
        return *this;
    }
    PragmaEcho& Quoted(XString const& text)
    {
        if (m_file != nullptr) {
            m_file->WriteChar(m_delimiter);
            m_file->WriteChar('"');
            m_file->WriteString(text);
            m_file->WriteChar('"');
        }
        return *this;
    }
    void End()
    {
        if (m_file != nullptr)
            m_file->WriteString("\r\n");
    }

private:
    XFile* m_file;
    char m_delimiter;
};

}  // namespace

void QVUniversalImport::ResetPragmas()
{
    CrsKeyInSecKey = false;
    TermsAreBins = false;
    GradesDontCreateSections = false;
    AttendanceDoesntCreateDates = false;
    PeriodAttHasDaily = false;
    DailyPeriodKey = "";
    IsUpdateFile = false;
    DateFormat = "YYYYMMDD";
    TimeFormat = "HH:NN:SS AA";
    DateTimeFormat = "YYYYMMDD HH:NN:SS AA";
    StartQuotes = kOnlyStartOpenQuoteCharacters;
    OpenQuotes = kOpenQuoteCharacters;
    CloseQuotes = kCloseQuoteCharacters;
    HeaderDelims = kDefaultDelims;
    NameParser->SetFormat("");
    NameFormat = "";
    ResetPerTableDefinitions();
}

XString QVUniversalImport::ReadPragmaArgument(char delimiter)
{
    XString value;
    char d = delimiter;
    TextFile->GetNextWordDelimUC(value, d, 0);
    return value;
}

void QVUniversalImport::ProcessPragma(char delimiter)
{
    XString word;
    char d = delimiter;
    TextFile->GetNextWordDelimLC(word, d, 0);
    PragmaEcho echo(DiagFile, delimiter);

    bool done = false;
    for (char const* inert : kInertPragmas) {
        if (!done && word == inert) {
            echo.Start(inert).Part(ReadPragmaArgument(delimiter)).End();
            done = true;
        }
    }
    for (FlagPragma const& flag : kFlagPragmas) {
        if (!done && word == flag.word) {
            this->*flag.flag = true;
            echo.Start(flag.word).End();
            done = true;
        }
    }
    for (MaskPragma const& mask : kMaskPragmas) {
        if (!done && word == mask.word) {
            this->*mask.mask = ReadPragmaArgument(delimiter);
            echo.Start(mask.word).Quoted(this->*mask.mask).End();
            done = true;
        }
    }
    for (LimitPragma const& limit : kLimitPragmas) {
        if (!done && word == limit.word) {
            XString value = ReadPragmaArgument(delimiter);
            (Builder->*limit.put)(ReadUInt32(value, limit.defaultValue));
            echo.Start(limit.word).Part(value).End();
            done = true;
        }
    }

    if (done) {
    } else if (word == "creator") {
        XString name = ReadPragmaArgument(delimiter);
        XString version = ReadPragmaArgument(delimiter);
        if (SchoolConf != nullptr)
            SchoolConf->SISVersion = XVersion(version.Get());
        echo.Start("creator").Part(name).Part(version).End();
    } else if (word == "quotes") {
        ProcessQuotesPragma(delimiter);
    } else if (word == "headerseparator") {
        XString value = ReadPragmaArgument(delimiter);
        HeaderDelims = value + "\r\n";
        if (DiagFile != nullptr) {
            DiagFile->WriteString("//");
            echo.Start("headerseparator");
            DiagFile->WriteChar(' ');
            echo.Part(value).End();
        }
    } else if (word == "nameformat") {
        XString format = ReadPragmaArgument(delimiter);
        echo.Start("nameformat").Quoted(format).End();
        if (NameParser->SetFormat(format.Get())) {
            NameFormat = format;
        } else {
            // A rejected format would leave the parser without one.
            NameParser->SetFormat(NameFormat.Get());
            Log->WarningF("%sName format \"%s\" was invalid.", FileLocation(), format.Get());
        }
    } else if (word == "periodattendancehasdaily") {
        XString key;
        char keyDelimiter = delimiter;
        TextFile->GetNextWordDelim(key, keyDelimiter, 0);
        PeriodAttHasDaily = true;
        DailyPeriodKey = key;
        echo.Start("periodattendancehasdaily");
        if (key.Length() > 0)
            echo.Part(key);
        echo.End();
    } else if (word == "update") {
        XString stamp = ReadPragmaArgument(delimiter);
        IsUpdateFile = true;
        echo.Start("update").Quoted(stamp).End();
    } else if (word == "minversion") {
        XString value = ReadPragmaArgument(delimiter);
        echo.Start("minversion").Part(value).End();
        XVersion required(value.Get());
        if (required > XAppInfo::s_version) {
            // The rest of the line goes with the pragma; its line end stays
            // for the next line's read, so the message names this line.
            while (!TextFile->IsEOF() && !TextFile->IsLineEnd())
                TextFile->ReadChar();
            throw EQVImpError(XString("This import requires version ") + required.ToString(4) +
                              " of Quorvel at a minimum.");
        }
    } else if (word == "showlogcomments") {
        echo.Start("showlogcomments").End();
    } else if (word == "verify") {
        XString checks = ReadPragmaArgument(delimiter);
        XString limit = ReadPragmaArgument(delimiter);
        if (SchoolConf != nullptr) {
            SchoolConf->VerifyRequested = true;
            SchoolConf->VerifyChecks = checks;
            SchoolConf->VerifyLimit = limit;
        }
        echo.Start("verify").Part(checks).Part(limit).End();
    }

    // Whatever is left on the line (also the arguments of an unknown word).
    XString trailing;
    while (!TextFile->IsEOF() && !TextFile->IsLineEnd())
        trailing += ReadPragmaArgument(delimiter);
    if (trailing.Length() > 0) {
        if (DiagFile != nullptr) {
            DiagFile->WriteString("// ");
            DiagFile->WriteString(trailing);
            DiagFile->WriteString("\r\n");
        }
        Log->WarningF("Data found at end of line: %s; indicates possible missing quotes on data", trailing.Get());
    }
}

void QVUniversalImport::ProcessQuotesPragma(char delimiter)
{
    // The arguments are quote characters themselves: read with no quote sets.
    XString strings[3];
    TextFile->Quotes("", "", "");
    try {
        for (XString& text : strings) {
            char endedBy = 0;
            TextFile->ReadTextChunk(kQuoteArgumentDelims, text, endedBy, 0);
        }
    } catch (...) {
        TextFile->Quotes(OpenQuotes, CloseQuotes, StartQuotes);
        throw;
    }
    XString const& open = strings[0];
    XString const& close = strings[1];
    XString const& startOnly = strings[2];
    if (DiagFile != nullptr) {
        DiagFile->WriteString("// #pragma quotes ");
        DiagFile->WriteString(open);
        PragmaEcho(DiagFile, delimiter).Part(close).Part(startOnly).End();
    }
    if (open.Length() != close.Length()) {
        Log->ErrorF("%s#pragma quotes must specify two strings of equal length: %s %s", FileLocation(), open.Get(),
                    close.Get());
    } else {
        if (open.StrChr('\'') != nullptr && startOnly.StrChr('\'') == nullptr)
            Log->InfoF("%sOpen quotes contained ' but only start open quotes did not, this may cause data errors.",
                       FileLocation());
        OpenQuotes = open;
        CloseQuotes = close;
        StartQuotes = startOnly;
    }
    TextFile->Quotes(OpenQuotes, CloseQuotes, StartQuotes);
}
