#pragma once
// XCommandLine: the program's arguments and the switch queries on them. A
// switch is one argument: any switch character, the switch name and the value
// written directly behind it ("-oFolder"). The command line owns its argument
// strings; every query returns a new value that belongs to the caller.

#include <cstdint>

#include "xfilespec.h"
#include "xstring.h"
#include "xvector.h"

class XCommandLine {
public:
    // The program's arguments; argument 0 (the program name) is skipped.
    XCommandLine(int count, char* const* arguments);
    // The arguments split from one text (see FromString).
    explicit XCommandLine(XString const& text);
    ~XCommandLine();

    // Splits a text into arguments and appends them: a space outside double
    // quotes separates arguments; quotes group and are never kept.
    void FromString(XString const& text);

    // Some argument matches the name: its text after the first character
    // begins with the name, compared case-insensitively.
    bool HasParam(char const* name) const;
    // The rest of the first matching argument behind the name, or the default.
    XString ParamValue(char const* name, XString const& defaultValue) const;
    XString ParamValue(char const* name, char const* defaultValue) const;
    // The value read as a flag: missing or empty gives the default, "0" false,
    // anything else true.
    bool ParamValue(char const* name, bool defaultValue) const;
    // The value as a folder (ending in "/" when not empty); throws for a
    // relative path.
    XFileSpec ParamFolder(char const* name, XFileSpec const& defaultFolder) const;

    // The arguments, each preceded by " -".
    XString ToString() const;

private:
    XCommandLine(XCommandLine const&) = delete;
    XCommandLine& operator=(XCommandLine const&) = delete;

    XString const* FindMatch(char const* name) const;

    XVector m_arguments;  // owned XString objects, in order
};
