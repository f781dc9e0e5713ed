/*
 * Builds roster entries on demand and keeps them sorted by record number. A lookup first searches
 * the cache; on a miss it reads the record, wraps it in an entry that owns it, and inserts it at
 * its sorted place. Building a section also reads its course, staff link and teacher, so it runs
 * under the caller's nested table locks, while a student needs just one table opened for one read.
 * Failed reads are not cached, so asking again reads the table again.
 */
#include "rostercache.h"

#include <algorithm>

#include "ownedrecordpane.h"
#include "qvdbcourse.h"
#include "qvdbpersonsection.h"
#include "qvdbschooldatabase.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "suiteprefs.h"
#include "viewerapp.h"
#include "xdbindex.h"
#include "xpersonnameparser.h"
#include "xstrutil.h"

namespace {

char const* const kNoName = "[No Name]";

bool HasText(char const* text)
{
    return text != nullptr && text[0] != '\0';
}

// The tables of a lock set in their slot order.
XDBTable* LockTable(QVDBSchoolDatabase* school, int slot)
{
    // Lock gives slot 3 its own index, so the staff-section links must keep that slot.
    switch (slot) {
    case 0: return school->m_SECT;
    case 1: return school->m_CORS;
    case 2: return school->m_STAF;
    default: return school->m_STAF_SECT;
    }
}

// A record of a table that may already be open for a list: the list's
// index stays its read index.
template <class Rec>
Rec* ReadRecord(XDBTable* table, uint32_t number)
{
    PaneTableReader read(table, table->GetReadIndex());
    std::unique_ptr<XDBRecord> record(table->Get(number));
    Rec* typed = dynamic_cast<Rec*>(record.get());
    // Ownership passes to the caller only when the type matches; otherwise the record is deleted
    // here and the result is null.
    if (typed != nullptr)
        record.release();
    return typed;
}

}  // namespace

// --- RosterEntry ---

RosterEntry::RosterEntry(XDBVariableRec* record) : m_record(record) {}

RosterEntry::~RosterEntry() = default;

uint32_t RosterEntry::Number() const
{
    return m_record->GetRecordIdx();
}

QVDBSection* RosterEntry::Section() const
{
    return dynamic_cast<QVDBSection*>(m_record.get());
}

QVDBStudent* RosterEntry::Student() const
{
    return dynamic_cast<QVDBStudent*>(m_record.get());
}

void RosterEntry::AddTeacher(QVDBStaff* staff)
{
    m_teachers.emplace_back(staff);
}

int RosterEntry::CompareByNumber(void const* a, void const* b)
{
    // Compared rather than subtracted: 3000000000 - 0 would turn negative as an int.
    uint32_t const x = static_cast<RosterEntry const*>(a)->Number();
    uint32_t const y = static_cast<RosterEntry const*>(b)->Number();
    return x < y ? -1 : x > y ? 1 : 0;
}

int RosterEntry::CompareByName(void const* a, void const* b)
{
    auto const* x = static_cast<RosterEntry const*>(a);
    auto const* y = static_cast<RosterEntry const*>(b);
    int const byName = XStrCmp(x->DisplayName().Get(), y->DisplayName().Get());
    // The number breaks ties, so two sections named "Algebra" keep a fixed order.
    return byName != 0 ? byName : CompareByNumber(a, b);
}

// --- RosterLockSet ---

RosterLockSet::RosterLockSet(QVDBSchoolDatabase* school) : m_school(school) {}

RosterLockSet::~RosterLockSet()
{
    // Unwinds levels still held, so the tables are closed even if the holder left without
    // unlocking.
    while (m_depth > 0)
        Unlock();
}

void RosterLockSet::Lock()
{
    if (m_depth++ > 0 || m_school == nullptr)
        return;
    for (int slot = 0; slot < 4; ++slot) {
        XDBTable* table = LockTable(m_school, slot);
        // The links are searched by section; the other tables are only read
        // by number and keep whatever index their list reads.
        XDBIndex* index = slot == 3 ? m_school->m_STAF_SECT->GetRecordOwnerIndex() : table->GetReadIndex();
        try {
            table->SafeOpenRead(m_open[slot], index);
        } catch (...) {
            // If slot 2 fails, slots 1 and 0 are closed again. The zeroed depth then keeps the
            // destructor from closing tables that are not open.
            while (slot-- > 0)
                LockTable(m_school, slot)->SafeClose(m_open[slot]);
            m_depth = 0;
            throw;
        }
    }
}

