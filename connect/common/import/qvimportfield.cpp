/*
 * Keeps the columns of an import header, and the pieces that concatenate into one column, in lists
 * that own their elements. AddNew makes an element with default members and hands it to the list,
 * callers fill it in, and the Find methods walk from the front, so the first of several matches
 * wins. The typed First, Last, Next and Prev narrow what XList returns, which holds as long as a
 * list contains nothing but its own element type. CompanionsResolved tells a column's destructor
 * whether its companions are still its own to delete.
 */
#include "qvimportfield.h"

#include "qvimportfielddef.h"
#include "xdbcustomfielddef.h"

// ---- QVImportConcatField / QVImportConcatFieldList ---------------------------

QVUniversalImport::QVImportConcatField::QVImportConcatField() : Field(nullptr) {}

QVUniversalImport::QVImportConcatField::~QVImportConcatField() {}

QVUniversalImport::QVImportConcatField* QVUniversalImport::QVImportConcatFieldList::First() const
{
    return static_cast<QVImportConcatField*>(XList::First());
}

QVUniversalImport::QVImportConcatField* QVUniversalImport::QVImportConcatFieldList::Last() const
{
    return static_cast<QVImportConcatField*>(XList::Last());
}

QVUniversalImport::QVImportConcatField* QVUniversalImport::QVImportConcatFieldList::Next(XListItem const* item) const
{
    return static_cast<QVImportConcatField*>(XList::Next(item));
}

QVUniversalImport::QVImportConcatField* QVUniversalImport::QVImportConcatFieldList::Prev(XListItem const* item) const
{
    return static_cast<QVImportConcatField*>(XList::Prev(item));
}

QVUniversalImport::QVImportConcatField* QVUniversalImport::QVImportConcatFieldList::AddNew()
{
    // The list owns the piece once Add has returned. If Add throws, the piece belongs to nobody
    // yet, so it is deleted here before the exception goes on.
    QVImportConcatField* piece = new QVImportConcatField();
    try {
        Add(piece);
    } catch (...) {
        delete piece;
        throw;
    }
    return piece;
}

// ---- QVImportField -----------------------------------------------------------

QVUniversalImport::QVImportField::QVImportField()
    : FieldDef(nullptr), FixedWidth(0), ReadsData(true), Lut(nullptr), Busy(false), CustomDef(nullptr),
      Aliased(false), ConcatPieces(new QVImportConcatFieldList()), Companions(new XVector()),
      UseDefaultValues(new XOrderedStringVector()), SkipValues(new XOrderedStringVector()),
      OnlyValues(new XOrderedStringVector()), CompanionsResolved(false)
{
}

// Deleting a placeholder runs this same destructor on it. Once CompanionsResolved is set the loop
// must not run, because the companions are then columns that the list deletes itself, and they
// would be deleted twice.
QVUniversalImport::QVImportField::~QVImportField()
{
    // Placeholders are this column's own until ConcatenateHeader swaps them
    // for the columns they name (a header that fails or is unusable never
    // resolves them).
    if (!CompanionsResolved)
        for (uint32_t i = 0; i < Companions->Count(); ++i)
            delete static_cast<QVImportField*>(Companions->Get(i));
    // Frees the vector alone; the columns it points to were dealt with above or belong to the
    // list.
    delete Companions;
    delete ConcatPieces;
    delete UseDefaultValues;
    delete SkipValues;
    delete OnlyValues;
    delete CustomDef;
}

// ---- QVImportFieldList -------------------------------------------------------

QVUniversalImport::QVImportField* QVUniversalImport::QVImportFieldList::First() const
{
    return static_cast<QVImportField*>(XList::First());
}

QVUniversalImport::QVImportField* QVUniversalImport::QVImportFieldList::Last() const
{
    return static_cast<QVImportField*>(XList::Last());
}

QVUniversalImport::QVImportField* QVUniversalImport::QVImportFieldList::Next(XListItem const* item) const
{
    return static_cast<QVImportField*>(XList::Next(item));
}

QVUniversalImport::QVImportField* QVUniversalImport::QVImportFieldList::Prev(XListItem const* item) const
{
    return static_cast<QVImportField*>(XList::Prev(item));
}

void QVUniversalImport::QVImportFieldList::DeleteAll()
{
    // The version moves before the columns go, so a holder of column pointers that compares
    // versions sees that they are stale.
    ++m_Version;
    XList::DeleteAll();
}

QVUniversalImport::QVImportField* QVUniversalImport::QVImportFieldList::AddNew()
{
    // Counted before the allocation, so the version changes even when the add fails.
    ++m_Version;
    QVImportField* field = new QVImportField();
    try {
        Add(field);
    } catch (...) {
        delete field;
        throw;
    }
    return field;
}

// FieldDef is null in a column that AddNew has just made, so it is tested before the id is read.
// With three columns and no match, place ends at 3, which is the count and not a valid place.
QVUniversalImport::QVImportField* QVUniversalImport::QVImportFieldList::FindByID(int32_t id,
                                                                               uint32_t* position) const
{
    uint32_t place = 0;
    QVImportField* field = First();
    while (field != nullptr && !(field->FieldDef != nullptr && field->FieldDef->ID == id)) {
        field = Next(field);
        ++place;
    }
    if (position != nullptr)
        *position = place;
    return field;
}

// Compares pointers, not ids. "StdKey" and "S01" are separate definitions that share id 24, so a
// column defined by one is not found by the other here, while FindByID(24) finds either.
QVUniversalImport::QVImportField* QVUniversalImport::QVImportFieldList::FindByFieldDef(
    QVImportFieldDef const* def) const
{
    for (QVImportField* field = First(); field != nullptr; field = Next(field))
        if (field->FieldDef == def)
            return field;
    return nullptr;
}

QVUniversalImport::QVImportField* QVUniversalImport::QVImportFieldList::FindByLiteralName(XString const& name) const
{
    for (QVImportField* field = First(); field != nullptr; field = Next(field))
        if (field->HeaderName == name)
            return field;
    return nullptr;
}

// Returns a reference into the column or to the member m_Empty, never to a local. It follows later
// changes of that RawValue and must not be used after the column is deleted.
XString const& QVUniversalImport::QVImportFieldList::GetRawValueByID(int32_t id) const
{
    QVImportField const* field = FindByID(id);
    return field != nullptr ? field->RawValue : m_Empty;
}
