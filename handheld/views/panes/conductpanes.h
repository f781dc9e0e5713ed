#pragma once
// The conduct panes. IncidentOutcomesPane lists conduct outcomes (CDOU):
// those of the shown incident in the Incidents chapter (each with the
// student it targets), or those that target the shown student elsewhere.
// ConductIncidentsPane lists the incidents (CDIN) that name the shown
// student as perpetrator. Perpetrator links and outcome targets name
// students only, so in the Staff chapter both panes load nothing.

#include "ownedrecordpane.h"

class QVDBCndIn;
class QVDBCndOut;
class QVDBSchoolDatabase;
class QVDBStudent;

class IncidentOutcomesPane : public OwnedRecordPane {
public:
    enum Kind : int32_t {
        kSeverity = 0,
        kCompleted = 1,
        kOutcome = 2,
        kStudent = 3,
        kStart = 4,
        kEnd = 5,
        kDuration = 6,
        kMerits = 7
    };

    // importedCndOutFields: the school's bits of the outcome fields its
    // import supplied; a column exists only with its bit.
    IncidentOutcomesPane(ChapterView const* chapter, QVDBSchoolDatabase* school, uint32_t importedCndOutFields);

    void Load(IProgress* progress) override;
    // The image columns the width of their header image, the others the
    // width of a date.
    void CalcColumnWidths(int32_t n, XUIColumn* const* columns, int32_t* widths, XUIWindow* measurer) override;

    QVDBCndOut const* RowOutcome(int32_t row) const;
    // The student the row's outcome targets (Incidents chapter), or null.
    QVDBStudent const* RowStudent(int32_t row) const;

protected:
    int CompareRows(int32_t kind, PaneRow const& a, PaneRow const& b) const override;
    void AfterSort() override;
    void FillCell(int32_t kind, PaneRow const& row, XString& text, XUICell& cell) const override;
    void Detail(int32_t kind, PaneRow const& row, XString& out) const override;

private:
    bool InIncidents() const;

    QVDBSchoolDatabase* m_school;
};

class ConductIncidentsPane : public OwnedRecordPane {
public:
    enum Kind : int32_t { kIncident = 0, kDate = 1 };

    ConductIncidentsPane(ChapterView const* chapter, QVDBSchoolDatabase* school);

    void Load(IProgress* progress) override;
    QVDBCndIn const* RowIncident(int32_t row) const;

protected:
    int CompareRows(int32_t kind, PaneRow const& a, PaneRow const& b) const override;
    void AfterSort() override;
    void FillCell(int32_t kind, PaneRow const& row, XString& text, XUICell& cell) const override;
    void Detail(int32_t kind, PaneRow const& row, XString& out) const override;

private:
    QVDBSchoolDatabase* m_school;
};

// "Commendation" 0, "Minor Punishment" 4, "Major Punishment" 5, else "".
char const* ConductSeverityText(uint32_t severity);
