/*
 * Reads a name format into up to four part slots, which then drive both splitting and building.
 * Separator i stands before slot i and separator i + 1 after it, and both directions rely on that.
 * Parse picks one of three ways: the built-in rules when there is no part letter, cuts at fixed
 * positions when the format has no separator character, and otherwise a scan from separator to
 * separator.
 */
#include "xpersonnameparser.h"

#include <cstring>

#include "xstrutil.h"

namespace {

// Splits "word rest" at the first space: word before it, rest (trimmed)
// after it. False when there is no space.
bool SplitFirstWord(XString const& text, XString& word, XString& rest)
{
    uint32_t space = text.CharPos(' ');
    if (space >= text.Length())
        return false;
    // The word is held in w until the rest has been read, so word or rest may be the same string
    // as text.
    XString w = text.UpToPos(space);
    rest = text.FromPosToEnd(space + 1);
    rest.Trim();
    word = w;
    return true;
}

} // namespace

XPersonNameParser::XPersonNameParser(char const* format)
{
    m_Result[0] = 0;
    SetFormat(format);
}

char const* XPersonNameParser::Format(char const* last, char const* first, char const* middle,
                                      char const* salutation)
{
    char const* const byKind[4] = {last, first, middle, salutation};
    char const* texts[4];
    int count = 0;  // the number of the last slot with text
    for (int i = 0; i < 4; ++i) {
        texts[i] = m_PartKinds[i] == kNone ? nullptr : byKind[m_PartKinds[i]];
        if (texts[i] != nullptr && texts[i][0] != 0)
            count = i + 1;
    }

    size_t length = 0;
    // Appends at most most characters of text (0: all of it), cut to the room left.
    auto append = [&](char const* text, size_t most) {
        size_t room = kResultSize - 1 - length;
        if (most == 0 || most > room)
            most = room;
        size_t n = strnlen(text, most);
        memcpy(m_Result + length, text, n);
        length += n;
    };
    if (count > 0)
        append(m_Separators[0].Get(), 0);
    // With "L, F M" and no middle name, count is 2 and the result is "Smith, John". With the first
    // name missing instead, its slot and the space after it are skipped, giving "Smith, Paul".
    for (int i = 0; i < count; ++i) {
        if (texts[i] == nullptr || texts[i][0] == 0)
            continue;
        append(texts[i], m_PartWidths[i]);
        if (i + 1 < count)
            append(m_Separators[i + 1].Get(), 0);
    }
    m_Result[length] = 0;
    return m_Result;
}

int XPersonNameParser::ConvertToControlChar(int letter)
{
    switch (letter) {
    case 'L':
    case 'l':
        return kLast;
    case 'F':
    case 'f':
        return kFirst;
    case 'M':
    case 'm':
        return kMiddle;
    case 'S':
    case 's':
        return kSalutation;
    default:
        return kNone;
    }
}

bool XPersonNameParser::IsSalutation(XString const& word)
{
    static char const* const kSalutations[] = {"Mr.", "Mr", "Ms.", "Ms", "Mrs.", "Mrs", "Miss", "Dr.", "Dr"};
    for (char const* s : kSalutations)
        if (word.CompareCI(s) == 0)
            return true;
    return false;
}

bool XPersonNameParser::SetFormat(char const* format)
{
    // Everything is reset first, so a null or empty format leaves the parser on the built-in rules
    // with nothing left of an earlier format.
    for (int i = 0; i < 5; ++i) {
        m_Separators[i] = "";
        m_SeparatorLengths[i] = 0;
    }
    for (int i = 0; i < 4; ++i) {
        m_PartKinds[i] = kNone;
        m_PartWidths[i] = 0;
    }
    m_NoFormat = true;
    m_FixedWidths = false;
    if (!format || !*format)
        return false;

    m_FixedWidths = true;
    int parts = 0;
    // "L, F M" gives the kinds L, F and M with ", " and " " as separators 1 and 2; "L15F10" gives
    // widths 15 and 10 and no separators. An l, f, m or s in either case counts as a part letter
    // even inside a word, and digits are a width only right after one.
    for (char const* p = format; *p;) {
        int kind = ConvertToControlChar(*p);
        if (kind != kNone) {
            m_NoFormat = false;
            if (parts == 4)
                break; // a fifth part letter ends the format
            ++p;
            uint32_t width = 0;
            while (XIsDigit(*p))
                width = width * 10 + uint32_t(*p++ - '0');
            m_PartKinds[parts] = kind;
            m_PartWidths[parts] = width;
            ++parts;
        } else {
            char c[2] = {*p++, 0};
            m_Separators[parts] += c;
            ++m_SeparatorLengths[parts];
            m_FixedWidths = false;
        }
    }
    if (m_NoFormat)
        m_FixedWidths = false;
    return !m_NoFormat;
}

