/*
 * Implements a string that owns a NUL-terminated heap buffer and stores its length and capacity
 * beside it. Each constructor provides a buffer, even for empty text, which is why the other
 * methods read m_text without a null test. Contents are replaced through Assign and lengthened
 * through SetLength; edits that only shorten work inside the buffer, while replacing by longer
 * text and inserting build a second string and assign it back. Copies go by the stored length, but
 * many comparisons, searches and conversions stop at the first NUL, so the two differ for text
 * with a NUL inside.
 */
#include "xstring.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "xexception.h"
#include "xmemory.h"
#include "xstrutil.h"
#include "xvector.h"

namespace {

// Lets a null pointer stand for empty text.
uint32_t SafeLen(char const* text)
{
    return text ? XStrLen(text) : 0;
}

// Whether plain char is signed depends on the platform. Forcing it to signed gives the same
// differences and ranges everywhere: the byte 0xE9 always counts as -23.
int Signed(char c)
{
    return static_cast<signed char>(c);
}

bool InSet(char c, XString const& set)
{
    // Searches by length because strchr would also match the terminator, and a NUL character would
    // then seem to belong to every set.
    return std::memchr(set.Get(), c, set.Length()) != nullptr;
}

using Fold = int (*)(int);

int Unchanged(int c)
{
    return c;
}

// The text's own characters against the argument's folded ones, like strcmp.
int CompareFolded(char const* text, char const* other, Fold fold)
{
    // Only the argument is folded, so the text itself must already be in the folded case to match:
    // with XToUpper, "ABC" equals "abc", but "abc" against "ABC" gives 97 - 65 = 32. If other ends
    // first, its NUL differs from the text's character and stops the loop.
    int ca, cb;
    do {
        ca = Signed(*text++);
        cb = fold(Signed(*other++));
    } while (ca != 0 && ca == cb);
    return ca - cb;
}

// 0 when text begins with prefix (both sides folded); otherwise the raw
// prefix character minus the raw text character at the first difference.
int StartsWithFolded(char const* text, char const* prefix, Fold fold)
{
    // A text shorter than the prefix needs no length test: its NUL differs from the prefix
    // character at that place and ends the loop.
    for (uint32_t i = 0; prefix[i]; ++i)
        if (fold(Signed(prefix[i])) != fold(Signed(text[i])))
            return Signed(prefix[i]) - Signed(text[i]);
    return 0;
}

// 0 when the text of the given length ends with suffix (both sides folded);
// -1 when suffix is longer; otherwise the folded suffix character minus the
// folded text character at the first difference counted from the end.
int EndsWithFolded(char const* text, uint32_t length, char const* suffix, Fold fold)
{
    uint32_t n = XStrLen(suffix);
    if (n > length)
        return -1;
    char const* end = text + length - n;
    // The index is tested before it is decremented, so the unsigned counter runs from n - 1 down
    // to 0 without wrapping, and an empty suffix skips the loop and matches.
    for (uint32_t i = n; i-- > 0;) {
        int a = fold(Signed(suffix[i]));
        int b = fold(Signed(end[i]));
        if (a != b)
            return a - b;
    }
    return 0;
}

} // namespace

// ---- storage ---------------------------------------------------------------

void XString::SetLength(uint32_t n)
{
    // The capacity leaves out the terminator, hence the extra byte allocated below. Characters
    // gained by growing are not set here; the caller has to fill them.
    if (m_text == nullptr || n > m_capacity) {
        // Growth by half again, so that appending a character at a time
        // costs a reallocation now and then rather than every time.
        uint64_t room = uint64_t(m_capacity) + m_capacity / 2;
        // From a capacity of 20, a request for 21 gives 30 and a request for 50 gives 50; a very
        // short text gets 15.
        if (room < n)
            room = n;
        if (room < 15)
            room = 15;
        if (room > 0xFFFFFFFEu)
            room = 0xFFFFFFFEu;
        m_text = static_cast<char*>(XRealloc(m_text, size_t(room) + 1));
        m_capacity = uint32_t(room);
    }
    m_length = n;
    m_text[n] = '\0';
}

