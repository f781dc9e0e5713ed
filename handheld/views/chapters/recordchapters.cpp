/*
 * Sets up the Classes, Incidents and Outcomes chapters, which share one pattern. OnCreate makes
 * the pages and ties them to the dialog's controls, and BuildPanes fills them from the open
 * database. RestoreState runs at each new address: it restores the panes, picks the tab pictures
 * from the current record and then shows that record. Classes differs in also reading the section
 * its class belongs to, which supplies the notes, their severity and the calendar, and in keeping
 * two caches that its panes use.
 */
#include "recordchapters.h"

#include "classdetailpane.h"
#include "incidentdetailpane.h"
#include "outcomedetailpane.h"
#include "ownedrecordpane.h"
#include "qvdbclass.h"
#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbnote.h"
#include "qvdbschool.h"
#include "qvdbschooldatabase.h"
#include "qvdbsection.h"
#include "recordpagesupport.h"
#include "sharedpages.h"
#include "viewerapp.h"
#include "viewerprefs.h"

namespace {

PagedRecordChapter::Controls const kClassControls = {1183, 1139, 1138, 1136, 1179, 1137,
                                                     1188, 1181, 1182, 1093, 1092, 1091};
// Numbers 1203 and 1204 occur here and in the outcomes table in other places. That works because
// control numbers need to be unique only within one dialog.
PagedRecordChapter::Controls const kIncidentControls = {1218, 1204, 1203, 1202, 1192, 1193, 0, 0, 0, 1196, 1195, 1194};
PagedRecordChapter::Controls const kOutcomeControls = {1221, 1212, 1211, 1208, 1206, 1207, 0, 0, 0, 1205, 1204, 1203};

// The list columns whose texts title the pages.
constexpr int32_t kCourseColumn = 1;
constexpr int32_t kIncidentColumn = 0;
constexpr int32_t kOutcomeColumn = 1;

// The conduct pictures: six entries.
constexpr int32_t kConductImages = 6;
// Also the picture used when there is no current record.
constexpr int32_t kNoRecordImage = 2;

int32_t Severity(uint32_t word)
{
    return int32_t(word);
}

// Called while the base class is being constructed, so app must not be null here, although App()
// is tested for null later.
ChapterPrefs& PrefsOf(ViewerApp* app, int32_t chapter)
{
    return app->Viewer().Chapter(chapter);
}

}  // namespace

// --- Classes ---

ClassChapterView::ClassChapterView(ViewerApp* app)
    : PagedRecordChapter(app, kDialogId, kClassControls, "Classes", "class", PrefsOf(app, ChapterPrefs::kClass))
{
}

// The panes go first, because the schedule and student panes hold pointers to the caches emptied
// next.
ClassChapterView::~ClassChapterView()
{
    ResetPanes();
    EmptyCaches();
}

ChapterView* MakeClassesView(ViewerApp* app)
{
    return new ClassChapterView(app);
}

// The top controls come first and the strip controls last, with the pages between them. The
// numbers must match the dialog's template.
void ClassChapterView::OnCreate()
{
    CreateTopControls();
    ChapterPrefs& prefs = OwnPrefs();
    PageGroup* defaults = SlotGroup(kDefaultSlot);
    m_id = new DetailPage(defaults, "ID", "ID_Page", prefs);
    AddDrawArea(m_id, 1096, 1095);
    m_schedule = new SchedulePage(defaults, "Schedule", prefs);
    AddGrid(m_schedule, 1128, 1129, 1130, RecordPage::kFitGrid);
    m_grades = new GradesPage(defaults, "Students", prefs);
    AddGrid(m_grades, 1088, 1126, 1127, RecordPage::kPlainGrid, 1180);
    m_notes = new NotesPage(SlotGroup(kNoteSlot), prefs);
    AddGrid(m_notes, 1213, 1214, 1232, RecordPage::kPlainGrid);
    // The function reads m_section each time it is called, so the notes page follows the section
    // as it changes. Notes belong to the section, not to the class record.
    m_notes->SetOwnerSource([this] { return static_cast<XDBRecord const*>(m_section.get()); });
    CreateStripControls();
}

