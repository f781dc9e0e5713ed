// Columns of data sources and their field lists.

#include "xuicolumn.h"

// --- Fields ---

XUIColumnField::XUIColumnField(XUIColumn* column, char const* name) : m_column(column), m_name(name)
{
    // The field registers itself with its column, whose field source deletes it later. A field
    // must therefore be made with new and not deleted elsewhere.
    m_column->Fields().AddField(this);
}

XUIColumnFieldSource::XUIColumnFieldSource(XUIColumn* column) : XUIDataSource(""), m_column(column), m_fields(2) {}

XUIColumnFieldSource::~XUIColumnFieldSource()
{
    for (uint32_t i = 0; i < m_fields.Count(); ++i)
        delete static_cast<XUIObject*>(m_fields.Get(i));
    m_fields.RemoveAll();
}

XUIColumnField* XUIColumnFieldSource::Field(int32_t n) const
{
    // The sign is tested before the cast, as -1 would turn into a huge unsigned index.
    if (n < 0 || uint32_t(n) >= m_fields.Count())
        return nullptr;
    return static_cast<XUIColumnField*>(static_cast<XUIObject*>(m_fields.Get(uint32_t(n))));
}

void XUIColumnFieldSource::GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells)
{
    // The base class fills the cells first, then the name replaces their text. Row n shows field
    // n, with the same name in all requested cells; a row without a field keeps the base result.
    XUIDataSource::GetRow(row, n, columns, cells);
    XUIColumnField const* field = Field(row);
    for (int32_t k = 0; field != nullptr && k < n; ++k)
        cells[k].text = field->Name().Get();
}

// --- Columns ---

XUIColumn::XUIColumn(XUIDataSource* source, char const* title, int32_t widthChars, uint32_t flags)
    : m_source(source), m_widthChars(widthChars), m_flags(flags), m_colors(&XUIColors::Default), m_fields(this)
{
    Init(title, true);
}

XUIColumn::XUIColumn(XUIDataSource* source, XString const& title, int32_t widthChars, uint32_t flags)
    : XUIColumn(source, title.Get(), widthChars, flags)
{
}

XUIColumn::XUIColumn(XUIDataSource* source, int32_t widthChars, uint32_t flags)
    : m_source(source), m_widthChars(widthChars), m_flags(flags), m_colors(&XUIColors::Default), m_fields(this)
{
    Init(nullptr, false);
}

// Called from the constructor bodies, when m_fields already exists: making the field adds it
// there.
void XUIColumn::Init(char const* title, bool withField)
{
    m_index = m_source->AppendColumn(this);
    if (!withField)
        return;
    XUIColumnField* field = new XUIColumnField(this, title != nullptr ? title : "");
    // A width of 0 means as wide as the title, so "Name" gives 4. Image columns keep their 0.
    if (m_widthChars == 0 && !(m_flags & kImage))
        m_widthChars = int32_t(field->Name().Length());
}

XUIColumnField* XUIColumn::CurrentField() const
{
    // Null while the column has no field at the current index.
    return m_fields.Field(m_currentField);
}

bool XUIColumn::SelectField(char const* name)
{
    int32_t index = 0;
    // False for an unknown name and for the field already selected, so true means the selection
    // changed.
    if (FindField(name, &index) == nullptr || index == m_currentField)
        return false;
    m_currentField = index;
    return true;
}

XUIColumnField* XUIColumn::FindField(char const* name, int32_t* index) const
{
    // With duplicate names the first one wins. When nothing matches, *index is left untouched.
    for (int32_t i = 0; i < m_fields.FieldCount(); ++i) {
        XUIColumnField* field = m_fields.Field(i);
        if (field->Name() == name) {
            if (index != nullptr)
                *index = i;
            return field;
        }
    }
    return nullptr;
}

void XUIColumn::SetHeaderWidths(int32_t preferred, int32_t minimum)
{
    m_preferredHeaderWidth = preferred;
    m_minHeaderWidth = minimum;
}
