// The application object's logged-in state: the school list, the open
// school with its lists and tables, and the scanner connections.

#include "loginstate.h"

#include <memory>

#include "lookuplist.h"
#include "qvcdbdatabase.h"
#include "qvdbcalendar.h"
#include "qvdbschool.h"
#include "qvdbschooldatabase.h"
#include "qvdbstudent.h"
#include "scanner.h"
#include "schoollist.h"
#include "viewerapp.h"
#include "xdbblob.h"
#include "xuidatasource.h"

namespace {

// Keeps the data of one open school and replaces it when another is selected. LoadSchools builds
// the school list and then navigates to the current address, which leads to SelectSchool. That
// frees the old school's lists, tables and database before OpenSchoolData builds the new lists:
// lookups from the kLookups table, the others through the installed maker, one call per kind.
// m_currentSchoolRow, m_schoolDB and m_schoolTablesHeld tie these methods together and must change
// in step. The scanner slots are independent of the school and follow the connection preferences.
SchoolListMaker g_listMaker;

char const* const kGameNotice = "Not enough photos in database to play this game.";

struct ScannerTexts {
    char const* name;
    char const* connected;
    char const* notConnected;
};

// One slot per scanner preference group.
constexpr int32_t kScannerCount = SuitePrefs::kScannerCount;

// Indexed by scanner kind, the same index as the preference groups and the scanner slots, so the
// order of the rows matters.
ScannerTexts const kScannerTexts[kScannerCount] = {
    {"ACG RFID Scanner", "Scanner is connected.  Move the scanner over a card to read it.",
     "Insert your scanner and check the 'Connected' check box above to activate it."},
    {"Grabba Scanner", "Grabba scanner is not available on Windows Mobile.",
     "Grabba scanner is not available on Windows Mobile."},
    {"SerialIO Scanner",
     "Serial IO scanner detected.  Scan a bar code to test.  If you do not see any data, please ensure that "
     "'Direct Data' is checked in SerialMagic Setup->Actions.",
     "The Serial IO scanner could not be detected.  Please activate Serial Magic and restart Quorvel."},
};

// The arguments of one LookupList, with the tag that finds its table. stringShown is the number of
// the record string to display; a null firstRow adds no extra row and a null compare keeps table
// order.
struct LookupRow {
    char const* name;
    char const* tag;
    uint32_t stringShown;
    char const* firstRow;
    XDBCompareFunc compare;
};

// The position of a row is its LookupKind, so the two orders must match: Lookup(kDaysLookup) is
// row 1 here. The last row also matters to OpenSchoolData, which makes the attendance filter list
// just before it.
LookupRow const kLookups[ViewerApp::kLookupCount] = {
    {"Terms", "TERM", 2, nullptr, nullptr},
    {"Days", "ROTD", 2, "All Days", nullptr},
    {"Periods", "PERD", 2, nullptr, nullptr},
    {"Bell Schedules", "BELL", 1, nullptr, nullptr},
    {"Tumbles", "TUMB", 1, nullptr, nullptr},
    {"Time Frames", "TIMF", 2, nullptr, nullptr},
    {"Bins", "BINS", 2, nullptr, nullptr},
    {"Attendance Codes", "ATTC", 1, nullptr, LookupList::CompareString1},
    {"Attendance Reasons", "ATTR", 1, nullptr, LookupList::CompareString1},
    {"Accounts", "FEAC", 2, nullptr, nullptr},
};

}  // namespace

void SetSchoolListMaker(SchoolListMaker maker)
{
    // OpenSchoolData reads this when a school is opened, so lists already made are not affected by
    // a change.
    g_listMaker = maker;
}

SchoolListMaker CurrentSchoolListMaker()
{
    return g_listMaker;
}

char const* ScannerStateText(int32_t index, bool connected)
{
    if (index < 0 || index >= kScannerCount)
        return nullptr;
    return connected ? kScannerTexts[index].connected : kScannerTexts[index].notConnected;
}

char const* ScannerName(int32_t index)
{
    return index >= 0 && index < kScannerCount ? kScannerTexts[index].name : nullptr;
}

