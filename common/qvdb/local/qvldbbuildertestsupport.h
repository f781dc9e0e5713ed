// Test support for the table builder's tests: a fresh desktop school
// database (seeded: default calendar, after period, grade definitions) in a
// scratch folder, writers that put calendar records straight into it, and a
// run of the builder with a capturing log. Used by the *_test.cpp files only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "qvdbbell.h"
#include "qvdbbin.h"
#include "qvdbcaldate.h"
#include "qvdbcalendar.h"
#include "qvdbperiod.h"
#include "qvdbrotday.h"
#include "qvdbterm.h"
#include "qvdbtestsupport.h"
#include "qvdbtimeframe.h"
#include "qvdbtumble.h"
#include "qvldbdatabase.h"
#include "qvldboptimtablebuilder.h"
#include "qvldbschooldatabase.h"
#include "xcapturelog.h"
#include "xdate.h"
#include "xtime.h"

// Each writer and reader opens its table and closes it again, so no table stays open between
// calls. A test stores records, calls Run, then reads the results back by the indexes the writers
// returned, or counts log lines.
class QVLDBBuilderTest : public ::testing::Test {
protected:
    static constexpr uint32_t kNone = 0xFFFFFFFF;

    void SetUp() override
    {
        district.reset(new QVLDBDatabase(scratch.Spec(), 200000000, nullptr));
        district->Reset(nullptr);
        // The cast holds because QVLDBDatabase::LoadSchoolDB creates a QVLDBSchoolDatabase.
        db.reset(static_cast<QVLDBSchoolDatabase*>(district->LoadSchoolDB(XString("S1"))));
        db->Reset(nullptr);
        builder.reset(new QVLDBOptimTableBuilder(XDateTime()));
    }

    // Starts again from a freshly seeded database, builder and log.
    void Fresh()
    {
        // Torn down from the inside out, since the school must not outlive its district. The
        // scratch folder stays the same, so SetUp's resets work on the old files, and the log is
        // emptied so that Count sees the new run alone.
        builder.reset();
        db.reset();
        district.reset();
        log.lines.clear();
        SetUp();
    }

    static uint32_t Day(int32_t year, int32_t month, int32_t day) { return XDate().FromYMD(year, month, day).Raw(); }
    // Milliseconds since midnight: 8:30 is 510 minutes, or 30,600,000.
    static uint32_t Time(int32_t hour, int32_t minute) { return static_cast<uint32_t>((hour * 60 + minute) * 60000); }

    // Stores the record (the table opened read-write for the moment) and
    // returns its record index.
    template <class Table>
    uint32_t Store(Table* table, XDBRecord* record)
    {
        // Takes the record over at once, so it is freed even if opening or storing throws.
        std::unique_ptr<XDBRecord> owned(record);
        table->OpenReadWrite();
        owned->SetModified();
        table->Put(owned.get());
        table->Close();
        return owned->GetRecordIdx();
    }

    // Rec must be the table's own record class, since the cast is unchecked. The caller owns the
    // record and uses it after the table is closed.
    template <class Rec, class Table>
    std::unique_ptr<Rec> Read(Table* table, uint32_t idx)
    {
        table->OpenRead();
        std::unique_ptr<Rec> record(static_cast<Rec*>(table->Get(idx)));
        table->Close();
        return record;
    }

    std::unique_ptr<QVDBCalendar> Calendar(uint32_t idx = 0) { return Read<QVDBCalendar>(db->m_CALE, idx); }
    std::unique_ptr<QVDBTerm> Term(uint32_t idx) { return Read<QVDBTerm>(db->m_TERM, idx); }
    std::unique_ptr<QVDBPeriod> Period(uint32_t idx) { return Read<QVDBPeriod>(db->m_PERD, idx); }
    std::unique_ptr<QVDBCalDate> CalDate(uint32_t idx) { return Read<QVDBCalDate>(db->m_CDAT, idx); }
    std::unique_ptr<QVDBRotDay> RotDay(uint32_t idx) { return Read<QVDBRotDay>(db->m_ROTD, idx); }
    std::unique_ptr<QVDBTumble> Tumble(uint32_t idx) { return Read<QVDBTumble>(db->m_TUMB, idx); }

    // Changes the stored calendar through fn.
    template <class Fn>
    void EditCalendar(uint32_t idx, Fn fn)
    {
        db->m_CALE->OpenReadWrite();
        std::unique_ptr<QVDBCalendar> calendar(db->m_CALE->Get(idx));
        // The change reaches the table through the Put that follows; a reference kept by fn
        // dangles once the method returns.
        fn(*calendar);
        db->m_CALE->Put(calendar.get());
        db->m_CALE->Close();
    }

    // Changes the stored date of the calendar through fn (the date is
    // created when missing).
    template <class Fn>
    void EditDate(uint32_t calendar, uint32_t day, Fn fn)
    {
        db->m_CDAT->OpenReadWrite();
        std::unique_ptr<QVDBCalDate> date(db->m_CDAT->FindOrNewByOwnerDate(calendar, day));
        fn(*date);
        db->m_CDAT->Put(date.get());
        db->m_CDAT->Close();
    }

