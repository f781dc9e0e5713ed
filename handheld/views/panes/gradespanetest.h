#pragma once
// Test support of the grades pane: the logged-in card with the school lists
// made (the calendar context the pane reads), a roster, and binding a
// student or a class after selecting its calendar, as the chapters do.

#include <memory>
#include <string>

#include "calendarcontext.h"
#include "gradespane.h"
#include "ownedrecordpanetest.h"
#include "qvdbclass.h"
#include "qvdbmainperson.h"
#include "qvdbsection.h"
#include "rostercache.h"
#include "schoollists.h"

class GradesCardTest : public PaneCardTest {
protected:
    void SetUp() override
    {
        SetSchoolListMaker(MakeSchoolList);
        PaneCardTest::SetUp();
    }
    void TearDown() override
    {
        roster.EmptySections();
        PaneCardTest::TearDown();
        SetSchoolListMaker(nullptr);
    }

    void SelectCalendar(uint32_t calendar)
    {
        auto* context = dynamic_cast<CalendarContext*>(app->SchoolData(kCalendarContext));
        ASSERT_NE(context, nullptr);
        context->Select(int32_t(calendar));
        context->Update(nullptr);
    }
    void SelectCalendarOf(XDBRecord const* student)
    {
        SelectCalendar(static_cast<QVDBMainPerson const*>(student)->GetCalendarIdx());
    }

    // The class of the section named, kept until the test ends, with the
    // section's calendar selected; null (and a failure) when there is none.
    XDBRecord* ClassOnItsCalendar(char const* name)
    {
        XDBRecord* theClass = FindRecord(school->m_CLAS, [name](XDBRecord& record) {
            return std::string(static_cast<QVDBClass&>(record).GetSectionName()) == name;
        });
        if (theClass == nullptr) {
            ADD_FAILURE() << "no class " << name;
            return nullptr;
        }
        std::unique_ptr<XDBRecord> section;
        {
            PaneTableReader sections(school->m_SECT);
            section.reset(PaneGetRecord(school->m_SECT, theClass->GetOwnerIdx()));
        }
        if (!section) {
            ADD_FAILURE() << "no section of class " << name;
            return nullptr;
        }
        SelectCalendar(static_cast<QVDBSection&>(*section).GetCalendarIdx());
        return theClass;
    }

    // Builds the columns, selects the bin (unless null), binds the record,
    // sorts by the field and updates.
    static void Show(GradesPane& pane, XDBRecord const* record, char const* bin, char const* field = "",
                     bool descending = false)
    {
        pane.BuildColumns();
        if (bin != nullptr)
            pane.SelectBin(bin);
        pane.Bind(record);
        pane.Sorting().SetField(field);
        pane.Sorting().SetDescending(descending);
        pane.Update(nullptr);
    }

    RosterCache roster;
};
