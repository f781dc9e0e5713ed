#include "xtextfile.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "xcharset.h"
#include "xexception.h"

XTextFile::XTextFile(char fieldDelimiter, XString const& openingQuotes, XString const& closingQuotes,
                     XString const& noMidFieldQuotes, int textPlatform)
    : m_lineCount(1),
      m_fieldDelimiter(fieldDelimiter),
      m_openingQuotes(openingQuotes),
      m_closingQuotes(closingQuotes),
      m_noMidFieldQuotes(noMidFieldQuotes),
      m_textPlatform(textPlatform),
      m_lineEnd(kLineEndUnknown),
      m_targetEncoding(kEncodingMacRoman),
      m_sourceEncoding(kEncodingMacRoman),
      m_firstField(true),
      m_window(nullptr),
      m_windowStart(0),
      m_windowLength(0),
      m_pos(0),
      m_readSize(0),
      m_reading(false),
      m_isDelimiter(),
      m_delimitersSet(false) {
    BuildQuoteTables();
}

XTextFile::~XTextFile() { delete[] m_window; }

void XTextFile::OpenRead(XFileSpec const& spec) {
    m_lineCount = 0;
    m_reading = false;
    Open(spec, 1, true);
    m_readSize = XFile::Size();
    m_pos = 0;
    m_windowStart = 0;
    m_windowLength = 0;
    if (m_window == nullptr) m_window = new char[kWindowSize];
    m_reading = true;
    if (m_textPlatform == kPlatformNone) return;

    m_lineEnd = kLineEndUnknown;
    char head[1024];
    uint32_t count = m_readSize < 1023 ? m_readSize : 1023;
    if (count > 0) Read(head, count);
    head[count] = 0;
    if (count > 3 && memcmp(head, "\xEF\xBB\xBF", 3) == 0)
        m_lineEnd = kLineEndLF;
    else if (strstr(head, "\r\n") != nullptr)
        m_lineEnd = kLineEndCRLF;
    else if (strchr(head, '\r') != nullptr)
        m_lineEnd = kLineEndCR;
    else if (strchr(head, '\n') != nullptr)
        m_lineEnd = kLineEndLF;

    m_sourceEncoding = m_targetEncoding = kEncodingMacRoman;
    if (m_textPlatform == kPlatformWindows && m_lineEnd == kLineEndCR) {
        m_sourceEncoding = kEncodingMacRoman;
        m_targetEncoding = kEncodingWinLatin1;
    } else if (m_textPlatform == kPlatformMac && m_lineEnd == kLineEndCRLF) {
        m_sourceEncoding = kEncodingWinLatin1;
        m_targetEncoding = kEncodingMacRoman;
    }
    Rewind();
}

void XTextFile::Close() {
    m_reading = false;
    m_windowLength = 0;
    XFile::Close();
}

char XTextFile::NextByteSlow() {
    if (m_pos >= m_readSize) {
        ++m_pos;
        return 0;
    }
    uint32_t count = m_readSize - m_pos < kWindowSize ? m_readSize - m_pos : static_cast<uint32_t>(kWindowSize);
    XFile::Position(static_cast<int32_t>(m_pos), 0);
    m_windowStart = m_pos;
    m_windowLength = 0;
    XFile::Read(m_window, count);
    m_windowLength = count;
    if (count == 0) {
        ++m_pos;
        return 0;
    }
    return m_window[m_pos++ - m_windowStart];
}

char XTextFile::PeekCharSlow() {
    if (!m_reading) return XFile::PeekChar();
    char c = NextByte();
    --m_pos;
    return c;
}

void XTextFile::Position(int32_t offset, int whence) {
    if (!m_reading) {
        XFile::Position(offset, whence);
        return;
    }
    int64_t target = offset;
    if (whence == 1)
        target += m_pos;
    else if (whence == 2)
        target += m_readSize;
    if (target < 0 || target > 0xFFFFFFFFLL)
        XException::ThrowFHelper(EINVAL, "Error setting file position %s", Spec().Path());
    m_pos = static_cast<uint32_t>(target);
}

void XTextFile::Read(void* buffer, uint32_t& count) {
    if (!m_reading) {
        XFile::Read(buffer, count);
        return;
    }
    char* out = static_cast<char*>(buffer);
    for (uint32_t i = 0; i < count; ++i) out[i] = NextByte();
}

