/*
 * Shows one person, a student or a staff member, on pages for details, medical records, conduct
 * and notes. The chapter name fixes which of the two at construction, and m_students then selects
 * tables, labels and pages. OnCreate makes the pages and their controls without data; BuildPanes
 * later gives them panes over the open school's database, when RestoreState finds through
 * RestorePanes that a reload is needed. The schedule and grades panes share m_roster, which is
 * emptied whenever panes are rebuilt or reset.
 */
#include "personchapterview.h"

#include <memory>

#include "conductpanes.h"
#include "contactdetailpane.h"
#include "contactslistpane.h"
#include "feespane.h"
#include "medicalpanes.h"
#include "personidpane.h"
#include "personpages.h"
#include "personschoolpane.h"
#include "qvdbaddress.h"
#include "qvdbcontact.h"
#include "qvdbfee.h"
#include "qvdbhistory.h"
#include "qvdbmainperson.h"
#include "qvdbnote.h"
#include "wcecombobox.h"
#include "xdbcustomfield.h"
#include "xuiscrollingdrawarea.h"
#include "qvdbschool.h"
#include "qvdbschooldatabase.h"
#include "recordpagesupport.h"
#include "sharedpages.h"
#include "viewerapp.h"
#include "viewerprefs.h"
#include "xuri.h"

namespace {

// The values go by position in Controls: popupList is 1068, groupTabBar 1136, pageTabBar 1135 and
// home 1073. They are all int32_t, so a swapped pair still compiles.
PagedRecordChapter::Controls const kControls = {1068, 1140, 1136, 1135, 1139, 1137, 1161, 1059, 1060, 1044, 1045, 1073};

// The list column whose text titles the page: the name.
constexpr int32_t kNameColumn = 3;

// An exact comparison; a name other than "Students" makes a staff view.
bool IsStudentsName(char const* chapterName)
{
    return XString(chapterName) == "Students";
}

}  // namespace

// The app must not be null: its preferences are read while the base class is being constructed.
// The name is tested again for each argument because m_students is not set until the base class is
// done.
PersonChapterView::PersonChapterView(ViewerApp* app, char const* chapterName)
    : PagedRecordChapter(app, kDialogId, kControls, chapterName,
                         IsStudentsName(chapterName) ? "student" : "staff member",
                         app->Viewer().Chapter(IsStudentsName(chapterName) ? ChapterPrefs::kStudent
                                                                           : ChapterPrefs::kStaff)),
      m_students(IsStudentsName(chapterName))
{
}

PersonChapterView::~PersonChapterView()
{
    // The panes drop their roster entries before the cache goes.
    ResetPanes();
    m_roster.EmptySections();
}

ChapterView* MakeStudentsView(ViewerApp* app)
{
    return new PersonChapterView(app, "Students");
}

ChapterView* MakeStaffView(ViewerApp* app)
{
    return new PersonChapterView(app, "Staff");
}

void PersonChapterView::OnCreate()
{
    // Must come first: the SlotGroup calls below need the page groups it creates.
    CreateTopControls();
    ChapterPrefs& prefs = OwnPrefs();
    PageGroup* defaults = SlotGroup(kDefaultSlot);
    PageGroup* medical = SlotGroup(kMedicalSlot);
    PageGroup* conduct = SlotGroup(kConductSlot);
    PageGroup* note = SlotGroup(kNoteSlot);

    m_id = new PersonIdPage(defaults, "ID", "ID_Page", prefs);
    AddDrawArea(m_id, 1083, 1042);
    m_contacts = new ContactsPage(defaults, prefs);
    // The combo box's dialog item has to be there before MakeCombo. Its selections reach the page
    // through OnCommand, which compares this same id.
    EnsureItem(ContactsPage::kComboId, u"COMBOBOX", CBS_DROPDOWNLIST | WS_TABSTOP);
    m_contacts->MakeCombo();
    AddDrawArea(m_contacts, 1084, 1049, 1184);
    m_school = new DetailPage(defaults, "School", "School_Page", prefs);
    AddDrawArea(m_school, 1085, 1054);
    m_schedule = new SchedulePage(defaults, "Classes", prefs);
    AddGrid(m_schedule, 1078, 1119, 1120, RecordPage::kFitGrid);
    m_grades = new GradesPage(defaults, "Grades", prefs);
    AddGrid(m_grades, 1079, 1121, 1122, RecordPage::kPlainGrid, 1182);
    m_attendance = new AttendancePage(defaults, prefs);
    AddGrid(m_attendance, 1080, 1123, 1124, RecordPage::kPlainGrid, 1183);
    m_fees = new OwnedGridPage(defaults, "Fees", "Fees_Page", prefs, RecordPage::kNoStrip, ChapterPrefs::kFeesGrid);
    AddGrid(m_fees, 1271, 1272, 1273, RecordPage::kPlainGrid);
    m_fees->SetEnabled(false);  // no operation offers it
    m_photo = new FullPhotoPage(defaults, prefs);
    AddDrawArea(m_photo, 1162, 1165);
    // The two pages refer to each other, so they are linked once both exist.
    m_id->SetPhotoPage(m_photo);
    m_photo->SetIdPage(m_id);
    // Staff get these pages too, but disabled. BuildPanes can therefore fill every page member
    // without testing for null.
    if (!m_students) {
        m_grades->SetEnabled(false);
        m_attendance->SetEnabled(false);
    }

    // The pages from here on belong to the three groups offered by the imported-fields bits, so
    // their tabs depend on the school's data as well as on the pages.
    m_conditions = new OwnedGridPage(medical, "Conditions", "Medical_Conditions_Page", prefs, RecordPage::kNoStrip,
                                     ChapterPrefs::kMedConditionsGrid);
    AddGrid(m_conditions, 1163, 1166, 1190, RecordPage::kFitGrid);
    m_history = new OwnedGridPage(medical, "History", "Medical_History_Page", prefs, RecordPage::kNoStrip,
                                  ChapterPrefs::kMedHistoryGrid);
    AddGrid(m_history, 1235, 1236, 1237, RecordPage::kFitGrid);
    m_incidents = new ConductIncidentsPage(conduct, "Incidents", "Conduct_Incidents_Page", prefs,
                                           RecordPage::kNoStrip, ChapterPrefs::kIncidentsGrid);
    AddGrid(m_incidents, 1164, 1167, 1191, RecordPage::kFitGrid);
    m_outcomes = new ConductOutcomesPage(conduct, prefs);
    AddGrid(m_outcomes, 1170, 1239, 1240, RecordPage::kPlainGrid);
    m_notes = new NotesPage(note, prefs);
    AddGrid(m_notes, 1168, 1169, 1229, RecordPage::kPlainGrid);
    CreateStripControls();
}

