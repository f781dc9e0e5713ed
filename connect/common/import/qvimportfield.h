// The columns of the current header. A header entry (see AddField in
// qvimportheaderentry.cpp) makes one column (QVImportField): its dictionary
// definition, how its values are cut and cleaned (fixed width, removals,
// lookup table), its default, the values that filter lines, the pieces that
// build its value from other columns and its companion columns.
// QVImportFieldList (the importer's Fields) holds the columns in entry order;
// QVImportConcatFieldList the concatenation pieces of one column.
//
// Ownership: both lists own their elements (XList: DeleteAll and the list's
// destructor delete them). A column owns its pieces, its value lists and the
// vector of its companions. Until ConcatenateHeader resolves them the
// companions are placeholder columns that the column owns and deletes; once
// resolved they point to columns of the same list, which the column does not
// own. Pieces and companions point into the list they belong to and die
// with it. Lut points into the importer's lookup tables, which outlive the
// header.
#pragma once

#include <cstdint>

#include "qvuniversalimport.h"
#include "xlist.h"
#include "xorderedstringvector.h"
#include "xstring.h"
#include "xvector.h"

class XDBCustomFieldDef;

// One concatenation piece ("+"): Separator, then the value of the column
// named ColumnName when that value is not empty.
class QVUniversalImport::QVImportConcatField : public XListItem {
public:
    QVImportConcatField();
    ~QVImportConcatField() override;

    QVImportField* Field;  // not owned; set by ConcatenateHeader, null when no column has ColumnName
    XString ColumnName;    // the HeaderName of the column; empty for separator text alone
    XString Separator;     // text put before that column's value
};

class QVUniversalImport::QVImportConcatFieldList : public XList {
public:
    QVImportConcatField* First() const override;
    QVImportConcatField* Last() const override;
    QVImportConcatField* Next(XListItem const* item) const override;
    QVImportConcatField* Prev(XListItem const* item) const override;

    // Appends a new empty piece (owned by the list) and returns it.
    QVImportConcatField* AddNew();
};

// One column. The modifier of the entry that sets each member is noted.
class QVUniversalImport::QVImportField : public XListItem {
public:
    QVImportField();
    ~QVImportField() override;

    // Column values; defined with the data-line reader.
    void PutRawValue(XString const& rawValue);
    XString const& GetDefaultedValue() const;
    XString GetFullValue();

    QVImportFieldDef* FieldDef;   // the dictionary definition; the void definition when unknown or voided
    int32_t FixedWidth;           // ":" 0 delimited, else 1 to 255 bytes
    XString StripText;            // "-" removed wherever it occurs
    XString StripChars;           // "%" characters removed wherever they occur
    XString StripLeading;         // "{" characters removed from the start
    XString StripTrailing;        // "}" characters removed from the end
    XString RawValue;             // the value as read from the current data line
    XString Value;                // RawValue after the lookup table and the removals
    bool ReadsData;               // "$" clears it: the column takes no value from the data lines
    XString DefaultValue;         // "=" used when the value is empty or one of UseDefaultValues
    XString HeaderName;           // the name as the header wrote it; other columns refer to it by this
    QVLut* Lut;                   // "@" not owned, may be null
    bool Busy;                    // set while the companions are evaluated; stops a cycle
    XDBCustomFieldDef* CustomDef;  // owned; the custom field this column fills, or null
    bool Aliased;                 // the alias table rewrote the entry
    QVImportConcatFieldList* ConcatPieces;  // "+" owned, in entry order
    XVector* Companions;          // "~" of QVImportField*, the vector owned; null entries: not found
    XOrderedStringVector* UseDefaultValues;  // "!" owned
    XOrderedStringVector* SkipValues;        // "^" owned
    XOrderedStringVector* OnlyValues;        // "?" owned
    bool CompanionsResolved;      // Companions point to columns of the list (no longer placeholders)

private:
    QVImportField(QVImportField const&) = delete;
    QVImportField& operator=(QVImportField const&) = delete;
};

class QVUniversalImport::QVImportFieldList : public XList {
public:
    QVImportField* First() const override;
    QVImportField* Last() const override;
    QVImportField* Next(XListItem const* item) const override;
    QVImportField* Prev(XListItem const* item) const override;

    // Appends a new column (owned by the list) and returns it.
    QVImportField* AddNew();
    // Deletes every column.
    void DeleteAll();
    // Changes with every column added or deletion of all, so that a reader
    // can tell whether columns it took from the list are still the list's;
    // never 0.
    uint32_t Version() const { return m_Version; }
    // The first column in header order whose definition has the id, or null.
    // position (when given) receives its zero-based place, or the count of
    // columns when there is none.
    QVImportField* FindByID(int32_t id, uint32_t* position = nullptr) const;
    // The first column with exactly this definition, or null.
    QVImportField* FindByFieldDef(QVImportFieldDef const* def) const;
    // The first column whose HeaderName equals the name exactly
    // (case-sensitively), or null.
    QVImportField* FindByLiteralName(XString const& name) const;
    // The RawValue of the first column of the id, or an empty text.
    XString const& GetRawValueByID(int32_t id) const;
    // Defined with the data-line reader: the full value of the first column
    // of the id (empty when there is none), and putting a raw value into the
    // first column of the definition (appended when there is none).
    XString GetFullValueByID(int32_t id) const;
    void PutValueByFieldDef(QVImportFieldDef* def, XString const& value);

private:
    XString m_Empty;
    uint32_t m_Version = 1;
};