template <class Call>
auto XTextFile::AtReadingPosition(Call call) -> decltype(call()) {
    if (m_reading) XFile::Position(static_cast<int32_t>(m_pos), 0);
    m_windowLength = 0;  // XFile may move; the window is refilled from m_pos
    auto result = call();
    if (m_reading) m_pos = XFile::Position();
    return result;
}

bool XTextFile::ReadBool() {
    return AtReadingPosition([this] { return XFile::ReadBool(); });
}

uint32_t XTextFile::ReadUInt32() {
    return AtReadingPosition([this] { return XFile::ReadUInt32(); });
}

int32_t XTextFile::ReadLongLE() {
    return AtReadingPosition([this] { return XFile::ReadLongLE(); });
}

void XTextFile::ReadNString(XString& text) {
    AtReadingPosition([this, &text] {
        XFile::ReadNString(text);
        return 0;
    });
}

template <class Sink>
void XTextFile::ReadLineInto(Sink& sink, uint32_t limit) {
    uint32_t stored = 0;
    while (!IsEOF()) {
        if (stored >= limit) return;  // the rest of the line is left for the next read
        char c = ReadChar();
        if (c == '\r') {
            if (!IsEOF() && ReadChar() != '\n') StepBack();
            return;
        }
        if (c == '\n') return;
        sink(c);
        ++stored;
    }
}

void XTextFile::ReadLine(XString& line) {
    std::string text;
    auto sink = [&text](char c) { text += c; };
    ReadLineInto(sink, 0xFFFFFFFF);
    line.Put(text.data(), static_cast<uint32_t>(text.size()));
}

void XTextFile::ReadLine(char* buffer, uint32_t size) {
    if (buffer == nullptr || size == 0) return;
    uint32_t n = 0;
    auto sink = [buffer, &n](char c) { buffer[n++] = c; };
    ReadLineInto(sink, size - 1);
    buffer[n] = 0;
}

void XTextFile::SkipLine() {
    auto sink = [](char) {};
    ReadLineInto(sink, 0xFFFFFFFF);
}

uint32_t XTextFile::CountLines() {
    uint32_t lines = 0;
    while (!IsEOF()) {
        SkipLine();
        ++lines;
    }
    return lines;
}

void XTextFile::BuildQuoteTables() {
    for (int i = 0; i < 256; ++i) {
        m_openingIndex[i] = -1;
        m_noMidField[i] = false;
    }
    // The first occurrence of a byte gives its position (as strchr would).
    for (uint32_t i = m_openingQuotes.Length(); i-- > 0;)
        m_openingIndex[static_cast<unsigned char>(*m_openingQuotes[i])] = static_cast<int16_t>(i);
    for (uint32_t i = 0; i < m_noMidFieldQuotes.Length(); ++i)
        m_noMidField[static_cast<unsigned char>(*m_noMidFieldQuotes[i])] = true;
    m_openingIndex[0] = -1;
    m_noMidField[0] = false;
    BuildPlainTable();
}

void XTextFile::BuildPlainTable() {
    for (int u = 0; u < 256; ++u) {
        bool text = u == '\t' || (u >= 0x20 && u <= 0xFE);
        bool opens = m_openingIndex[u] >= 0 && !m_noMidField[u];
        m_plain[u] = text && !opens && !m_isDelimiter[u];
    }
}

void XTextFile::BuildDelimiterTable(char const* delimiters) {
    char const* text = delimiters != nullptr ? delimiters : "";
    for (bool& entry : m_isDelimiter) entry = false;
    for (char const* d = text; *d != 0; ++d) m_isDelimiter[static_cast<unsigned char>(*d)] = true;
    m_isDelimiter[0] = true;
    m_delimiters = text;
    m_delimitersSet = true;
    BuildPlainTable();
}

