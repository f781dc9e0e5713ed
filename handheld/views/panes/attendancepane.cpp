/*
 * Builds a student's attendance grid in three views, by date, by code and by class, from a single
 * load. Load reads codes, calendar days and marks into row vectors, and CountMarks files the marks
 * under their days and adds up the counts. Sort then fills m_shown with the positions of the rows
 * that pass the filter, in order. GetRow, ClassAt and DetailText reach rows through m_shown and
 * m_shownView, so a new view or filter needs a sort but no load. The schedule pane supplies
 * sources, calendar and roster and must outlive this pane.
 */
#include "attendancepane.h"

#include <algorithm>

#include "iprogress.h"
#include "lookuplist.h"
#include "panecompare.h"
#include "qvdbattcode.h"
#include "qvdbattreason.h"
#include "qvdbcaldate.h"
#include "qvdbcalendar.h"
#include "qvdbschedparam.h"
#include "qvdbschooldatabase.h"
#include "qvdbstudent.h"
#include "qvdbstudentatt.h"
#include "qvdbtimeframe.h"
#include "rostercache.h"
#include "schedulepane.h"
#include "wcegdi.h"
#include "xdate.h"
#include "xdbindex.h"
#include "xstrutil.h"
#include "xuicolumn.h"
#include "xuitext.h"
#include "xuiwindow.h"

namespace {

// Marks an unset date, index or flag word. It is the largest uint32_t, so as an index it fails the
// bounds tests.
constexpr uint32_t kNone = 0xFFFFFFFF;
// View() compares against these texts, so the two must change together. A name other than Class or
// Code means the date view.
char const* const kViewFields[] = {"Class", "Code", "Date"};

uint32_t Raw(XDBRecord const* record, uint32_t word)
{
    return record->GetUInt32(word);
}

// Decides both the grey cells of a day and the last fallback of DetailText.
bool NotInSession(QVDBCalDate const* day)
{
    return Raw(day, QVDBCalDate::kDailyAttValue) == 0;
}

// The Code of a period or time frame row; "" for none.
char const* Code(XDBVariableRec const* row)
{
    auto const* param = dynamic_cast<QVDBSchedParam const*>(row);
    return param != nullptr ? param->GetCode() : "";
}

char const* CodeText(QVDBAttCode const* code)
{
    return code != nullptr ? code->GetCode() : "";
}

}  // namespace

// Only the first column is made here, and its current field is the view. The columns after it
// belong to a view and are made by BuildColumns during a sort.
AttendancePane::AttendancePane(SchedulePane* schedule) : XUIDataSource("Attendance"), m_schedule(schedule)
{
    auto* first = new XUIColumn(this, 0, XUIColumn::kFrozen);
    for (char const* field : kViewFields)
        new XUIColumnField(first, field);  // appends itself
    first->SetKind(0);
}

AttendancePane::~AttendancePane()
{
    FreeRows();
}

// m_schedule is used without a test, so the pane must be constructed with a real schedule pane.
PaneSources const& AttendancePane::Sources() const
{
    return m_schedule->Sources();
}

XString AttendancePane::OrdinalTitle(uint32_t n)
{
    static char const* const kSuffixes[] = {"st", "nd", "rd"};
    uint32_t const rest = (n - 1) % 10;
    XString text;
    XUIPrintF(text, 20, "%u%s", n, rest < 3 ? kSuffixes[rest] : "th");
    return text;
}

// Compares pointers, and a different student drops the old rows at once through Reset. A null
// student is allowed; Load and Sort then return early.
void AttendancePane::Bind(QVDBStudent const* student)
{
    if (student == m_student)
        return;
    m_student = student;
    Reset();
}

void AttendancePane::SetFilter(int32_t filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    // Stays set until BuildColumns runs, so a change made in another view is still known when Sort
    // looks at it.
    m_filterChanged = true;
    SetNeedsSort();
}

void AttendancePane::SelectView(char const* field)
{
    if (Column(0)->SelectField(field))
        SetNeedsSort();
}

XString AttendancePane::ViewName() const
{
    XUIColumnField const* field = Column(0)->CurrentField();
    return field != nullptr ? field->Name() : XString("");
}

