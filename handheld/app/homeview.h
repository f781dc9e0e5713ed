#pragma once
// HomeView: the viewer's first page, where the user picks a school. A grid
// over the application's school list fills the content; the search edit
// below it moves to the first school whose name starts with the typed text.
// Tapping or activating a school opens the module's start page for it.

#include <cstdint>

#include "chapterview.h"

class XUIGrid;
class ViewerApp;

class HomeView : public ChapterView {
public:
    enum : int32_t {
        kGridId = 1001,
        kVBarId = 1002,
        kHBarId = 1013,
        kContextBarId = 1004,
        kProgressBarId = 1005,
        kSearchEditId = 1006,
        kResetId = 1007,
        kHomeId = 1008,
        kForwardId = 1009,
        kBackId = 1010
    };

    explicit HomeView(ViewerApp* app);

    void OnCreate() override;
    void SetBounds(XUIRect const& bounds) override;
    // Enter in the search edit moves to the grid; any other key is offered
    // to the search edit (typing into the grid searches).
    bool OnKey(XUIKeyEvent const& event) override;
    bool OnCommand(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SaveState(XURI& address, int32_t kind) override;
    void RestoreState(XURI const& address) override;

    XUIGrid* Grid() const { return m_grid; }

private:
    // The first school starting with the search edit's text becomes the
    // grid's current row.
    void FindTyped();
    // A data row of the grid opens the start page with its school.
    void OpenSchool(int32_t gridRow);
    int32_t TitleRows() const;

    ViewerApp* m_app;
    XUIGrid* m_grid = nullptr;
    bool m_restoring = false;
};

// The view creator of the Home row of the view table.
ChapterView* MakeHomeView(ViewerApp* app);
