/*
 * Connects the shared grid pages to their panes, the viewer preferences and the page addresses.
 * The schedule, grades and attendance pages take their keys from the address, or else from the
 * viewer preference, store the result back and pass it to the pane, so the next record opens with
 * the same choice. The notes and outcomes pages use the common ActivateGrid and add only the
 * record to bind or the jumps. The attendance pane works on the schedule page's pane, which must
 * therefore be made first and outlive it.
 */
#include "sharedpages.h"

#include <memory>

#include "attendancefilterlist.h"
#include "attendancepane.h"
#include "conductpanes.h"
#include "gradespane.h"
#include "loginstate.h"
#include "notespane.h"
#include "qvdbcalendar.h"
#include "qvdbcndout.h"
#include "qvdbschool.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "recordchapterview.h"
#include "recordpagesupport.h"
#include "schedulepane.h"
#include "viewerapp.h"
#include "viewerprefs.h"
#include "xuicolumn.h"
#include "xuicombobox.h"
#include "xuidatepicker.h"
#include "xuigrid.h"
#include "xuri.h"

// --- SchedulePage ---

SchedulePage::SchedulePage(PageGroup* group, char const* name, ChapterPrefs& prefs)
    : GridPage(group, name, "Sched_Page", prefs, kTwoCombos, ChapterPrefs::kScheduleGrid)
{
}

SchedulePane* SchedulePage::Schedule() const
{
    return PaneAs<SchedulePane>();
}

// Without an app no pane is made. Schedule() then answers null on a new page, which Activate and
// the strip handlers test before they do anything.
void SchedulePage::MakePane(char const* chapter, char const* noun, RosterCache* roster)
{
    ViewerApp* app = ViewerApp::Instance();
    if (app != nullptr)
        SetPane(std::make_unique<SchedulePane>(chapter, noun, PaneSources::OfApp(*app), roster));
}

void SchedulePage::SaveState(XURI& address, int32_t kind)
{
    ViewerApp* app = ViewerApp::Instance();
    if (kind >= ChapterView::kFullState && app != nullptr) {
        address.SetString("SchedTerm", app->Viewer().m_scheduleTerm);
        address.SetString("SchedDay", app->Viewer().m_scheduleDay);
    }
    GridPage::SaveState(address, kind);
}

// Sets up the strip's controls, then the pane, and loads last. Term, day, date, sort, record and
// mode are all in the pane before UpdatePane, so one load and sort covers them. The base
// activation shows the combo strips first; the mode decides at the end whether the date strip
// replaces them.
void SchedulePage::Activate(XURI const& address)
{
    RecordPage::Activate(address);
    ViewerApp* app = ViewerApp::Instance();
    RecordChapterView* chapter = Chapter();
    SchedulePane* pane = Schedule();
    if (app == nullptr || chapter == nullptr || pane == nullptr)
        return;
    ViewerPrefs& viewer = app->Viewer();
    XUIDataSource* context = app->SchoolData(kCalendarContext);
    // Brought up to date before the lists and the calendar's date range are read below.
    if (context != nullptr)
        context->Update(chapter->Progress());
    XUIComboBox* terms = chapter->FirstCombo();
    XUIComboBox* days = chapter->SecondCombo();
    if (terms != nullptr)
        terms->SetDataSource(app->Lookup(PaneSources::kTerms));
    if (days != nullptr)
        days->SetDataSource(app->Lookup(PaneSources::kDays));

    // The date, kept inside the calendar by the picker.
    XUIDatePicker* picker = chapter->DatePicker();
    XDate date = address.GetDate("SchedDate", viewer.m_date.m_value);
    if (picker != nullptr) {
        if (QVDBCalendar const* calendar = app->CurrentCalendar())
            picker->SetRange(XDate(calendar->GetUInt32(QVDBCalendar::kCalStartDate)),
                             XDate(calendar->GetUInt32(QVDBCalendar::kCalEndDate)));
        // A null date is not handed to the picker. The date is read back in either case, so the
        // preference and the pane get the day that the strip really shows.
        if (!date.IsNull())
            picker->SetDate(date);
        date = picker->GetDate();
    }
    viewer.m_date.Set(date);

    // Term and day are kept as text and turned into a position by SelectText, so the stored choice
    // does not depend on the order of the list's entries.
    viewer.m_scheduleTerm = address.GetString("SchedTerm", viewer.m_scheduleTerm);
    viewer.m_scheduleDay = address.GetString("SchedDay", viewer.m_scheduleDay);
    if (terms != nullptr)
        terms->SelectText(viewer.m_scheduleTerm.Get());
    if (days != nullptr)
        days->SelectText(viewer.m_scheduleDay.Get());

    GridPref().LoadFromURI(address);
    ApplySort();
    // A missing combo box counts as selection 0.
    pane->SetTerm(terms != nullptr ? terms->GetSelection() : 0);
    pane->SetDay(days != nullptr ? days->GetSelection() : 0);
    pane->SetDate(date.Raw());
    // A reload binds again even if the record pointer is the same, because the data behind it may
    // be new. The cast gives the pane null when the current record is of another kind.
    if (pane->Bound() != CurrentRecord() || chapter->ReloadFlag())
        pane->Bind(dynamic_cast<XDBVariableRec const*>(CurrentRecord()));

    int32_t mode = address.GetIntClamped("SchedMode", viewer.m_schedulePreferredMode.m_value, 0, 2);
    // Without a usable calendar the address and the preference are both overruled. The forced mode
    // is not stored, so the preferred one applies again once such a calendar is open.
    if (!app->HasUsableCalendar())
        mode = SchedulePane::kByTermDay;
    pane->SetMode(mode);
    if (mode == SchedulePane::kByDate)
        chapter->ShowDateStrip();
    else
        chapter->ShowComboStrips(kTwoCombos);
    UpdatePane();
    PlaceCell();
}

