// The verifier's run, its choice of checks and its report files.
#include "qvldbverifier.h"

#include "qvdbcalendar.h"
#include "qvdbcndin.h"
#include "qvdbmainperson.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvldbschooldatabase.h"
#include "xdate.h"
#include "xprogress.h"
#include "xtextfile.h"

namespace {

// StartFile deletes old reports by this list, while EndFile spells the prefixes out itself. A
// prefix added there must be added here, or its stale reports would stay beside the new ones.
char const* const kReportPrefixes[] = {"~E", "~W", "~I"};

} // namespace

// All checks start switched off, so VerifyAll does nothing until PutDoCommandString or PutDoAll
// has been called. The database is borrowed and must outlive the verifier.
QVLDBVerifier::QVLDBVerifier(QVLDBSchoolDatabase* db)
    : m_SchoolDB(db),
      m_Progress(nullptr),
      m_FoundIssues(false),
      m_DoCalendars(false),
      m_DoSchedules(false),
      m_DoGrades(false),
      m_DoAttendance(false),
      m_DoConduct(false),
      m_DoExplicitDef(false),
      m_RecordLimit(0),
      m_ReportHasError(false),
      m_ReportHasWarning(false),
      m_ReportHasInfo(false),
      m_Lookups(nullptr)
{
}

QVLDBVerifier::~QVLDBVerifier()
{
    if (m_ReportFile)
        m_ReportFile->Close();
}

void QVLDBVerifier::PutDoCommandString(XString const& letters, XString const& count)
{
    XString chosen(letters);
    chosen.Trim();
    chosen.ToUpper();
    // Only a blank string selects everything. Letters that match no check, such as "XYZ", switch
    // all six off, and VerifyAll then returns false at once.
    if (chosen.Length() == 0) {
        PutDoAll(true);
    } else {
        // Each flag is assigned and not just raised, so an earlier choice is replaced. " cs "
        // becomes "CS" and selects calendars and schedules only.
        m_DoCalendars = chosen.StrChr('C') != nullptr;
        m_DoSchedules = chosen.StrChr('S') != nullptr;
        m_DoGrades = chosen.StrChr('G') != nullptr;
        m_DoAttendance = chosen.StrChr('A') != nullptr;
        m_DoConduct = chosen.StrChr('N') != nullptr;
        m_DoExplicitDef = chosen.StrChr('E') != nullptr;
    }
    // Only plain digits are a count: a blank or a sign means no limit.
    m_RecordLimit = count.IsInteger() ? static_cast<uint32_t>(count.ToInteger()) : 0;
}

void QVLDBVerifier::PutDoAll(bool on)
{
    m_DoCalendars = m_DoSchedules = m_DoGrades = m_DoAttendance = m_DoConduct = m_DoExplicitDef = on;
}

bool QVLDBVerifier::DoingAnything() const
{
    return m_DoCalendars || m_DoSchedules || m_DoGrades || m_DoAttendance || m_DoConduct || m_DoExplicitDef;
}

uint32_t QVLDBVerifier::GetProgressSize()
{
    uint32_t size = 0;
    // The counts are taken before any check has opened its tables, hence the variant that works on
    // closed ones. Students are counted once here and added for each check that walks them:
    // schedules and grades with 300 students and 40 staff give 300 + 40 + 300 = 640.
    uint32_t const students = m_DoSchedules || m_DoGrades || m_DoAttendance ? m_SchoolDB->m_STUD->GetCountEvenClosed() : 0;
    if (m_DoCalendars)
        size += m_SchoolDB->m_CALE->GetCountEvenClosed();
    if (m_DoSchedules)
        size += students + m_SchoolDB->m_STAF->GetCountEvenClosed();
    if (m_DoGrades)
        size += students;
    if (m_DoAttendance)
        size += students;
    if (m_DoConduct)
        size += m_SchoolDB->m_CDIN->GetCountEvenClosed();
    if (m_DoExplicitDef)
        size += 5;
    return size;
}