// Replaces the panes' data sources after a reload. Every page made in OnCreate gets its pane or
// tables here, so a new page needs a line in both methods.
void PersonChapterView::BuildPanes()
{
    QVDBSchoolDatabase* db = SchoolDB();
    // Done before the null check, so the roster is emptied even when no school is open.
    m_roster.EmptySections();
    if (db == nullptr)
        return;
    // App() can be dereferenced here because SchoolDB answers null when there is no app.
    DetailSources const sources = DetailSources::OfApp(*App());
    bool const s = m_students;
    m_id->SetDetailPane(std::make_unique<PersonIdPane>(db, s ? db->m_STUD_CUST : db->m_STAF_CUST,
                                                       s ? db->m_STUD_PHOT : db->m_STAF_PHOT, sources));
    // The contacts page takes two panes, a list and a detail. The detail pane gets the
    // custom-field and address tables of both the person and the contacts.
    m_contacts->SetPanes(std::make_unique<ContactsListPane>(s ? db->m_STUD_CONT : db->m_STAF_CONT),
                         std::make_unique<ContactDetailPane>(
                             db, Noun().Get(), s ? db->m_STUD_CUST : db->m_STAF_CUST,
                             s ? db->m_STUD_CONT_CUST : db->m_STAF_CONT_CUST, s ? db->m_STUD_ADDR : db->m_STAF_ADDR,
                             s ? db->m_STUD_CONT_ADDR : db->m_STAF_CONT_ADDR, sources));
    m_school->SetDetailPane(std::make_unique<PersonSchoolPane>(db, s, sources));
    // This pane and the grades pane get the address of the same roster, so m_roster must stay in
    // place as long as they use it.
    m_schedule->MakePane(ChapterName().Get(), Noun().Get(), &m_roster);
    m_grades->MakePane(db, &m_roster, true);
    // Uses what the schedule page holds, so it must stay after the schedule's MakePane; earlier it
    // would get the state from before the rebuild.
    m_attendance->MakePane(m_schedule->Schedule());
    // Staff have no fees table here, so the pane gets null for them.
    m_fees->SetOwnedPane(std::make_unique<FeesPane>(this, db, s ? db->m_STUD_FEES : nullptr));
    m_photo->SetPhotos(s ? db->m_STUD_PHOT : db->m_STAF_PHOT);
    m_conditions->SetOwnedPane(
        std::make_unique<MedicalConditionsPane>(this, db, s ? db->m_STUD_MEDC : db->m_STAF_MEDC));
    m_history->SetOwnedPane(std::make_unique<MedicalHistoryPane>(this, db, s ? db->m_STUD_MEDH : db->m_STAF_MEDH));
    m_incidents->SetOwnedPane(std::make_unique<ConductIncidentsPane>(this, db));
    m_outcomes->MakePane(db);
    m_notes->MakePane(db, s ? db->m_STUD_NOTE : db->m_STAF_NOTE);
}

uint32_t PersonChapterView::ImportedFields() const
{
    // Both getters have the same signature, so one call serves either kind. The mask keeps the low
    // byte: 0x0102 becomes 0x02, the Medical bit.
    return CurrentSchoolWord(m_students ? &QVDBSchool::GetImportedStudFields : &QVDBSchool::GetImportedStaffFields) &
           0xFF;
}

void PersonChapterView::RestoreState(XURI const& address)
{
    // True means the panes were rebuilt or reset, so the entries collected for the earlier record
    // can go. On false the panes are unchanged and the roster stays.
    if (RestorePanes(address, [this] { BuildPanes(); }))
        m_roster.EmptySections();
    // Read after RestorePanes, whose base class restore comes first. Null when there is no record
    // or it is not a person.
    auto const* person = dynamic_cast<QVDBMainPerson const*>(CurrentRecord());
    ViewerApp* app = App();
    // Without a person, the note and medical icons fall back to 0 but the conduct icon to 2, so
    // the three defaults are not interchangeable.
    if (app != nullptr)
        SetGroupTabIcons(app->Images().defaults, 0, person != nullptr ? int32_t(person->GetNoteSeverity()) : 0,
                         person != nullptr ? int32_t(person->GetMedSeverity()) : 0,
                         person != nullptr ? int32_t(person->GetCndSeverity()) : 2);
    // -1 stands for no calendar, as in ContextCalendar, and is passed on when there is no person.
    int32_t calendar = -1;
    if (person != nullptr)
        calendar = int32_t(person->GetCalendarIdx());
    // Comes last, when the panes and tab icons already match the restored record.
    ShowRecord(address, kNameColumn, calendar);
}
