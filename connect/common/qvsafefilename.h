// QVSafeFileName: a text from outside (a school's display name, the file
// name of a URL) made into the name of one file or folder inside a chosen
// folder: '/', NUL and a leading '.' become '_', and an empty name is "_",
// so the name can't reach another folder, be cut short, be hidden or name
// the folder itself or its parent.
#pragma once

#include "xstring.h"

XString QVSafeFileName(XString const& name);