void XString::Assign(char const* text, uint32_t n)
{
    // With a capacity of 8000, a text of 2000 characters still uses the buffer, while one of 1999
    // moves to a buffer of its own size.
    if (m_text != nullptr && n <= m_capacity && (m_capacity <= 4096 || n >= m_capacity / 4)) {
        // Fits the buffer held (a large buffer only when the text fills a
        // good part of it, so a short text does not pin a large buffer);
        // the source may lie inside it.
        if (n)
            std::memmove(m_text, text, n);
        m_text[n] = '\0';
        m_length = n;
        return;
    }
    // The source may lie inside our own buffer: build the new buffer first.
    char* buffer = static_cast<char*>(XMalloc(size_t(n) + 1));
    if (n)
        std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    XFree(m_text);
    m_text = buffer;
    m_length = n;
    // The new buffer fits exactly, so the next append has to reallocate, and only then does
    // SetLength add spare room.
    m_capacity = n;
}

void XString::Append(char const* text, uint32_t n)
{
    if (n == 0)
        return;
    // Appending (part of) our own text: remember where it sits, since the
    // reallocation may move it.
    bool own = text >= m_text && text <= m_text + m_length;
    size_t offset = own ? size_t(text - m_text) : 0;
    // The old length is saved because SetLength overwrites it. Appending "abc" to itself has
    // offset 0 and old 3, so the first three characters are copied to position 3.
    uint32_t old = m_length;
    SetLength(old + n);
    std::memmove(m_text + old, own ? m_text + offset : text, n);
}

// ---- construction ----------------------------------------------------------

XString::XString() : m_length(0), m_capacity(0), m_text(nullptr)
{
    // Allocates a single byte for the terminator, so that an empty string can be read as C text.
    Assign(nullptr, 0);
}

XString::XString(char const* text) : m_length(0), m_capacity(0), m_text(nullptr)
{
    Assign(text, SafeLen(text));
}

XString::XString(char const* text, uint32_t n) : m_length(0), m_capacity(0), m_text(nullptr)
{
    // Null text gives an empty string whatever n says. Otherwise exactly n characters are taken,
    // with no stop at a NUL.
    Assign(text, text ? n : 0);
}

XString::XString(XString const& other) : m_length(0), m_capacity(0), m_text(nullptr)
{
    Assign(other.m_text, other.m_length);
}

XString::XString(char c) : m_length(0), m_capacity(0), m_text(nullptr)
{
    Assign(&c, 1);
}

XString::XString(unsigned char c) : m_length(0), m_capacity(0), m_text(nullptr)
{
    char ch = static_cast<char>(c);
    Assign(&ch, 1);
}

static void AssignInt32(XString& s, int32_t value)
{
    // A 32-bit number in base 10 needs at most 12 bytes: a sign, ten digits and the terminator.
    char buffer[16];
    XItoA(value, buffer, 10);
    s = buffer;
}

XString::XString(short value) : XString() { AssignInt32(*this, value); }
XString::XString(unsigned short value) : XString() { AssignInt32(*this, value); }
XString::XString(int value) : XString() { AssignInt32(*this, value); }
XString::XString(unsigned int value) : XString() { AssignInt32(*this, static_cast<int32_t>(value)); }
XString::XString(long value) : XString() { AssignInt32(*this, static_cast<int32_t>(value)); }
XString::XString(unsigned long value) : XString() { AssignInt32(*this, static_cast<int32_t>(value)); }

XString::XString(long long value) : XString()
{
    // A 64-bit number needs at most 21 bytes: a sign, 19 digits and the terminator.
    char buffer[24];
    XI64toA(value, buffer);
    *this = buffer;
}

