#include "xtextfile.h"

#include <cstring>
#include <string>

#include "xcharset.h"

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
      m_firstField(true) {}

void XTextFile::OpenRead(XFileSpec const& spec) {
    m_lineCount = 0;
    Open(spec, 1, true);
    if (m_textPlatform == kPlatformNone) return;

    m_lineEnd = kLineEndUnknown;
    char head[1024];
    uint32_t size = Size();
    uint32_t count = size < 1023 ? size : 1023;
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

bool XTextFile::IsDelimiter(char c, char const* delimiters) const {
    if (c == 0) return true;
    return delimiters != nullptr && strchr(delimiters, c) != nullptr;
}

bool XTextFile::ReadTextChunk(char const* delimiters, XString& value, char& endedBy, int flags) {
    if (IsEOF()) return false;
    if ((flags & kKeepLeadingSpaces) == 0 && !(delimiters != nullptr && strchr(delimiters, ' ') != nullptr)) {
        SkipSpaces();
        if (IsEOF()) return false;
    }

    std::string text;
    bool result = true;
    bool inRun = false;
    char runOpen = 0;   // the quote that opened the current run
    char runClose = 0;  // the quote that closes it
    char c = ReadChar();
    unsigned char u = static_cast<unsigned char>(c);

    auto openingIndex = [this](char q) -> int32_t {
        char const* at = strchr(m_openingQuotes.Get(), q);
        return q != 0 && at != nullptr ? static_cast<int32_t>(at - m_openingQuotes.Get()) : -1;
    };
    auto beginRun = [&](char q, int32_t index) {
        inRun = true;
        runOpen = q;
        runClose = static_cast<uint32_t>(index) < m_closingQuotes.Length() ? *m_closingQuotes[index] : q;
        if (flags & kKeepQuotes) text += q;
    };

    bool done = false;
    bool delimited = false;  // a delimiter ended the value (and was consumed)
    if (IsDelimiter(c, delimiters)) {
        done = true;
        delimited = true;
    } else if (c == '\r' || c == '\n') {
        StepBack();
        result = false;
        done = true;
    } else if (c == '\t' || (u >= 0x20 && u <= 0xFE)) {
        int32_t index = openingIndex(c);
        if (index >= 0)
            beginRun(c, index);
        else
            text += c;
    }
    // Any other character (a control character or 0xFF) is dropped.

    while (!done) {
        if (IsEOF()) break;
        char prev = c;
        c = ReadChar();
        u = static_cast<unsigned char>(c);
        if (!inRun) {
            if (IsDelimiter(c, delimiters)) {
                delimited = true;
                break;
            }
            int32_t index = openingIndex(c);
            if (index >= 0 && strchr(m_noMidFieldQuotes.Get(), c) == nullptr) {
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

    value.Put(text.data(), static_cast<uint32_t>(text.size()));
    if (m_sourceEncoding != m_targetEncoding) Convert(value);
    endedBy = c;
    if (m_fieldDelimiter == 0) m_fieldDelimiter = endedBy;
    return result;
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

bool XTextFile::GetNextColumnValue(XString& value, int flags) {
    char single[2] = {m_fieldDelimiter, 0};
    char const* delimiters = m_fieldDelimiter != 0 ? single : ",\t";
    char endedBy = 0;
    bool found = ReadTextChunk(delimiters, value, endedBy, flags);
    value.Trim();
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

bool XTextFile::IsLineEnd() {
    if (IsEOF()) return false;
    return IsLineEndChar(PeekChar());
}

bool XTextFile::IsLineEndChar(char c) { return c == '\r' || c == '\n' || c == static_cast<char>(0xFF); }

void XTextFile::Quotes(XString const& opening, XString const& closing, XString const& noMidField) {
    m_openingQuotes = opening;
    m_closingQuotes = closing;
    m_noMidFieldQuotes = noMidField;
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
