#pragma once
// XTextFile: delimited and fixed-width text read one character at a time
// through XFile's read buffer, with quote handling, line-end detection and
// Mac Roman <-> Windows Latin-1 conversion; its writing side produces
// delimited lines ended by CR LF. Values are returned in the caller's strings.

#include <cstdint>

#include "xfile.h"
#include "xstring.h"

class XTextFile : public XFile {
public:
    // Option flags of the reading operations.
    enum {
        kDoubledQuotes = 1,     // two closing quotes inside a quoted run stand for one
        kKeepQuotes = 2,        // quote characters stay in the value
        kKeepLeadingSpaces = 4  // leading spaces are not skipped
    };
    // Text platforms: which text the program expects.
    enum { kPlatformNone = 0, kPlatformWindows = 2, kPlatformMac = 3 };
    // Detected line ends.
    enum { kLineEndUnknown = 0, kLineEndLF = 1, kLineEndCRLF = 2, kLineEndCR = 3 };
    // Text encodings (the platform's numbering).
    enum { kEncodingMacRoman = 0, kEncodingWinLatin1 = 0x0500 };

    XTextFile(char fieldDelimiter, XString const& openingQuotes, XString const& closingQuotes,
              XString const& noMidFieldQuotes, int textPlatform);

    // Opens the file for reading; with a text platform set, detects the line
    // ends from the first bytes and chooses the conversion.
    void OpenRead(XFileSpec const& spec);

    // The reading step under all others: a value up to one of the delimiters.
    // False at the end of the file and when the value would start at a line
    // end (which stays unread).
    bool ReadTextChunk(char const* delimiters, XString& value, char& endedBy, int flags);
    bool GetNextWord(XString& value, char& endedBy, int flags, char const* delimiters);
    bool GetNextWordLC(XString& value, char& endedBy, int flags, char const* delimiters);
    bool GetNextWordUC(XString& value, char& endedBy, int flags, char const* delimiters);
    // The delimiter argument gives the one delimiter and receives the ending character.
    bool GetNextWordDelim(XString& value, char& delimiter, int flags);
    bool GetNextWordDelimLC(XString& value, char& delimiter, int flags);
    bool GetNextWordDelimUC(XString& value, char& delimiter, int flags);
    bool GetNextWordByFieldDelim(XString& value, int flags);
    // Up to the field delimiter (comma or tab while none is known), trimmed.
    bool GetNextColumnValue(XString& value, int flags);
    // Exactly width bytes, trimmed; always true.
    bool GetNextFixedColumnValue(XString& value, uint32_t width);

    void SkipSpaces();
    // Skips every byte below 33 taken as a signed byte (control bytes,
    // spaces, line ends, 0x80-0xFF), counting the line ends passed.
    uint32_t SkipWhiteSpace();
    uint32_t SkipEmptyLines();
    uint32_t SkipToNextLine();
    bool IsLineEnd();
    // True at the start of the file or right after a line end.
    bool AtLineStart();
    static bool IsLineEndChar(char c);

    void Quotes(XString const& opening, XString const& closing, XString const& noMidField);
    void GetQuotes(XString& opening, XString& closing, XString& noMidField) const;

    // Converts a text from the source to the target encoding; no length limit,
    // a character without counterpart becomes '?'.
    void Convert(XString& text) const;
    static void TrimWhiteSpace(char* text);

    void PutNextWord(XString const& text);
    void PutNextCleanWord(XString const& text);
    void PutNewLine();

    uint32_t LineCount() const { return m_lineCount; }
    char FieldDelimiter() const { return m_fieldDelimiter; }
    // 0 makes the next word or value read fix the delimiter again.
    void FieldDelimiter(char delimiter) { m_fieldDelimiter = delimiter; }
    int LineEnd() const { return m_lineEnd; }

private:
    void StepBack() { Position(-1, 1); }
    bool IsDelimiter(char c, char const* delimiters) const;

    uint32_t m_lineCount;
    char m_fieldDelimiter;
    XString m_openingQuotes;
    XString m_closingQuotes;
    XString m_noMidFieldQuotes;
    int m_textPlatform;
    int m_lineEnd;
    int m_targetEncoding;
    int m_sourceEncoding;
    bool m_firstField;
};