XString::XString(double value, int decimals) : XString()
{
    // The first call writes nothing and only returns the length needed, so the buffer can be sized
    // before the second call fills it. If formatting fails, the string stays empty.
    int n = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    if (n > 0) {
        SetLength(static_cast<uint32_t>(n));
        std::snprintf(m_text, size_t(n) + 1, "%.*f", decimals, value);
    }
}

XString::XString(float value, int decimals) : XString(static_cast<double>(value), decimals)
{
}

XString::~XString()
{
    XFree(m_text);
}

// ---- assignment ------------------------------------------------------------

XString& XString::operator=(XString const& other)
{
    if (this != &other)
        Assign(other.m_text, other.m_length);
    return *this;
}

XString& XString::operator=(char const* text)
{
    // Assigning the string's own pointer must change nothing; measuring it again would cut the
    // text at a NUL inside it.
    if (text != m_text)
        Assign(text, SafeLen(text));
    return *this;
}

XString& XString::Put(char const* text, uint32_t n)
{
    Assign(text, text ? n : 0);
    return *this;
}

XString& XString::PutN(char const* text, uint32_t n)
{
    return Put(text, n);
}

XString& XString::Put(XString const& other)
{
    return *this = other;
}

XString& XString::Resize(uint32_t n)
{
    SetLength(n);
    return *this;
}

// ---- comparison ------------------------------------------------------------

int XString::Compare(char const* text) const
{
    return XStrCmp(m_text, text ? text : "");
}

int XString::CompareCI(char const* text) const
{
    return XStrCmpCI(m_text, text ? text : "");
}

int XString::CompareUC(char const* text) const
{
    return CompareFolded(m_text, text ? text : "", XToUpper);
}

int XString::CompareLC(char const* text) const
{
    return CompareFolded(m_text, text ? text : "", XToLower);
}

int XString::StartsWith(char const* text) const
{
    // Zero means a match, as in the compare methods. Null counts as an empty prefix and therefore
    // matches.
    return text ? StartsWithFolded(m_text, text, Unchanged) : 0;
}

int XString::StartsWithCI(char const* text) const
{
    return text ? StartsWithFolded(m_text, text, XToUpper) : 0;
}

int XString::IsStartOfLC(char const* text) const
{
    if (!text)
        text = "";
    // The roles are the reverse of StartsWith: this string is the prefix and the argument is the
    // longer text. Only the argument is folded, so "mr" is a start of "MRS", but "Mr" is not. An
    // empty string is a start of any text.
    for (uint32_t i = 0; m_text[i]; ++i) {
        int other = XToLower(Signed(text[i]));
        if (Signed(m_text[i]) != other)
            return Signed(m_text[i]) - other;
        // text[i] is not NUL here, so the next index is still inside it.
    }
    return 0;
}

int XString::EndsWith(char const* text) const
{
    return text ? EndsWithFolded(m_text, m_length, text, Unchanged) : 0;
}

int XString::EndsWithCI(char const* text) const
{
    return text ? EndsWithFolded(m_text, m_length, text, XToUpper) : 0;
}

uint32_t XString::MatchLenCI(char const* text) const
{
    if (!text)
        return 0;
    uint32_t i = 0;
    // Testing this string for its end is enough, because an argument that ends first supplies a
    // NUL that does not match. "Smith" against "SMYTH" gives 2.
    while (m_text[i] && XToUpper(Signed(m_text[i])) == XToUpper(Signed(text[i])))
        ++i;
    return i;
}

bool XString::operator==(char const* text) const
{
    return std::strcmp(m_text, text ? text : "") == 0;
}

int XString::Compare(void const* a, void const* b)
{
    // The arguments must point to the XString objects themselves, not to array slots holding
    // pointers to them.
    return static_cast<XString const*>(a)->Compare(*static_cast<XString const*>(b));
}

int XString::CompareCI(void const* a, void const* b)
{
    return static_cast<XString const*>(a)->CompareCI(*static_cast<XString const*>(b));
}

// ---- search ----------------------------------------------------------------

