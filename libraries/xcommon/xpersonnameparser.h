// XPersonNameParser: splits a full name given as one field into last name,
// first name, middle name and salutation, either by a name format ("L, F M",
// "F M L", fixed widths as in "L15F10") or, without one, by built-in rules
// for the comma form ("Smith, John Paul") and the natural form
// ("Dr John Paul Smith"). The parts are written into the caller's strings.
#pragma once

#include <cstdint>

#include "xstring.h"

class XPersonNameParser
{
public:
    enum PartKind { kLast = 0, kFirst = 1, kMiddle = 2, kSalutation = 3, kNone = -1 };

    explicit XPersonNameParser(char const* format);

    // Reads a name format; true when it holds at least one part letter.
    bool SetFormat(char const* format);

    // Splits the full name. A part that neither the format nor the rule that
    // applies sets keeps the value it had.
    void Parse(XString& last, XString& first, XString& middle, XString& salutation,
               XString const& fullName) const;

    // "Mr.", "Mr", "Ms.", "Ms", "Mrs.", "Mrs", "Miss", "Dr.", "Dr", any case.
    static bool IsSalutation(XString const& word);

    // The part kind of a format letter: L 0, F 1, M 2, S 3, anything else -1.
    static int ConvertToControlChar(int letter);

private:
    void ParseSeparated(XString* parts[4], XString const& fullName) const;
    void ParseFixed(XString* parts[4], XString const& fullName) const;
    static void ParseBuiltIn(XString& last, XString& first, XString& middle, XString& salutation,
                             XString const& fullName);

    XString m_Separators[5];        // before part 1, between parts, after part 4
    uint32_t m_SeparatorLengths[5];
    bool m_FixedWidths;             // part letters and no separator character
    bool m_NoFormat;                // no part letter: the built-in rules apply
    int32_t m_PartKinds[4];         // PartKind of each part in format order
    uint32_t m_PartWidths[4];       // 0 when no width was given
};
