// Data lines and column values: a line of a table split into its columns'
// raw values, each column's value computed from its raw value (lookup
// table, removals, default, companions, concatenation pieces), the value
// filters and the school-key filter, and the call of the kind's store
// routine.
//
// A data line is read in one pass over its bytes; each value goes straight
// into its column's RawValue, and a column's texts keep their buffers while
// their lengths stay the same.
#include <cstring>

#include "ilog.h"
#include "qvimportfield.h"
#include "qvimportfielddef.h"
#include "qvimportrecordkinds.h"
#include "qvlut.h"
#include "xtextfile.h"

namespace {

using Field = QVUniversalImport::QVImportField;

// Plain comparisons keep the test independent of the locale and of whether char is signed.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

inline bool IsLineEndChar(char c) { return c == '\r' || c == '\n'; }

// End of file is tested first, so nothing is peeked past it. A line end is only looked at and
// stays in the file for the caller.
inline bool AtLineEnd(XTextFile* file) { return file->IsEOF() || IsLineEndChar(file->PeekChar()); }

XString const& EmptyText()
{
    static XString const empty;
    return empty;
}

// Up to width bytes of a fixed-width column, trimmed. The value stops at a
// line end, which stays unread, so a short line never takes the next one's
// bytes; up to a NUL byte, as the value is text.
void ReadFixedValue(XTextFile* file, uint32_t width, XString& value)
{
    char bytes[256];
    uint32_t count = 0;
    while (count < width && !AtLineEnd(file))
        bytes[count++] = file->ReadChar();
    // The buffer has no terminator, so count must bound the search for a NUL.
    uint32_t to = static_cast<uint32_t>(strnlen(bytes, count));
    uint32_t from = 0;
    // The end moves first: a value of blanks alone brings to down to 0, and the next loop then
    // does not run. For " AB " to becomes 3 and from 1, leaving two bytes.
    while (to > from && IsSpace(bytes[to - 1]))
        --to;
    while (from < to && IsSpace(bytes[from]))
        ++from;
    value.PutShort(bytes + from, to - from);
}

// The delimiter warnings of a table's first line that held one value: the
// latched delimiter, the character that value holds, the warning.
struct DelimiterMismatch {
    char latched;
    char found;
    char const* warning;
};

// The rows are tested independently and each match warns, so under a comma delimiter a value
// holding both a tab and a blank gives two warnings. The %s takes the file location.
DelimiterMismatch const kDelimiterMismatches[] = {
    {'\t', ',', "%sThe header has tab delimited format, but the data appears to be CSV."},
    {'\t', ' ', "%sThe header has tab delimited format, but the data appears to be fixed format."},
    {',', '\t', "%sThe header has CSV format, but the data appears to be tab delimited."},
    {',', ' ', "%sThe header has CSV format, but the data appears to be fixed format."},
    {' ', '\t', "%sThe header has fixed format, but the data appears to be tab delimited."},
    {' ', ',', "%sThe header has fixed format, but the data appears to be CSV."},
};

}  // namespace

// ---- Column values -------------------------------------------------------------

void QVUniversalImport::QVImportField::PutRawValue(XString const& rawValue)
{
    // The line readers fill RawValue in place and then pass it in here, so only a value from
    // elsewhere needs copying.
    if (&rawValue != &RawValue)
        RawValue.PutShort(rawValue.Get(), rawValue.Length());
    // The removals below work on the lookup's result and leave RawValue as it was read: M looked
    // up as Male, less the text "al", gives Me.
    if (Lut != nullptr) {
        XString mapped = Lut->Lookup(RawValue);
        Value.PutShort(mapped.Get(), mapped.Length());
    } else {
        Value.PutShort(RawValue.Get(), RawValue.Length());
    }
    if (StripText.Length() != 0)
        Value.RemoveStr(StripText);
    if (StripChars.Length() != 0)
        Value.RemoveChars(StripChars);
    if (StripLeading.Length() != 0)
        Value.RemoveLeadingChars(StripLeading);
    if (StripTrailing.Length() != 0)
        Value.RemoveTrailingChars(StripTrailing);
}

// The list is compared with the raw value, but emptiness is judged on the computed one. With
// default X and Y listed, a raw Y gives X; a raw 000 whose trailing zeros are removed is empty and
// takes the default too. The result refers to a member, so it does not outlast the column's next
// value.
XString const& QVUniversalImport::QVImportField::GetDefaultedValue() const
{
    if (UseDefaultValues->Count() != 0 && UseDefaultValues->Contains(RawValue))
        return DefaultValue;
    return Value.Length() != 0 ? Value : DefaultValue;
}

