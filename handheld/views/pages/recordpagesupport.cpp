#include "recordpagesupport.h"

#include <memory>

#include "calendarcontext.h"
#include "loginstate.h"
#include "qvdbschool.h"
#include "registryprefs.h"
#include "viewerapp.h"
#include "xuicombobox.h"

uint32_t CurrentSchoolWord(uint32_t (QVDBSchool::*getter)() const)
{
    ViewerApp* app = ViewerApp::Instance();
    std::unique_ptr<QVDBSchool> school(app != nullptr ? app->GetCurrentSchool() : nullptr);
    return school ? ((*school).*getter)() : 0;
}

QVDBCalendar const* CurrentContextCalendar()
{
    ViewerApp* app = ViewerApp::Instance();
    auto const* holder = app != nullptr ? dynamic_cast<CalendarHolder const*>(app->SchoolData(kCalendarContext)) : nullptr;
    return holder != nullptr ? holder->CurrentCalendar() : nullptr;
}

bool TakeComboChoice(XUIComboBox* combo, StringPref& stored)
{
    if (combo == nullptr)
        return false;
    XString const text = combo->GetText(combo->GetSelection());
    if (text == stored)
        return false;
    stored = text;
    return true;
}
