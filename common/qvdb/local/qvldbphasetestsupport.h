// Test support for the tests of the builder phases that follow the
// calendar: writers of sections, meetings, rooms, courses, people and their
// links straight into the seeded school database, and readers of what the
// phases leave. Used by the *_test.cpp files only.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "qvdbcourse.h"
#include "qvdbmeeting.h"
#include "qvdbpersonsection.h"
#include "qvdbroom.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvldbbuildertestsupport.h"
#include "qvldbsecbin.h"
#include "xdbownedrecord.h"

// Puts rows into the seeded school tables and reads rows back, so that a test can set up what a
// builder phase consumes and then check what it left. The Add methods fill a new record and pass
// it to Store, and the number that comes back is what later calls take as owner or link. The
// methods here that open a table also close it before they return, so they expect it closed when
// called. QVLDBAttendanceTestBase adds the same kind of writers and readers for attendance facts
// and codes.
class QVLDBPhaseTest : public QVLDBBuilderTest {
protected:
    // (term, day, period, room)
    using Meet = std::array<uint32_t, 4>;

    // With the defaults the section has an empty name, kNone in place of a course, and calendar 0,
    // which is the seeded default calendar.
    uint32_t AddSection(char const* key, uint32_t calendar = 0, char const* name = "", uint32_t course = kNone)
    {
        auto* section = new QVDBSection(db.get());
        section->PutAdminKey(key);
        section->PutName(name);
        section->PutCalendarIdx(calendar);
        section->PutCourseIdx(course);
        return Store(db->m_SECT, section);
    }

    // fn gets the section by reference and may change several fields in one go; nothing reaches
    // the table until the Put after it. The index must name a stored section, because the record
    // is dereferenced without a check.
    template <class Fn>
    void EditSection(uint32_t idx, Fn fn)
    {
        // Get and Put share one read-write opening, so the record that fn changes is written back
        // before the table is closed.
        db->m_SECT->OpenReadWrite();
        std::unique_ptr<QVDBSection> section(db->m_SECT->Get(idx));
        fn(*section);
        db->m_SECT->Put(section.get());
        db->m_SECT->Close();
    }

    std::unique_ptr<QVDBSection> Section(uint32_t idx) { return Read<QVDBSection>(db->m_SECT, idx); }

    // The table is a parameter because several tables hold meetings, for example IMP_MEET and
    // SECT_MEET. A Meet of {1, 2, 3, 4} is stored as term 1, rotation day 2, period 3 and room 4.
    uint32_t AddMeeting(QVDBMeetingTable* table, uint32_t section, Meet const& m)
    {
        auto* meeting = new QVDBMeeting(db.get());
        meeting->PutOwnerIdx(section);
        meeting->PutTermIdx(m[0]);
        meeting->PutRotDayIdx(m[1]);
        meeting->PutPeriodIdx(m[2]);
        meeting->PutRoomIdx(m[3]);
        return Store(table, meeting);
    }

    // The visible meetings of the section in the table's OTDP order.
    std::vector<Meet> VisibleMeetings(QVDBMeetingTable* table, uint32_t section)
    {
        std::vector<Meet> result;
        // The index has to be named when the table is opened, since the loop below walks its
        // positions and not the record numbers.
        table->OpenRead(table->Index(QVDBMeetingTable::Idx::OTDP));
        for (uint32_t pos = 0; pos < table->Count(); ++pos) {
            // pos is a place in the index order; GetIdxAtPos turns it into the record number that
            // Get needs.
            std::unique_ptr<QVDBMeeting> m(
                table->Get(table->Index(QVDBMeetingTable::Idx::OTDP)->GetIdxAtPos(pos)));
            // The walk covers the meetings of all sections, so the owner is tested here. What is
            // kept stays in index order, which lets a test compare the whole vector at once.
            if (m->IsVisible() && m->GetOwnerIdx() == section)
                result.push_back({m->GetTermIdx(), m->GetRotDayIdx(), m->GetPeriodIdx(), m->GetRoomIdx()});
        }
        table->Close();
        return result;
    }

    uint32_t AddRoom(char const* key, char const* name, char const* desc)
    {
        auto* room = new QVDBRoom(db.get());
        room->PutAdminKey(key);
        room->PutName(name);
        room->PutDesc(desc);
        return Store(db->m_ROOM, room);
    }

    uint32_t AddCourse(char const* key, char const* name)
    {
        auto* course = new QVDBCourse(db.get());
        course->PutAdminKey(key);
        course->PutName(name);
        return Store(db->m_CORS, course);
    }

    uint32_t AddStaff(char const* key, char const* first = "", char const* last = "", char const* middle = "",
                      char const* salutation = "")
    {
        auto* staff = new QVDBStaff(db.get());
        staff->PutAdminKey(key);
        staff->PutFirstName(first);
        staff->PutLastName(last);
        staff->PutMiddleName(middle);
        staff->PutSalutation(salutation);
        return Store(db->m_STAF, staff);
    }