XString QVUniversalImport::QVImportField::GetFullValue()
{
    if (Companions->Count() != 0) {
        // Columns may name each other as companions. While this mark is set, an inner call takes
        // this column's own defaulted value instead of calling back here without end.
        Busy = true;
        bool given = false;
        // One companion with a value is enough. Null entries are passed over, so a list holding
        // nothing else blanks the column.
        for (uint32_t i = 0; i < Companions->Count() && !given; ++i) {
            Field* companion = static_cast<Field*>(Companions->Get(i));
            if (companion == nullptr)
                continue;
            given = companion->Busy ? companion->GetDefaultedValue().Length() != 0
                                    : companion->GetFullValue().Length() != 0;
        }
        Busy = false;
        if (!given)
            return XString();
    }
    XString value = GetDefaultedValue();
    // A piece without a column is fixed text and is added unconditionally. A piece with a column
    // brings its separator only before a non-empty value, so Ann without a last name gets no
    // trailing blank. The piece's own companions and pieces are not applied, which also keeps this
    // from recursing.
    for (QVImportConcatField* piece = ConcatPieces->First(); piece != nullptr; piece = ConcatPieces->Next(piece)) {
        if (piece->Field == nullptr) {
            value += piece->Separator;
            continue;
        }
        XString const& part = piece->Field->GetDefaultedValue();
        if (part.Length() != 0) {
            value += piece->Separator;
            value += part;
        }
    }
    return value;
}

// An id without a column gives the same empty text as a blank column, so callers cannot tell the
// two apart.
XString QVUniversalImport::QVImportFieldList::GetFullValueByID(int32_t id) const
{
    QVImportField* field = FindByID(id);
    return field != nullptr ? field->GetFullValue() : XString();
}

// An existing column is reused with its modifiers and default, which therefore apply to the new
// value; only a definition without a column adds one.
void QVUniversalImport::QVImportFieldList::PutValueByFieldDef(QVImportFieldDef* def, XString const& value)
{
    QVImportField* field = FindByFieldDef(def);
    if (field == nullptr) {
        field = AddNew();
        field->FieldDef = def;
    }
    field->PutRawValue(value);
}

// ---- Data lines ------------------------------------------------------------------

bool QVUniversalImport::GetNextFieldValue(QVImportField* field)
{
    // A line end that delimits values ends the line with the value before
    // it; any other line end stops the value reader itself.
    if (DataLineEnded)
        return false;
    // At a line end a fixed-width column has no value at all rather than an empty one, so the
    // caller does not count it.
    if (field->FixedWidth != 0) {
        if (AtLineEnd(TextFile)) {
            DataLineEnded = true;
            return false;
        }
        ReadFixedValue(TextFile, static_cast<uint32_t>(field->FixedWidth), field->RawValue);
    } else if (!TextFile->GetNextColumnValue(field->RawValue, 0)) {
        DataLineEnded = true;
        return false;
    } else if (IsLineEndChar(TextFile->FieldDelimiter())) {
        DataLineEnded = true;
    }
    field->PutRawValue(field->RawValue);
    return true;
}

// Builds parallel lists, one entry for each column that reads data, in header order. They hold
// pointers into the columns, so they must be rebuilt when the column list changes; the version
// stored at the end is what ReadWholeLine compares.
void QVUniversalImport::UpdateReadingColumns()
{
    ReadingColumns.clear();
    ReadingValues.clear();
    ReadingCopies.clear();
    ReadingColumnsDelimited = true;
    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        if (!field->ReadsData)
            continue;
        ReadingColumns.push_back(field);
        ReadingValues.push_back(&field->RawValue);
        bool computed = field->Lut != nullptr || field->StripText.Length() != 0 || field->StripChars.Length() != 0 ||
                        field->StripLeading.Length() != 0 || field->StripTrailing.Length() != 0;
        // Without a lookup or removals Value equals RawValue, so the line reader can fill both. A
        // null entry tells ProcessDataLine to compute the value itself.
        ReadingCopies.push_back(computed ? nullptr : &field->Value);
        ReadingColumnsDelimited = ReadingColumnsDelimited && field->FixedWidth == 0;
    }
    ReadingColumnsVersion = Fields->Version();
}

// Returns the number of values read, or -1 without reading anything when a column has a fixed
// width or none reads data. The caller then goes value by value.
int32_t QVUniversalImport::ReadWholeLine()
{
    if (ReadingColumnsVersion != Fields->Version())
        UpdateReadingColumns();
    if (!ReadingColumnsDelimited || ReadingColumns.empty())
        return -1;
    return TextFile->GetLineColumnValues(ReadingValues.data(), ReadingCopies.data(),
                                         static_cast<uint32_t>(ReadingValues.size()));
}