int32_t AttendancePane::View() const
{
    XString const name = ViewName();
    if (XStrCmp(name.Get(), "Class") == 0)
        return kByClass;
    return XStrCmp(name.Get(), "Code") == 0 ? kByCode : kByDate;
}

// Empties the holders of plain pointers before the owners: day rows point into m_marks, and the
// code lists and code rows into m_ownedCodes. Bound student and filter survive, so the next load
// can fill the same pane again.
void AttendancePane::FreeRows()
{
    m_shown.clear();
    m_shownView = kByDate;
    m_days.clear();
    m_dayAt.clear();
    m_codeRows.clear();
    m_classes.clear();
    m_marks.clear();
    m_codes.clear();
    m_codeAt.clear();
    m_sortedCodes.clear();
    m_ownedCodes.clear();
    m_classCounts = false;
    m_calendar.reset();
    m_timeSlots = m_timeFrames = m_slots = 0;
}

void AttendancePane::Reset()
{
    XUIDataSource::Reset();
    FreeRows();
}

// --- Load ---

QVDBAttCode const* AttendancePane::CodeAt(uint32_t index) const
{
    int32_t const at = CodePosition(index);
    return at >= 0 ? m_codes[size_t(at)] : nullptr;
}

// Turns a code's record index into its place in m_codes, which is also its place in m_codeRows and
// in a class's counts. With codes at record indices 0, 2 and 5 the table is 0, -1, 1, -1, -1, 2,
// so index 5 answers 2, while 3 and an unset index answer -1.
int32_t AttendancePane::CodePosition(uint32_t index) const
{
    return index < m_codeAt.size() ? m_codeAt[index] : -1;
}

// The binary search needs m_classes in ascending entry number, the order Load takes over from the
// roster. The entry itself is compared afterwards, so another entry with the same number is not
// accepted. The pointer is good only until m_classes changes.
AttendancePane::ClassRow* AttendancePane::FindClass(RosterEntry const* entry)
{
    auto at = std::lower_bound(m_classes.begin(), m_classes.end(), entry->Number(),
                               [](ClassRow const& row, uint32_t number) { return row.entry->Number() < number; });
    return at != m_classes.end() && at->entry == entry ? &*at : nullptr;
}

