// QVPicFolder: the file names of one photo folder, listed once, so that the
// photo importer can try many names per person without asking the file
// system each time. A tried name matches an entry of the exact spelling,
// else one that differs only in ASCII case (of several such, the first in
// byte order): school photo folders come from systems whose file names
// ignore case.
//
// Sub-folders are not listed (a folder is never a picture); names whose
// path would pass the 512-character limit cannot be named and are not
// listed either. A value type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xfilespec.h"

class QVPicFolder {
public:
    // Forgets the previous listing and lists the files of the folder. A
    // folder that does not exist (or the null spec) lists nothing.
    void List(XFileSpec const& folder);
    void Clear();

    // The listed name the tried name matches, or null. Valid until the next
    // List or Clear.
    char const* Find(char const* name) const;

    uint32_t Count() const { return static_cast<uint32_t>(m_names.size()); }

private:
    std::vector<std::string> m_names;  // byte order
    std::vector<uint32_t> m_folded;    // positions in m_names, by the upper-cased names
};