bool XTextFile::ReadChunk(char const* delimiters, char& endedBy, int flags) {
    m_chunk.clear();
    if (IsEOF()) return false;
    UseDelimiters(delimiters);
    if ((flags & kKeepLeadingSpaces) == 0 && !m_isDelimiter[static_cast<unsigned char>(' ')]) {
        SkipSpaces();
        if (IsEOF()) return false;
    }

    std::string& text = m_chunk;
    bool result = true;
    bool inRun = false;
    char runOpen = 0;   // the quote that opened the current run
    char runClose = 0;  // the quote that closes it
    char c = ReadChar();
    unsigned char u = static_cast<unsigned char>(c);

    auto beginRun = [&](char q, int32_t index) {
        inRun = true;
        runOpen = q;
        runClose = static_cast<uint32_t>(index) < m_closingQuotes.Length() ? *m_closingQuotes[index] : q;
        if (flags & kKeepQuotes) text += q;
    };

    bool done = false;
    bool delimited = false;  // a delimiter ended the value (and was consumed)
    if (m_isDelimiter[u]) {
        done = true;
        delimited = true;
    } else if (c == '\r' || c == '\n') {
        StepBack();
        result = false;
        done = true;
    } else if (c == '\t' || (u >= 0x20 && u <= 0xFE)) {
        int32_t index = m_openingIndex[u];
        if (index >= 0)
            beginRun(c, index);
        else
            text += c;
    }
    // Any other character (a control character or 0xFF) is dropped.

    while (!done) {
        if (!inRun && m_reading) {
            // The bytes taken as they are, straight from the read window.
            uint32_t offset = m_pos - m_windowStart;
            if (offset < m_windowLength) {
                char const* from = m_window + offset;
                char const* end = m_window + m_windowLength;
                char const* p = from;
                while (p < end && m_plain[static_cast<unsigned char>(*p)]) ++p;
                if (p > from) {
                    text.append(from, static_cast<size_t>(p - from));
                    m_pos += static_cast<uint32_t>(p - from);
                    c = p[-1];
                    continue;
                }
            }
        }
        if (IsEOF()) break;
        char prev = c;
        c = ReadChar();
        u = static_cast<unsigned char>(c);
        if (!inRun) {
            if (m_isDelimiter[u]) {
                delimited = true;
                break;
            }
            int32_t index = m_openingIndex[u];
            if (index >= 0 && !m_noMidField[u]) {
                beginRun(c, index);
                continue;
            }
        } else if ((flags & kDoubledQuotes) && c == prev && c == runOpen) {
            inRun = false;
            if (flags & kKeepQuotes) text += c;
            continue;
        }
        if (c == '\r' || c == '\n') {
            StepBack();
            break;
        }
        if ((u < 0x20 && c != '\t') || u == 0xFF) continue;
        if (inRun && c == runClose) {
            if (!IsEOF()) {
                char next = ReadChar();
                if ((flags & kDoubledQuotes) && next == c) {
                    text += c;
                    if (flags & kKeepQuotes) {
                        text += c;
                        inRun = false;
                    }
                    c = next;
                    continue;
                }
                StepBack();
            }
            if (flags & kKeepQuotes) text += c;
            inRun = false;
            continue;
        }
        text += c;
    }

    // A line end taken as a delimiter is a line end passed; a CR LF pair
    // goes as one.
    if (delimited && (c == '\r' || c == '\n')) {
        ++m_lineCount;
        if (c == '\r' && !IsEOF()) {
            if (ReadChar() != '\n') StepBack();
        }
    }

    endedBy = c;
    if (m_fieldDelimiter == 0) m_fieldDelimiter = endedBy;
    return result;
}

void XTextFile::AssignChunk(XString& value, size_t from, size_t to) {
    // Into the value's own buffer, kept when the length stays.
    uint32_t length = static_cast<uint32_t>(to - from);
    if (value.Length() != length) value.Resize(length);
    if (length > 0) memcpy(value[0], m_chunk.data() + from, length);
    if (m_sourceEncoding != m_targetEncoding) Convert(value);
}

bool XTextFile::ReadTextChunk(char const* delimiters, XString& value, char& endedBy, int flags) {
    bool found = ReadChunk(delimiters, endedBy, flags);
    AssignChunk(value, 0, m_chunk.size());
    return found;
}

bool XTextFile::GetNextWord(XString& value, char& endedBy, int flags, char const* delimiters) {
    return ReadTextChunk(delimiters, value, endedBy, flags);
}

bool XTextFile::GetNextWordLC(XString& value, char& endedBy, int flags, char const* delimiters) {
    bool found = ReadTextChunk(delimiters, value, endedBy, flags);
    value.ToLower();
    return found;
}