// Whichever way the line is read, field ends up at the first reading column without a value, or
// null when all were filled. The steps for extra values and for blanking depend on that.
void QVUniversalImport::ProcessDataLine()
{
    DataLineEnded = false;
    try {
        // A stand-alone column lets a line without a header pass through the same steps as others.
        if (Fields->Count() == 0) {
            Log->InfoF("%sAttempted to read data with no header records.", FileLocation());
            XString entry("Ignore");
            AddField(entry);
        }

        QVImportField* field = nullptr;
        QVImportField* firstReading = nullptr;
        uint32_t values = 0;
        int32_t read = ReadWholeLine();
        if (read >= 0) {
            values = static_cast<uint32_t>(read);
            firstReading = ReadingColumns.front();
            for (uint32_t i = 0; i < values; ++i)
                if (ReadingCopies[i] == nullptr)
                    ReadingColumns[i]->PutRawValue(ReadingColumns[i]->RawValue);
            HadData = HadData || values > 0;
            // With two values for three reading columns this is the third one, at index 2.
            field = values < ReadingColumns.size() ? ReadingColumns[values] : nullptr;
        } else {
            field = Fields->First();
            while (field != nullptr && !field->ReadsData)
                field = Fields->Next(field);
            firstReading = field;
            while (field != nullptr && GetNextFieldValue(field)) {
                ++values;
                HadData = true;
                do
                    field = Fields->Next(field);
                while (field != nullptr && !field->ReadsData);
            }
        }

        // Reached only when no reading column is left to fill and the line has bytes over. The
        // loop keeps reading after the one note, as the rest of the line must still be consumed.
        if (field == nullptr && !DataLineEnded && !AtLineEnd(TextFile)) {
            // Values past the last reading column are dropped.
            QVImportField scratch;
            while (GetNextFieldValue(&scratch)) {
                if (!ExtraValuesNoted) {
                    Log->InfoF("%sData field present past end of header: %s", FileLocation(), scratch.RawValue.Get());
                    ExtraValuesNoted = true;
                }
            }
        }

        // A single value suggests that the line was not split. The count of 1 also guarantees that
        // firstReading is not null.
        if (FirstDataLine && values == 1) {
            char latched = TextFile->FieldDelimiter();
            for (DelimiterMismatch const& m : kDelimiterMismatches)
                if (m.latched == latched && firstReading->RawValue.StrChr(m.found) != nullptr)
                    Log->WarningF(m.warning, FileLocation());
        }
        FirstDataLine = false;

        // Clears what the previous line left in the unfilled columns, and in non-reading ones
        // after them. Going through PutRawValue lets a lookup act on the empty text too.
        for (; field != nullptr; field = Fields->Next(field))
            field->PutRawValue(EmptyText());

        if (values > 0 && HeaderUsable && (!HasLineFilters || !ShouldIgnoreLine()))
            StoreDataLine();
        // Written for filtered lines and lines that were not stored as well.
        DiagnosticWriteData();
    } catch (EQVImpWarning const& e) {
        Log->WarningF("%s%s", FileLocation(), e.what());
        // Once the line has ended, its line end may already be consumed, and skipping on would
        // swallow the next line.
        if (!DataLineEnded)
            while (!AtLineEnd(TextFile))
                TextFile->ReadChar();
    } catch (EQVImpException const&) {
        // The failing line is written before the error goes on, so the diagnostic file shows where
        // the reading stopped.
        DiagnosticWriteData();
        throw;
    }
}

// One column is enough to drop the line. Full values are compared, so defaults and companions
// count: an empty value fails a list of Y and N to keep, but passes a list of N to skip.
bool QVUniversalImport::ShouldIgnoreLine()
{
    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        if (field->SkipValues->Count() == 0 && field->OnlyValues->Count() == 0)
            continue;
        XString value = field->GetFullValue();
        if (field->SkipValues->Contains(value))
            return true;
        if (field->OnlyValues->Count() != 0 && !field->OnlyValues->Contains(value))
            return true;
    }
    return false;
}

void QVUniversalImport::StoreDataLine()
{
    if (KeyField == nullptr || StoreRoutine == nullptr)
        return;
    // Lookup table lines, whose key column is 534, are stored even with database writes off.
    if (!WriteDB && KeyField->FieldDef->ID != 534)
        return;
    // Compared as text: 42 does not match 0042.
    if (SchoolKeyField != nullptr && SchoolKeyField->GetFullValue() != SchoolKey)
        return;
    (this->*StoreRoutine)();
}