char const* XString::StrChr(char c) const
{
    // The terminator counts as part of the text for strchr, so searching for NUL finds a position
    // and not null.
    return std::strchr(m_text, c);
}

char* XString::StrChr(char c)
{
    return std::strchr(m_text, c);
}

char const* XString::StrStr(char const* text) const
{
    return text ? std::strstr(m_text, text) : nullptr;
}

char* XString::StrStr(char const* text)
{
    return text ? std::strstr(m_text, text) : nullptr;
}

uint32_t XString::CharPos(char c) const
{
    // A character that is absent gives the length, so UpToPos(CharPos(c)) is then the whole text.
    // NUL is treated as absent, since strchr would find the terminator.
    char const* p = c ? std::strchr(m_text, c) : nullptr;
    return p ? uint32_t(p - m_text) : m_length;
}

// ---- character classes -----------------------------------------------------

bool XString::ContainsOnly(char const* set) const
{
    return XStrContainsOnly(m_text, set ? set : "");
}

bool XString::ContainsRange(int lo, int hi) const
{
    return XStrContainsRange(m_text, lo, hi);
}

bool XString::IsInteger() const
{
    return XStrAllNumeric(m_text);
}

bool XString::IsReal() const
{
    return XStrIsReal(m_text);
}

bool XString::IsPositiveReal() const
{
    return XStrIsReal(m_text);
}

bool XString::IsRealReal() const
{
    return XStrIsRealReal(m_text);
}

bool XString::IsValidGrdScore() const
{
    if (!IsReal())
        return false;
    float value = ToFloat();
    // NaN needs its own test because every comparison with it is false, so the limit alone would
    // let it pass. Exactly 100000 is still valid.
    return !std::isnan(value) && !(value > 100000.0f);
}

// ---- numbers ---------------------------------------------------------------

int32_t XString::ToInteger() const
{
    return XAtoI(m_text);
}

int64_t XString::ToInt64() const
{
    return XAtoI(m_text);
}

double XString::ToDouble() const
{
    return XAtoF(m_text);
}

float XString::ToFloat() const
{
    return static_cast<float>(XAtoF(m_text));
}

// ---- in-place edits --------------------------------------------------------

XString& XString::ToUpper()
{
    for (uint32_t i = 0; i < m_length; ++i)
        m_text[i] = static_cast<char>(XToUpper(m_text[i]));
    return *this;
}

XString& XString::ToLower()
{
    for (uint32_t i = 0; i < m_length; ++i)
        m_text[i] = static_cast<char>(XToLower(m_text[i]));
    return *this;
}

XString XString::GetUpper() const
{
    XString s(*this);
    return s.ToUpper();
}

XString XString::GetLower() const
{
    XString s(*this);
    return s.ToLower();
}

XString& XString::Trim()
{
    // The end is found first and bounds the search for the start. On text of spaces only, end
    // drops to 0, the second loop does not run and the result is empty.
    uint32_t end = m_length;
    while (end > 0 && XIsSpace(m_text[end - 1]))
        --end;
    uint32_t start = 0;
    while (start < end && XIsSpace(m_text[start]))
        ++start;
    // Source and target overlap whenever leading space is dropped, so this has to be a move that
    // allows for overlap.
    XMemMove(m_text, m_text + start, end - start);
    m_length = end - start;
    m_text[m_length] = '\0';
    return *this;
}

XString& XString::LimitLen(uint32_t n)
{
    if (m_length > n)
        SetLength(n);
    return *this;
}

XString& XString::Pad(uint32_t n)
{
    if (m_length < n) {
        // The old length marks where the unset characters begin once SetLength has run: "ab"
        // padded to 5 gets three spaces from position 2.
        uint32_t old = m_length;
        SetLength(n);
        std::memset(m_text + old, ' ', n - old);
    }
    return *this;
}

XString& XString::Mask()
{
    // The length is kept, so the masked text still shows how many characters there were.
    std::memset(m_text, '*', m_length);
    return *this;
}