// Loads in the order of need: lookups, the shared schedule, then codes, classes, days and at last
// the marks, which are counted into all of them. A missing calendar or one without attendance
// slots ends the load early, with codes and classes but no day or code rows.
void AttendancePane::Load(IProgress* progress)
{
    if (!NeedsLoad() || m_student == nullptr)
        return;
    XUIDataSource::Load(progress);
    PaneSources const& sources = Sources();
    for (int32_t n : {PaneSources::kAttCodes, PaneSources::kPeriods, PaneSources::kTimeFrames,
                      PaneSources::kTumbles, PaneSources::kAttReasons})
        if (LookupList* lookup = sources.Lookup(n))
            lookup->Update(nullptr);
    m_schedule->Bind(m_student);
    m_schedule->Load(progress);
    // Only the schedule's load runs here, not its sort, so it is left marked for one.
    m_schedule->SetNeedsSort();
    if (progress != nullptr)
        progress->TextF("Loading %s", Name().Get());
    // Needed here too, since a load can follow another without a Reset and would add to the old
    // rows.
    FreeRows();
    m_calendar = PaneCalendarCopy(sources.school, m_schedule->Calendar());
    m_grey = {XUIColors::Default.first, XUIColors::Default.text, RGB(190, 190, 190)};

    // The codes in record order, and in the lookup's order by Code; read
    // here so that a reload of the lookup leaves the rows alone.
    {
        XDBTable* table = sources.school != nullptr ? sources.school->m_ATTC : nullptr;
        PaneTableOpen open(table);
        for (uint32_t n = 0; table != nullptr && n < table->Count(); ++n) {
            std::unique_ptr<XDBRecord> record(table->Get(n));
            // Ownership moves to m_ownedCodes only after the cast succeeds; a record of another
            // type is deleted with the unique_ptr.
            if (auto* code = dynamic_cast<QVDBAttCode*>(record.get())) {
                record.release();
                m_ownedCodes.emplace_back(code);
                m_codes.push_back(code);
            }
        }
        m_sortedCodes = m_codes;
        std::stable_sort(m_sortedCodes.begin(), m_sortedCodes.end(), [](QVDBAttCode const* a, QVDBAttCode const* b) {
            return LookupList::CompareString1(a, b) < 0;
        });
        // Sized from the last code, which relies on the codes having been read in ascending record
        // index. A higher index earlier in the list would write past the end.
        if (!m_codes.empty())
            m_codeAt.assign(size_t(m_codes.back()->GetRecordIdx()) + 1, -1);
        for (size_t n = 0; n < m_codes.size(); ++n)
            m_codeAt[m_codes[n]->GetRecordIdx()] = int32_t(n);
    }
    RosterCache* roster = m_schedule->Roster();
    for (size_t n = 0; roster != nullptr && n < roster->Count(); ++n)
        m_classes.push_back({roster->At(n), {}});

    QVDBCalendar const* calendar = m_calendar.get();
    if (calendar == nullptr)
        return;
    // A slot number runs over the time slots first and the time frames after them, and slot s is
    // grid column s + 1. With 8 time slots and 2 time frames, slots 0 to 7 are columns 1 to 8 and
    // slots 8 and 9 are columns 9 and 10.
    m_timeSlots = calendar->GetHasDateTimeAtt() ? calendar->GetTimeSlotCount() : 0;
    m_timeFrames = calendar->GetHasTimeFrameAtt() ? calendar->GetTimeFrames().Count() : 0;
    m_slots = m_timeSlots + m_timeFrames;
    if (m_slots == 0)
        return;

    bool const usable = sources.usableCalendar && sources.usableCalendar();
    // Class totals need a usable calendar, or a single class. Otherwise the counts vectors stay
    // empty, which is why readers test their size, and Sort shows a message in the class view.
    m_classCounts = usable || m_classes.size() == 1;
    if (m_classCounts)
        for (ClassRow& row : m_classes)
            row.counts.assign(m_codes.size(), 0);

    QVDBSchoolDatabase* school = sources.school;
    {
        QVDBCalDateArray const& dates = calendar->GetCalDates();
        // Maps a date's offset in the calendar to its place in m_days. A date whose record cannot
        // be read keeps -1 and gets no row, so the two numberings may drift apart.
        m_dayAt.assign(dates.Count(), -1);
        PaneTableOpen open(school->m_CDAT);
        uint32_t const count = school->m_CDAT->Count();
        for (uint32_t o = 0; o < dates.Count(); ++o) {
            uint32_t const index = dates.Get(o)[0];
            std::unique_ptr<QVDBCalDate> day(index < count ? school->m_CDAT->Get(index) : nullptr);
            if (!day)
                continue;
            DayRow row;
            // Kept in the row because GetRow hands out a pointer to this text.
            row.text = XDate(day->GetUInt32(QVDBCalDate::kDate)).ToString("MM/DD");
            row.day = std::move(day);
            row.marks.assign(m_slots, nullptr);
            // Taken before the push, when the size is still the position the row is about to get.
            m_dayAt[o] = int32_t(m_days.size());
            m_days.push_back(std::move(row));
        }
    }
    for (QVDBAttCode const* code : m_codes)
        m_codeRows.push_back({code, std::vector<uint32_t>(m_slots, 0)});
    if (!m_days.empty())
        CountMarks(progress);
    if (progress != nullptr)
        progress->Inc(1);
}

