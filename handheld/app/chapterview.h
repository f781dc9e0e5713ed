#pragma once
// ChapterView: the base of every page view the viewer browses. A chapter
// view is a modeless page on a dialog resource, named by its chapter (the
// first path segment of a page address); it writes its state into page
// addresses and restores itself from them. The base shows an empty page:
// the chapters derive from it and fill in their pages and state.

#include <cstdint>

#include "dialogwindow.h"
#include "xstring.h"

class XURI;

class ChapterView : public DialogWindow {
public:
    // The dialog resource of the Home view, which the base uses for a
    // chapter that has no view of its own.
    enum : int32_t { kHomeDialogId = 148, kHomeDefaultControl = 1001 };

    ChapterView(XUIWindow* parent, int32_t dialogId, int32_t defaultControl, char const* chapterName,
                char const* parentName, char const* noun);

    // Writes the view's state into address; kind 3 asks for all of it. The
    // base writes the chapter as the first path segment and the school
    // preferred.
    virtual void SaveState(XURI& address, int32_t kind);
    // Shows the page the address names; the base shows nothing more.
    virtual void RestoreState(XURI const& address);

    XString const& ChapterName() const { return m_chapterName; }
    XString const& ParentName() const { return m_parentName; }
    XString const& Noun() const { return m_noun; }
    // The name of the current page, null when the view has none.
    virtual char const* PageName() const { return nullptr; }
    int32_t DefaultControl() const { return m_defaultControl; }
    bool FirstLoad() const { return m_firstLoad; }
    void SetFirstLoad(bool on) { m_firstLoad = on; }

private:
    int32_t m_defaultControl;
    XString m_chapterName;
    XString m_parentName;
    XString m_noun;
    bool m_firstLoad = true;
};

// Registers the dialog template the base chapter view is shown on.
bool AddChapterViewResources();