XString& XString::ReplaceChar(char c, char d)
{
    for (uint32_t i = 0; i < m_length; ++i)
        if (m_text[i] == c)
            m_text[i] = d;
    return *this;
}

XString& XString::ReplaceChar(char c, XString const& with)
{
    if (std::memchr(m_text, c, m_length) == nullptr)
        return *this;
    // Building the result apart lets the replacement be this very string, and keeps a replacement
    // that contains c from being replaced again.
    XString result;
    for (uint32_t i = 0; i < m_length; ++i) {
        if (m_text[i] == c)
            result.Append(with.m_text, with.m_length);
        else
            result.Append(m_text + i, 1);
    }
    return *this = result;
}

XString& XString::RemoveChars(XString const& set)
{
    // The set is read while this buffer is being rewritten, so a string passed as its own set is
    // copied first. The other removing methods do the same.
    if (&set == this)
        return RemoveChars(XString(set));
    // The write position never passes the read position, so the kept characters can be packed
    // within the same buffer.
    uint32_t out = 0;
    for (uint32_t i = 0; i < m_length; ++i)
        if (!InSet(m_text[i], set))
            m_text[out++] = m_text[i];
    m_length = out;
    m_text[out] = '\0';
    return *this;
}

XString& XString::RemoveCharsInRange(int lo, int hi)
{
    uint32_t out = 0;
    for (uint32_t i = 0; i < m_length; ++i) {
        // The bounds are compared with signed values: bytes from 0x80 up count as -128 to -1, so a
        // range for them must be given in negative numbers.
        int c = Signed(m_text[i]);
        if (c < lo || c > hi)
            m_text[out++] = m_text[i];
    }
    m_length = out;
    m_text[out] = '\0';
    return *this;
}

XString& XString::RemoveLeadingChars(XString const& set)
{
    if (&set == this)
        return RemoveLeadingChars(XString(set));
    uint32_t start = 0;
    while (start < m_length && InSet(m_text[start], set))
        ++start;
    if (start > 0) {
        XMemMove(m_text, m_text + start, m_length - start);
        m_length -= start;
        m_text[m_length] = '\0';
    }
    return *this;
}

XString& XString::RemoveTrailingChars(XString const& set)
{
    if (&set == this)
        return RemoveTrailingChars(XString(set));
    // Only the length shrinks in the loop; the terminator is written once the final end is known.
    while (m_length > 0 && InSet(m_text[m_length - 1], set))
        --m_length;
    m_text[m_length] = '\0';
    return *this;
}

XString& XString::RemoveStr(XString const& find)
{
    if (&find == this)
        return RemoveStr(XString(find));
    // Measured up to the first NUL because strstr reads the search text the same way. An empty
    // search text would match everywhere without removing anything, so it is turned away.
    uint32_t n = XStrLen(find.m_text);
    if (n == 0)
        return *this;
    // Occurrences formed by a removal are removed too. Such an occurrence
    // cannot start more than n - 1 characters in front of the removal, as
    // the text before the removed one held no occurrence.
    uint32_t from = 0;
    while (char* p = std::strstr(m_text + from, find.m_text)) {
        uint32_t at = uint32_t(p - m_text);
        XMemMove(p, p + n, m_length - at - n);
        m_length -= n;
        m_text[m_length] = '\0';
        // Removing "ab" from "aabb" finds it at 1 and leaves "ab"; stepping back by n - 1 = 1
        // restarts at 0 and finds the new occurrence. The test keeps the unsigned subtraction from
        // wrapping near the start.
        from = at >= n - 1 ? at - (n - 1) : 0;
    }
    return *this;
}