// Reads the marks in up to two passes, date and time marks into the time slots and time frame
// marks into the slots after them. Load calls it only with a calendar, at least one slot and at
// least one day row.
void AttendancePane::CountMarks(IProgress* progress)
{
    QVDBSchoolDatabase* school = Sources().school;
    QVDBCalendar const* calendar = m_calendar.get();
    uint32_t const start = calendar->GetUInt32(QVDBCalendar::kCalStartDate);
    // Finds the row of a mark's date by its distance from the calendar's start: with a start of
    // 1000, date 1012 looks at m_dayAt[12]. The unset value and earlier dates are refused before
    // the unsigned subtraction, which would wrap. The row's own date is compared last, in case the
    // calendar's entries are not one per day.
    auto dayOf = [&](QVDBStudentAtt const* mark) -> DayRow* {
        uint32_t const date = mark->GetUInt32(QVDBStudentAtt::kDate);
        if (date == kNone || date < start || date - start >= m_dayAt.size() || m_dayAt[date - start] < 0)
            return nullptr;
        DayRow& row = m_days[size_t(m_dayAt[date - start])];
        return row.day->GetUInt32(QVDBCalDate::kDate) == date ? &row : nullptr;
    };
    // Fills slots first..last of the mark's day; answers the code's position.
    auto fill = [&](DayRow& day, QVDBStudentAtt const* mark, uint32_t first, uint32_t last, auto perSlot) {
        // A mark with an unknown code is still filed under its day but counted nowhere. When two
        // marks cover one slot, the one read later stays in the day row, while both are counted.
        int32_t const code = CodePosition(mark->GetAttCodeIdx());
        for (uint32_t s = first; s <= last; ++s) {
            day.marks[s] = mark;
            if (code >= 0) {
                ++m_codeRows[size_t(code)].counts[s];
                perSlot(s, code);
            }
        }
    };
    // Walks the student's marks of one table in its owner index's order.
    auto walk = [&](QVDBStudentAttTable* table, auto each) {
        XDBIndex* index = table->Index(QVDBStudentAttTable::Idx::STDT);
        PaneTableOpen open(table, index);
        QVDBStudentAtt probe(school);
        probe.PutOwnerIdx(m_student->GetRecordIdx());
        XDBIndexSearch search(index);
        std::unique_ptr<XDBRecord> record(search.FindFirstCustom(&probe, XDBRecord::CompareOwner));
        while (record) {
            if (auto* mark = dynamic_cast<QVDBStudentAtt*>(record.get())) {
                record.release();
                // Stored before the callback runs, because the day rows keep the pointer it
                // receives. A callback that answers false must not have filed the mark, as it is
                // deleted right after; both callbacks below refuse before they call fill.
                m_marks.emplace_back(mark);
                if (!each(m_marks.back().get()))
                    m_marks.pop_back();
                if (progress != nullptr)
                    progress->Inc(1);
            }
            record.reset(search.FindNextCustom(&probe, XDBRecord::CompareOwner));
        }
    };

    if (m_timeSlots > 0) {
        walk(school->m_STUD_ADTM, [&](QVDBStudentAtt const* mark) {
            DayRow* day = dayOf(mark);
            uint32_t const first = mark->GetTimeFrameIdx();
            if (day == nullptr || first >= m_timeSlots)
                return false;
            uint32_t const duration = mark->GetDuration();
            // The duration counts the slots after the first, so 0 fills one slot. With 8 time
            // slots and first 6, a duration of 1 ends at slot 7 and one of 5 is cut to 7 as well.
            // Comparing with the room left avoids an overflow in first + duration.
            uint32_t const last = duration >= m_timeSlots - first ? m_timeSlots - 1 : first + duration;
            uint32_t const offset = day->day->GetUInt32(QVDBCalDate::kDate) - start;
            fill(*day, mark, first, last, [&](uint32_t s, int32_t code) {
                if (!m_classCounts)
                    return;
                // Counts per slot, not per mark: a mark over three slots in which the same class
                // meets adds 3 to that class.
                m_schedule->ForEachDateTimeMeeting(offset, s, [&](RosterEntry* entry) {
                    if (ClassRow* row = FindClass(entry))
                        if (size_t(code) < row->counts.size())
                            ++row->counts[size_t(code)];
                });
            });
            return true;
        });
    }
    if (m_timeFrames > 0) {
        PaneRecordCache<QVDBTimeFrame> frames;
        // Time frame marks do not go through the schedule's meetings. Only with one time frame, no
        // time slots and one class is it plain which class a mark belongs to.
        bool const single = m_timeSlots == 0 && m_timeFrames == 1 && m_classes.size() == 1;
        walk(school->m_STUD_ATFR, [&](QVDBStudentAtt const* mark) {
            DayRow* day = dayOf(mark);
            QVDBTimeFrame const* frame = frames.Get(school->m_TIMF, mark->GetTimeFrameIdx());
            if (day == nullptr || frame == nullptr || frame->GetOrdinal() >= m_timeFrames)
                return false;
            uint32_t const first = m_timeSlots + frame->GetOrdinal();
            uint32_t const duration = mark->GetDuration();
            // Limits the mark to the time frame slots. With 4 time slots and 3 time frames,
            // ordinal 1 starts at slot 5 and leaves room for 1 more, so any duration of 1 or above
            // ends at slot 6.
            uint32_t const room = m_slots - 1 - first;
            uint32_t const last = duration >= room ? m_slots - 1 : first + duration;
            fill(*day, mark, first, last, [](uint32_t, int32_t) {});
            int32_t const code = CodePosition(mark->GetAttCodeIdx());
            if (single && code >= 0) {
                m_classCounts = true;
                std::vector<uint32_t>& counts = m_classes.front().counts;
                counts.resize(m_codes.size(), 0);
                ++counts[size_t(code)];
            }
            return true;
        });
    }
}