char const* ScannerErrorText(int32_t index, int32_t code)
{
    // Zero means success for every kind of scanner and has no error text.
    if (code == 0)
        return nullptr;
    switch (index) {
    case Scanner::kACG:
        switch (code) {
        case -5: return "Unexpected data size.";
        case -4: return "Could not open reader device.";
        case -3: return "Could not open RFID port.";
        case -2: return "Could not detect serial port.";
        default: return "Unknown error in ACG connection/read.";
        }
    case Scanner::kGrabba:
        return kScannerTexts[Scanner::kGrabba].connected;
    case Scanner::kSerialIO:
        // Just -1 has a text here. Another failure, such as -3, gives null, which ConnectScanner
        // hands on to its caller.
        return code == -1 ? "Scanner read returned no data." : nullptr;
    default:
        return nullptr;
    }
}

// --- The school list and the current school ---

void ViewerApp::LoadSchools()
{
    delete m_schoolList;
    m_schoolList = nullptr;
    if (m_cardDB != nullptr) {
        m_schoolList = new SchoolList(m_cardDB);
        // The rows are loaded now because the navigation below looks the school up by name.
        m_schoolList->Update(nullptr);
    }
    ShowCurrentAddress();
}

int32_t ViewerApp::SelectSchool(XString const& name)
{
    if (m_schoolList == nullptr)
        return m_currentSchoolRow;
    // Selecting the open school again, in whatever letter case, keeps its lists and tables. A
    // missing database defeats this shortcut, so that the school is opened afresh.
    if (m_currentSchoolRow != -1 && m_schoolDB != nullptr) {
        std::unique_ptr<QVDBSchool> current(GetCurrentSchool());
        if (current && XString(current->GetName()).CompareCI(name) == 0)
            return m_currentSchoolRow;
    }
    // A card without schools has no first school to fall back on.
    int32_t row = m_schoolList->FindName(name);
    // A name not on the card selects the first school.
    if (row < 0)
        row = m_schoolList->RowCount() > 0 ? 0 : -1;
    // This must come before m_schoolDB is overwritten below, or the old database and the lists
    // made from it would be lost without being freed.
    FreeSchoolData();
    m_currentSchoolRow = row;
    std::unique_ptr<QVDBSchool> school(GetCurrentSchool());
    if (!school) {
        m_currentSchoolRow = -1;
        return -1;
    }
    // The name is taken from the record, so after a fallback the preference holds the school
    // really opened and not the one asked for.
    m_suitePrefs.m_school = XString(school->GetName());
    m_schoolDB = m_cardDB->LoadSchoolDBByRecord(school.get());
    OpenSchoolData(*school);
    return m_currentSchoolRow;
}

QVDBSchool* ViewerApp::GetCurrentSchool() const
{
    if (m_schoolList == nullptr || m_currentSchoolRow < 0)
        return nullptr;
    // Ownership passes to the caller, who must delete the record; the callers here hold it in a
    // unique_ptr.
    return m_schoolList->SchoolAtRow(m_currentSchoolRow).release();
}

void ViewerApp::OpenSchoolData(QVDBSchool const& school)
{
    // The attendance filter list comes between the attendance reasons and
    // the accounts, as the calendar context reads it.
    SchoolListMaker const maker = g_listMaker;
    auto make = [this, maker](int32_t kind) { m_schoolData[kind] = maker != nullptr ? maker(*this, kind) : nullptr; };
    for (int32_t n = 0; n < kLookupCount; ++n) {
        if (n == kLookupCount - 1)
            make(kAttendanceFilterList);
        LookupRow const& row = kLookups[n];
        // Without a school database, or without this table, the list is still made; it then has no
        // records and shows at most its first row.
        XDBTable* table = m_schoolDB != nullptr ? m_schoolDB->GetTableByTag(row.tag) : nullptr;
        m_lookups[n] = new LookupList(row.name, table, row.stringShown, row.firstRow, row.compare);
    }
    // Starts after the attendance filter list, which the loop above has already made.
    for (int32_t kind = kStudentList; kind < kSchoolListKindCount; ++kind)
        make(kind);

    // One count of four or more is enough, and the counts are not added up: 3/0/3 is too few,
    // while 4/0/0 will do.
    bool const fewPhotos = school.GetStudPhotoMaleCount() < 4 && school.GetStudPhotoFemaleCount() < 4 &&
                           school.GetStudPhotoUnknownCount() < 4;
    // Set in both cases, so the notice of an earlier school does not stay.
    m_gameNotice = fewPhotos ? kGameNotice : nullptr;
    if (fewPhotos || m_schoolDB == nullptr)
        return;
    // The open info lives in members because ReleaseSchoolTables must pass the same objects when
    // it closes the tables.
    m_schoolDB->m_STUD->SafeOpenRead(m_studentsOpen);
    m_schoolDB->m_STUD_PHOT->SafeOpenRead(m_photosOpen);
    m_schoolTablesHeld = true;
}

