/*
 * Helpers shared by the master lists: they collect what a list needs from the application, format
 * names and dates, and build columns from a table of rows. AddListColumns gets a column from
 * AddListColumn for each usable row and attaches a field to it. The row's id is stored as the
 * column's kind, which ListColumnById searches for. A context only points at things the
 * application holds, so it must not outlive them.
 */
#include "masterlist.h"

#include "suiteprefs.h"
#include "viewerapp.h"
#include "xdate.h"
#include "xpersonnameparser.h"
#include "xuitext.h"
#include "xuicolumn.h"
#include "xuiimage.h"

MasterListContext MasterListContextOf(ViewerApp& app)
{
    MasterListContext context;
    context.school = app.SchoolDB();
    context.longNames = &app.Suite().LongFormatter();
    context.shortNames = &app.Suite().ShortFormatter();
    context.images = &app.Images();
    return context;
}

XString ListShortName(MasterListContext const& context, char const* last, char const* first)
{
    // Without a formatter the last name stands alone and the first name is dropped.
    if (context.shortNames == nullptr)
        return XString(XUISafeStr(last));
    return XString(XUISafeStr(context.shortNames->Format(last, first, nullptr, nullptr)));
}

XUIImage* ListImage(XUIImage const* images, uint32_t count, uint32_t n)
{
    // Cells carry non-const image pointers; the lists never change them.
    return images != nullptr && n < count ? const_cast<XUIImage*>(&images[n]) : nullptr;
}

XString ListDateText(uint32_t day, bool shortForm)
{
    XDate const date(day);
    return date.IsNull() ? XString("") : date.ToString(XDate::SystemFormat(shortForm));
}

XUIColumn* AddListColumn(XUIDataSource& list, int32_t widthChars, uint32_t flags, int32_t id)
{
    XUIColumn* column = list.Column(0);
    // A lone column with no field yet is taken over, so it does not stand empty before the new
    // ones. AddListColumns attaches a field before it asks again, which is why its second call
    // makes a new column instead of changing the first.
    if (list.ColumnCount() == 1 && column->Fields().FieldCount() == 0) {
        column->SetWidthChars(widthChars);
        column->SetFlags(flags);
    } else {
        column = new XUIColumn(&list, widthChars, flags);  // appends itself
    }
    column->SetKind(id);
    return column;
}

XUIColumn* ListColumnById(XUIDataSource const& list, int32_t id)
{
    for (int32_t n = 0; n < list.ColumnCount(); ++n)
        if (list.Column(n)->Kind() == id)
            return list.Column(n);
    return nullptr;
}

void AddListColumns(RecordList& list, XDBTable* table, uint32_t flags, ListColumnRow const* rows, size_t count)
{
    for (size_t n = 0; n < count; ++n) {
        ListColumnRow const& row = rows[n];
        XDBIndex* index = row.index(table);
        // A row flag of 0 means unconditional; otherwise one shared bit is enough. A missing index
        // drops the row whatever the flags say.
        if ((row.flag != 0 && (flags & row.flag) == 0) || index == nullptr)
            continue;
        XUIColumn* column = AddListColumn(list, row.widthChars, row.columnFlags, row.id);
        auto* field = new RecordColumn(column, row.title, table, index, row.exact, row.prefix, row.textString,
                                       row.dateSetter);  // joins the column's fields
        field->SetVisibleFirst(row.visibleFirst);
    }
}