// --- Rows ---

void AttendancePane::BuildColumns(int32_t view)
{
    // The first column stays, since its current field is the view being built. The new columns
    // must follow the order of the data: m_sortedCodes for classes, slot numbers for the other two
    // views.
    DeleteColumnRange(1, -1);
    PaneSources const& sources = Sources();
    uint32_t const flags = view == kByDate ? 0u : uint32_t(XUIColumn::kAlignRight);
    auto add = [&](char const* title) {
        auto* column = new XUIColumn(this, title, 0, flags);
        column->SetWidthChars(0);
        column->SetKind(column->Index());
    };
    if (view == kByClass) {
        for (QVDBAttCode const* code : m_sortedCodes)
            add(code->GetCode());
    } else {
        LookupList* periods = sources.Lookup(PaneSources::kPeriods);
        // If the periods match the time slots, column n takes the code of the period in row n - 1,
        // and a missing period gives an empty title. Otherwise the slots are titled by number.
        bool const byPeriods = m_calendar != nullptr && m_calendar->GetPeriodsMatchTimeSlots();
        for (uint32_t n = 1; n <= m_timeSlots; ++n) {
            XDBVariableRec const* period = byPeriods && periods != nullptr ? periods->RecordAtRow(int32_t(n - 1)) : nullptr;
            if (byPeriods)
                add(Code(period));
            else
                add(OrdinalTitle(n).Get());
        }
        LookupList* frames = sources.Lookup(PaneSources::kTimeFrames);
        for (uint32_t n = 0; n < m_timeFrames; ++n) {
            XDBVariableRec const* frame = frames != nullptr ? frames->RecordAtRow(int32_t(n)) : nullptr;
            add(Code(frame));
        }
    }
    m_builtView = view;
    m_filterChanged = false;
}

// A mark's own absent or tardy word wins over its code's when it is set, so a mark holding 0 fails
// filter 2 even if the code says absent. The class and code views have only counts and pass a null
// mark, which leaves the code's words to decide. Filter 1 asks for a non-empty code text in the
// date view and accepts any code elsewhere.
bool AttendancePane::Passes(QVDBAttCode const* code, QVDBStudentAtt const* mark) const
{
    auto value = [&](uint32_t markWord, uint32_t codeWord) {
        uint32_t const own = mark != nullptr ? Raw(mark, markWord) : kNone;
        return own != kNone ? own : Raw(code, codeWord);
    };
    switch (m_filter) {
    case 1: return m_shownView != kByDate || *code->GetCode() != '\0';
    case 2: return value(QVDBStudentAtt::kAbsent, QVDBAttCode::kAbsent) != 0;
    case 3: return value(QVDBStudentAtt::kTardy, QVDBAttCode::kTardy) != 0;
    default: return true;
    }
}

// Column c shows m_sortedCodes[c - 1], the order in which BuildColumns adds them. Column 0 and
// columns past the codes answer null.
QVDBAttCode const* AttendancePane::ClassColumnCode(int32_t column) const
{
    return column >= 1 && size_t(column) <= m_sortedCodes.size() ? m_sortedCodes[size_t(column - 1)] : nullptr;
}

