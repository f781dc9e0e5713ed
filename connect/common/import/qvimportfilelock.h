// The importer's test whether a file is locked: it carries the immutable
// attribute, or it cannot be opened for reading. A file that is merely not
// writable (mode 0444) is not locked: the importer only reads it.
// A file that does not exist is not locked (callers test existence first).
#pragma once

#include "xfilespec.h"

bool QVImportFileLocked(XFileSpec const& spec);