bool QVLDBVerifier::VerifyAll(XProgress* progress, XFileSpec const& folder)
{
    // Cleared for each run, so a verifier can be used again without carrying over the last result.
    m_FoundIssues = false;
    m_Progress = progress;
    if (!DoingAnything()) {
        m_Progress = nullptr;
        return false;
    }
    if (m_Progress) {
        m_Progress->TotalText("Verifying database integrity...");
        m_Progress->JobText("Calculating job size...");
        m_Progress->JobSize(GetProgressSize());
    }
    XFileSpec verifyFolder(folder);
    verifyFolder.AppendFolder("Verify");
    verifyFolder.Create();

    struct Step {
        bool QVLDBVerifier::*flag;
        char const* jobText;
        void (QVLDBVerifier::*check)(XFileSpec const&);
    };
    // The order of the rows is the order of the run. A new check needs a row here and also its
    // flag in PutDoAll, DoingAnything, PutDoCommandString and GetProgressSize.
    static Step const kSteps[] = {
        {&QVLDBVerifier::m_DoCalendars, "Checking calendars...", &QVLDBVerifier::CheckCalendars},
        {&QVLDBVerifier::m_DoSchedules, "Checking student and staff schedules...",
         &QVLDBVerifier::CheckStudentAndStaffSchedules},
        {&QVLDBVerifier::m_DoGrades, "Checking student grades...", &QVLDBVerifier::CheckStudentGrades},
        {&QVLDBVerifier::m_DoAttendance, "Checking student attendance...", &QVLDBVerifier::CheckStudentAttendance},
        {&QVLDBVerifier::m_DoConduct, "Checking conduct...", &QVLDBVerifier::CheckConduct},
        {&QVLDBVerifier::m_DoExplicitDef, "Checking explicit record definition...",
         &QVLDBVerifier::CheckExplicitDef},
    };
    for (Step const& step : kSteps) {
        if (!(this->*step.flag))
            continue;
        if (m_Progress)
            m_Progress->JobText(step.jobText);
        (this->*step.check)(verifyFolder);
    }
    // The progress object belongs to the caller, so the pointer is not kept beyond the run.
    m_Progress = nullptr;
    return m_FoundIssues;
}

// ---------------------------------------------------------------------------
// Report files

XString QVLDBVerifier::ReportFileName(XString const& reportName)
{
    // A report name is an SIS key: nothing in it may name another folder.
    XString name(reportName);
    // The cut comes before anything is added, so the full name stays within 200 + 4 for ".txt" + 2
    // for the prefix, 206 bytes.
    name.LimitLen(kMaxReportNameLength);
    for (uint32_t i = 0; i < name.Length(); ++i) {
        // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 letters, would
        // compare as negative and be replaced like control characters.
        char* c = name[i];
        if (*c == '/' || static_cast<unsigned char>(*c) < 0x20)
            *c = '_';
    }
    // An empty key still needs a name, and a leading dot would make a hidden or relative name. The
    // key "../x" has become ".._x" in the loop and is "_._x" after this step.
    if (name.Length() == 0)
        name = "_";
    else if (*name[0] == '.')
        *name[0] = '_';
    name += ".txt";
    XFileSpec::ForceValidNameChars(name[0], '_');
    return name;
}

void QVLDBVerifier::StartFile(XFileSpec const& folder, XString const& reportName)
{
    XString const fileName = ReportFileName(reportName);
    // The new report may end with another prefix than the last one, so all three prefixed forms
    // are removed first. Otherwise "~E1001.txt" could remain next to a new "~W1001.txt".
    for (char const* prefix : kReportPrefixes) {
        XFileSpec stale(folder);
        stale.FileName(XString(prefix) + fileName);
        stale.Delete();
    }
    XFileSpec spec(folder);
    spec.FileName(fileName);
    m_ReportFile.reset(new XTextFile('\t', XString(), XString(), XString(), 0));
    // These flags describe one report and start afresh with it, whereas m_FoundIssues gathers over
    // the whole run.
    m_ReportHasError = m_ReportHasWarning = m_ReportHasInfo = false;
    m_ReportFile->Open(spec, 2);
}

