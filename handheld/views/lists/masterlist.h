#pragma once
// What the master lists read beyond their own table: the open school's
// database, the user's name formats and the application's image lists;
// and the small texts and pictures their cells share.

#include <cstddef>
#include <cstdint>

#include "recordlist.h"
#include "xdate.h"
#include "xdbrecord.h"
#include "xstring.h"
#include "xuicolumn.h"

class QVDBSchool;
class QVDBSchoolDatabase;
class ViewerApp;
class XPersonNameParser;
class XUIColumn;
class XUIDataSource;
class XUIImage;
struct ViewerImageLists;

struct MasterListContext {
    QVDBSchoolDatabase* school = nullptr;
    // The user's long and short name formats.
    XPersonNameParser* longNames = nullptr;
    XPersonNameParser* shortNames = nullptr;
    // Null: the image columns show nothing.
    ViewerImageLists const* images = nullptr;
};

// The open school's context in the application (school null without one).
MasterListContext MasterListContextOf(ViewerApp& app);

// A last and first name in the user's short name format (the last name
// alone without one).
XString ListShortName(MasterListContext const& context, char const* last, char const* first);
// Image n of a list of count images, or null outside it.
XUIImage* ListImage(XUIImage const* images, uint32_t count, uint32_t n);
// A raw day number in the locale's short or long date format; "" for none.
XString ListDateText(uint32_t day, bool shortForm);

// A column of the list with the id (its kind); the list's first column,
// made without fields, serves as the first one asked for.
XUIColumn* AddListColumn(XUIDataSource& list, int32_t widthChars, uint32_t flags, int32_t id);
// The column of the list with the id, or null.
XUIColumn* ListColumnById(XUIDataSource const& list, int32_t id);

// fill(id, cell) for each of the n requested columns (indexes) that exists.
template <class Fill>
void FillCellsById(XUIDataSource const& list, int32_t n, int32_t const* columns, XUICell* cells, Fill fill)
{
    for (int32_t i = 0; i < n; ++i)
        if (XUIColumn const* column = list.Column(columns[i]))
            fill(column->Kind(), cells[i]);
}

// A date search's setter: the date into fixed word Word of the key.
template <int Word>
void PutDateWord(XDBRecord& key, XDate const& date)
{
    key.PutUInt32(Word, date.Raw());
}

using ListIndexOf = XDBIndex* (*)(XDBTable* table);

// One column of a list with a single field over the list's own table.
struct ListColumnRow {
    int32_t id;
    int32_t widthChars;
    uint32_t columnFlags;
    uint32_t flag;  // the imported-fields bit it needs; 0: always
    char const* title;
    ListIndexOf index;
    XDBCompareFunc exact;
    XDBCompareFunc prefix;
    int32_t textString;  // -1: no text search
    RecordDateSetter dateSetter;
    bool visibleFirst;  // whether the index keeps the visible records first
};

// The rows whose flag is in flags (and whose index is registered) as
// columns of list over table.
void AddListColumns(RecordList& list, XDBTable* table, uint32_t flags, ListColumnRow const* rows, size_t count);