void SchedulePage::OnTermChanged()
{
    ViewerApp* app = ViewerApp::Instance();
    SchedulePane* pane = Schedule();
    // The lambda keeps a bare pane pointer. That holds because TakeStripChoice calls it before
    // returning and does not store it.
    if (app != nullptr && pane != nullptr)
        TakeStripChoice(false, app->Viewer().m_scheduleTerm, [pane](int32_t term) { pane->SetTerm(term); });
}

void SchedulePage::OnDayChanged()
{
    ViewerApp* app = ViewerApp::Instance();
    SchedulePane* pane = Schedule();
    if (app != nullptr && pane != nullptr)
        TakeStripChoice(true, app->Viewer().m_scheduleDay, [pane](int32_t day) { pane->SetDay(day); });
}

// Does for the date picker what TakeStripChoice does for the combo boxes: an unchanged date causes
// no load, and a new one is stored, given to the pane and loaded with the cell put back.
void SchedulePage::OnDateChanged()
{
    ViewerApp* app = ViewerApp::Instance();
    XUIDatePicker* picker = Chapter() != nullptr ? Chapter()->DatePicker() : nullptr;
    if (app == nullptr || picker == nullptr || Schedule() == nullptr)
        return;
    XDate const date = picker->GetDate();
    if (date.Raw() == app->Viewer().m_date.m_value.Raw())
        return;
    app->Viewer().m_date.Set(date);
    Schedule()->SetDate(date.Raw());
    UpdatePane();
    PlaceCell();
}

// A course or teacher cell jumps only if its row has such a record; otherwise it falls through to
// the popup like the other cells. The returns after a jump keep a popup from opening as well.
void SchedulePage::OnDataTap(int32_t row, XUIColumn const& column)
{
    SchedulePane* pane = Schedule();
    RecordChapterView* chapter = Chapter();
    if (column.Kind() == SchedulePane::kCourseColumn) {
        if (QVDBSection const* section = pane->ClassAt(row)) {
            chapter->JumpToSectionClass(section->GetRecordIdx(), "Default", "Students");
            return;
        }
    } else if (column.Kind() == SchedulePane::kTeacherColumn) {
        if (QVDBStaff const* teacher = pane->TeacherAt(row)) {
            chapter->JumpToStaff("Default", "ID", teacher->GetRecordIdx());
            return;
        }
    }
    XString text;
    PopupText(pane->DetailText(row, column.Kind(), text).Get());
}

// --- GradesPage ---

GradesPage::GradesPage(PageGroup* group, char const* name, ChapterPrefs& prefs)
    : GridPage(group, name, "Grades_Page", prefs, kNoStrip, ChapterPrefs::kGradesGrid)
{
}

void GradesPage::MakePane(QVDBSchoolDatabase* school, RosterCache* roster, bool studentMode)
{
    // Remembered beside the pane because OnDataTap needs it to tell whether a row's record index
    // means a class or a student.
    m_studentMode = studentMode;
    SetPane(std::make_unique<GradesPane>(school, roster, studentMode));
}

void GradesPage::SaveState(XURI& address, int32_t kind)
{
    ViewerApp* app = ViewerApp::Instance();
    if (kind >= ChapterView::kFullState && app != nullptr)
        address.SetString("GradesBin", app->Viewer().m_gradesBin);
    GridPage::SaveState(address, kind);
}

