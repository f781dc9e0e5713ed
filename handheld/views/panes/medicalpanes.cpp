/*
 * Fills two grids from a person's school records: medical conditions and medical history. The
 * constructors choose the columns, Load collects the owner's rows and pairs them with the record
 * that defines their condition or type, and Sort in the base class orders them through CompareRows
 * before calling AfterSort. FillCell and Detail then turn a shown row into a cell or a popup text.
 * Rows hold plain XDBRecord pointers, so the casts in the small accessors are valid just as long
 * as a pane is given its own record types.
 */
#include "medicalpanes.h"

#include <memory>

#include "iprogress.h"
#include "panecompare.h"
#include "qvdbhistory.h"
#include "qvdbschool.h"
#include "qvdbschooldatabase.h"
#include "viewerapp.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"
#include "xdblookuprec.h"
#include "xuicolumn.h"

namespace {

// Bits of the school's imported medical fields.
enum : uint32_t { kConditionNoteField = 0x1, kHistoryNoteField = 0x2, kHistoryCategoryField = 0x4 };

// Stands in for the title when a condition row has no companion; the cell, the sort order and the
// popup use the same text.
char const* const kNoDefinition = "Medical Alert";

// The cast is unchecked and the record is dereferenced, so the row must hold a non-null
// XDBCustomField.
XDBCustomField const& Value(PaneRow const& row)
{
    return static_cast<XDBCustomField const&>(*row.record);
}

// Null when the row has no definition; callers have to test for it.
XDBCustomFieldDef const* Definition(PaneRow const& row)
{
    return static_cast<XDBCustomFieldDef const*>(row.companion.get());
}

// Serves both display and sorting, so a row sorts under the text it shows: one without a
// definition goes after "Allergy", as "Medical Alert".
char const* ConditionTitle(PaneRow const& row)
{
    XDBCustomFieldDef const* definition = Definition(row);
    return definition != nullptr ? definition->GetTitle() : kNoDefinition;
}

QVDBHistory const& History(PaneRow const& row)
{
    return static_cast<QVDBHistory const&>(*row.record);
}

// Null when the history entry has no type, which is an ordinary case for the callers.
XDBLookupRec const* HistoryType(PaneRow const& row)
{
    return static_cast<XDBLookupRec const*>(row.companion.get());
}

// Rows without a type after the others.
template <typename F>
int CompareTypes(PaneRow const& a, PaneRow const& b, F compare)
{
    XDBLookupRec const* x = HistoryType(a);
    XDBLookupRec const* y = HistoryType(b);
    // If just a lacks a type the result is 1 - 0 = 1 and a goes last; if both lack one it is 0 and
    // the rows tie. A descending sort swaps the arguments, which brings the rows without a type to
    // the front.
    if (x == nullptr || y == nullptr)
        return (x == nullptr ? 1 : 0) - (y == nullptr ? 1 : 0);
    return compare(*x, *y);
}

// text, then "\n" and more when more is not empty.
void JoinLine(XString& out, char const* text, char const* more)
{
    out = text;
    if (more != nullptr && more[0] != '\0') {
        out += "\n";
        out += more;
    }
}

}  // namespace

// MedicalConditionsPane::FillCell tests for the same levels 1 and 2, so a further level needs a
// change in both places.
char const* MedicalAlertLevelText(uint32_t level)
{
    return level == 1 ? "Medical Alert" : level == 2 ? "Life Threatening" : "";
}

// The default also serves category 0, which Detail passes for a row without a type.
char const* MedicalHistoryCategoryText(uint32_t category)
{
    switch (category) {
    case 1:
        return "Examination";
    case 2:
        return "Immunization";
    case 3:
        return "Treatment";
    default:
        return "No Category";
    }
}

// --- MedicalConditionsPane ---

