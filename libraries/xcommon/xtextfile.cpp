/*
 * Cuts a file's bytes into words, columns and lines, and writes delimited lines. OpenRead sets up
 * a 64 KB read window, and from then on m_pos is the one reading position: moving it never touches
 * the window, which is refilled when a byte outside it is asked for. Values take one of two paths,
 * a fast scan of the window that consumes nothing when it gives up, and ReadChunk, which handles
 * quotes, dropped bytes and window edges through m_chunk. Both rely on the same lookup tables, so
 * a change of delimiters or quotes has to rebuild m_plain before the next value is read.
 */
#include "xtextfile.h"

#include <cerrno>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "xcharset.h"
#include "xexception.h"

namespace {

// White space as XString::Trim sees it: the space and TAB, LF, VT, FF, CR
// (9 to 13).
inline bool IsWhiteSpace(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') < 5; }

}  // namespace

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
    // Runs after m_isDelimiter has been zeroed in the list above, because building the quote
    // tables also builds m_plain from it. m_delimitersSet is still false, so the first read builds
    // the delimiter table whatever delimiters it passes.
    BuildQuoteTables();
}

// m_window stays null when OpenRead never got as far as allocating it, and delete[] accepts null.
XTextFile::~XTextFile() { delete[] m_window; }

void XTextFile::OpenRead(XFileSpec const& spec) {
    m_lineCount = 0;
    // Cleared until the window state below is reset, so a failing Open leaves no reading mode with
    // an old position or size.
    m_reading = false;
    Open(spec, 1, true);
    m_readSize = XFile::Size();
    m_pos = 0;
    // A zero length makes the first byte read refill the window, even when the buffer is kept from
    // an earlier OpenRead.
    m_windowStart = 0;
    m_windowLength = 0;
    // The slack past the window lets a short value move as one block.
    if (m_window == nullptr) m_window = new char[kWindowSize + kWindowSlack];
    m_reading = true;
    // Without a text platform the line end and both encodings keep the values they had, and no
    // byte has been read yet.
    if (m_textPlatform == kPlatformNone) return;

    m_lineEnd = kLineEndUnknown;
    char head[1024];
    // At most 1023 bytes, which leaves room in head for the terminating zero the string searches
    // need. Those searches stop at the first zero byte of the file.
    uint32_t count = m_readSize < 1023 ? m_readSize : 1023;
    if (count > 0) Read(head, count);
    head[count] = 0;
    // The order of the tests matters: a UTF-8 mark decides without looking at line ends, and CR LF
    // must be tried before CR, since a text with CR LF also contains CR.
    if (count > 3 && memcmp(head, "\xEF\xBB\xBF", 3) == 0)
        m_lineEnd = kLineEndLF;
    else if (strstr(head, "\r\n") != nullptr)
        m_lineEnd = kLineEndCRLF;
    else if (strchr(head, '\r') != nullptr)
        m_lineEnd = kLineEndCR;
    else if (strchr(head, '\n') != nullptr)
        m_lineEnd = kLineEndLF;

    m_sourceEncoding = m_targetEncoding = kEncodingMacRoman;
    // Conversion is chosen only when the line ends point to the other platform: CR alone on
    // Windows, CR LF on the Mac. In other cases source and target stay equal, which turns
    // conversion off.
    if (m_textPlatform == kPlatformWindows && m_lineEnd == kLineEndCR) {
        m_sourceEncoding = kEncodingMacRoman;
        m_targetEncoding = kEncodingWinLatin1;
    } else if (m_textPlatform == kPlatformMac && m_lineEnd == kLineEndCRLF) {
        m_sourceEncoding = kEncodingWinLatin1;
        m_targetEncoding = kEncodingMacRoman;
    }
    // Only m_pos goes back to 0. The window filled for the detection still covers the start, so
    // those bytes are not fetched again.
    Rewind();
}

void XTextFile::Close() {
    // From here the reading calls go to XFile again. The window buffer is kept for the next
    // OpenRead.
    m_reading = false;
    m_windowLength = 0;
    XFile::Close();
}

