// Test support for the store routines: a fixture over QVImportLineTest that
// reads import text into its school database and shows what the store
// routines wrote, by SIS key. Used by the *_test.cpp files only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "qvdbbin.h"
#include "qvdbmeeting.h"
#include "qvdbpersonsection.h"
#include "qvdbperiod.h"
#include "qvdbroom.h"
#include "qvdbrotday.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbterm.h"
#include "qvimportlinetestsupport.h"
#include "qvldbsecbin.h"
#include "xdbownedrecord.h"

class QVImportStoreTest : public QVImportLineTest {
protected:
    using Lines = std::vector<std::string>;
    static constexpr uint32_t kNone = 0xFFFFFFFF;

    ~QVImportStoreTest() override { importer.ResetRetainedRecords(); }

    template <class Rec>
    static std::unique_ptr<Rec> Record(XDBTable* table, uint32_t idx)
    {
        return std::unique_ptr<Rec>(static_cast<Rec*>(table->Get(idx)));
    }

    // A full import of the text: the records no file names are hidden after it.
    void FullImport(std::string const& text)
    {
        importer.PreProcessSchoolRecords();
        ReadText(text);
        importer.ResetRetainedRecords();
        importer.PostProcessSchoolRecords();
    }

    std::unique_ptr<QVDBSection> Section(char const* key)
    {
        return std::unique_ptr<QVDBSection>(school->m_SECT->FindByAdminKey(key));
    }
    std::unique_ptr<QVDBStudent> Student(char const* key)
    {
        return std::unique_ptr<QVDBStudent>(school->m_STUD->FindByAdminKey(XString(key)));
    }
    std::unique_ptr<QVDBStaff> Staff(char const* key)
    {
        return std::unique_ptr<QVDBStaff>(school->m_STAF->FindByAdminKey(XString(key)));
    }

    // The AdminKey of a record of a keyed table, "-" for none.
    template <class Rec>
    std::string Key(XDBTable* table, uint32_t idx)
    {
        if (idx == kNone)
            return "-";
        return Record<Rec>(table, idx)->GetAdminKey();
    }

    // The imported meetings of the section in the order they were made, as
    // "term day period room" by key ("-" for none); "!" marks a hidden one.
    Lines Meetings(char const* sectionKey)
    {
        Lines out;
        std::unique_ptr<QVDBSection> section = Section(sectionKey);
        if (section == nullptr)
            return out;
        XDBTable* meetings = school->m_IMP_MEET;
        for (uint32_t i = 0; i < meetings->Count(); ++i) {
            std::unique_ptr<QVDBMeeting> m = Record<QVDBMeeting>(meetings, i);
            if (m->GetOwnerIdx() != section->GetRecordIdx())
                continue;
            out.push_back(std::string(m->IsVisible() ? "" : "!") +
                          Key<QVDBTerm>(school->m_TERM, m->GetTermIdx()) + " " +
                          Key<QVDBRotDay>(school->m_ROTD, m->GetRotDayIdx()) + " " +
                          Key<QVDBPeriod>(school->m_PERD, m->GetPeriodIdx()) + " " +
                          Key<QVDBRoom>(school->m_ROOM, m->GetRoomIdx()));
        }
        return out;
    }

    // The owned-record links of the table as "owner>record" indexes, "!" for hidden.
    Lines Links(XDBTable* table)
    {
        Lines out;
        for (uint32_t i = 0; i < table->Count(); ++i) {
            std::unique_ptr<XDBOwnedRecord> link = Record<XDBOwnedRecord>(table, i);
            out.push_back(std::string(link->IsVisible() ? "" : "!") + std::to_string(link->GetOwnerIdx()) + ">" +
                          std::to_string(link->GetLinkedRecordIdx()));
        }
        return out;
    }
};