void ClassChapterView::EmptyCaches()
{
    m_sections.EmptySections();
    m_students.EmptyStudents();
}

// The caches are emptied even when no database is open, so that nothing from the former one
// remains.
void ClassChapterView::BuildPanes()
{
    EmptyCaches();
    QVDBSchoolDatabase* db = SchoolDB();
    if (db == nullptr)
        return;
    m_id->SetDetailPane(std::make_unique<ClassDetailPane>(db, DetailSources::OfApp(*App())));
    m_schedule->MakePane(ChapterName().Get(), Noun().Get(), &m_sections);
    m_grades->MakePane(db, &m_students, false);
    m_notes->MakePane(db, db->m_SECT_NOTE);
}

// Keeps m_section in step with the current class and reads only when needed. 0xFFFFFFFF stands for
// no class.
void ClassChapterView::ReadSection()
{
    auto const* current = dynamic_cast<QVDBClass const*>(CurrentRecord());
    uint32_t const number = current != nullptr ? current->GetRecordIdx() : 0xFFFFFFFF;
    // The same class with its section already read needs no work. If the earlier read gave
    // nothing, m_section is empty and the read is tried again.
    if (number == m_sectionClass && (m_section || current == nullptr))
        return;
    m_section.reset();
    m_sectionClass = number;
    QVDBSchoolDatabase* db = SchoolDB();
    if (current == nullptr || db == nullptr)
        return;
    // The reader has to live until the record has been fetched, so it is a named variable and not
    // a temporary.
    PaneTableReader read(db->m_SECT);
    m_section.reset(dynamic_cast<QVDBSection*>(PaneGetVisibleRecord(db->m_SECT, current->GetOwnerIdx())));
}

// Only the low byte is kept: 0x1FF would give 0xFF.
uint32_t ClassChapterView::ImportedFields() const
{
    return CurrentSchoolWord(&QVDBSchool::GetImportedSectionFields) & 0xFF;
}

void ClassChapterView::RestoreState(XURI const& address)
{
    if (RestorePanes(address, [this] { BuildPanes(); }))
        EmptyCaches();
    // After a reload the class number may be the same while the data is new. Forgetting the number
    // makes ReadSection fetch the current class's section again.
    if (ReloadFlag() || NeedsReload())
        m_sectionClass = 0xFFFFFFFF;
    // Must come before the icons and ShowRecord, which use the section's severity and calendar.
    ReadSection();
    if (App() != nullptr)
        SetGroupTabIcons(App()->Images().defaults, 1, m_section ? Severity(m_section->GetNoteSeverity()) : 0, 0,
                         kNoRecordImage);
    // Without a section the calendar of the context is used.
    ShowRecord(address, kCourseColumn, m_section ? int32_t(m_section->GetCalendarIdx()) : ContextCalendar());
}

// --- Incidents ---

IncidentChapterView::IncidentChapterView(ViewerApp* app)
    : PagedRecordChapter(app, kDialogId, kIncidentControls, "Incidents", "incident",
                         PrefsOf(app, ChapterPrefs::kIncident))
{
}

ChapterView* MakeIncidentsView(ViewerApp* app)
{
    return new IncidentChapterView(app);
}

// Builds the ID and outcomes pages in the default group and the notes page in its own.
void IncidentChapterView::OnCreate()
{
    CreateTopControls();
    ChapterPrefs& prefs = OwnPrefs();
    PageGroup* defaults = SlotGroup(kDefaultSlot);
    m_id = new DetailPage(defaults, "ID", "ID_Page", prefs);
    AddDrawArea(m_id, 1197, 1200);
    m_outcomes = new ConductOutcomesPage(defaults, prefs);
    AddGrid(m_outcomes, 1198, 1201, 1199, RecordPage::kPlainGrid);
    m_notes = new NotesPage(SlotGroup(kNoteSlot), prefs);
    AddGrid(m_notes, 1216, 1217, 1231, RecordPage::kPlainGrid);
    CreateStripControls();
}