void RosterLockSet::Unlock()
{
    // The depth drops before the school is tested, so the count also reaches zero without a school
    // and the destructor's loop ends. From depth 2, the first call only counts down and the second
    // closes.
    if (m_depth == 0 || --m_depth > 0 || m_school == nullptr)
        return;
    for (int slot = 3; slot >= 0; --slot)
        LockTable(m_school, slot)->SafeClose(m_open[slot]);
}

// --- RosterCache ---

RosterCache::RosterCache() = default;

RosterCache::~RosterCache() = default;

RosterCache::Entries::const_iterator RosterCache::LowerBound(uint32_t number) const
{
    return std::lower_bound(m_entries.begin(), m_entries.end(), number,
                            [](std::unique_ptr<RosterEntry> const& entry, uint32_t key) {
                                return entry->Number() < key;
                            });
}

RosterEntry* RosterCache::Find(uint32_t number) const
{
    auto const at = LowerBound(number);
    // With entries 3, 5 and 9, the bound for 4 is entry 5, so the number must still be checked.
    return at != m_entries.end() && (*at)->Number() == number ? at->get() : nullptr;
}

RosterEntry* RosterCache::Insert(std::unique_ptr<RosterEntry> entry)
{
    // Callers have already failed to find this number, which keeps numbers unique. The returned
    // pointer survives later inserts, since the vector moves only the owning pointers.
    auto const at = LowerBound(entry->Number());
    return m_entries.insert(at, std::move(entry))->get();
}

// Entry pointers handed out earlier dangle after this.
void RosterCache::Empty()
{
    m_entries.clear();
}

RosterEntry* RosterCache::GetOrAddSection(RosterLockSet& locks, uint32_t section)
{
    if (RosterEntry* found = Find(section))
        return found;
    QVDBSchoolDatabase* school = locks.School();
    if (school == nullptr)
        return nullptr;
    locks.Lock();
    // Declared after Lock succeeds, so a throwing Lock is not unlocked twice; every later exit
    // gives back this one level.
    struct Unlocker {
        RosterLockSet& locks;
        ~Unlocker() { locks.Unlock(); }
    } unlock{locks};

    auto* record = dynamic_cast<QVDBSection*>(school->m_SECT->Get(section));
    if (record == nullptr)
        return nullptr;
    auto entry = std::make_unique<RosterEntry>(record);

    XString name(record->GetName());
    // An unnamed section of course "Math 2" shows "Math 2"; if the course is unnamed too, a key
    // such as "S-7" is shown.
    if (name.Length() == 0) {
        std::unique_ptr<QVDBCourse> course(school->m_CORS->Get(record->GetCourseIdx()));
        if (course && HasText(course->GetName()))
            name = course->GetName();
    }
    if (name.Length() == 0 && HasText(record->GetAdminKey()))
        name = record->GetAdminKey();
    entry->SetDisplayName(name.Length() != 0 ? name : XString(kNoName));

    // A later full import hides the links the school no longer delivers, so
    // only a visible link names a current teacher.
    QVDBPersonSection probe(school);
    probe.PutLinkedRecordIdx(section);
    XDBIndexSearch search(school->m_STAF_SECT->GetRecordOwnerIndex());
    std::unique_ptr<XDBRecord> link(search.FindFirstVisibleCustom(&probe, XDBOwnedRecord::CompareRecord));
    // Without a visible link the entry is still cached, with no teacher, so the search is not
    // repeated.
    if (link) {
        auto* staff = dynamic_cast<QVDBStaff*>(school->m_STAF->Get(static_cast<XDBOwnedRecord*>(link.get())->GetOwnerIdx()));
        if (staff != nullptr)
            entry->AddTeacher(staff);
    }
    return Insert(std::move(entry));
}

RosterEntry* RosterCache::GetOrAddStudent(QVDBSchoolDatabase* school, uint32_t student)
{
    if (RosterEntry* found = Find(student))
        return found;
    if (school == nullptr)
        return nullptr;
    QVDBStudent* record = ReadRecord<QVDBStudent>(school->m_STUD, student);
    return record != nullptr ? Insert(std::make_unique<RosterEntry>(record)) : nullptr;
}

XString RosterCache::TeacherName(QVDBStaff const& staff, XPersonNameParser& format)
{
    return XString(format.Format(staff.GetLastName(), staff.GetFirstName(), nullptr, nullptr));
}

// Without a running application the fixed format applies, giving "Smith, A" for Ann Smith.
XString RosterCache::TeacherName(QVDBStaff const& staff)
{
    ViewerApp* app = ViewerApp::Instance();
    if (app != nullptr)
        return TeacherName(staff, app->Suite().ShortFormatter());
    XPersonNameParser format("L, F1");
    return TeacherName(staff, format);
}
