/*
 * Goes through a copy by its length, so NULs inside are found and the length stays.
 */
#include "qvsafefilename.h"

XString QVSafeFileName(XString const& name)
{
    if (name.Length() == 0)
        return XString("_");
    XString safe(name);
    for (uint32_t i = 0; i < safe.Length(); ++i) {
        char* c = safe[i];
        if (*c == '/' || *c == 0 || (i == 0 && *c == '.'))
            *c = '_';
    }
    return safe;
}
