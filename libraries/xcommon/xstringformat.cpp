/*
 * Reshapes strings either in their own buffer or by building a second string and assigning it
 * back. Abbreviate chains several of the edits, from mild to harsh, and returns as soon as the
 * text fits. The three scramblers share one loop, with switches for letters and digits.
 */
#include "xstringformat.h"

#include <cstring>

#include "xstrutil.h"
#include "xutil.h"

bool XStringFormat::IsCased(char const* text)
{
    bool upper = false, lower = false;
    for (; *text; ++text) {
        upper = upper || XIsUpper(*text);
        lower = lower || XIsLower(*text);
    }
    return upper && lower;
}

bool XStringFormat::ContainsAllAlphaNumeric(char const* text)
{
    return XStrAllAlNum(text);
}

bool XStringFormat::IsRomanNumeral(char const* text)
{
    return XStrContainsOnly(text, "IiVvXxLlCcMm");
}

void XStringFormat::CaseRomanNumerals(XString& text)
{
    uint32_t n = text.Length();
    uint32_t start = 0;
    // Runs one step past the last character, so that the end of the text closes the last word as a
    // space or point does.
    for (uint32_t i = 0; i <= n; ++i) {
        char c = i < n ? *text[i] : '\0';
        if (i == n || c == ' ' || c == '.') {
            bool roman = true;
            // strchr also finds the NUL that ends its set, so a NUL inside the text needs its own
            // test to count as not Roman.
            for (uint32_t j = start; j < i && roman; ++j)
                roman = std::strchr("IiVvXxLlCcMm", *text[j]) != nullptr && *text[j] != '\0';
            if (roman)
                for (uint32_t j = start; j < i; ++j)
                    *text[j] = static_cast<char>(XToUpper(*text[j]));
            start = i + 1;
        }
    }
}

void XStringFormat::CaseAsProperName(XString& text)
{
    char previous = '\0';
    for (uint32_t i = 0; i < text.Length(); ++i) {
        char c = *text[i];
        bool upper = i == 0 || previous == ' ' || previous == '\'' || previous == '-' || previous == '`' ||
                     previous == '/';
        *text[i] = static_cast<char>(upper ? XToUpper(c) : XToLower(c));
        previous = c;
    }
}

void XStringFormat::ToCommaSepInteger(XString& text)
{
    uint32_t n = text.Length();
    if (n == 0 || !text.IsInteger())
        return;
    // The first group takes the remainder: 7 digits leave 1, so 1234567 becomes 1,234,567. Without
    // a remainder it takes three, which avoids a leading comma.
    uint32_t first = n % 3 ? n % 3 : 3;
    XString out(text.Get(), first);
    for (uint32_t i = first; i < n; i += 3) {
        out += ",";
        out += XString(text[i], 3);
    }
    text = out;
}

void XStringFormat::Pluralize(XString& text)
{
    uint32_t n = text.Length();
    if (n == 0)
        return;
    text += *text[n - 1] == 's' ? "es" : "s";
}

XString XStringFormat::FormatAsPhone(XString const& area, XString const& exchange, XString const& number)
{
    // An empty part passes IsInteger, so three empty parts give ()--.
    if (!area.IsInteger() || !exchange.IsInteger() || !number.IsInteger())
        return XString("invalid phone number");
    XString out("(");
    out += area;
    out += ")-";
    out += exchange;
    out += "-";
    out += number;
    return out;
}

namespace {

// Drops repeated letters (case-insensitively), an H after G, and turns CK
// into K.
void CollapseCharacters(XString& text)
{
    XString out;
    // The result never outgrows the input, so full size is enough and the end is cut to the kept
    // count.
    out.Resize(text.Length());
    uint32_t kept = 0;
    int previous = 0;
    for (uint32_t i = 0; i < text.Length(); ++i) {
        char c = *text[i];
        int upper = XToUpper(c);
        if (previous != 0 && upper == previous) {
            // a repeat: dropped
        } else if (upper == 'H' && previous == 'G') {
            // GH: the H is dropped
        } else if (upper == 'K' && previous == 'C') {
            // The K takes the place of the C already written: Back becomes Bak.
            if (kept > 0)
                *out[kept - 1] = c;
        } else {
            *out[kept++] = c;
        }
        // Set for dropped characters too, so a run of three equal letters shrinks to one.
        previous = upper;
    }
    out.Resize(kept);
    text = out;
}

} // namespace

void XStringFormat::Abbreviate(XString& text, uint32_t max)
{
    if (text.Length() <= max)
        return;
    text.ReplaceStr("Percent", "%");
    text.ReplaceStr("percent", "%");
    if (text.Length() <= max)
        return;
    CollapseCharacters(text);
    if (text.Length() <= max)
        return;
    if (text.StrChr(' ') != nullptr) {
        // Text in a single case gets capitals at its word starts, which still mark the words once
        // the spaces are gone.
        if (!IsCased(text))
            CaseAsProperName(text);
        text.RemoveChars(" ");
    }
    if (text.Length() <= max)
        return;
    // Capital vowels stay, so a word's initial survives.
    text.RemoveChars("aeiou");
    text.LimitLen(max);
}

namespace {

void Scramble(XString& text, bool letters, bool digits)
{
    // A number is drawn only for a character that is replaced, so the same text, switches and
    // start value give the same result.
    for (uint32_t i = 0; i < text.Length(); ++i) {
        char& c = *text[i];
        if (letters && XIsUpper(c))
            c = static_cast<char>('A' + XRandom(26));
        else if (letters && XIsLower(c))
            c = static_cast<char>('a' + XRandom(26));
        else if (digits && XIsDigit(c))
            c = static_cast<char>('0' + XRandom(10));
    }
}

} // namespace

void XStringFormat::ScrambleAlphaNumChars(XString& text)
{
    Scramble(text, true, true);
}

void XStringFormat::ScrambleAlphaChars(XString& text)
{
    Scramble(text, true, false);
}

void XStringFormat::ScrambleNumChars(XString& text)
{
    Scramble(text, false, true);
}