// Without a database the pages get no new panes.
void IncidentChapterView::BuildPanes()
{
    QVDBSchoolDatabase* db = SchoolDB();
    if (db == nullptr)
        return;
    m_id->SetDetailPane(std::make_unique<IncidentDetailPane>(db, DetailSources::OfApp(*App())));
    m_outcomes->MakePane(db);
    m_notes->MakePane(db, db->m_CDIN_NOTE);
}

uint32_t IncidentChapterView::ImportedFields() const
{
    return CurrentSchoolWord(&QVDBSchool::GetImportedCndInFields) & 0xFF;
}

// There are no caches to empty here, so the result of RestorePanes is not used.
void IncidentChapterView::RestoreState(XURI const& address)
{
    RestorePanes(address, [this] { BuildPanes(); });
    auto const* incident = dynamic_cast<QVDBCndIn const*>(CurrentRecord());
    if (App() != nullptr) {
        SetGroupTabIcons(App()->Images().defaults, 0, incident ? Severity(incident->GetNoteSeverity()) : 0, 0,
                         kNoRecordImage);
        // No incident gives picture 2, a positive one 3, any other 1.
        int32_t const index = incident == nullptr ? kNoRecordImage : incident->GetPositive() ? 3 : 1;
        SetDefaultTabImage(App()->Images().conduct, kConductImages, index);
    }
    ShowRecord(address, kIncidentColumn, ContextCalendar());
}

// --- Outcomes ---

OutcomeChapterView::OutcomeChapterView(ViewerApp* app)
    : PagedRecordChapter(app, kDialogId, kOutcomeControls, "Outcomes", "outcome",
                         PrefsOf(app, ChapterPrefs::kOutcome))
{
}

ChapterView* MakeOutcomesView(ViewerApp* app)
{
    return new OutcomeChapterView(app);
}

// The default group has just the ID page; the notes grid is the only grid of this chapter.
void OutcomeChapterView::OnCreate()
{
    CreateTopControls();
    ChapterPrefs& prefs = OwnPrefs();
    m_id = new DetailPage(SlotGroup(kDefaultSlot), "ID", "ID_Page", prefs);
    AddDrawArea(m_id, 1209, 1210);
    m_notes = new NotesPage(SlotGroup(kNoteSlot), prefs);
    AddGrid(m_notes, 1219, 1220, 1230, RecordPage::kPlainGrid);
    CreateStripControls();
}

void OutcomeChapterView::BuildPanes()
{
    QVDBSchoolDatabase* db = SchoolDB();
    if (db == nullptr)
        return;
    m_id->SetDetailPane(std::make_unique<OutcomeDetailPane>(db, DetailSources::OfApp(*App())));
    m_notes->MakePane(db, db->m_CDOU_NOTE);
}

uint32_t OutcomeChapterView::ImportedFields() const
{
    return CurrentSchoolWord(&QVDBSchool::GetImportedCndOutFields) & 0xFF;
}

// Follows the incidents' order of steps, but with the outcome's own severity for the default tab.
void OutcomeChapterView::RestoreState(XURI const& address)
{
    RestorePanes(address, [this] { BuildPanes(); });
    auto const* outcome = dynamic_cast<QVDBCndOut const*>(CurrentRecord());
    if (App() != nullptr) {
        SetGroupTabIcons(App()->Images().defaults, 0, outcome ? Severity(outcome->GetNoteSeverity()) : 0, 0,
                         kNoRecordImage);
        // The severity is itself the index into the six conduct pictures: severity 4 shows entry
        // 4. No outcome gives entry 2.
        SetDefaultTabImage(App()->Images().conduct, kConductImages,
                           outcome != nullptr ? Severity(outcome->GetSeverity()) : kNoRecordImage);
    }
    ShowRecord(address, kOutcomeColumn, ContextCalendar());
}
