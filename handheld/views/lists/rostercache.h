#pragma once
// The roster cache: a chapter's small cache of sections (with their display
// name and first teacher) and of students, so that the panes listing a
// person's classes or a class's students read each section, course and
// staff record once however many rows show it.
//
// A cache holds its entries in ascending record-number order and finds
// them by binary search; an entry owns its record and the records of its
// lists. Section entries are built through a RosterLockSet, which keeps the
// four tables the build reads open for a batch of lookups. The chapters
// empty their caches whenever they rebuild or reset their panes, so an
// entry never outlives a school or a record change. UI thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "xdbtable.h"
#include "xstring.h"

class QVDBSchoolDatabase;
class QVDBSection;
class QVDBStaff;
class QVDBStudent;
class XDBRecord;
class XDBVariableRec;
class XPersonNameParser;

class RosterEntry {
public:
    // Takes the record (a section or a student).
    explicit RosterEntry(XDBVariableRec* record);
    ~RosterEntry();
    RosterEntry(RosterEntry const&) = delete;
    RosterEntry& operator=(RosterEntry const&) = delete;

    XDBVariableRec* Record() const { return m_record.get(); }
    uint32_t Number() const;
    // The record as a section or a student; null for the other kind.
    QVDBSection* Section() const;
    QVDBStudent* Student() const;

    // Section entries: the name shown for the section.
    XString const& DisplayName() const { return m_displayName; }
    void SetDisplayName(XString const& name) { m_displayName = name; }

    // Section entries: at most one teacher, the section's first.
    void AddTeacher(QVDBStaff* staff);
    QVDBStaff* FirstTeacher() const { return m_teachers.empty() ? nullptr : m_teachers.front().get(); }
    size_t TeacherCount() const { return m_teachers.size(); }

    // A second list the panes may fill; its records belong to the entry.
    std::vector<std::unique_ptr<XDBRecord>>& Others() { return m_others; }

    // Compares of entry pointers (RosterEntry const*): by record number, and
    // by display name (signed bytes, then record number) for panes that
    // list sections by name.
    static int CompareByNumber(void const* a, void const* b);
    static int CompareByName(void const* a, void const* b);

private:
    std::unique_ptr<XDBVariableRec> m_record;
    XString m_displayName;
    std::vector<std::unique_ptr<QVDBStaff>> m_teachers;
    std::vector<std::unique_ptr<XDBRecord>> m_others;
};

// The tables a section entry's build reads, opened together for reading:
// sections, courses, staff, and the staff-section links on their
// section-first index. Lock and Unlock nest; each table is left as it was
// found (a list holding a table open keeps its own index).
class RosterLockSet {
public:
    explicit RosterLockSet(QVDBSchoolDatabase* school);
    ~RosterLockSet();
    RosterLockSet(RosterLockSet const&) = delete;
    RosterLockSet& operator=(RosterLockSet const&) = delete;

    void Lock();
    void Unlock();
    bool Locked() const { return m_depth > 0; }
    QVDBSchoolDatabase* School() const { return m_school; }

private:
    QVDBSchoolDatabase* m_school;
    int32_t m_depth = 0;
    XDBTableSafeOpenInfo m_open[4] = {};
};

class RosterCache {
public:
    RosterCache();
    ~RosterCache();
    RosterCache(RosterCache const&) = delete;
    RosterCache& operator=(RosterCache const&) = delete;

    // The cached entry of the section, built on first use: the section
    // record, its display name (its name, else its course's name, else its
    // key, else "[No Name]") and the staff member of its first visible
    // link. Null when the table holds no such section.
    RosterEntry* GetOrAddSection(RosterLockSet& locks, uint32_t section);
    RosterEntry* FindSection(uint32_t section) const { return Find(section); }
    // The cached entry of the student, read on first use; null when the
    // table holds no such student.
    RosterEntry* GetOrAddStudent(QVDBSchoolDatabase* school, uint32_t student);
    RosterEntry* FindStudent(uint32_t student) const { return Find(student); }
    // Deletes every entry with its records.
    void EmptySections() { Empty(); }
    void EmptyStudents() { Empty(); }

    // Last and first name in the user's short name format.
    static XString TeacherName(QVDBStaff const& staff);
    static XString TeacherName(QVDBStaff const& staff, XPersonNameParser& format);

    // The entries in record-number order.
    size_t Count() const { return m_entries.size(); }
    RosterEntry* At(size_t n) const { return m_entries[n].get(); }

private:
    using Entries = std::vector<std::unique_ptr<RosterEntry>>;

    // The first entry whose record number is not below number.
    Entries::const_iterator LowerBound(uint32_t number) const;
    RosterEntry* Find(uint32_t number) const;
    RosterEntry* Insert(std::unique_ptr<RosterEntry> entry);
    void Empty();

    Entries m_entries;
};