    // With explicitly false the record is stored without the explicit mark, so a test can set up
    // both kinds of student.
    uint32_t AddStudent(char const* key, uint32_t calendar = 0, bool explicitly = true)
    {
        auto* student = new QVDBStudent(db.get());
        student->PutAdminKey(key);
        student->PutCalendarIdx(calendar);
        if (explicitly)
            student->SetDefinedExplicit();
        return Store(db->m_STUD, student);
    }

    // Rec can't be deduced and must be named by the caller, as in Edit<QVDBStaff>(db->m_STAF, idx,
    // fn). The cast is unchecked, so Rec must be the type that the table really holds, and idx
    // must name a stored record.
    template <class Rec, class Table, class Fn>
    void Edit(Table* table, uint32_t idx, Fn fn)
    {
        table->OpenReadWrite();
        std::unique_ptr<Rec> record(static_cast<Rec*>(table->Get(idx)));
        fn(*record);
        table->Put(record.get());
        table->Close();
    }

    // Which side is the owner depends on the table: in SECT_BINS the owner is the section and the
    // linked record is the bin.
    uint32_t Link(XDBOwnedRecordTable* links, uint32_t owner, uint32_t record)
    {
        auto* link = new XDBOwnedRecord(db.get());
        link->PutOwnerIdx(owner);
        link->PutLinkedRecordIdx(record);
        return Store(links, link);
    }

    // idx is the number of the link itself, as returned by Link, not that of its owner or of the
    // linked record. The link must exist, because the result of Read is dereferenced at once.
    bool LinkVisible(XDBOwnedRecordTable* links, uint32_t idx)
    {
        return Read<XDBOwnedRecord>(links, idx)->IsVisible();
    }
};

#include "qvdbattcode.h"
#include "qvdbstudentatt.h"

// Attendance facts and codes on top of the phase fixture.
class QVLDBAttendanceTestBase : public QVLDBPhaseTest {
protected:
    // A fact; absent in hundredths, every amount none when not given.
    uint32_t AddFact(QVDBStudentAttTable* table, uint32_t student, uint32_t date, uint32_t slot,
                     uint32_t absent = kNone, uint32_t tardy = kNone, bool excused = false, uint32_t code = kNone,
                     bool imported = false)
    {
        auto* fact = new QVDBStudentAtt(db.get());
        fact->PutOwnerIdx(student);
        // The date goes in as a plain day number through the field id, the same number that
        // VisibleSlots compares with later.
        fact->PutUInt32(QVDBStudentAtt::kDate, date);
        fact->PutTimeFrameIdx(slot);
        fact->PutUInt32(QVDBStudentAtt::kAbsent, absent);
        fact->PutTardy(tardy);
        fact->PutExcused(excused);
        fact->PutAttCodeIdx(code);
        // Both import marks are set together, so this method yields facts with both of them or
        // with neither.
        if (imported) {
            fact->SetImportedEverNoMod();
            fact->SetImportedNowNoMod();
        }
        return Store(table, fact);
    }

    // The key is stored as the name too, so a code shows its key wherever a name is read.
    uint32_t AddCode(char const* key, char const* code, uint32_t absent, uint32_t tardy, bool excused)
    {
        auto* c = new QVDBAttCode(db.get());
        c->PutAdminKey(key);
        c->PutCode(code);
        c->PutName(key);
        c->PutUInt32(QVDBAttCode::kAbsent, absent);
        c->PutTardy(tardy);
        c->PutExcused(excused);
        return Store(db->m_ATTC, c);
    }

    // The facts of the table as "student date slot visible", in record
    // order; date as day number.
    std::unique_ptr<QVDBStudentAtt> Fact(QVDBStudentAttTable* table, uint32_t idx)
    {
        return Read<QVDBStudentAtt>(table, idx);
    }

    // Takes the same day number as AddFact and wraps it in an XDate, because the table's lookup
    // wants a date object.
    std::unique_ptr<QVDBStudentAtt> FindFact(QVDBStudentAttTable* table, uint32_t student, uint32_t date, uint32_t slot)
    {
        table->OpenReadWrite();
        std::unique_ptr<QVDBStudentAtt> fact(table->FindByStudentDateTimeFrame(student, XDate(date), slot));
        table->Close();
        return fact;
    }

    std::vector<uint32_t> VisibleSlots(QVDBStudentAttTable* table, uint32_t student, uint32_t date)
    {
        std::vector<uint32_t> slots;
        table->OpenRead();
        // This walk goes by record number over the whole table, so student and date are both
        // tested on each fact.
        for (uint32_t i = 0; i < table->Count(); ++i) {
            std::unique_ptr<QVDBStudentAtt> fact(table->Get(i));
            if (fact->IsVisible() && fact->GetOwnerIdx() == student && fact->GetUInt32(QVDBStudentAtt::kDate) == date)
                slots.push_back(fact->GetTimeFrameIdx());
        }
        table->Close();
        // Sorting makes the result independent of the order in which facts were written: slots
        // stored as 3, 1 come back as {1, 3}. Duplicates are kept, so two visible facts in one
        // slot show up as two entries.
        std::sort(slots.begin(), slots.end());
        return slots;
    }
};
