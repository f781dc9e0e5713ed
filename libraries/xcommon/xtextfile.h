// XTextFile: delimited and fixed-width text read one character at a time,
// with quote handling, line-end detection and Mac Roman <-> Windows Latin-1
// conversion; its writing side produces delimited lines ended by CR LF.
// Values are returned in the caller's strings.
//
// Reading (after OpenRead) goes through a read window of the text file's
// own: every reading call of XFile (IsEOF, ReadChar, PeekChar, UnReadChar,
// Position, Read, Rewind, ReadLine, SkipLine, CountLines and the binary
// reads) is hidden by one answered from it, and XFile's own position is only
// moved to refill it. A file opened by OpenRead must therefore be read
// through XTextFile, never through an XFile reference. Delimiter and quote
// tests look bytes up in tables.
#pragma once
// XTextFile: delimited and fixed-width text read one character at a time
// through XFile's read buffer, with quote handling, line-end detection and
// Mac Roman <-> Windows Latin-1 conversion; its writing side produces
// delimited lines ended by CR LF. Values are returned in the caller's strings.

#include <cstdint>
#include <string>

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
    ~XTextFile();
    XTextFile(XTextFile const&) = delete;
    XTextFile& operator=(XTextFile const&) = delete;

    // Opens the file for reading; with a text platform set, detects the line
    // ends from the first bytes and chooses the conversion.
    void OpenRead(XFileSpec const& spec);
    void Close();

    // Byte-level reading (see above). Past the end a byte reads as 0 and
    // the position still advances, as in XFile.
    bool IsEOF() const { return m_reading ? m_pos >= m_readSize : XFile::IsEOF(); }
    char ReadChar() { return m_reading ? NextByte() : XFile::ReadChar(); }
    char PeekChar()
    {
        if (m_reading && m_pos - m_windowStart < m_windowLength)
            return m_window[m_pos - m_windowStart];
        return PeekCharSlow();
    }
    void UnReadChar(int = 0) { StepBack(); }
    uint32_t Position() const { return m_reading ? m_pos : XFile::Position(); }
    void Position(int32_t offset, int whence);
    void Rewind() { Position(0, 0); }
    void Read(void* buffer, uint32_t& count);
    uint8_t ReadByte() { return static_cast<uint8_t>(ReadChar()); }
    bool ReadBool();
    uint32_t ReadUInt32();
    int32_t ReadLongLE();
    void ReadNString(XString& text);
    void ReadLine(XString& line);
    void ReadLine(char* buffer, uint32_t size);
    void SkipLine();
    uint32_t CountLines();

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
    // The values of one data line in one pass, each up to the field
    // delimiter and trimmed as GetNextColumnValue reads them, into
    // values[0..count), and into copies[i] too where that is not null:
    // returns how many values the line held (a line ending sooner leaves
    // the later strings as they were, and an empty value at the line end
    // counts as none), the line end left unread.
    // Serves the common line only: a known delimiter that is no line end,
    // the whole line inside the read window, no quote opening a value, no
    // byte other than text, the delimiter and the line end, and no more
    // values than count. Any other line gives -1 with nothing read or
    // changed; read it value by value with GetNextColumnValue.
    int32_t GetLineColumnValues(XString* const* values, XString* const* copies, uint32_t count);
    enum { kMaxLineValues = 64 };
    // Exactly width bytes, trimmed; always true.
    bool GetNextFixedColumnValue(XString& value, uint32_t width);

    void SkipSpaces();
    // Skips every byte below 33 taken as a signed byte (control bytes,
    // spaces, line ends, 0x80-0xFF), counting the line ends passed.
    uint32_t SkipWhiteSpace();
    uint32_t SkipEmptyLines();
    uint32_t SkipToNextLine();
    bool IsLineEnd()
    {
        if (IsEOF()) return false;
        return IsLineEndChar(PeekChar());
    }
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
    enum { kWindowSize = 65536, kWindowSlack = 16 };

    // The next byte of the read window (reading only).
    char NextByte()
    {
        if (m_pos - m_windowStart < m_windowLength)
            return m_window[m_pos++ - m_windowStart];
        return NextByteSlow();
    }
    char NextByteSlow();
    char PeekCharSlow();
    // The reading step: the value goes into m_chunk.
    bool ReadChunk(char const* delimiters, char& endedBy, int flags);
    bool WindowColumnValue(XString& value, char const* delimiters, int flags, bool& found);
    // A value of the read window: its trimmed bytes, the byte that ended
    // it (a delimiter or a line end) and whether it counts as found.
    struct WindowValue {
        char const* from;
        uint32_t length;
        char const* stop;
        bool lineEnd;
        bool found;
    };
    // Where a value starting at p begins, leading spaces passed; null when
    // a quote opens it.
    char const* WindowValueStart(char const* p, char const* end, int flags) const;
    // The value [from, stop) ended by the byte at stop, trimmed.
    static void EndWindowValue(char const* from, char const* stop, bool lineEnd, WindowValue& v);
    bool ScanWindowValue(char const* p, int flags, WindowValue& v) const;
    // The values of the line starting at p into scanned (found: how many
    // count); returns the line end, or null when the window cannot answer.
    // Byte by byte, or sixteen bytes at a time.
    char const* ScanLineBytes(char const* p, uint32_t count, WindowValue* scanned, uint32_t& found) const;
    char const* ScanLineBlocks(char const* p, uint32_t count, WindowValue* scanned, uint32_t& found) const;
    bool EndsLineAfterLastValue(char const* p) const;
    // The value into its string (and the copy, when not null), converted.
    void AssignWindowValue(XString& value, XString* copy, WindowValue const& v) const;
    // Reads one line (up to CR, LF or CR LF, which is consumed), handing at
    // most limit bytes to sink.
    template <class Sink> void ReadLineInto(Sink& sink, uint32_t limit);
    // Runs an XFile read at the reading position and takes its new position.
    template <class Call> auto AtReadingPosition(Call call) -> decltype(call());
    // Bytes [from, to) of m_chunk into the value, converted.
    void AssignChunk(XString& value, size_t from, size_t to);
    void StepBack()
    {
        if (m_reading)
            --m_pos;
        else
            XFile::Position(-1, 1);
    }
    // Makes the delimiter table stand for the delimiters (byte 0 always is one).
    void UseDelimiters(char const* delimiters)
    {
        if (m_delimitersSet && delimiters != nullptr) {
            char const* known = m_delimiters.c_str();
            uint32_t i = 0;
            while (known[i] == delimiters[i] && delimiters[i] != 0) ++i;
            if (known[i] == delimiters[i]) return;
        }
        BuildDelimiterTable(delimiters);
    }
    void BuildDelimiterTable(char const* delimiters);
    void BuildQuoteTables();
    // Marks the bytes that a value outside quotes takes as they are.
    void BuildPlainTable();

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
    char* m_window;           // the bytes [m_windowStart, m_windowStart + m_windowLength)
    uint32_t m_windowStart;
    uint32_t m_windowLength;
    uint32_t m_pos;           // the reading position
    uint32_t m_readSize;      // the file's size when opened for reading
    bool m_reading;           // opened by OpenRead and not closed since
    bool m_isDelimiter[256];
    std::string m_delimiters; // what m_isDelimiter stands for
    bool m_delimitersSet;
    int16_t m_openingIndex[256];  // position in the opening quotes, or -1
    bool m_noMidField[256];
    // Outside quotes: neither a delimiter, a line end, a dropped control
    // byte nor a quote that opens there.
    bool m_plain[256];
    // The bytes from 0x20 to 0x7F that are not plain, for the block scan
    // (which serves a line only while there are no more than its slots).
    enum { kBlockSpecials = 4 };
    char m_blockSpecials[kBlockSpecials];
    uint32_t m_blockSpecialCount = kBlockSpecials + 1;
    std::string m_chunk;      // the value being read
};