MedicalConditionsPane::MedicalConditionsPane(ChapterView const* chapter, QVDBSchoolDatabase* school, XDBTable* values)
    : OwnedRecordPane("History", chapter), m_school(school), m_values(values)
{
    // The last argument is the kind that CompareRows, FillCell and Detail switch on. It stays the
    // same when an optional column is left out, unlike the column's position.
    XUIColumn* severity = AddColumn("Severity", 2, kPaneImageColumn, kSeverity);
    if (ViewerImageLists const* images = PaneImages())
        severity->SetHeaderImage(PaneImage(images->medical[0]));
    AddColumn("Condition", 0, 0, kCondition);
    if ((CurrentSchoolWord(&QVDBSchool::GetImportedMedFields) & kConditionNoteField) != 0)
        AddColumn("Note", 0, 0, kNote);
}

void MedicalConditionsPane::Load(IProgress* progress)
{
    // Without this check a repeated call would add the owner's rows a second time.
    if (!NeedsLoad())
        return;
    OwnedRecordPane::Load(progress);
    // The cast gives null for a null table as well as for a table of another type; in both cases
    // no rows are added here.
    auto* values = dynamic_cast<XDBCustomFieldTable*>(m_values);
    if (Owner() == nullptr || values == nullptr)
        return;
    // Stays in scope while AddOwnedRows runs, because the callback below reads from the same MECT
    // table.
    PaneTableReader definitions(m_school->m_MECT);
    XDBCustomField probe(m_school);
    // The callback supplies the companion of a row: the definition found through the value's field
    // definition index, which Definition later casts back.
    AddOwnedRows(values, values->GetOwnerFieldDefIndex(), probe, [this](XDBRecord const& record) {
        return PaneGetRecord(m_school->m_MECT, static_cast<XDBCustomField const&>(record).GetFieldDefIdx());
    });
}

int MedicalConditionsPane::CompareRows(int32_t kind, PaneRow const& a, PaneRow const& b) const
{
    // Severity compares the level numbers, not their texts. The default orders by the title shown,
    // including the fallback title.
    switch (kind) {
    case kSeverity:
        return PaneCompareValues(Value(a).GetValueType(), Value(b).GetValueType());
    case kNote:
        return PaneCompareText(Value(a).GetValue(), Value(b).GetValue());
    default:
        return PaneCompareText(ConditionTitle(a), ConditionTitle(b));
    }
}

// Called at the end of Sort, once the shown rows have been rebuilt. The chapter's noun replaces
// %s, as in "This student has no medical conditions."
void MedicalConditionsPane::AfterSort()
{
    if (RowCount() == 0)
        SetNounMessage("This %s has no medical conditions.");
}

void MedicalConditionsPane::FillCell(int32_t kind, PaneRow const& row, XString& text, XUICell& cell) const
{
    switch (kind) {
    case kSeverity: {
        uint32_t const level = Value(row).GetValueType();
        ViewerImageLists const* images = PaneImages();
        // The range test keeps the index valid and away from medical[0], the header image. Level 2
        // shows medical[2]; levels 0 and 3 leave the cell without an image.
        if (images != nullptr && (level == 1 || level == 2))
            cell.image = PaneImage(images->medical[level]);
        break;
    }
    case kCondition:
        text = ConditionTitle(row);
        break;
    case kNote:
        text = Value(row).GetValue();
        break;
    default:
        break;
    }
}

void MedicalConditionsPane::Detail(int32_t kind, PaneRow const& row, XString& out) const
{
    switch (kind) {
    case kSeverity:
        out = MedicalAlertLevelText(Value(row).GetValueType());
        break;
    case kCondition:
        // The popup adds the definition's note below the title, which the cell has no room to
        // tell: "Allergy" and "Peanuts" become two lines.
        if (XDBCustomFieldDef const* definition = Definition(row))
            JoinLine(out, definition->GetTitle(), definition->GetNote());
        else
            out = kNoDefinition;
        break;
    case kNote:
        out = Value(row).GetValue();
        break;
    default:
        break;
    }
}

// --- MedicalHistoryPane ---