std::unique_ptr<QVDBMainPerson> QVLDBVerifier::StartPersonFile(XFileSpec const& folder, QVDBMainPersonTable* persons,
                                                               uint32_t personIdx, char const* title)
{
    std::unique_ptr<QVDBMainPerson> person(static_cast<QVDBMainPerson*>(persons->Get(personIdx)));
    // On nullptr no report was started, so the caller has to skip this person and not write to
    // m_ReportFile.
    if (!person)
        return nullptr;
    StartFile(folder, person->GetAdminKey());
    m_ReportFile->WriteString(XString(title) + " for " + person->GetLastName() + ", " + person->GetFirstName() + " (" +
                              person->GetIDNumber() + ")\r\n\r\n");
    return person;
}

void QVLDBVerifier::EndFile()
{
    if (!m_ReportFile)
        return;
    // The path is copied first because the file object that holds it is destroyed before the
    // rename, and the rename waits until the file is closed.
    XFileSpec spec(m_ReportFile->Spec());
    m_ReportFile->Close();
    m_ReportFile.reset();
    // The tests run from worst to mildest, so a report with both a warning and an info gets "~W".
    char const* prefix = m_ReportHasError ? "~E" : m_ReportHasWarning ? "~W" : m_ReportHasInfo ? "~I" : nullptr;
    if (prefix)
        spec.Rename((XString(prefix) + spec.FileName()).Get());
}

// Uses m_ReportFile unchecked, so the three public loggers test it first. Without ownLine the text
// goes in as it is, which lets a message stand inside a table row.
void QVLDBVerifier::Log(XString const& text, bool ownLine)
{
    if (ownLine)
        m_ReportFile->WriteString("\r\n");
    m_ReportFile->WriteString(text);
    if (ownLine)
        m_ReportFile->WriteString("\r\n");
}

void QVLDBVerifier::LogError(XString const& text, bool ownLine)
{
    // With no report open the message is dropped and does not count as an issue either.
    if (!m_ReportFile)
        return;
    m_FoundIssues = m_ReportHasError = true;
    Log(text, ownLine);
}

void QVLDBVerifier::LogWarning(XString const& text, bool ownLine)
{
    if (!m_ReportFile)
        return;
    m_FoundIssues = m_ReportHasWarning = true;
    Log(text, ownLine);
}

void QVLDBVerifier::LogInfo(XString const& text, bool ownLine)
{
    if (!m_ReportFile)
        return;
    // m_FoundIssues is left alone, so a run whose reports hold only infos makes VerifyAll return
    // false.
    m_ReportHasInfo = true;
    Log(text, ownLine);
}

XString QVLDBVerifier::GetDateStr(uint32_t date)
{
    return XDate(date).ToString("YYYY/MM/DD");
}

// ---------------------------------------------------------------------------
// Helpers of the checks

uint32_t QVLDBVerifier::LimitedCount(uint32_t count) const
{
    // Zero stands for no limit and has to be tested first. With 300 records a limit of 10 gives
    // 10, and a limit of 500 gives 300.
    return m_RecordLimit != 0 && m_RecordLimit < count ? m_RecordLimit : count;
}

// A run without a progress object is allowed, so the checks can call this without testing for one.
void QVLDBVerifier::IncJob()
{
    if (m_Progress)
        m_Progress->IncJob(1);
}

XFileSpec QVLDBVerifier::SubFolder(XFileSpec const& verifyFolder, char const* name) const
{
    XFileSpec folder(verifyFolder);
    folder.AppendFolder(name);
    folder.Create();
    return folder;
}