// Reached when m_pos lies outside the window. The new window starts exactly at m_pos: in a file of
// 100000 bytes read from the start, the first refill takes 65536 bytes and the second, at 65536,
// takes the remaining 34464.
char XTextFile::NextByteSlow() {
    if (m_pos >= m_readSize) {
        // The position advances past the end too, so that a StepBack after the read returns to
        // where it was.
        ++m_pos;
        return 0;
    }
    uint32_t count = m_readSize - m_pos < kWindowSize ? m_readSize - m_pos : static_cast<uint32_t>(kWindowSize);
    XFile::Position(static_cast<int32_t>(m_pos), 0);
    m_windowStart = m_pos;
    // Emptied before the read, so that a read that throws does not leave half-replaced bytes
    // looking valid.
    m_windowLength = 0;
    XFile::Read(m_window, count);
    // count is passed by reference, so the window length is whatever XFile::Read left in it.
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
    // NextByte advances by one even at the end of the file, so one step back restores the position
    // in every case.
    --m_pos;
    return c;
}

// The window is left alone, since readers test m_pos - m_windowStart unsigned. With a window
// starting at 65536 and a position of 65530, the difference wraps to a huge number, counts as
// outside the window and causes a refill.
void XTextFile::Position(int32_t offset, int whence) {
    if (!m_reading) {
        XFile::Position(offset, whence);
        return;
    }
    // Summed in 64 bits so that a negative result or one above 32 bits is seen instead of
    // wrapping. A target past the end of the file is accepted and reads as end of file.
    int64_t target = offset;
    if (whence == 1)
        target += m_pos;
    else if (whence == 2)
        target += m_readSize;
    if (target < 0 || target > 0xFFFFFFFFLL)
        XException::ThrowFHelper(EINVAL, "Error setting file position %s", Spec().Path());
    m_pos = static_cast<uint32_t>(target);
}

// In reading mode count is not reduced at the end of the file: the bytes past it are filled with
// 0. Callers that need the real length must compare with the file size first.
void XTextFile::Read(void* buffer, uint32_t& count) {
    if (!m_reading) {
        XFile::Read(buffer, count);
        return;
    }
    char* out = static_cast<char*>(buffer);
    for (uint32_t i = 0; i < count; ++i) out[i] = NextByte();
}

// Lends the position to XFile for one binary read and takes it back afterwards. If the call
// throws, m_pos keeps its value from before the read.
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
        // AtReadingPosition stores the call's result in a variable, which cannot be void, so a
        // dummy value is returned.
        return 0;
    });
}

