// XStringFormat: static helpers that reshape text for display and for
// anonymised output: case tests, proper-name and Roman-numeral casing,
// thousands separators, plural endings, phone numbers, abbreviation, and
// random scrambling of letters and digits (drawn from XRandom, so a run
// repeats for a given start value). Edits work in place; returned strings belong to
// the caller.
#pragma once

#include "xstring.h"

class XStringFormat {
public:
    // At least one upper-case and one lower-case letter.
    static bool IsCased(char const* text);
    static bool IsCased(XString const& text) { return IsCased(text.Get()); }
    // Every character a letter or a digit; true for the empty text.
    static bool ContainsAllAlphaNumeric(char const* text);
    static bool ContainsAllAlphaNumeric(XString const& text) { return ContainsAllAlphaNumeric(text.Get()); }
    // Every character one of I V X L C M in either case; true for "".
    static bool IsRomanNumeral(char const* text);
    static bool IsRomanNumeral(XString const& text) { return IsRomanNumeral(text.Get()); }

    // Upper-cases each word (words end at ' ' or '.') that is a Roman numeral.
    static void CaseRomanNumerals(XString& text);
    // Upper-cases the first character and each one after ' ', '\'', '-', '`'
    // or '/'; lower-cases all others.
    static void CaseAsProperName(XString& text);
    // Groups an all-digit text in threes with ','; other texts stay.
    static void ToCommaSepInteger(XString& text);
    // Appends "es" after a final 's', else "s"; "" stays "".
    static void Pluralize(XString& text);
    // "(area)-exchange-number", or "invalid phone number" when a part holds
    // a non-digit.
    static XString FormatAsPhone(XString const& area, XString const& exchange, XString const& number);
    // Shortens the text to at most max characters: "Percent" to "%", doubled
    // letters collapsed, spaces removed, lower-case vowels removed, then cut.
    static void Abbreviate(XString& text, uint32_t max);

    static void ScrambleAlphaNumChars(XString& text);
    static void ScrambleAlphaChars(XString& text);
    static void ScrambleNumChars(XString& text);
};
