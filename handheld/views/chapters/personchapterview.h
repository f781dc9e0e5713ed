#pragma once
// PersonChapterView: the Students and Staff chapters, one student or staff
// member at a time: identity with photo, contacts, school information,
// classes, grades and attendance (students only), medical conditions and
// history, conduct incidents and outcomes, notes and the full-size photo.
// The schedule and grades panes share the chapter's roster cache. The
// Staff chapter has no grades, attendance or fees data. UI thread only.

#include <cstdint>

#include "pagedrecordchapter.h"
#include "rostercache.h"

class AttendancePage;
class ContactsPage;
class FullPhotoPage;
class GradesPage;
class NotesPage;
class OwnedGridPage;
class PersonIdPage;
class DetailPage;
class SchedulePage;
class ConductOutcomesPage;
class ConductIncidentsPage;

class PersonChapterView : public PagedRecordChapter {
public:
    enum : int32_t { kDialogId = 141 };

    // chapterName: "Students" or "Staff".
    PersonChapterView(ViewerApp* app, char const* chapterName);
    ~PersonChapterView() override;

    void OnCreate() override;
    void RestoreState(XURI const& address) override;
    uint32_t ImportedFields() const override;

    bool IsStudents() const { return m_students; }
    RosterCache& Roster() { return m_roster; }

private:
    void BuildPanes();

    bool m_students;
    RosterCache m_roster;
    PersonIdPage* m_id = nullptr;
    ContactsPage* m_contacts = nullptr;
    DetailPage* m_school = nullptr;
    SchedulePage* m_schedule = nullptr;
    GradesPage* m_grades = nullptr;
    AttendancePage* m_attendance = nullptr;
    OwnedGridPage* m_fees = nullptr;
    FullPhotoPage* m_photo = nullptr;
    OwnedGridPage* m_conditions = nullptr;
    OwnedGridPage* m_history = nullptr;
    ConductIncidentsPage* m_incidents = nullptr;
    ConductOutcomesPage* m_outcomes = nullptr;
    NotesPage* m_notes = nullptr;
};

// The view creators of the two chapters.
ChapterView* MakeStudentsView(ViewerApp* app);
ChapterView* MakeStaffView(ViewerApp* app);