bool XTextFile::GetNextWordUC(XString& value, char& endedBy, int flags, char const* delimiters) {
    bool found = ReadTextChunk(delimiters, value, endedBy, flags);
    value.ToUpper();
    return found;
}

bool XTextFile::GetNextWordDelim(XString& value, char& delimiter, int flags) {
    char delimiters[2] = {delimiter, 0};
    return ReadTextChunk(delimiters, value, delimiter, flags);
}

bool XTextFile::GetNextWordDelimLC(XString& value, char& delimiter, int flags) {
    bool found = GetNextWordDelim(value, delimiter, flags);
    value.ToLower();
    return found;
}

bool XTextFile::GetNextWordDelimUC(XString& value, char& delimiter, int flags) {
    bool found = GetNextWordDelim(value, delimiter, flags);
    value.ToUpper();
    return found;
}

bool XTextFile::GetNextWordByFieldDelim(XString& value, int flags) {
    char delimiters[2] = {m_fieldDelimiter, 0};
    char endedBy = 0;
    return ReadTextChunk(delimiters, value, endedBy, flags);
}

// The common value, served straight from the read window: unquoted, made
// only of bytes taken as they are, ended by a delimiter that is no line end
// or by a line end, all inside the window. Anything else is left to
// ReadChunk (false: nothing was consumed).
bool XTextFile::WindowColumnValue(XString& value, char const* delimiters, int flags, bool& found) {
    if (!m_reading || IsEOF()) return false;
    UseDelimiters(delimiters);
    char const* begin = m_window + (m_pos - m_windowStart);
    char const* end = m_window + m_windowLength;
    if (m_pos - m_windowStart >= m_windowLength) return false;
    char const* p = begin;
    if ((flags & kKeepLeadingSpaces) == 0 && !m_isDelimiter[static_cast<unsigned char>(' ')])
        while (p < end && *p == ' ') ++p;
    char const* from = p;
    // Any quote opens a quoted run as a value's first byte.
    if (p < end && m_openingIndex[static_cast<unsigned char>(*p)] >= 0) return false;
    while (p < end && m_plain[static_cast<unsigned char>(*p)]) ++p;
    if (p == end) return false;
    char stop = *p;
    unsigned char u = static_cast<unsigned char>(stop);
    bool lineEnd = stop == '\r' || stop == '\n';
    if (lineEnd && m_isDelimiter[u]) return false;  // counted by ReadChunk
    if (!lineEnd && (!m_isDelimiter[u] || stop == 0)) return false;
    found = !(lineEnd && p == from);
    char const* to = p;
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    while (to > from && isSpace(to[-1])) --to;
    while (from < to && isSpace(*from)) ++from;
    uint32_t length = static_cast<uint32_t>(to - from);
    if (value.Length() != length) value.Resize(length);
    // Column values are short: a plain loop beats a call to memcpy.
    char* out = value[0];
    for (uint32_t i = 0; i < length; ++i) out[i] = from[i];
    if (m_sourceEncoding != m_targetEncoding) Convert(value);
    // A delimiter is consumed; a line end stays for the line reader.
    m_pos += static_cast<uint32_t>(p - begin) + (lineEnd ? 0 : 1);
    if (m_fieldDelimiter == 0) m_fieldDelimiter = stop;
    return true;
}

bool XTextFile::GetNextColumnValue(XString& value, int flags) {
    char single[2] = {m_fieldDelimiter, 0};
    char const* delimiters = m_fieldDelimiter != 0 ? single : ",\t";
    bool found = false;
    if (WindowColumnValue(value, delimiters, flags, found)) return found;
    char endedBy = 0;
    found = ReadChunk(delimiters, endedBy, flags);
    // Trimmed as XString::Trim would (conversion leaves ASCII white space
    // as it is, so trimming first gives the same value).
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    size_t from = 0;
    size_t to = m_chunk.size();
    while (to > from && isSpace(m_chunk[to - 1])) --to;
    while (from < to && isSpace(m_chunk[from])) ++from;
    AssignChunk(value, from, to);
    return found;
}

bool XTextFile::GetNextFixedColumnValue(XString& value, uint32_t width) {
    std::string bytes(width, '\0');
    uint32_t count = width;
    if (count > 0) Read(&bytes[0], count);
    value = bytes.c_str();
    value.Trim();
    return true;
}