void XPersonNameParser::Parse(XString& last, XString& first, XString& middle, XString& salutation,
                              XString const& fullName) const
{
    if (m_NoFormat) {
        ParseBuiltIn(last, first, middle, salutation, fullName);
        return;
    }
    // Indexed by PartKind, so the order must follow the enum.
    XString* parts[4] = {&last, &first, &middle, &salutation};
    if (m_FixedWidths)
        ParseFixed(parts, fullName);
    else
        ParseSeparated(parts, fullName);
}

// "Smith, John Paul" with "L, F M": the last name ends at the comma at 5, the comma and space are
// skipped to reach 7, the first name ends at the space at 11, and the text from 12 is the middle
// name.
void XPersonNameParser::ParseSeparated(XString* parts[4], XString const& fullName) const
{
    char const* text = fullName.Get();
    uint32_t len = fullName.Length();
    uint32_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        // Skip the leading separator: each of its characters in turn, every
        // consecutive occurrence of it.
        XString const& sep = m_Separators[i];
        for (uint32_t k = 0; k < m_SeparatorLengths[i]; ++k)
            while (pos < len && text[pos] == *sep[k])
                ++pos;
        if (m_PartKinds[i] == kNone)
            continue;
        XString const& next = m_Separators[i + 1];
        uint32_t end = pos;
        // Any one character of the next separator ends the part, not only the whole separator.
        // With no next separator the part runs to the end of the name.
        while (end < len && !(m_SeparatorLengths[i + 1] && std::memchr(next.Get(), text[end], next.Length())))
            ++end;
        XString token = fullName.FromPosToPos(pos, end);
        if (m_PartWidths[i])
            token.LimitLen(m_PartWidths[i]);
        *parts[m_PartKinds[i]] = token;
        // Goes on from the end of the uncut part, so what LimitLen removed doesn't spill into the
        // next one.
        pos = end;
    }
}

// With "L15F10" the last name comes from positions 0 to 14 and the first name from 15 to 24;
// trimming removes the column padding.
void XPersonNameParser::ParseFixed(XString* parts[4], XString const& fullName) const
{
    uint32_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        if (m_PartKinds[i] == kNone)
            continue;
        XString token = fullName.FromPosToPos(pos, pos + m_PartWidths[i]);
        token.Trim();
        *parts[m_PartKinds[i]] = token;
        pos += m_PartWidths[i];
    }
}

// A string is written only where a rule reaches it: "John Smith" leaves middle as the caller had
// it, while a single word clears the other three parts.
void XPersonNameParser::ParseBuiltIn(XString& last, XString& first, XString& middle, XString& salutation,
                                     XString const& fullName)
{
    bool haveSalutation = false;
    XString word, rest;
    uint32_t comma = fullName.CharPos(',');
    if (comma < fullName.Length()) {
        // "Last, [Salutation] First Middle"
        last = fullName.UpToPos(comma);
        XString given = fullName.FromPosToEnd(comma + 1);
        given.Trim();
        first = given;
        if (SplitFirstWord(given, word, rest)) {
            if (!IsSalutation(word)) {
                first = word;
                middle = rest;
                salutation = "";
            } else {
                salutation = word;
                haveSalutation = true;
                first = rest;
                XString firstWord, more;
                if (SplitFirstWord(rest, firstWord, more)) {
                    first = firstWord;
                    middle = more;
                }
            }
        }
    } else if (!SplitFirstWord(fullName, word, rest)) {
        last = fullName;
        first = "";
        middle = "";
        salutation = "";
        return;
    } else {
        // "[Salutation] First [Middle] Last"
        if (IsSalutation(word)) {
            salutation = word;
            // Keeps the check at the end from replacing this salutation: in "Dr Miss Smith", Miss
            // stays the first name.
            haveSalutation = true;
            XString firstWord, remainder;
            if (!SplitFirstWord(rest, firstWord, remainder)) {
                // "Dr Smith": a single word after the salutation is the last name.
                last = rest;
                first = "";
                return;
            }
            first = firstWord;
            last = remainder;
        } else {
            first = word;
            salutation = "";
            last = rest;
        }
        // Here last holds all that follows the first name: "Paul Smith" becomes middle Paul and
        // last Smith, and "Paul Lee Smith" leaves "Lee Smith" as the last name.
        XString middleWord, remainder;
        if (SplitFirstWord(last, middleWord, remainder)) {
            middle = middleWord;
            last = remainder;
        }
    }

    // A lone salutation in the first name's place ("Smith, Mr") is taken as
    // the salutation; only a whole salutation word counts, so first names
    // that merely begin like one ("Mrinal") stay first names.
    if (!haveSalutation && IsSalutation(first)) {
        salutation = first;
        first = "";
    }
}
