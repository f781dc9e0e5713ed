// XPersonNameParser: splits a full name given as one field into last name,
// first name, middle name and salutation, either by a name format ("L, F M",
// "F M L", fixed widths as in "L15F10") or, without one, by built-in rules
// for the comma form ("Smith, John Paul") and the natural form
// ("Dr John Paul Smith"). The parts are written into the caller's strings.
// The same format also builds a display name from the parts (Format): the
// handheld shows every person's name that way.
#pragma once

#include <cstdint>

#include "xstring.h"

class XPersonNameParser
{
public:
    enum PartKind { kLast = 0, kFirst = 1, kMiddle = 2, kSalutation = 3, kNone = -1 };
    enum { kResultSize = 256 };

    explicit XPersonNameParser(char const* format);

    // Reads a name format; true when it holds at least one part letter.
    bool SetFormat(char const* format);

    // Splits the full name. A part that neither the format nor the rule that
    // applies sets keeps the value it had.
    void Parse(XString& last, XString& first, XString& middle, XString& salutation,
               XString const& fullName) const;

    // Builds a display name from the parts in the format's order, each cut
    // to its width. A missing or empty part adds neither its text nor the
    // format's text after it; the text before the first part starts a name
    // with any part, and nothing follows the last part shown ("L (F)" gives
    // "Smith (John"). The result holds at most kResultSize - 1 characters and
    // stays valid until the next Format on this object. Any part may be null.
    char const* Format(char const* last, char const* first, char const* middle, char const* salutation);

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
    char m_Result[kResultSize];     // the last name that Format built
};
