// Page addresses: the parts, the text form and typed query values.

#include "xuri.h"

#include <cstring>

#include "xstrutil.h"

namespace {

// Takes page addresses apart into their pieces and puts them together again. The parser splits the
// raw text at the delimiters first and decodes each piece afterwards, while the writer encodes the
// delimiters inside a piece, so an encoded one is not mistaken for a separator. Segments and
// parameters are heap objects held by pointer in two lists and owned by the address: copying
// clones them, clearing deletes them. The typed getters look a key up, fall back to a default and
// can report whether their answer differs from it.
char const kDelimiters[] = "%:/?&=@";
char const kHexDigits[] = "0123456789ABCDEF";

// Looks at the keys only and ignores case, so a probe needs no value to be found by.
int CompareParameters(void const* a, void const* b)
{
    return static_cast<XURIParameter const*>(a)->key.CompareCI(static_cast<XURIParameter const*>(b)->key);
}

// Copies the runs between delimiters whole and writes each delimiter as "%" and two hex digits:
// "a&b" becomes "a%26b". Characters that are not delimiters, spaces among them, stay as they are.
XString& AppendEncoded(XString& out, XString const& part)
{
    char const* text = part.Get();
    uint32_t const length = part.Length();
    uint32_t start = 0;
    for (uint32_t i = 0; i < length; ++i) {
        // strchr also matches the string's terminating zero, so a zero byte inside the part would
        // be written as "%00".
        if (std::strchr(kDelimiters, text[i]) == nullptr)
            continue;
        out += XString(text + start, i - start);
        unsigned char const c = static_cast<unsigned char>(text[i]);
        char const escape[4] = {'%', kHexDigits[c >> 4], kHexDigits[c & 0xF], 0};
        out += escape;
        start = i + 1;
    }
    out += XString(text + start, length - start);
    return out;
}

bool IsHexDigit(char c)
{
    return XIsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The part text[0, n) with every "%XX" decoded.
XString Decoded(char const* text, uint32_t n)
{
    // Decoding can only shorten the text, so the copy is overwritten in place, with to never ahead
    // of from, and cut to length at the end.
    XString out(text, n);
    if (std::memchr(text, '%', n) == nullptr)
        return out;
    uint32_t to = 0;
    for (uint32_t from = 0; from < n; ++from) {
        char c = text[from];
        // Both digits must lie inside the part. A "%" without two hex digits after it is kept as
        // it stands, as in "5%" or "%2".
        if (c == '%' && from + 2 < n && IsHexDigit(text[from + 1]) && IsHexDigit(text[from + 2])) {
            c = char(XHexCharToInt(text[from + 1]) * 16 + XHexCharToInt(text[from + 2]));
            from += 2;
        }
        *out[to++] = c;
    }
    out.Resize(to);
    return out;
}

XString Decoded(char const* begin, char const* end)
{
    return Decoded(begin, uint32_t(end - begin));
}

// Splits [begin, end) at its first c into first and second (second empty
// when there is no c).
void SplitAt(char const* begin, char const* end, char c, XString& first, XString& second)
{
    char const* at = static_cast<char const*>(std::memchr(begin, c, size_t(end - begin)));
    // The split point is sought before decoding: with ":" as c, "a%3Ab:c" gives "a:b" and "c".
    first = Decoded(begin, at != nullptr ? at : end);
    second = at != nullptr ? Decoded(at + 1, end) : XString();
}

char const* Safe(char const* text)
{
    return text != nullptr ? text : "";
}

}  // namespace

XURI::XURI() : segments(2), parameters(5, CompareParameters) {}

XURI::XURI(char const* text) : XURI()
{
    FromString(text);
}

XURI::XURI(XURI const& other) : XUIObject(other), segments(2), parameters(5, CompareParameters)
{
    CopyFrom(other);
}

XURI& XURI::operator=(XURI const& other)
{
    // Clearing first would delete the very parts to be copied if both were the same object.
    if (this != &other) {
        Clear();
        CopyFrom(other);
    }
    return *this;
}

XURI::~XURI()
{
    Clear();
}

void XURI::CopyFrom(XURI const& other)
{
    scheme = other.scheme;
    user = other.user;
    password = other.password;
    host = other.host;
    port = other.port;
    for (uint32_t i = 0; i < other.segments.Count(); ++i)
        segments.Append(new XString(*static_cast<XString const*>(other.segments.Get(i))));
    // Appended in order: the other's order is already sorted, duplicates
    // included.
    for (uint32_t i = 0; i < other.parameters.Count(); ++i)
        parameters.Append(new XURIParameter(other.Parameter(i)));
}

void XURI::Clear()
{
    scheme = "";
    user = "";
    password = "";
    host = "";
    port = "";
    ClearSegments();
    ClearParameters();
}

void XURI::ClearSegments()
{
    XString::DeleteArray(segments);
}

void XURI::ClearParameters()
{
    for (uint32_t i = 0; i < parameters.Count(); ++i)
        delete static_cast<XURIParameter*>(parameters.Get(i));
    parameters.RemoveAll();
}

bool XURI::SchemeIs(char const* text) const
{
    return scheme.CompareCI(Safe(text)) == 0;
}

XString XURI::Segment(uint32_t n) const
{
    return n < segments.Count() ? *static_cast<XString const*>(segments.Get(n)) : XString();
}

void XURI::SetSegment(uint32_t n, char const* text)
{
    // Missing segments before n are filled in as empty ones. ToString leaves empty segments out,
    // so an address with only segment 2 set reads back with that text as segment 0.
    while (segments.Count() <= n)
        segments.Append(new XString);
    *static_cast<XString*>(segments.Get(n)) = Safe(text);
}

XURIParameter const& XURI::Parameter(uint32_t n) const
{
    // Unlike Segment, this has no fallback: n must be below the number of parameters.
    return *static_cast<XURIParameter const*>(parameters.Get(n));
}

// --- Text form ---

XString XURI::ToString() const
{
    XString out;
    if (scheme.Length() != 0) {
        out += scheme;
        out += "://";
    }
    // User, password and port are written only along with a host, and the password only along with
    // a user.
    if (host.Length() != 0) {
        if (user.Length() != 0) {
            AppendEncoded(out, user);
            if (password.Length() != 0)
                AppendEncoded(out += ":", password);
            out += "@";
        }
        AppendEncoded(out, host);
        if (port.Length() != 0)
            AppendEncoded(out += ":", port);
    }
    bool wroteSegment = false;
    for (uint32_t i = 0; i < segments.Count(); ++i) {
        XString const& segment = *static_cast<XString const*>(segments.Get(i));
        if (segment.Length() != 0) {
            AppendEncoded(out += "/", segment);
            wroteSegment = true;
        }
    }
    // Without a segment, the parser would take "host?query" as the host.
    if (host.Length() != 0 && parameters.Count() != 0 && !wroteSegment)
        out += "/";
    for (uint32_t i = 0; i < parameters.Count(); ++i) {
        XURIParameter const& p = Parameter(i);
        out += i == 0 ? "?" : "&";
        AppendEncoded(out, p.key);
        out += "=";
        AppendEncoded(out, p.value);
    }
    return out;
}

// Replaces everything held before; null counts as an empty text. The parts are cut off from left
// to right, with rest at the first character not yet used.
void XURI::FromString(char const* text)
{
    Clear();
    char const* rest = Safe(text);
    char const* end = rest + std::strlen(rest);

    if (char const* schemeEnd = std::strstr(rest, "://")) {
        scheme = XString(rest, uint32_t(schemeEnd - rest));
        rest = schemeEnd + 3;
    }
    if (char const* at = std::strchr(rest, '@')) {
        if (at != rest)
            SplitAt(rest, at, ':', user, password);
        rest = at + 1;
    }
    // The first component is the authority, with or without a scheme.
    char const* slash = std::strchr(rest, '/');
    char const* authorityEnd = slash != nullptr ? slash : end;
    if (authorityEnd != rest)
        SplitAt(rest, authorityEnd, ':', host, port);
    rest = slash != nullptr ? slash + 1 : end;

    for (slash = std::strchr(rest, '/'); slash != nullptr; slash = std::strchr(rest, '/')) {
        // Two slashes in a row add no segment, so "a//b" gives "a" and "b".
        if (slash != rest)
            segments.Append(new XString(Decoded(rest, slash)));
        rest = slash + 1;
    }
    char const* query = std::strchr(rest, '?');
    char const* lastEnd = query != nullptr ? query : end;
    if (lastEnd != rest)
        segments.Append(new XString(Decoded(rest, lastEnd)));
    if (query == nullptr)
        return;

    for (char const* piece = query + 1;;) {
        char const* amp = std::strchr(piece, '&');
        char const* pieceEnd = amp != nullptr ? amp : end;
        // Only the first "=" of a piece separates: "x=1=2" gives the value "1=2". A piece without
        // "=" is dropped, and "x=" gives an empty value.
        char const* equals = static_cast<char const*>(std::memchr(piece, '=', size_t(pieceEnd - piece)));
        if (equals != nullptr) {
            XURIParameter* p = new XURIParameter;
            p->key = Decoded(piece, equals);
            p->value = Decoded(equals + 1, pieceEnd);
            // No earlier parameter with the same key is looked for here, unlike in AddParameter.
            parameters.Add(p);
        }
        if (amp == nullptr)
            break;
        piece = amp + 1;
    }
}

// --- Query values ---

XString const* XURI::Find(char const* key) const
{
    // The pointer returned leads into the stored parameter, so it must not be used after the
    // parameters are cleared.
    XURIParameter probe;
    probe.key = Safe(key);
    auto const* found = static_cast<XURIParameter const*>(parameters.FindByKey(&probe));
    return found != nullptr ? &found->value : nullptr;
}

void XURI::AddParameter(XString const& key, XString const& value)
{
    // Only the value is replaced; the key keeps its first spelling, so the order of the list stays
    // valid. The cast is allowed because the parameter was created non-const.
    if (XString const* existing = Find(key.Get())) {
        *const_cast<XString*>(existing) = value;
        return;
    }
    XURIParameter* p = new XURIParameter;
    p->key = key;
    p->value = value;
    parameters.Add(p);
}

void XURI::SetString(char const* key, XString const& value)
{
    AddParameter(XString(Safe(key)), value);
}

void XURI::SetString(char const* key, char const* value)
{
    AddParameter(XString(Safe(key)), XString(Safe(value)));
}

void XURI::SetBool(char const* key, bool value)
{
    SetString(key, value ? "True" : "False");
}

void XURI::SetInt(char const* key, int32_t value)
{
    // The longest number, -2147483648, takes 11 characters and the terminating zero.
    char buffer[16];
    SetString(key, XItoA(value, buffer, 10));
}

void XURI::SetDate(char const* key, XDate const& date)
{
    SetString(key, date.ToString("YYYYMMDD"));
}

namespace {

// The result of a getter and whether it differs from the default; a missing
// key never differs.
template <typename T>
T Answer(T const& result, T const& def, bool present, bool* differs)
{
    if (differs != nullptr)
        *differs = present && !(result == def);
    return result;
}

// The number a text of decimal digits only spells, when it fits 32 bits.
bool ParseDigits(XString const& text, uint32_t& number)
{
    if (text.Length() == 0)
        return false;
    uint64_t n = 0;
    for (uint32_t i = 0; i < text.Length(); ++i) {
        char const c = *text[i];
        if (!XIsDigit(c))
            return false;
        // Checking the limit after each digit keeps n small enough for 64 bits however long the
        // text is. "4294967295" is accepted, "4294967296" is not.
        n = n * 10 + uint64_t(c - '0');
        if (n > 0xFFFFFFFFu)
            return false;
    }
    number = uint32_t(n);
    return true;
}

}  // namespace

XString XURI::GetString(char const* key, XString const& def, bool* differs) const
{
    XString const* value = Find(key);
    // A key with an empty value counts as present, so the answer is the empty text and not the
    // default.
    return Answer(value != nullptr ? *value : def, def, value != nullptr, differs);
}

bool XURI::GetBool(char const* key, bool def, bool* differs) const
{
    XString const* value = Find(key);
    bool result = def;
    // An empty value gives the default; other text is true only if it spells "True" in any case,
    // so "1" is false.
    if (value != nullptr && value->Length() != 0)
        result = value->CompareCI("True") == 0;
    return Answer(result, def, value != nullptr, differs);
}

uint32_t XURI::GetLong(char const* key, uint32_t def, bool* differs) const
{
    XString const* value = Find(key);
    uint32_t result = def;
    // An empty text, a sign, any other character that is no digit, or a number beyond 32 bits
    // gives the default.
    if (value == nullptr || !ParseDigits(*value, result))
        result = def;
    return Answer(result, def, value != nullptr, differs);
}

uint32_t XURI::GetLongInRange(char const* key, uint32_t def, uint32_t min, uint32_t max, bool* differs) const
{
    uint32_t result = GetLong(key, def);
    // min is included and max is not: from 1 to 10 with default 5, "10" gives 5. The default
    // itself is not checked.
    if (result < min || result >= max)
        result = def;
    // Compares the final answer, so a value replaced by the default reports no difference.
    return Answer(result, def, Find(key) != nullptr, differs);
}

uint32_t XURI::GetLongClamped(char const* key, uint32_t def, uint32_t min, uint32_t max, bool* differs) const
{
    uint32_t result = GetLongInRange(key, def, min, max);
    // Reached only if the default lies outside the range too. From 1 to 10, "12" gives 5 with
    // default 5, but with default 0 it gives 1.
    if (result < min || result >= max)
        result = min;
    return Answer(result, def, Find(key) != nullptr, differs);
}

int32_t XURI::GetIntInRange(char const* key, int32_t def, int32_t min, int32_t max, bool* differs) const
{
    // A negative default survives the way through unsigned and back. Numbers above 2147483647 turn
    // negative: "4294967295" is tested against the range as -1.
    int32_t result = int32_t(GetLong(key, uint32_t(def)));
    if (result < min || result >= max)
        result = def;
    return Answer(result, def, Find(key) != nullptr, differs);
}

int32_t XURI::GetIntClamped(char const* key, int32_t def, int32_t min, int32_t max, bool* differs) const
{
    int32_t result = GetIntInRange(key, def, min, max);
    // As in GetLongClamped, min steps in only for a default outside the range. If the key is
    // missing, the answer may then be min, yet differs is set to false.
    if (result < min || result >= max)
        result = min;
    return Answer(result, def, Find(key) != nullptr, differs);
}

XDate XURI::GetDate(char const* key, XDate const& def, bool* differs) const
{
    XString const* value = Find(key);
    XDate result = def;
    if (value != nullptr) {
        XDate parsed;
        parsed.FromString("YYYYMMDD", value->Get());
        // A text that leaves the date null keeps the default, and differs is then false although
        // the key is present.
        if (!parsed.IsNull())
            result = parsed;
    }
    return Answer(result, def, value != nullptr, differs);
}