void XTextFile::SkipSpaces() {
    if (IsEOF()) return;
    if (m_reading) {
        // Usually answered from the read window.
        uint32_t offset = m_pos - m_windowStart;
        if (offset < m_windowLength && m_window[offset] != ' ') return;
    }
    char c;
    do {
        c = ReadChar();
    } while (c == ' ' && !IsEOF());
    StepBack();
}

bool XTextFile::AtLineStart() {
    if (Position() == 0) return true;
    StepBack();
    char c = ReadChar();
    return c == '\r' || c == '\n';
}

uint32_t XTextFile::SkipWhiteSpace() {
    uint32_t skipped = 0;
    while (!IsEOF()) {
        char c = ReadChar();
        if (static_cast<signed char>(c) >= 33) {
            StepBack();
            break;
        }
        ++skipped;
        if (c == '\n') {
            ++m_lineCount;
        } else if (c == '\r') {
            ++m_lineCount;
            if (!IsEOF() && PeekChar() == '\n') {
                ReadChar();
                ++skipped;
            }
        }
    }
    return skipped;
}

uint32_t XTextFile::SkipEmptyLines() {
    uint32_t count = 0;
    if (m_reading) {
        // Line ends inside the read window are passed there; a CR at the
        // window's edge and the window's end are left to the loop below.
        uint32_t offset = m_pos - m_windowStart;
        while (offset < m_windowLength) {
            char c = m_window[offset];
            if (c == '\n')
                ++offset;
            else if (c == '\r' && offset + 1 < m_windowLength)
                offset += m_window[offset + 1] == '\n' ? 2 : 1;
            else
                break;
            ++count;
        }
        m_pos = m_windowStart + offset;
        m_lineCount += count;
        if (offset < m_windowLength && m_window[offset] != '\r') return count;
    }
    while (!IsEOF()) {
        char c = ReadChar();
        if (c == '\r') {
            if (!IsEOF() && ReadChar() != '\n') StepBack();
        } else if (c != '\n') {
            StepBack();
            break;
        }
        ++count;
        ++m_lineCount;
    }
    return count;
}

uint32_t XTextFile::SkipToNextLine() {
    uint32_t count = 0;
    while (!IsEOF()) {
        char c = ReadChar();
        if (c == '\r' || c == '\n' || c == static_cast<char>(0xFF)) {
            StepBack();
            break;
        }
        ++count;
    }
    SkipEmptyLines();
    return count;
}

bool XTextFile::IsLineEndChar(char c) { return c == '\r' || c == '\n' || c == static_cast<char>(0xFF); }

void XTextFile::Quotes(XString const& opening, XString const& closing, XString const& noMidField) {
    m_openingQuotes = opening;
    m_closingQuotes = closing;
    m_noMidFieldQuotes = noMidField;
    BuildQuoteTables();
}

void XTextFile::GetQuotes(XString& opening, XString& closing, XString& noMidField) const {
    opening = m_openingQuotes;
    closing = m_closingQuotes;
    noMidField = m_noMidFieldQuotes;
}

void XTextFile::Convert(XString& text) const {
    if (m_sourceEncoding == m_targetEncoding) return;
    std::string converted =
        XCharsetConvert(std::string(text.Get(), text.Length()), m_sourceEncoding, m_targetEncoding);
    text.Put(converted.data(), static_cast<uint32_t>(converted.size()));
}

void XTextFile::TrimWhiteSpace(char* text) {
    if (text == nullptr) return;
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    size_t length = strlen(text);
    while (length > 0 && isSpace(text[length - 1])) --length;
    size_t start = 0;
    while (start < length && isSpace(text[start])) ++start;
    memmove(text, text + start, length - start);
    text[length - start] = 0;
}

void XTextFile::PutNextWord(XString const& text) {
    if (!m_firstField) WriteChar(m_fieldDelimiter);
    WriteString(text);
    m_firstField = false;
}

void XTextFile::PutNextCleanWord(XString const& text) {
    if (!m_firstField) WriteChar(m_fieldDelimiter);
    WriteCleanString(text);
    m_firstField = false;
}

void XTextFile::PutNewLine() {
    WriteString("\r\n");
    m_firstField = true;
}