// The line readers differ only in their sink. None of them changes m_lineCount; that is done by
// ReadChunk and by the white space and empty line skipping.
template <class Sink>
void XTextFile::ReadLineInto(Sink& sink, uint32_t limit) {
    uint32_t stored = 0;
    while (!IsEOF()) {
        if (stored >= limit) return;  // the rest of the line is left for the next read
        char c = ReadChar();
        if (c == '\r') {
            // Looks one byte past the CR: an LF belongs to the same line end and is consumed,
            // anything else is put back as the start of the next line.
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
    // One byte less than the buffer holds, kept for the terminating zero.
    ReadLineInto(sink, size - 1);
    buffer[n] = 0;
}

void XTextFile::SkipLine() {
    auto sink = [](char) {};
    ReadLineInto(sink, 0xFFFFFFFF);
}

// Counts from the current position and leaves it at the end of the file. A last line without a
// line end counts: "a\nb" gives 2 and "a\n" gives 1.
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
    // Byte 0 is never a quote, even if a quote string contains it, because it always stands as a
    // delimiter.
    m_openingIndex[0] = -1;
    m_noMidField[0] = false;
    // m_plain depends on both quote tables, so it is rebuilt after each change to them.
    BuildPlainTable();
}

void XTextFile::BuildPlainTable() {
    m_blockSpecialCount = 0;
    for (int u = 0; u < 256; ++u) {
        bool text = u == '\t' || (u >= 0x20 && u <= 0xFE);
        // A quote listed in m_noMidFieldQuotes is ordinary text here. It can still open a run as
        // the first byte of a value, which the readers test separately through m_openingIndex.
        bool opens = m_openingIndex[u] >= 0 && !m_noMidField[u];
        m_plain[u] = text && !opens && !m_isDelimiter[u];
        // The block scan finds control bytes and bytes from 0x80 by one
        // compare; the other bytes that are not plain it looks for by name.
        if (!m_plain[u] && u >= 0x20 && u < 0x80) {
            if (m_blockSpecialCount < kBlockSpecials) m_blockSpecials[m_blockSpecialCount] = static_cast<char>(u);
            // Counts on past the four slots on purpose: a count above kBlockSpecials tells
            // GetLineColumnValues that the block scan would miss some bytes. Comma as delimiter
            // and one double quote give 2; a tab delimiter adds nothing, as it is found among the
            // control bytes.
            ++m_blockSpecialCount;
        }
    }
    // Unused slots look for NUL, which is a candidate anyway.
    for (uint32_t k = m_blockSpecialCount; k < kBlockSpecials; ++k) m_blockSpecials[k] = 0;
}

// A null pointer is taken as no delimiters, which leaves byte 0 as the only one. The text is kept
// in m_delimiters so that UseDelimiters can skip this work when the same delimiters come again.
void XTextFile::BuildDelimiterTable(char const* delimiters) {
    char const* text = delimiters != nullptr ? delimiters : "";
    for (bool& entry : m_isDelimiter) entry = false;
    for (char const* d = text; *d != 0; ++d) m_isDelimiter[static_cast<unsigned char>(*d)] = true;
    m_isDelimiter[0] = true;
    m_delimiters = text;
    m_delimitersSet = true;
    BuildPlainTable();
}

// Works as a small state machine: outside a run delimiters end the value, inside a run they are
// text. The first byte is judged apart from the loop. When it returns false m_chunk is empty, and
// at the end of the file endedBy is not set.
bool XTextFile::ReadChunk(char const* delimiters, char& endedBy, int flags) {
    m_chunk.clear();
    if (IsEOF()) return false;
    UseDelimiters(delimiters);
    // When the space itself is a delimiter it must not be skipped, or empty values between spaces
    // would be lost.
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
        // Opening and closing quotes pair by position. When the closing string is too short, the
        // opening quote closes its own run.
        runClose = static_cast<uint32_t>(index) < m_closingQuotes.Length() ? *m_closingQuotes[index] : q;
        if (flags & kKeepQuotes) text += q;
    };

    bool done = false;
    bool delimited = false;  // a delimiter ended the value (and was consumed)
    // Delimiters are tested before line ends, so a caller that passes a line end as a delimiter
    // gets an empty value and true here, not false.
    if (m_isDelimiter[u]) {
        done = true;
        delimited = true;
    } else if (c == '\r' || c == '\n') {
        StepBack();
        result = false;
        done = true;
    } else if (c == '\t' || (u >= 0x20 && u <= 0xFE)) {
        // Only membership in the opening quotes is asked, without m_noMidField, because at the
        // start of a value such a quote does open a run.
        int32_t index = m_openingIndex[u];
        if (index >= 0)
            beginRun(c, index);
        else
            text += c;
    }
    // Any other character (a control character or 0xFF) is dropped.

    while (!done) {
        // Only outside a run, since m_plain treats delimiters and opening quotes as special, while
        // inside a run they are text.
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
                    // Keeps c as the last byte taken, as if the bytes had been read singly; it
                    // becomes prev, or endedBy at the end of the file.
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
        // Tested inside runs too, so a quoted value never spans lines: an unclosed quote ends at
        // the line end, which stays unread.
        if (c == '\r' || c == '\n') {
            StepBack();
            break;
        }
        if ((u < 0x20 && c != '\t') || u == 0xFF) continue;
        if (inRun && c == runClose) {
            if (!IsEOF()) {
                char next = ReadChar();
                // Two closing quotes stand for one. In "a""b", the a is taken, the next quote is
                // followed by its twin, so one quote is added and the run goes on; the last quote
                // is followed by the comma, which is put back. The value is a"b.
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
            // Closing the run does not end the value. Text after it is still added, so "ab"cd
            // gives abcd up to the next delimiter.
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

    // The delimiter or the line end that stopped the value, or the last byte read when the file
    // ended first.
    endedBy = c;
    // While the delimiter is unknown, whatever ended the value becomes it, a line end included.
    // GetLineColumnValues therefore refuses such delimiters.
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

// The value is assigned even when nothing was found, so on false it comes back empty and not with
// its old text.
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
    // Lowered after ReadTextChunk has converted the text, so the case change works on bytes of the
    // target encoding.
    value.ToLower();
    return found;
}

bool XTextFile::GetNextWordUC(XString& value, char& endedBy, int flags, char const* delimiters) {
    bool found = ReadTextChunk(delimiters, value, endedBy, flags);
    value.ToUpper();
    return found;
}

bool XTextFile::GetNextWordDelim(XString& value, char& delimiter, int flags) {
    // The delimiter is copied first because the same variable receives the ending byte. A caller
    // in a loop must set it again when a line end may have overwritten it.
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
    // With no field delimiter known this is an empty string, so the value runs to the line end or
    // a zero byte.
    char delimiters[2] = {m_fieldDelimiter, 0};
    char endedBy = 0;
    return ReadTextChunk(delimiters, value, endedBy, flags);
}

// The common value, served straight from the read window: unquoted, made
// only of bytes taken as they are, ended by a delimiter that is no line end
// or by a line end, all inside the window.
inline char const* XTextFile::WindowValueStart(char const* p, char const* end, int flags) const {
    if ((flags & kKeepLeadingSpaces) == 0 && !m_isDelimiter[static_cast<unsigned char>(' ')])
        while (p < end && *p == ' ') ++p;
    // Any quote opens a quoted run as a value's first byte.
    if (p < end && m_openingIndex[static_cast<unsigned char>(*p)] >= 0) return nullptr;
    return p;
}

inline void XTextFile::EndWindowValue(char const* from, char const* stop, bool lineEnd, WindowValue& v) {
    // Judged before trimming: a line end with nothing before it is no value, while an empty value
    // before a delimiter is one. In a,,b the middle value is found with length 0.
    v.found = !(lineEnd && stop == from);
    v.lineEnd = lineEnd;
    v.stop = stop;
    char const* to = stop;
    while (to > from && IsWhiteSpace(to[-1])) --to;
    while (from < to && IsWhiteSpace(*from)) ++from;
    v.from = from;
    v.length = static_cast<uint32_t>(to - from);
}

bool XTextFile::ScanWindowValue(char const* p, int flags, WindowValue& v) const {
    char const* end = m_window + m_windowLength;
    char const* from = WindowValueStart(p, end, flags);
    if (from == nullptr) return false;
    p = from;
    while (p < end && m_plain[static_cast<unsigned char>(*p)]) ++p;
    // The value reaches the window's edge, so its end is unknown here; ReadChunk can refill and go
    // on.
    if (p == end) return false;
    unsigned char u = static_cast<unsigned char>(*p);
    bool lineEnd = u == '\r' || u == '\n';
    if (lineEnd && m_isDelimiter[u]) return false;  // counted by ReadChunk
    // What stops the scan here is a quote opening inside the value, a byte to be dropped or a zero
    // byte. Each needs the byte-by-byte rules of ReadChunk.
    if (!lineEnd && (!m_isDelimiter[u] || u == 0)) return false;
    EndWindowValue(from, p, lineEnd, v);
    return true;
}

inline void XTextFile::AssignWindowValue(XString& value, XString* copy, WindowValue const& v) const {
    if (m_sourceEncoding == m_targetEncoding) {
        value.PutShortPadded(v.from, v.length);
        if (copy != nullptr) copy->PutShortPadded(v.from, v.length);
        return;
    }
    value.PutShort(v.from, v.length);
    Convert(value);
    // Copied from the converted value, so that the conversion runs once for both strings.
    if (copy != nullptr) copy->PutShort(value.Get(), value.Length());
}

// Anything the window cannot answer is left to ReadChunk (false: nothing
// was consumed).
bool XTextFile::WindowColumnValue(XString& value, char const* delimiters, int flags, bool& found) {
    if (!m_reading || IsEOF()) return false;
    UseDelimiters(delimiters);
    if (m_pos - m_windowStart >= m_windowLength) return false;
    char const* begin = m_window + (m_pos - m_windowStart);
    WindowValue v;
    if (!ScanWindowValue(begin, flags, v)) return false;
    found = v.found;
    AssignWindowValue(value, nullptr, v);
    // A delimiter is consumed; a line end stays for the line reader.
    m_pos += static_cast<uint32_t>(v.stop - begin) + (v.lineEnd ? 0 : 1);
    if (m_fieldDelimiter == 0) m_fieldDelimiter = *v.stop;
    return true;
}

int32_t XTextFile::GetLineColumnValues(XString* const* values, XString* const* copies, uint32_t count) {
    char delimiter = m_fieldDelimiter;
    if (!m_reading || delimiter == 0 || delimiter == '\r' || delimiter == '\n') return -1;
    // The upper bound protects the fixed array of scanned values below.
    if (count == 0 || count > kMaxLineValues) return -1;
    // The window is not refilled here. Right after a refusal the value-by-value read fetches the
    // missing bytes, and a later line can be served again.
    if (m_pos - m_windowStart >= m_windowLength) return -1;
    char const single[2] = {delimiter, 0};
    UseDelimiters(single);
    char const* begin = m_window + (m_pos - m_windowStart);
    // Every value is scanned before any is stored, so a line the window
    // cannot answer leaves everything as it was.
    WindowValue scanned[kMaxLineValues];
    uint32_t found = 0;
    char const* lineEnd = m_blockSpecialCount <= kBlockSpecials ? ScanLineBlocks(begin, count, scanned, found)
                                                                 : ScanLineBytes(begin, count, scanned, found);
    if (lineEnd == nullptr) return -1;
    // The pointers in scanned point into the window, so they must be used before anything refills
    // it. copies must be an array of at least the found length, though its entries may be null.
    for (uint32_t i = 0; i < found; ++i) AssignWindowValue(*values[i], copies[i], scanned[i]);
    m_pos += static_cast<uint32_t>(lineEnd - begin);
    return static_cast<int32_t>(found);
}

// p may be the window's end, hence the range test before the byte is read. With count 2, "a,b,\n"
// is accepted and "a,b,c\n" is refused.
inline bool XTextFile::EndsLineAfterLastValue(char const* p) const {
    // Values past the last column go the column-by-column way, which
    // reports them; a line that ends right after its last delimiter has
    // none.
    return p < m_window + m_windowLength && (*p == '\r' || *p == '\n');
}

// Serves the delimiter and quote sets with too many special bytes for the block scan, and follows
// the same rules with one ScanWindowValue for each column.
char const* XTextFile::ScanLineBytes(char const* p, uint32_t count, WindowValue* scanned, uint32_t& found) const {
    found = 0;
    for (uint32_t i = 0; i < count; ++i) {
        WindowValue& v = scanned[i];
        if (!ScanWindowValue(p, 0, v)) return nullptr;
        if (v.lineEnd) {
            // The line end stays for the line reader; an empty value there
            // is no value.
            found += v.found ? 1 : 0;
            return v.stop;
        }
        ++found;
        p = v.stop + 1;
    }
    return EndsLineAfterLastValue(p) ? p : nullptr;
}

char const* XTextFile::ScanLineBlocks(char const* p, uint32_t count, WindowValue* scanned, uint32_t& found) const {
    // Sixteen bytes at a time, the candidates for a value's end found at
    // once: control bytes and bytes from 0x80 (below 0x20 taken signed),
    // and the other bytes that are not plain text (the delimiter, quotes
    // that open inside a value). Each candidate is then judged by the
    // tables, as the byte scan does. The window's slack makes the last
    // block readable; its bytes past the window are masked off.
    char const* end = m_window + m_windowLength;
    char const delimiter = m_fieldDelimiter;
    found = 0;
    uint32_t i = 0;
    char const* from = WindowValueStart(p, end, 0);
    if (from == nullptr) return nullptr;
#if defined(__SSE2__)
    __m128i const controls = _mm_set1_epi8(0x20);
    __m128i specials[kBlockSpecials];
    for (uint32_t k = 0; k < kBlockSpecials; ++k) specials[k] = _mm_set1_epi8(m_blockSpecials[k]);
#endif
    // In a block starting "12,ab\n" bits 2 and 5 are set, so mask is 0x24. Bit 2 ends the value 12
    // at the comma, bit 5 ends ab at the line end, and that position is returned.
    for (char const* block = p; block < end; block += 16) {
        uint32_t mask = 0;
#if defined(__SSE2__)
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<__m128i const*>(block));
        // The compare is signed, so bytes from 0x80 up count as negative and become candidates. An
        // accented letter such as 0xE9 is hit here and passed over below because m_plain holds it.
        __m128i hits = _mm_cmplt_epi8(bytes, controls);
        for (uint32_t k = 0; k < kBlockSpecials; ++k) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, specials[k]));
        mask = static_cast<uint32_t>(_mm_movemask_epi8(hits));
#else
        for (uint32_t k = 0; k < 16; ++k) {
            unsigned char u = static_cast<unsigned char>(block[k]);
            bool hit = static_cast<signed char>(u) < 0x20;
            for (uint32_t j = 0; j < kBlockSpecials; ++j) hit = hit || u == static_cast<unsigned char>(m_blockSpecials[j]);
            mask |= hit ? 1u << k : 0u;
        }
#endif
        // With 5 bytes left the mask keeps the low five bits, 0x1F. Without this, old bytes in the
        // slack could end a value.
        if (end - block < 16) mask &= (1u << (end - block)) - 1;
        while (mask != 0) {
            char const* q = block + __builtin_ctz(mask);
            // Clears the lowest set bit, so candidates come out in the order of the text.
            mask &= mask - 1;
            unsigned char u = static_cast<unsigned char>(*q);
            if (u == '\r' || u == '\n') {
                EndWindowValue(from, q, true, scanned[i]);
                found += scanned[i].found ? 1 : 0;
                return q;
            }
            // One comparison is enough for the delimiter, because GetLineColumnValues has just
            // built the table for this single one.
            if (u != static_cast<unsigned char>(delimiter)) {
                if (m_plain[u]) continue;
                return nullptr;
            }
            EndWindowValue(from, q, false, scanned[i]);
            ++found;
            // Returning at count also keeps i inside the scanned array, since the next value would
            // be stored at scanned[count].
            if (++i == count) return EndsLineAfterLastValue(q + 1) ? q + 1 : nullptr;
            from = WindowValueStart(q + 1, end, 0);
            if (from == nullptr) return nullptr;
        }
    }
    // The window ended before the line did. This includes a last line of the file that has no line
    // end.
    return nullptr;
}

