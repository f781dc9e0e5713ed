// Quorvel, the handheld viewer: the program's entry wires the record views
// into the application shell, then runs the viewer's start.

#include "alert.h"
#include "devicecommands.h"
#include "gameareas.h"
#include "gameviews.h"
#include "loginstate.h"
#include "schoollists.h"
#include "navigation.h"
#include "recordchapters.h"
#include "searchchapterview.h"
#include "startup.h"
#include "xexception.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand)
{
    SetSchoolListMaker(MakeSchoolList);
    // The device dialogs behind the menu's setup, About and Contact Us items.
    InstallDeviceCommands();
    // The record chapters: Students, Staff, Classes, Incidents, Outcomes.
    InstallRecordChapters();
    // The name game's pages, and the window classes of their game areas.
    InstallGameViews();
    // The Search chapter.
    SetViewCreator(kSearchView, MakeSearchChapterView);
    AddSearchChapterResources();
    try {
        RegisterGameAreaClasses(instance);
    } catch (XException const& error) {
        Alert(nullptr).ShowException(error);
        return error.Code() != 0 ? error.Code() : -1;
    }
    return QuorvelWinMain(instance, previousInstance, commandLine, showCommand);
}
