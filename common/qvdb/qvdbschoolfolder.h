// QVDBSchoolFolder: where a school's database lies in its district
// database: the sub-folder named by the school's ID. The ID comes from
// outside (a school configuration, an import, a card), and deleting a
// school's database deletes that folder with everything in it, so an ID that
// would name anything but one sub-folder ("" or "." the district folder
// itself, ".." its parent, a '/' a deeper or other path, a NUL a shorter
// name) is refused before any path is made from it. Plain static functions.
#pragma once

#include "xfilespec.h"
#include "xstring.h"

class QVDBSchoolFolder {
public:
    // Throws XException ("Invalid school ID: %s", code 0) for an ID that is
    // empty, "." or "..", or that holds '/' or NUL; returns otherwise.
    static void CheckID(XString const& id);
    static bool IsValidID(XString const& id);

    // The district folder with the sub-folder named by the (checked) ID.
    static XFileSpec Spec(XFileSpec const& districtFolder, XString const& id);
};
