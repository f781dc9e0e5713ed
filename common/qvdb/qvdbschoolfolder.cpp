/*
 * Turns a school ID into its folder path under a district; Spec runs CheckID first, so a refused
 * ID throws before any path is built.
 */
#include "qvdbschoolfolder.h"

#include <cstring>

#include "xexception.h"

bool QVDBSchoolFolder::IsValidID(XString const& id)
{
    char const* text = id.Get();
    uint32_t const length = id.Length();
    // memchr searches the counted length, so a NUL inside is found before strcmp, which stops at
    // one.
    if (length == 0 || std::memchr(text, 0, length) != nullptr || std::memchr(text, '/', length) != nullptr)
        return false;
    return std::strcmp(text, ".") != 0 && std::strcmp(text, "..") != 0;
}

void QVDBSchoolFolder::CheckID(XString const& id)
{
    if (!IsValidID(id))
        XException::ThrowFHelper(0, "Invalid school ID: %s", id.Get());
}

XFileSpec QVDBSchoolFolder::Spec(XFileSpec const& districtFolder, XString const& id)
{
    CheckID(id);
    XFileSpec folder(districtFolder);
    folder.AppendFolder(id);
    return folder;
}