MedicalHistoryPane::MedicalHistoryPane(ChapterView const* chapter, QVDBSchoolDatabase* school, XDBTable* history)
    : OwnedRecordPane("History", chapter), m_school(school), m_history(history)
{
    uint32_t const fields = CurrentSchoolWord(&QVDBSchool::GetImportedMedFields);
    if ((fields & kHistoryCategoryField) != 0) {
        // This column has no title. When it is left out, Date becomes the first column but keeps
        // its kind 1, so the switches below still work.
        XUIColumn* category = AddColumn(nullptr, 2, kPaneImageColumn, kCategory);
        if (ViewerImageLists const* images = PaneImages())
            category->SetHeaderImage(PaneImage(images->markers[0]));
    }
    AddColumn("Date", 0, 0, kDate);
    AddColumn("Type", 0, 0, kType);
    if ((fields & kHistoryNoteField) != 0)
        AddColumn("Note", 0, 0, kNote);
}

void MedicalHistoryPane::Load(IProgress* progress)
{
    if (!NeedsLoad())
        return;
    OwnedRecordPane::Load(progress);
    auto* history = dynamic_cast<QVDBHistoryTable*>(m_history);
    if (Owner() == nullptr || history == nullptr)
        return;
    PaneTableReader types(m_school->m_MEHT);
    QVDBHistory probe(m_school);
    // The OADM index finds the owner's entries, and the callback fetches the type from MEHT as the
    // row's companion.
    AddOwnedRows(history, history->Index(QVDBHistoryTable::Idx::OADM), probe, [this](XDBRecord const& record) {
        return PaneGetRecord(m_school->m_MEHT, static_cast<QVDBHistory const&>(record).GetHistTypeIdx());
    });
}

int MedicalHistoryPane::CompareRows(int32_t kind, PaneRow const& a, PaneRow const& b) const
{
    // Category and type live in the companion and go through CompareTypes to handle a missing one;
    // note and date come from the history record itself. The default is the date order.
    switch (kind) {
    case kCategory:
        return CompareTypes(a, b, [](XDBLookupRec const& x, XDBLookupRec const& y) {
            return PaneCompareValues(x.GetCategory(), y.GetCategory());
        });
    case kType:
        return CompareTypes(a, b, [](XDBLookupRec const& x, XDBLookupRec const& y) {
            return PaneCompareText(x.GetName(), y.GetName());
        });
    case kNote:
        return QVDBHistory::CompareDesc(&History(a), &History(b));
    default:
        return QVDBHistory::CompareDateTime(&History(a), &History(b));
    }
}

void MedicalHistoryPane::AfterSort()
{
    if (RowCount() == 0)
        SetNounMessage("This %s has no medical history.");
}

void MedicalHistoryPane::FillCell(int32_t kind, PaneRow const& row, XString& text, XUICell& cell) const
{
    XDBLookupRec const* type = HistoryType(row);
    switch (kind) {
    case kCategory: {
        ViewerImageLists const* images = PaneImages();
        // A missing type counts as category 0 and so gets no image. Category 3 shows markers[3],
        // while markers[0] is kept for the header.
        uint32_t const category = type != nullptr ? type->GetCategory() : 0;
        if (images != nullptr && category >= 1 && category <= 3)
            cell.image = PaneImage(images->markers[category]);
        break;
    }
    case kDate:
        text = PaneShortDate(History(row).GetUInt32(QVDBHistory::kDate));
        break;
    case kType:
        if (type != nullptr)
            text = type->GetName();
        break;
    case kNote:
        text = History(row).GetDesc();
        break;
    default:
        break;
    }
}

void MedicalHistoryPane::Detail(int32_t kind, PaneRow const& row, XString& out) const
{
    XDBLookupRec const* type = HistoryType(row);
    switch (kind) {
    case kCategory:
        // The category popup takes the type's second note and the type popup below takes the
        // first, so the two must not be swapped.
        if (type != nullptr)
            JoinLine(out, MedicalHistoryCategoryText(type->GetCategory()), type->GetNote2());
        else
            out = MedicalHistoryCategoryText(0);
        break;
    case kDate:
        out = PaneLongDate(History(row).GetUInt32(QVDBHistory::kDate));
        break;
    case kType:
        // Without a type out is left alone; it is empty then, because DetailText clears it before
        // calling Detail.
        if (type != nullptr)
            JoinLine(out, type->GetName(), type->GetNote1());
        break;
    case kNote:
        out = History(row).GetDesc();
        break;
    default:
        break;
    }
}