void ViewerApp::ReleaseSchoolTables()
{
    // The flag makes a repeated call harmless, and covers schools whose tables were never opened
    // here.
    if (!m_schoolTablesHeld || m_schoolDB == nullptr)
        return;
    m_schoolDB->m_STUD_PHOT->SafeClose(m_photosOpen);
    m_schoolDB->m_STUD->SafeClose(m_studentsOpen);
    m_schoolTablesHeld = false;
}

void ViewerApp::FreeSchoolData()
{
    // The lists go first, as lookups point at tables of the school database. The held tables are
    // then closed while that database still exists.
    for (XUIDataSource*& list : m_lookups) {
        delete list;
        list = nullptr;
    }
    for (XUIDataSource*& list : m_schoolData) {
        delete list;
        list = nullptr;
    }
    ReleaseSchoolTables();
    delete m_schoolDB;
    m_schoolDB = nullptr;
}

XUIDataSource* ViewerApp::SchoolData(int32_t kind) const
{
    return kind >= 0 && kind < kSchoolListKindCount ? m_schoolData[kind] : nullptr;
}

QVDBCalendar const* ViewerApp::CurrentCalendar() const
{
    // A null list, or a context that is not a CalendarHolder, gives null and so counts as no
    // calendar.
    auto const* holder = dynamic_cast<CalendarHolder const*>(SchoolData(kCalendarContext));
    return holder != nullptr ? holder->CurrentCalendar() : nullptr;
}

bool ViewerApp::HasUsableCalendar() const
{
    QVDBCalendar const* calendar = CurrentCalendar();
    if (calendar == nullptr || !calendar->GetHasDateTimeSchedule())
        return false;
    uint32_t const days = calendar->GetDateRange();
    // Accepts ranges of 1 to 499 days.
    return days > 0 && days < 500;
}

// --- Scanners ---

void ViewerApp::SetScanner(int32_t index, Scanner* scanner)
{
    if (index < 0 || index >= kScannerCount)
        return;
    // The slot owns its scanner, so the old one is disconnected and deleted before the new one, or
    // null, takes its place.
    if (m_scannerSlots[index] != nullptr && m_scannerSlots[index]->IsConnected())
        m_scannerSlots[index]->Disconnect();
    delete m_scannerSlots[index];
    m_scannerSlots[index] = scanner;
}

Scanner* ViewerApp::GetScanner(int32_t index) const
{
    return index >= 0 && index < kScannerCount ? m_scannerSlots[index] : nullptr;
}

char const* ViewerApp::ConnectScanner(int32_t index, XUIWindow* owner)
{
    if (index < 0 || index >= kScannerCount)
        return nullptr;
    Scanner* scanner = m_scannerSlots[index];
    // The preference decides the direction, so callers set it first. An empty slot makes no
    // attempt, and its text follows the preference alone.
    if (m_suitePrefs.m_scanners[index].m_connected.m_value) {
        // A scanner already connected is left as it is; one that failed before is tried again at
        // each call.
        if (scanner != nullptr && !scanner->IsConnected()) {
            int32_t const code = scanner->Daruvaz(owner);
            if (code != 0)
                return ScannerErrorText(index, code);
        }
        return kScannerTexts[index].connected;
    }
    if (scanner != nullptr && scanner->IsConnected())
        scanner->Disconnect();
    return kScannerTexts[index].notConnected;
}