    // The stored date of the calendar, or null.
    std::unique_ptr<QVDBCalDate> FindDate(uint32_t calendar, uint32_t day)
    {
        // Opened read-write although nothing is written: a table opened for reading has just its
        // read index open, and a search through another index would find nothing.
        db->m_CDAT->OpenReadWrite();
        std::unique_ptr<QVDBCalDate> date(db->m_CDAT->FindByOwnerDate(calendar, day));
        db->m_CDAT->Close();
        return date;
    }

    uint32_t AddCalendar(char const* key)
    {
        auto* calendar = new QVDBCalendar(db.get());
        calendar->PutAdminKey(key);
        calendar->PutName(key);
        return Store(db->m_CALE, calendar);
    }

    // Makes a new record without first looking for one of the same day, unlike EditDate.
    uint32_t AddCalDate(uint32_t calendar, uint32_t day, float value, uint32_t tumble = kNone, uint32_t rotDay = kNone)
    {
        auto* date = new QVDBCalDate(db.get());
        date->PutOwnerIdx(calendar);
        date->PutUInt32(QVDBCalDate::kDate, day);
        date->PutDailyAttValue(value);
        date->PutTumbleIdx(tumble);
        date->PutRotDayIdx(rotDay);
        return Store(db->m_CDAT, date);
    }

    // The parent is a term's record index, so a parent must be stored before its children. The key
    // serves as code too, and as name when none is given.
    uint32_t AddTerm(uint32_t calendar, char const* key, uint32_t start = kNone, uint32_t end = kNone,
                     uint32_t parent = kNone, char const* name = nullptr)
    {
        auto* term = new QVDBTerm(db.get());
        term->PutOwnerIdx(calendar);
        term->PutAdminKey(key);
        term->PutCode(key);
        term->PutName(name ? name : key);
        term->PutUInt32(QVDBTerm::kStartDate, start);
        term->PutUInt32(QVDBTerm::kEndDate, end);
        term->PutParentTermIdx(parent);
        return Store(db->m_TERM, term);
    }

    // The code is separate from the key, so a test can give two periods the same code under
    // different keys. Start and end are in the unit that Time returns.
    uint32_t AddPeriod(uint32_t calendar, char const* key, char const* code, uint32_t start = kNone,
                       uint32_t end = kNone, uint32_t order = kNone)
    {
        auto* period = new QVDBPeriod(db.get());
        period->PutOwnerIdx(calendar);
        period->PutAdminKey(key);
        period->PutCode(code);
        period->PutName(key);
        period->PutUInt32(QVDBPeriod::kStartTime, start);
        period->PutUInt32(QVDBPeriod::kEndTime, end);
        period->PutOrder(order);
        return Store(db->m_PERD, period);
    }

    uint32_t AddRotDay(uint32_t calendar, char const* key)
    {
        auto* day = new QVDBRotDay(db.get());
        day->PutOwnerIdx(calendar);
        day->PutAdminKey(key);
        day->PutCode(key);
        day->PutName(key);
        return Store(db->m_ROTD, day);
    }

    // A tumble whose tumble periods name the periods in the order given.
    uint32_t AddTumble(char const* key, std::initializer_list<uint32_t> periods)
    {
        auto* tumble = new QVDBTumble(db.get());
        tumble->PutAdminKey(key);
        // Stored first, because its tumble periods need its record index as their owner.
        uint32_t const idx = Store(db->m_TUMB, tumble);
        uint32_t slot = 0;
        for (uint32_t period : periods) {
            auto* tp = new QVDBTumblePeriod(db.get());
            tp->PutOwnerIdx(idx);
            // The position becomes the admin key, counted from 1: for periods {4, 2}, key 1 names
            // period 4 and key 2 names period 2.
            tp->PutAdminKey(XString(slot + 1));
            tp->PutPerIdx(period);
            ++slot;
            Store(db->m_TUMP, tp);
        }
        return idx;
    }

    // The log is not cleared here, so after a second Run without Fresh, Count looks at the lines
    // of both.
    void Run() { builder->BuildTables(nullptr, &log, db.get(), 1, nullptr); }

    // The log lines at the level that contain the text.
    size_t Count(int level, std::string const& text) const
    {
        size_t n = 0;
        // The space is part of the prefix so that level 1 does not match a line of level 10.
        std::string const prefix = std::to_string(level) + " ";
        for (auto const& line : log.lines)
            if (line.compare(0, prefix.size(), prefix) == 0 && line.find(text) != std::string::npos)
                ++n;
        return n;
    }

    static std::vector<uint32_t> List(XDBUInt32Array const& list)
    {
        std::vector<uint32_t> values;
        for (uint32_t i = 0; i < list.Count(); ++i)
            values.push_back(list.Get(i));
        return values;
    }

    // Members are destroyed in reverse order, so the builder goes before the school, the school
    // before its district, and the scratch folder last.
    QVDBScratchFolder scratch;
    std::unique_ptr<QVLDBDatabase> district;
    std::unique_ptr<QVLDBSchoolDatabase> db;
    std::unique_ptr<QVLDBOptimTableBuilder> builder;
    XCaptureLog log;
};