XString& XString::ReplaceStr(XString const& find, XString const& with)
{
    uint32_t n = XStrLen(find.m_text);
    if (n == 0)
        return *this;
    // Inserted text is never searched again, so one pass over the original
    // text gives the result.
    char const* p = std::strstr(m_text, find.m_text);
    if (!p)
        return *this;
    // This string stays unchanged until the final assignment, so p and from remain valid and
    // either argument may be this string.
    XString result;
    char const* from = m_text;
    for (; p; p = std::strstr(from, find.m_text)) {
        result.Append(from, uint32_t(p - from));
        result.Append(with.m_text, with.m_length);
        // Continuing behind the match means that occurrences do not overlap: replacing "aa" by "b"
        // in "aaa" gives "ba".
        from = p + n;
    }
    result.Append(from, uint32_t(m_text + m_length - from));
    return *this = result;
}

XString& XString::InsertAt(XString const& text, uint32_t pos)
{
    // A position at or past the end appends, without filling any gap.
    if (pos >= m_length)
        return *this += text;
    XString result(m_text, pos);
    result.Append(text.m_text, text.m_length);
    result.Append(m_text + pos, m_length - pos);
    return *this = result;
}

XString& XString::operator+=(XString const& other)
{
    Append(other.m_text, other.m_length);
    return *this;
}

XString& XString::operator+=(char const* text)
{
    // Null adds nothing: its length is taken as 0, and Append returns at once.
    Append(text, SafeLen(text));
    return *this;
}

XString& XString::PrintF(uint32_t n, char const* format, ...)
{
    if (n == 0 || format == nullptr) {
        Assign(nullptr, 0);
        return *this;
    }
    va_list args;
    va_start(args, format);
    // An argument list can be walked only once, so the measuring pass uses a copy and leaves the
    // original for the pass that writes.
    va_list copy;
    va_copy(copy, args);
    int needed = XVSNPrintF(nullptr, 0, format, copy);
    va_end(copy);
    // A formatting error and an empty result both leave the string empty.
    if (needed <= 0) {
        va_end(args);
        Assign(nullptr, 0);
        return *this;
    }
    // The limit n counts characters without the terminator: when 12 are needed and n is 8, the
    // first 8 are kept.
    uint32_t len = uint32_t(needed) < n ? uint32_t(needed) : n;
    char* buffer = static_cast<char*>(XMalloc(size_t(len) + 1));
    XVSNPrintF(buffer, len + 1, format, args);
    va_end(args);
    // The old buffer is freed only after formatting, since the format or an argument may point
    // into it.
    XFree(m_text);
    m_text = buffer;
    m_length = len;
    m_capacity = len;
    return *this;
}

// ---- copies ----------------------------------------------------------------

XString XString::operator+(XString const& other) const
{
    XString s(*this);
    return s += other;
}

XString XString::UpToPos(uint32_t n) const
{
    return XString(m_text, n < m_length ? n : m_length);
}

XString XString::FromPosToEnd(uint32_t pos) const
{
    if (pos >= m_length)
        return XString();
    return XString(m_text + pos, m_length - pos);
}

XString XString::FromPosToPos(uint32_t from, uint32_t to) const
{
    // The end position is exclusive: 2 to 5 of "abcdef" gives "cde". A start at or past the
    // clipped end gives an empty string, which also keeps end - from from wrapping.
    uint32_t end = to < m_length ? to : m_length;
    if (from >= end)
        return XString();
    return XString(m_text + from, end - from);
}

XString XString::ToQuoted() const
{
    XString s("\"");
    s += *this;
    return s += "\"";
}

XString XString::ToSingleQuoted() const
{
    XString s("'");
    s += *this;
    return s += "'";
}

// ---- collections -----------------------------------------------------------

void XString::DeleteArray(XVector& vector)
{
    uint32_t count = 0;
    // Each item must be null or an XString created with new, as it is deleted here.
    void** items = vector.StartGetQuick(count);
    for (uint32_t i = 0; i < count; ++i)
        delete static_cast<XString*>(items[i]);
    // The raw array is given back before RemoveAll changes the vector, which then drops the
    // pointers to the deleted strings.
    vector.EndGetQuick();
    vector.RemoveAll();
}
