#include "chapterview.h"

#include "viewerapp.h"
#include "wceresource.h"
#include "xuri.h"

ChapterView::ChapterView(XUIWindow* parent, int32_t dialogId, int32_t defaultControl, char const* chapterName,
                         char const* parentName, char const* noun)
    : DialogWindow(parent, dialogId, 0), m_defaultControl(defaultControl), m_chapterName(chapterName),
      m_parentName(parentName), m_noun(noun)
{
}

void ChapterView::SaveState(XURI& address, int32_t /*kind*/)
{
    if (ViewerApp* app = ViewerApp::Instance()) {
        app->BaseAddress(address);
        address.SetString("School", app->Suite().m_school);
    }
    address.ClearSegments();
    address.SetSegment(0, m_chapterName.Get());
}

void ChapterView::RestoreState(XURI const& /*address*/) {}

bool AddChapterViewResources()
{
    WCEDialogTemplate const dialog{WORD(ChapterView::kHomeDialogId), WS_CHILD | WS_VISIBLE, u"", 0, 0, 160, 200, {}};
    return WCEAddDialogTemplate(dialog) != FALSE;
}