// Updates the pane twice. The first pass loads the bound record's grades, so that a grading period
// can be selected or, when none is stored, read from the pane; the second takes in the selection.
void GradesPage::Activate(XURI const& address)
{
    RecordPage::Activate(address);
    auto* pane = PaneAs<GradesPane>();
    ViewerApp* app = ViewerApp::Instance();
    if (pane == nullptr || app == nullptr)
        return;
    GridPref().LoadFromURI(address);
    pane->Bind(CurrentRecord());
    // The columns follow the calendar of the record shown.
    pane->BuildColumns();
    ApplySort();
    UpdatePane();
    ViewerPrefs& viewer = app->Viewer();
    viewer.m_gradesBin = address.GetString("GradesBin", viewer.m_gradesBin);
    if (viewer.m_gradesBin.Length() != 0)
        pane->SelectBin(viewer.m_gradesBin.Get());
    else
        viewer.m_gradesBin = pane->BinName();
    UpdatePane();
    PlaceCell();
}

void GradesPage::AfterSortTap()
{
    // The first title's field is the grading period shown.
    auto* pane = PaneAs<GradesPane>();
    // The tap may have moved the first title to another field. Reading the name back and selecting
    // it keeps the title, the grades and the preference on one period; UpdatePane follows in
    // OnCellTap.
    XString const bin = pane->BinName();
    pane->SelectBin(bin.Get());
    if (ViewerApp* app = ViewerApp::Instance())
        app->Viewer().m_gradesBin = bin;
}

void GradesPage::OnDataTap(int32_t row, XUIColumn const& column)
{
    auto* pane = PaneAs<GradesPane>();
    // The first column never pops up text: a row with a negative record index simply ignores the
    // tap. In student mode the index names a class, otherwise a student.
    if (column.Index() == 0) {
        int32_t const record = pane->RowRecordIndex(row);
        if (record >= 0) {
            if (m_studentMode)
                Chapter()->JumpToSectionClass(uint32_t(record), "Default", "Students");
            else
                Chapter()->JumpToStudent("Default", "ID", uint32_t(record));
        }
        return;
    }
    GridPage::OnDataTap(row, column);
}

XString& GradesPage::CellDetail(int32_t row, XUIColumn const& column, XString& out)
{
    // Asks by column index, where the base would ask an OwnedRecordPane by kind.
    return PaneAs<GradesPane>()->DetailText(row, column.Index(), out);
}

// --- AttendancePage ---

AttendancePage::AttendancePage(PageGroup* group, ChapterPrefs& prefs)
    : GridPage(group, "Attendance", "Attendance_Page", prefs, kOneCombo, ChapterPrefs::kAttendanceGrid)
{
}

void AttendancePage::MakePane(SchedulePane* schedule)
{
    // The new pane has no student yet. With the old m_bound left in place, Activate would see the
    // same record and skip Bind.
    m_bound = nullptr;
    SetPane(std::make_unique<AttendancePane>(schedule));
}

// With m_bound null, the next Activate finds any current record different and binds it again.
void AttendancePage::ResetPane()
{
    m_bound = nullptr;
    GridPage::ResetPane();
}

void AttendancePage::SaveState(XURI& address, int32_t kind)
{
    ViewerApp* app = ViewerApp::Instance();
    if (kind >= ChapterView::kFullState && app != nullptr) {
        address.SetString("AttMode", app->Viewer().m_attMode);
        address.SetString("AttFilter", app->Viewer().m_attFilter);
    }
    GridPage::SaveState(address, kind);
}

void AttendancePage::Activate(XURI const& address)
{
    RecordPage::Activate(address);
    auto* pane = PaneAs<AttendancePane>();
    ViewerApp* app = ViewerApp::Instance();
    RecordChapterView* chapter = Chapter();
    if (pane == nullptr || app == nullptr || chapter == nullptr)
        return;
    ViewerPrefs& viewer = app->Viewer();
    XUIComboBox* combo = chapter->FirstCombo();
    if (combo != nullptr)
        combo->SetDataSource(app->SchoolData(kAttendanceFilterList));
    viewer.m_attMode = address.GetString("AttMode", viewer.m_attMode);
    viewer.m_attFilter = address.GetString("AttFilter", viewer.m_attFilter);
    GridPref().LoadFromURI(address);
    if (combo != nullptr)
        combo->SelectText(viewer.m_attFilter.Get());
    // The record is compared as a pointer, so the reload flag is needed for data that changed
    // behind the same pointer. A record that is not a student binds as null, and the pane then
    // loads nothing.
    if (chapter->ReloadFlag() || m_bound != CurrentRecord()) {
        m_bound = CurrentRecord();
        pane->Bind(dynamic_cast<QVDBStudent const*>(m_bound));
    }
    // Mode, filter and sort mark a new sort only when they change.
    pane->SelectView(viewer.m_attMode.Get());
    // Without the combo box every row is shown, whatever filter text is stored.
    pane->SetFilter(combo != nullptr ? combo->GetSelection() : AttendanceFilterList::kNoFilter);
    ApplySort();
    UpdatePane();
    PlaceCell();
}