// Chooses and orders rows without touching the loaded data. The columns are settled first, because
// ResolveSortColumn must find the sort column among those of the new view.
void AttendancePane::Sort(IProgress* progress)
{
    if (!NeedsSort() || m_student == nullptr)
        return;
    XUIDataSource::Sort(progress);
    int32_t const view = View();
    if (view != m_builtView || (view == kByClass && m_filterChanged))
        BuildColumns(view);
    // Set before the filtering, as Passes reads it.
    m_shownView = view;
    ResolveSortColumn();
    bool const filtered = m_filter >= 1 && m_filter <= 3;
    m_shown.clear();
    size_t sourceRows = 0;
    if (view == kByDate) {
        sourceRows = m_days.size();
        for (size_t r = 0; r < m_days.size(); ++r) {
            bool passes = !filtered;
            // One passing mark is enough to show a day. An unfiltered view also lists days without
            // marks.
            for (QVDBStudentAtt const* mark : m_days[r].marks)
                if (!passes && mark != nullptr)
                    if (QVDBAttCode const* code = CodeAt(mark->GetAttCodeIdx()))
                        passes = Passes(code, mark);
            if (passes)
                m_shown.push_back(int32_t(r));
        }
    } else if (view == kByClass) {
        sourceRows = m_classes.size();
        for (size_t r = 0; r < m_classes.size(); ++r) {
            bool passes = !filtered;
            for (size_t c = 0; !passes && c < m_sortedCodes.size(); ++c) {
                int32_t const at = CodePosition(m_sortedCodes[c]->GetRecordIdx());
                // A position of -1 becomes the largest size_t and fails the size test, as does any
                // position while the counts are empty.
                passes = size_t(at) < m_classes[r].counts.size() && m_classes[r].counts[size_t(at)] != 0 &&
                         Passes(m_sortedCodes[c], nullptr);
            }
            if (passes)
                m_shown.push_back(int32_t(r));
        }
    } else {
        sourceRows = m_codeRows.size();
        for (size_t r = 0; r < m_codeRows.size(); ++r) {
            CodeRow const& row = m_codeRows[r];
            // Unfiltered, codes that were never used are listed too; a filter drops them.
            bool const used = std::any_of(row.counts.begin(), row.counts.end(), [](uint32_t n) { return n != 0; });
            if (!filtered || (used && Passes(row.code, nullptr)))
                m_shown.push_back(int32_t(r));
        }
    }

    int32_t const column = SortColumn() != nullptr ? SortColumn()->Index() : 0;
    bool const descending = Sorting().Descending();
    auto compare = [&](int32_t a, int32_t b) -> int {
        if (view == kByDate) {
            DayRow const& x = m_days[size_t(a)];
            DayRow const& y = m_days[size_t(b)];
            uint32_t const dx = Raw(x.day.get(), QVDBCalDate::kDate);
            uint32_t const dy = Raw(y.day.get(), QVDBCalDate::kDate);
            // The first column, or one outside the slots, orders by date alone.
            if (column == 0 || size_t(column) > m_slots)
                return XDate::CompareRaw(dx, dy);
            QVDBStudentAtt const* mx = x.marks[size_t(column - 1)];
            QVDBStudentAtt const* my = y.marks[size_t(column - 1)];
            // Days with a mark in the slot come before days without, and known codes before
            // unknown ones. Equal code texts put the higher daily value first, then the earlier
            // date.
            if ((mx == nullptr) != (my == nullptr))
                return mx != nullptr ? -1 : 1;
            QVDBAttCode const* cx = mx != nullptr ? CodeAt(mx->GetAttCodeIdx()) : nullptr;
            QVDBAttCode const* cy = my != nullptr ? CodeAt(my->GetAttCodeIdx()) : nullptr;
            if ((cx == nullptr) != (cy == nullptr))
                return cx != nullptr ? -1 : 1;
            int c = XStrCmp(CodeText(cx), CodeText(cy));
            if (c == 0) {
                int32_t const vx = int32_t(Raw(x.day.get(), QVDBCalDate::kDailyAttValue));
                int32_t const vy = int32_t(Raw(y.day.get(), QVDBCalDate::kDailyAttValue));
                c = vx > vy ? -1 : vx < vy ? 1 : 0;
            }
            return c != 0 ? c : XDate::CompareRaw(dx, dy);
        }
        if (view == kByClass) {
            ClassRow const& x = m_classes[size_t(a)];
            ClassRow const& y = m_classes[size_t(b)];
            int const byName = XStrCmpCI(x.entry->DisplayName().Get(), y.entry->DisplayName().Get());
            QVDBAttCode const* code = ClassColumnCode(column);
            if (code == nullptr)
                return byName;
            // A code without a position again turns into a huge index and counts as 0.
            size_t const at = size_t(CodePosition(code->GetRecordIdx()));
            uint32_t const nx = at < x.counts.size() ? x.counts[at] : 0;
            uint32_t const ny = at < y.counts.size() ? y.counts[at] : 0;
            int const c = PaneCompareValues(nx, ny);
            return c != 0 ? c : byName;
        }
        CodeRow const& x = m_codeRows[size_t(a)];
        CodeRow const& y = m_codeRows[size_t(b)];
        int const byCode = XStrCmp(x.code->GetCode(), y.code->GetCode());
        if (column == 0 || size_t(column) > m_slots)
            return byCode;
        int const c = PaneCompareValues(x.counts[size_t(column - 1)], y.counts[size_t(column - 1)]);
        return c != 0 ? c : byCode;
    };
    // Descending reverses the whole comparison, tie-breakers included, so in the date view the
    // days without a mark then come first. Strict tests in both directions keep the ordering valid
    // for the sort.
    std::stable_sort(m_shown.begin(), m_shown.end(), [&](int32_t a, int32_t b) {
        int const c = compare(a, b);
        return descending ? c > 0 : c < 0;
    });

    // The old message is cleared first, then the most basic reason wins: no class totals, no data,
    // and only then a filter that left nothing.
    SetMessage("");
    if (view == kByClass && !m_classCounts) {
        bool const dateTime = m_calendar != nullptr && m_calendar->GetHasDateTimeSchedule();
        SetMessage(dateTime ? "Class totals can not be shown because the system does not support them."
                            : "Totals could not be calculated for Classes because the Calendar contains "
                              "insufficient data to calculate them.");
    } else if (sourceRows == 0 || m_codes.empty()) {
        SetMessage("No attendance data is available for this student.");
    } else if (m_shown.empty()) {
        SetMessage("This filter does not contain any records.");
    }
    if (progress != nullptr)
        progress->Inc(1);
}

