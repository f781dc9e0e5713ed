#pragma once
// Preference items that store several registry values under names given at
// construction: a list cell (RowColPref), a list sort (SortPref), a page
// grid's cell and sort (GridStatePref) and a key binding (RecordKeyPref).
// Each is one PrefItem of its set's chain, named by its first value name; a
// composite whose names are null stays in memory and is never stored. A
// value missing from the registry keeps the item's current value. The names
// are not owned (they are string literals).
//
// The list and grid states also travel in page addresses (XURI) as query
// values. XURI reads digits only, so a row or column of -1 written into an
// address is not read back: the current value stays.

#include <cstdint>

#include "registryprefs.h"
#include "xuidatasource.h"
#include "xuikeyevent.h"

class XURI;

// A grid cell: row and column (both -1 until set or loaded) and the grid's
// two constants, the count of title rows and the first column.
class RowColPref : public PrefItem {
public:
    RowColPref(RegistryPrefs* owner, char const* rowName, char const* colName, int32_t titleRows,
               int32_t firstColumn);
    void LoadSave(bool save) override;

    // Integer query values; the current values are the defaults.
    void LoadFromURI(XURI const& address, char const* rowKey, char const* colKey);
    void SaveToURI(XURI& address, char const* rowKey, char const* colKey) const;

    int32_t TitleRows() const { return m_titleRows; }
    int32_t FirstColumn() const { return m_firstColumn; }

    int32_t m_row;
    int32_t m_col;

private:
    char const* m_colName;
    int32_t m_titleRows;
    int32_t m_firstColumn;
};

// A list sort: the sort field's name (a string value) and the direction (a
// 32-bit bool). The spec has no data source.
class SortPref : public PrefItem {
public:
    SortPref(RegistryPrefs* owner, char const* textName, char const* descendingName, char const* field = "",
             bool descending = false);
    void LoadSave(bool save) override;

    void Set(SortSpec const& spec) { m_spec = spec; }
    // A string and a bool query value; the current values are the defaults.
    void LoadFromURI(XURI const& address, char const* textKey, char const* descendingKey);
    void SaveToURI(XURI& address, char const* textKey, char const* descendingKey) const;

    // The same, for a sort kept inside another item (GridStatePref).
    static void LoadSaveSort(RegistryPrefs& owner, char const* textName, char const* descendingName, SortSpec& spec,
                             bool save);
    static void LoadSortFromURI(XURI const& address, char const* textKey, char const* descendingKey,
                                SortSpec& spec);
    static void SaveSortToURI(XURI& address, char const* textKey, char const* descendingKey, SortSpec const& spec);

    SortSpec m_spec;

private:
    char const* m_descendingName;
};

// The four value names of a page grid, in storing order.
struct GridNames {
    char const* row;
    char const* col;
    char const* sortText;
    char const* sortDescending;
};

// A page grid's state: a cell (title rows 1, first column 0) followed by a
// sort (no field, ascending). In an address it uses the keys "GridSelRow",
// "GridSelCol", "GridSortText" and "GridSortDescending".
class GridStatePref : public RowColPref {
public:
    GridStatePref(RegistryPrefs* owner, GridNames const& names);
    void LoadSave(bool save) override;

    void LoadFromURI(XURI const& address);
    void SaveToURI(XURI& address) const;

    SortSpec m_sort;

private:
    char const* m_sortTextName;
    char const* m_sortDescendingName;
};

// A key binding: its command under the key name and its character (or
// application key code) under the char name. A load replaces the binding
// by XUIKeyEvent(command, any kind, character, 0). The default binds
// nothing (command 0).
class RecordKeyPref : public PrefItem {
public:
    RecordKeyPref(RegistryPrefs* owner, char const* keyName, char const* charName);
    void LoadSave(bool save) override;

    XUIKeyEvent m_binding;

private:
    char const* m_charName;
};