void AttendancePage::AfterSortTap()
{
    // The first title's field is the view shown.
    auto* pane = PaneAs<AttendancePane>();
    // Works as in GradesPage: the view the title now names is selected in the pane and stored,
    // before OnCellTap updates the pane.
    XString const view = pane->ViewName();
    pane->SelectView(view.Get());
    if (ViewerApp* app = ViewerApp::Instance())
        app->Viewer().m_attMode = view;
}

void AttendancePage::OnFilterChanged()
{
    ViewerApp* app = ViewerApp::Instance();
    auto* pane = PaneAs<AttendancePane>();
    if (app != nullptr && pane != nullptr)
        TakeStripChoice(false, app->Viewer().m_attFilter, [pane](int32_t filter) { pane->SetFilter(filter); });
}

void AttendancePage::OnDataTap(int32_t row, XUIColumn const& column)
{
    auto* pane = PaneAs<AttendancePane>();
    // The first column holds classes only in the class view. There a tap jumps or does nothing; in
    // the other views it pops up the date or code text.
    if (column.Index() == 0 && pane->View() == AttendancePane::kByClass) {
        if (QVDBSection const* section = pane->ClassAt(row))
            Chapter()->JumpToSectionClass(section->GetRecordIdx(), "Default", "Students");
        return;
    }
    GridPage::OnDataTap(row, column);
}

XString& AttendancePage::CellDetail(int32_t row, XUIColumn const& column, XString& out)
{
    return PaneAs<AttendancePane>()->DetailText(row, column.Index(), out);
}

// --- NotesPage ---

NotesPage::NotesPage(PageGroup* group, ChapterPrefs& prefs)
    : GridPage(group, "Notes", "Notes_Page", prefs, kNoStrip, ChapterPrefs::kNotesGrid)
{
}

void NotesPage::MakePane(QVDBSchoolDatabase* school, XDBTable* notes)
{
    SetPane(std::make_unique<NotesPane>(Chapter(), CurrentSchoolWord(&QVDBSchool::GetImportedNoteFields), school,
                                        notes));
}

void NotesPage::BindOwner()
{
    // The owner function is asked at each bind and not once, so a page that moves to another class
    // gets that class's section. It may answer null.
    if (auto* pane = PaneAs<NotesPane>())
        pane->Bind(m_owner ? m_owner() : CurrentRecord());
}

void NotesPage::OnDataTap(int32_t row, XUIColumn const& column)
{
    if (column.Kind() == NotesPane::kAuthor) {
        // A note whose author is not found falls through to the popup.
        if (QVDBStaff const* author = PaneAs<NotesPane>()->RowAuthor(row)) {
            Chapter()->JumpToStaff("Default", "ID", author->GetRecordIdx());
            return;
        }
    }
    GridPage::OnDataTap(row, column);
}

// --- ConductOutcomesPage ---

ConductOutcomesPage::ConductOutcomesPage(PageGroup* group, ChapterPrefs& prefs)
    : GridPage(group, "Outcomes", "Conduct_Outcomes_Page", prefs, kNoStrip, ChapterPrefs::kOutcomesGrid)
{
}

void ConductOutcomesPage::MakePane(QVDBSchoolDatabase* school)
{
    SetPane(std::make_unique<IncidentOutcomesPane>(Chapter(), school,
                                                   CurrentSchoolWord(&QVDBSchool::GetImportedCndOutFields)));
}

// The outcome and student columns jump to their records. A cell without one, or in another column,
// goes to the base, which pops up its text.
void ConductOutcomesPage::OnDataTap(int32_t row, XUIColumn const& column)
{
    auto* pane = PaneAs<IncidentOutcomesPane>();
    if (column.Kind() == IncidentOutcomesPane::kOutcome) {
        if (QVDBCndOut const* outcome = pane->RowOutcome(row)) {
            Chapter()->JumpToOutcome("Default", "ID", outcome->GetRecordIdx());
            return;
        }
    } else if (column.Kind() == IncidentOutcomesPane::kStudent) {
        if (QVDBStudent const* student = pane->RowStudent(row)) {
            Chapter()->JumpToStudent("Default", "ID", student->GetRecordIdx());
            return;
        }
    }
    GridPage::OnDataTap(row, column);
}