// --- Cells ---

void AttendancePane::CalcColumnWidths(int32_t n, XUIColumn* const* columns, int32_t* widths, XUIWindow* measurer)
{
    // Measures samples instead of cells: a is the widest attendance code, b a three-digit count
    // and c the widest slot title. Date cells hold codes and class and code cells hold counts, so
    // each view takes the larger of its title and content widths.
    int32_t a = 0;
    for (QVDBAttCode const* code : m_codes)
        a = std::max(a, measurer->TextWidth(code->GetCode(), -1));
    int32_t const b = measurer->TextWidth("288", -1);
    int32_t c = measurer->TextWidth("8th", -1);
    if (m_calendar != nullptr) {
        if (!m_calendar->GetPeriodsMatchTimeSlots()) {
            // From 10 slots on the titles have two digits: 8 time slots and 2 time frames measure
            // with the longer sample.
            uint32_t const count = m_calendar->GetTimeSlotCount() + m_calendar->GetTimeFrames().Count();
            c = measurer->TextWidth(count < 10 ? "8th" : "88th", -1);
        } else if (LookupList* periods = Sources().Lookup(PaneSources::kPeriods)) {
            c = 0;
            for (int32_t row = 0; row < periods->RowCount(); ++row)
                if (XDBVariableRec const* period = periods->RecordAtRow(row))
                    c = std::max(c, measurer->TextWidth(Code(period), -1));
        }
    }
    int32_t const view = m_builtView;  // the columns' view
    // The class view's first column is measured from its cells.
    if (view == kByClass)
        XUIDataSource::CalcColumnWidths(n, columns, widths, measurer);
    for (int32_t i = 0; i < n; ++i) {
        bool const first = columns[i]->Index() == 0;
        if (view == kByDate)
            widths[i] = first ? measurer->TextWidth("88/88", -1) : std::max(c, a);
        else if (view == kByClass)
            widths[i] = first ? widths[i] : std::max(a, b);
        else
            widths[i] = first ? a : std::max(c, b);
    }
}

