#pragma once
// The Classes, Incidents and Outcomes chapters: one class, conduct incident
// or conduct outcome at a time, with its ID page, its related lists and its
// notes. A class's notes and calendar are its section's; the class chapter
// keeps the current class's section record and two roster caches (the
// schedule's sections, the grades' students). UI thread only.

#include <cstdint>
#include <memory>

#include "pagedrecordchapter.h"
#include "rostercache.h"

class ConductOutcomesPage;
class DetailPage;
class GradesPage;
class NotesPage;
class QVDBSection;
class SchedulePage;

class ClassChapterView : public PagedRecordChapter {
public:
    enum : int32_t { kDialogId = 144 };
    explicit ClassChapterView(ViewerApp* app);
    ~ClassChapterView() override;
    void OnCreate() override;
    void RestoreState(XURI const& address) override;
    uint32_t ImportedFields() const override;
    // The current class's section, null without one.
    QVDBSection const* Section() const { return m_section.get(); }

private:
    void BuildPanes();
    void EmptyCaches();
    void ReadSection();

    std::unique_ptr<QVDBSection> m_section;
    uint32_t m_sectionClass = 0xFFFFFFFF;  // the class whose section is read
    RosterCache m_sections;
    RosterCache m_students;
    DetailPage* m_id = nullptr;
    SchedulePage* m_schedule = nullptr;
    GradesPage* m_grades = nullptr;
    NotesPage* m_notes = nullptr;
};

class IncidentChapterView : public PagedRecordChapter {
public:
    enum : int32_t { kDialogId = 188 };
    explicit IncidentChapterView(ViewerApp* app);
    void OnCreate() override;
    void RestoreState(XURI const& address) override;
    uint32_t ImportedFields() const override;

private:
    void BuildPanes();
    DetailPage* m_id = nullptr;
    ConductOutcomesPage* m_outcomes = nullptr;
    NotesPage* m_notes = nullptr;
};

class OutcomeChapterView : public PagedRecordChapter {
public:
    enum : int32_t { kDialogId = 189 };
    explicit OutcomeChapterView(ViewerApp* app);
    void OnCreate() override;
    void RestoreState(XURI const& address) override;
    uint32_t ImportedFields() const override;

private:
    void BuildPanes();
    DetailPage* m_id = nullptr;
    NotesPage* m_notes = nullptr;
};

ChapterView* MakeClassesView(ViewerApp* app);
ChapterView* MakeIncidentsView(ViewerApp* app);
ChapterView* MakeOutcomesView(ViewerApp* app);

// The templates of dialogs 141, 144, 188 and 189 (their page controls).
bool AddRecordChapterResources();
// The five record chapters' view creators and their templates, installed
// by the program.
void InstallRecordChapters();
