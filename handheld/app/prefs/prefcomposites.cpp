/*
 * Moves small groups of values between memory, the registry and page addresses. Each LoadSave
 * writes its values or reads them back, passing the current ones as defaults. The sort code sits
 * in static functions that SortPref and GridStatePref share, so both store a sort in the same
 * form.
 */
#include "prefcomposites.h"

#include "xuri.h"

RowColPref::RowColPref(RegistryPrefs* owner, char const* rowName, char const* colName, int32_t titleRows,
                       int32_t firstColumn)
    : PrefItem(owner, rowName),
      m_row(-1),
      m_col(-1),
      m_colName(colName),
      m_titleRows(titleRows),
      m_firstColumn(firstColumn)
{
}

void RowColPref::LoadSave(bool save)
{
    if (save) {
        // Registry numbers are unsigned, so -1 is stored as 0xFFFFFFFF and the cast on loading
        // turns it back into -1.
        Owner()->WriteLong(Name(), uint32_t(m_row));
        Owner()->WriteLong(m_colName, uint32_t(m_col));
        return;
    }
    m_row = int32_t(Owner()->ReadLong(Name(), uint32_t(m_row)));
    m_col = int32_t(Owner()->ReadLong(m_colName, uint32_t(m_col)));
}

void RowColPref::LoadFromURI(XURI const& address, char const* rowKey, char const* colKey)
{
    m_row = int32_t(address.GetLong(rowKey, uint32_t(m_row)));
    m_col = int32_t(address.GetLong(colKey, uint32_t(m_col)));
}

void RowColPref::SaveToURI(XURI& address, char const* rowKey, char const* colKey) const
{
    address.SetInt(rowKey, m_row);
    address.SetInt(colKey, m_col);
}

SortPref::SortPref(RegistryPrefs* owner, char const* textName, char const* descendingName, char const* field,
                   bool descending)
    : PrefItem(owner, textName), m_spec(nullptr, field, descending), m_descendingName(descendingName)
{
}

void SortPref::LoadSave(bool save)
{
    LoadSaveSort(*Owner(), Name(), m_descendingName, m_spec, save);
}

void SortPref::LoadFromURI(XURI const& address, char const* textKey, char const* descendingKey)
{
    LoadSortFromURI(address, textKey, descendingKey, m_spec);
}

void SortPref::SaveToURI(XURI& address, char const* textKey, char const* descendingKey) const
{
    SaveSortToURI(address, textKey, descendingKey, m_spec);
}

void SortPref::LoadSaveSort(RegistryPrefs& owner, char const* textName, char const* descendingName,
                            SortSpec& spec, bool save)
{
    if (save) {
        owner.WriteString(textName, spec.Field());
        owner.WriteLong(descendingName, spec.Descending() ? 1 : 0);
        return;
    }
    // Filled with the current field first, so that a missing value leaves it as it was.
    XString field(spec.Field());
    owner.ReadString(textName, field);
    spec.SetField(field.Get());
    spec.SetDescending(owner.ReadBool(descendingName, spec.Descending()));
}

void SortPref::LoadSortFromURI(XURI const& address, char const* textKey, char const* descendingKey,
                               SortSpec& spec)
{
    // The string returned by GetString lives until the end of the statement, long enough for
    // SetField to read it.
    spec.SetField(address.GetString(textKey, spec.Field()).Get());
    spec.SetDescending(address.GetBool(descendingKey, spec.Descending()));
}

void SortPref::SaveSortToURI(XURI& address, char const* textKey, char const* descendingKey, SortSpec const& spec)
{
    address.SetString(textKey, spec.Field());
    address.SetBool(descendingKey, spec.Descending());
}

// Only the row name reaches the PrefItem base. The sort is a plain SortSpec and no item of its
// own, so this class must load and save it itself.
GridStatePref::GridStatePref(RegistryPrefs* owner, GridNames const& names)
    : RowColPref(owner, names.row, names.col, 1, 0),
      m_sort(nullptr, "", false),
      m_sortTextName(names.sortText),
      m_sortDescendingName(names.sortDescending)
{
}

void GridStatePref::LoadSave(bool save)
{
    // The base call handles row and column only; without the line after it the sort would never be
    // stored.
    RowColPref::LoadSave(save);
    SortPref::LoadSaveSort(*Owner(), m_sortTextName, m_sortDescendingName, m_sort, save);
}

void GridStatePref::LoadFromURI(XURI const& address)
{
    // The one-argument version hides the base's three-argument one, so the call names the base
    // class.
    RowColPref::LoadFromURI(address, "GridSelRow", "GridSelCol");
    SortPref::LoadSortFromURI(address, "GridSortText", "GridSortDescending", m_sort);
}

void GridStatePref::SaveToURI(XURI& address) const
{
    RowColPref::SaveToURI(address, "GridSelRow", "GridSelCol");
    SortPref::SaveSortToURI(address, "GridSortText", "GridSortDescending", m_sort);
}

RecordKeyPref::RecordKeyPref(RegistryPrefs* owner, char const* keyName, char const* charName)
    : PrefItem(owner, keyName), m_charName(charName)
{
}

void RecordKeyPref::LoadSave(bool save)
{
    if (save) {
        // Only the command and the value are stored. A binding made for one kind of key event
        // therefore comes back as one for any kind.
        Owner()->WriteLong(Name(), uint32_t(m_binding.command));
        Owner()->WriteLong(m_charName, m_binding.value);
        return;
    }
    // Both values are read before the binding is replaced, because each read takes its default
    // from the old binding.
    int32_t const command = int32_t(Owner()->ReadLong(Name(), uint32_t(m_binding.command)));
    uint32_t const character = Owner()->ReadLong(m_charName, m_binding.value);
    m_binding = XUIKeyEvent(command, XUIKeyEvent::kAnyKind, character, 0);
}
