// The field dictionary's rows: every header name the importer understands,
// bound to its field id (-1 ignored column, -2 "Concat", 0 to 552 fields).
// QVUniversalImport::ResetFieldDefs registers the rows one by one; a name
// ending in "#" also brings the name with "N" in place of the "#" and the
// name without it. Several rows may share an id (a row holds at most five
// names). The rows are data: adding a name is adding it to a row.
#pragma once

#include <cstdint>

struct QVImportFieldNameRow {
    int32_t ID;
    char const* Names[5];  // null after the row's last name
};

extern QVImportFieldNameRow const kImportFieldNameRows[];
extern uint32_t const kImportFieldNameRowCount;
