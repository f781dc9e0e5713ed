#pragma once
// The medical panes of a person: MedicalConditionsPane lists the person's
// medical-condition values (STUD_MEDC or STAF_MEDC, definitions in MECT),
// MedicalHistoryPane the medical history (STUD_MEDH or STAF_MEDH, types in
// MEHT). Optional columns follow the current school's imported medical
// fields, read when the pane is made.

#include "ownedrecordpane.h"

class QVDBSchoolDatabase;
class XDBTable;

class MedicalConditionsPane : public OwnedRecordPane {
public:
    enum Kind : int32_t { kSeverity = 0, kCondition = 1, kNote = 2 };

    MedicalConditionsPane(ChapterView const* chapter, QVDBSchoolDatabase* school, XDBTable* values);

    void Load(IProgress* progress) override;

protected:
    int CompareRows(int32_t kind, PaneRow const& a, PaneRow const& b) const override;
    void AfterSort() override;
    void FillCell(int32_t kind, PaneRow const& row, XString& text, XUICell& cell) const override;
    void Detail(int32_t kind, PaneRow const& row, XString& out) const override;

private:
    QVDBSchoolDatabase* m_school;
    XDBTable* m_values;
};

class MedicalHistoryPane : public OwnedRecordPane {
public:
    enum Kind : int32_t { kCategory = 0, kDate = 1, kType = 2, kNote = 3 };

    MedicalHistoryPane(ChapterView const* chapter, QVDBSchoolDatabase* school, XDBTable* history);

    void Load(IProgress* progress) override;

protected:
    int CompareRows(int32_t kind, PaneRow const& a, PaneRow const& b) const override;
    void AfterSort() override;
    void FillCell(int32_t kind, PaneRow const& row, XString& text, XUICell& cell) const override;
    void Detail(int32_t kind, PaneRow const& row, XString& out) const override;

private:
    QVDBSchoolDatabase* m_school;
    XDBTable* m_history;
};

// "Medical Alert" for 1, "Life Threatening" for 2, "" otherwise.
char const* MedicalAlertLevelText(uint32_t level);
// "Examination" 1, "Immunization" 2, "Treatment" 3, else "No Category".
char const* MedicalHistoryCategoryText(uint32_t category);