// Works from m_shownView and not View(), because a title tap changes the field before the next
// sort rebuilds m_shown, whose positions still belong to the old view.
void AttendancePane::GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells)
{
    XUIDataSource::GetRow(row, n, columns, cells);
    if (row < 0 || size_t(row) >= m_shown.size())
        return;
    size_t const at = size_t(m_shown[size_t(row)]);
    int32_t const view = m_shownView;
    // Grown before any cell is filled, since growing later could move texts that earlier cells
    // already point to. The next call overwrites them, so number cells are good only until then.
    if (m_cellTexts.size() < size_t(n))
        m_cellTexts.resize(size_t(n));
    auto number = [&](int32_t k, uint32_t value) {
        // A count of 0 leaves the cell blank.
        if (value == 0)
            return;
        XUIPrintF(m_cellTexts[size_t(k)], 20, "%u", value);
        cells[k].text = m_cellTexts[size_t(k)].Get();
    };
    for (int32_t k = 0; k < n; ++k) {
        int32_t const column = columns[k];
        if (view == kByDate) {
            DayRow const& day = m_days[at];
            // The cell points at the member, so the colours must stay in the pane while the cells
            // are in use.
            if (NotInSession(day.day.get()))
                cells[k].colors = &m_grey;
            if (column == 0) {
                cells[k].text = day.text.Get();
            } else if (column >= 1 && uint32_t(column) <= m_slots) {
                QVDBStudentAtt const* mark = day.marks[size_t(column - 1)];
                if (QVDBAttCode const* code = mark != nullptr ? CodeAt(mark->GetAttCodeIdx()) : nullptr)
                    cells[k].text = code->GetCode();
            }
        } else if (view == kByClass) {
            ClassRow const& entry = m_classes[at];
            if (column == 0) {
                cells[k].text = entry.entry->DisplayName().Get();
            } else if (QVDBAttCode const* code = ClassColumnCode(column)) {
                size_t const position = size_t(CodePosition(code->GetRecordIdx()));
                if (position < entry.counts.size())
                    number(k, entry.counts[position]);
            }
        } else {
            CodeRow const& code = m_codeRows[at];
            if (column == 0)
                cells[k].text = code.code->GetCode();
            else if (column >= 1 && uint32_t(column) <= m_slots)
                number(k, code.counts[size_t(column - 1)]);
        }
    }
}

// Answers null outside the class view, where the same row number would mean a day or a code.
QVDBSection* AttendancePane::ClassAt(int32_t row) const
{
    if (m_shownView != kByClass || row < 0 || size_t(row) >= m_shown.size())
        return nullptr;
    return m_classes[size_t(m_shown[size_t(row)])].entry->Section();
}

// Gives the long form of a cell for the popup. An empty result is normal and shows no popup: a row
// outside the list, or the first column of the class view.
XString& AttendancePane::DetailText(int32_t row, int32_t column, XString& out)
{
    out = "";
    if (row < 0 || size_t(row) >= m_shown.size())
        return out;
    size_t const at = size_t(m_shown[size_t(row)]);
    int32_t const view = m_shownView;
    if (view == kByDate) {
        DayRow const& day = m_days[at];
        if (column == 0)
            return out = XUIDateTimeText(Raw(day.day.get(), QVDBCalDate::kDate), kNone);
        QVDBStudentAtt const* mark =
            column >= 1 && uint32_t(column) <= m_slots ? day.marks[size_t(column - 1)] : nullptr;
        if (mark != nullptr) {
            if (QVDBAttCode const* code = CodeAt(mark->GetAttCodeIdx()))
                out = code->GetName();
            // The reason goes on its own line below the code's name.
            if (mark->GetAttReasonIdx() != kNone) {
                PaneRecordCache<QVDBAttReason> reasons;
                if (QVDBAttReason const* reason = reasons.Get(Sources().school->m_ATTR, mark->GetAttReasonIdx()))
                    out += XString("\n") + reason->GetDesc();
            }
        }
        // Without text from a mark the day's description is used, and the session notice only if
        // that is empty too.
        if (out.Length() == 0)
            out = day.day->GetDesc();
        if (out.Length() == 0 && NotInSession(day.day.get()))
            out = "School is not in session.";
    } else if (view == kByClass) {
        if (QVDBAttCode const* code = ClassColumnCode(column))
            out = code->GetName();
    } else {
        CodeRow const& code = m_codeRows[at];
        if (column == 0)
            out = code.code->GetName();
        else if (column >= 1 && uint32_t(column) <= m_slots)
            XUIPrintF(out, 20, "%u", code.counts[size_t(column - 1)]);
    }
    return out;
}
