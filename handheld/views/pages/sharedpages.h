#pragma once
// The grid pages that several record chapters share: a record's schedule,
// grades, attendance, notes and conduct outcomes. Each makes its pane when
// the chapter asks (MakePane, on a first display or a newly opened school),
// reads and writes its own page keys and the viewer preferences they
// default to, and turns taps on data cells into jumps to other records.
// UI thread only.

#include <cstdint>
#include <functional>

#include "recordpage.h"

class QVDBSchoolDatabase;
class RosterCache;
class SchedulePane;
class XDBTable;

class SchedulePage : public GridPage {
public:
    SchedulePage(PageGroup* group, char const* name, ChapterPrefs& prefs);

    void MakePane(char const* chapter, char const* noun, RosterCache* roster);
    void SaveState(XURI& address, int32_t kind) override;
    void Activate(XURI const& address) override;

    // The strip's changes, while the page is current.
    void OnTermChanged();
    void OnDayChanged();
    void OnDateChanged();

    SchedulePane* Schedule() const;

protected:
    void OnDataTap(int32_t row, XUIColumn const& column) override;
};

class GradesPage : public GridPage {
public:
    GradesPage(PageGroup* group, char const* name, ChapterPrefs& prefs);

    // studentMode: a student's classes, else a class's students.
    void MakePane(QVDBSchoolDatabase* school, RosterCache* roster, bool studentMode);
    void SaveState(XURI& address, int32_t kind) override;
    void Activate(XURI const& address) override;

protected:
    void AfterSortTap() override;
    void OnDataTap(int32_t row, XUIColumn const& column) override;
    XString& CellDetail(int32_t row, XUIColumn const& column, XString& out) override;

private:
    bool m_studentMode = true;
};

class AttendancePage : public GridPage {
public:
    AttendancePage(PageGroup* group, ChapterPrefs& prefs);

    // The schedule page's pane, whose schedule the attendance reuses.
    void MakePane(SchedulePane* schedule);
    void SaveState(XURI& address, int32_t kind) override;
    void Activate(XURI const& address) override;
    void ResetPane() override;
    // A filter picked in the strip's combo box, while the page is current.
    void OnFilterChanged();

protected:
    void AfterSortTap() override;
    void OnDataTap(int32_t row, XUIColumn const& column) override;
    XString& CellDetail(int32_t row, XUIColumn const& column, XString& out) override;

private:
    XDBRecord const* m_bound = nullptr;
};

class NotesPage : public GridPage {
public:
    NotesPage(PageGroup* group, ChapterPrefs& prefs);

    void MakePane(QVDBSchoolDatabase* school, XDBTable* notes);
    void Activate(XURI const& address) override { ActivateGrid(address); }
    // The notes' owner when it is not the chapter's current record (a
    // class's notes belong to its section).
    void SetOwnerSource(std::function<XDBRecord const*()> owner) { m_owner = std::move(owner); }

protected:
    void BindOwner() override;
    void OnDataTap(int32_t row, XUIColumn const& column) override;

private:
    std::function<XDBRecord const*()> m_owner;
};

class ConductOutcomesPage : public GridPage {
public:
    ConductOutcomesPage(PageGroup* group, ChapterPrefs& prefs);

    void MakePane(QVDBSchoolDatabase* school);
    void Activate(XURI const& address) override { ActivateGrid(address); }

protected:
    void OnDataTap(int32_t row, XUIColumn const& column) override;
};
