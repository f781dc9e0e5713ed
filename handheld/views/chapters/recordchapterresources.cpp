// The dialog templates of the record chapters and their installation into
// the viewer's view table.

#include "navigation.h"
#include "personchapterview.h"
#include "recordchapters.h"
#include "wcecombobox.h"
#include "wcecontrols.h"
#include "wceresource.h"

namespace {

// One page control of a template with its scroll bars or list.
enum ItemKind { kGrid, kArea, kList, kCombo };
// A bar number of 0 means that the control has no such scroll bar.
struct PageItem {
    ItemKind kind;
    int id;
    int vbar;  // grids and areas
    int hbar;  // grids
};

// The controls of one chapter's dialog. Their numbers must match those the chapter's OnCreate
// passes when it adds its pages, or a page finds no control to bind to.
struct ChapterTemplate {
    WORD dialog;
    std::vector<PageItem> items;
};

// Every page control the chapters' pages bind to; the standard and strip
// controls are made by the view where the template lacks them.
std::vector<ChapterTemplate> const& Templates()
{
    // Built at the first call and kept, so the reference returned stays valid.
    static std::vector<ChapterTemplate> const templates = {
        {WORD(PersonChapterView::kDialogId),
         {{kArea, 1083, 1042, 0},   {kCombo, 1052, 0, 0},      {kArea, 1084, 1049, 0},    {kList, 1184, 0, 0},
          {kArea, 1085, 1054, 0},   {kGrid, 1078, 1119, 1120}, {kGrid, 1079, 1121, 1122}, {kList, 1182, 0, 0},
          {kGrid, 1080, 1123, 1124}, {kList, 1183, 0, 0},      {kGrid, 1271, 1272, 1273}, {kArea, 1162, 1165, 0},
          {kGrid, 1163, 1166, 1190}, {kGrid, 1235, 1236, 1237}, {kGrid, 1164, 1167, 1191}, {kGrid, 1170, 1239, 1240},
          {kGrid, 1168, 1169, 1229}}},
        {WORD(ClassChapterView::kDialogId),
         {{kArea, 1096, 1095, 0},
          {kGrid, 1128, 1129, 1130},
          {kGrid, 1088, 1126, 1127},
          {kList, 1180, 0, 0},
          {kGrid, 1213, 1214, 1232}}},
        {WORD(IncidentChapterView::kDialogId),
         {{kArea, 1197, 1200, 0}, {kGrid, 1198, 1201, 1199}, {kGrid, 1216, 1217, 1231}}},
        {WORD(OutcomeChapterView::kDialogId), {{kArea, 1209, 1210, 0}, {kGrid, 1219, 1220, 1230}}},
    };
    return templates;
}

// Position and size are 0 because the pages lay the controls out later. WS_VISIBLE is left out, so
// a control starts hidden until its page is shown.
WCEDialogItem Item(WCHAR const* className, int id, DWORD style)
{
    return WCEDialogItem{className, id, WS_CHILD | style, u"", 0, 0, 0, 0};
}

// Puts the control first and its scroll bars after it: {kGrid, 1078, 1119, 1120} gives grid 1078,
// vertical bar 1119 and horizontal bar 1120, while {kArea, 1083, 1042, 0} gives only two items.
void AddItems(PageItem const& item, std::vector<WCEDialogItem>& out)
{
    switch (item.kind) {
    case kGrid: out.push_back(Item(u"XUIGRID_CLASS", item.id, WS_TABSTOP)); break;
    case kArea: out.push_back(Item(u"XUISCROLLINGDRAWAREA_CLASS", item.id, WS_TABSTOP)); break;
    case kList: out.push_back(Item(u"LISTBOX", item.id, 0)); break;
    case kCombo: out.push_back(Item(u"COMBOBOX", item.id, CBS_DROPDOWNLIST | WS_TABSTOP)); break;
    }
    if (item.vbar != 0)
        out.push_back(Item(u"SCROLLBAR", item.vbar, SBS_VERT));
    if (item.hbar != 0)
        out.push_back(Item(u"SCROLLBAR", item.hbar, SBS_HORZ));
}

}  // namespace

// Gives true only if all templates were added.
bool AddRecordChapterResources()
{
    bool added = true;
    for (ChapterTemplate const& chapter : Templates()) {
        WCEDialogTemplate dialog{chapter.dialog, WS_CHILD | WS_VISIBLE, u"", 0, 0, 160, 200, {}};
        for (PageItem const& item : chapter.items)
            AddItems(item, dialog.items);
        // The call stands left of &&, so the remaining templates are still added after one has
        // failed.
        added = WCEAddDialogTemplate(dialog) != FALSE && added;
    }
    return added;
}

// Registers functions only; no view is made here. The templates have to be in place before the
// first of these views is created.
void InstallRecordChapters()
{
    SetViewCreator(kStudentsView, MakeStudentsView);
    SetViewCreator(kStaffView, MakeStaffView);
    SetViewCreator(kClassesView, MakeClassesView);
    SetViewCreator(kIncidentsView, MakeIncidentsView);
    SetViewCreator(kOutcomesView, MakeOutcomesView);
    AddRecordChapterResources();
}