bool XTextFile::GetNextColumnValue(XString& value, int flags) {
    char single[2] = {m_fieldDelimiter, 0};
    // With no delimiter known, comma and tab both end the first value and the one met is kept. In
    // "a\tb,c" the first value is a, the tab becomes the delimiter, and the next value is b,c.
    char const* delimiters = m_fieldDelimiter != 0 ? single : ",\t";
    bool found = false;
    if (WindowColumnValue(value, delimiters, flags, found)) return found;
    char endedBy = 0;
    found = ReadChunk(delimiters, endedBy, flags);
    // Trimmed as XString::Trim would (conversion leaves ASCII white space
    // as it is, so trimming first gives the same value).
    size_t from = 0;
    size_t to = m_chunk.size();
    while (to > from && IsWhiteSpace(m_chunk[to - 1])) --to;
    while (from < to && IsWhiteSpace(m_chunk[from])) ++from;
    // Trimming also removes spaces that stood inside quotes, unless kKeepQuotes left the quotes
    // around them.
    AssignChunk(value, from, to);
    return found;
}

bool XTextFile::GetNextFixedColumnValue(XString& value, uint32_t width) {
    std::string bytes(width, '\0');
    uint32_t count = width;
    if (count > 0) Read(&bytes[0], count);
    // Read fills bytes past the end of the file with 0 and c_str stops at the first zero, so a
    // short last column gives just the bytes that were there.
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
    // Must come first, since a step back from position 0 would wrap the unsigned position.
    // Otherwise the step back and the read cancel out and the position is unchanged.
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
                // A CR LF pair adds two to the bytes skipped but one to the line count.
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
        // When m_pos is outside the window the unsigned offset is too large, the loop is not
        // entered and m_pos gets its old value back. For "\r\n\n\rX" the offset goes 2, 3, 4 and
        // count is 3.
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
        // A byte that is no line end was seen, so the run is over. Otherwise the loop below goes
        // on from here and can refill the window, adding to the same count.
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

// Returns the bytes passed before the line end, not counting it. The empty lines after it are
// skipped as well, so the position lands on the next line with content; a byte 0xFF stops the skip
// and stays unread.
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

// The cast matters where char is signed: the byte 0xFF is then -1 and would not equal the integer
// 0xFF.
bool XTextFile::IsLineEndChar(char c) { return c == '\r' || c == '\n' || c == static_cast<char>(0xFF); }

// Takes effect from the next value read. The delimiter table is untouched, as it does not depend
// on quotes.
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
    size_t length = strlen(text);
    while (length > 0 && IsWhiteSpace(text[length - 1])) --length;
    size_t start = 0;
    while (start < length && IsWhiteSpace(text[start])) ++start;
    // Source and target overlap, which memmove allows. "  ab " has length 4 after the end is cut
    // and start 2, so two bytes move to the front and the zero goes to index 2.
    memmove(text, text + start, length - start);
    text[length - start] = 0;
}

void XTextFile::PutNextWord(XString const& text) {
    // The delimiter goes before each word except the first of a line, so a line never ends in a
    // spare one. PutNextCleanWord shares m_firstField, so both can be mixed in one line.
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
    // Written as CR LF whatever line end OpenRead detected. Without the flag reset the next line
    // would start with a delimiter.
    WriteString("\r\n");
    m_firstField = true;
}
