#pragma once
// Test support for the grid: a source of numbered cells ("r<row>c<column>")
// that counts its runs and fetched rows, and a toolkit test whose dialog
// passes WM_VSCROLL and WM_HSCROLL to the bar that sent them, as the
// viewer's dialog windows do.

#include <memory>
#include <string>
#include <vector>

#include "wcecontrols.h"
#include "xuicolumn.h"
#include "xuigrid.h"
#include "xuitestsupport.h"

class XUIGridSource : public XUIDataSource {
public:
    explicit XUIGridSource(int32_t rows) : XUIDataSource("Grid"), rows(rows) {}

    int32_t RowCount() override { return rows; }
    void BeginRows(int32_t, int32_t const*, XUICell*) override { ++runs; }
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override
    {
        XUIDataSource::GetRow(row, n, columns, cells);
        fetched.push_back(row);
        texts.assign(size_t(n), std::string());
        for (int32_t k = 0; k < n; ++k) {
            texts[size_t(k)] = "r" + std::to_string(row) + "c" + std::to_string(columns[k]);
            cells[k].text = texts[size_t(k)].c_str();
        }
    }
    void ClearCounts()
    {
        runs = 0;
        fetched.clear();
    }

    int32_t rows;
    int runs = 0;
    std::vector<int32_t> fetched;

private:
    std::vector<std::string> texts;
};

class XUIGridTest : public XUITest {
protected:
    static constexpr int kGridId = 1001;
    static constexpr int kVBarId = 1002;
    static constexpr int kHBarId = 1003;

    void SetUp() override
    {
        XUITest::SetUp();
        DialogProc() = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RouteScrollBars)));
    }

    // A source of rows with columns titled by titles, widthChars wide.
    XUIGridSource& MakeSource(int32_t rows, std::vector<char const*> const& titles, int32_t widthChars = 10,
                              uint32_t columnFlags = 0)
    {
        source = std::make_unique<XUIGridSource>(rows);
        for (char const* title : titles)
            new XUIColumn(source.get(), title, widthChars, columnFlags);
        return *source;
    }

    // A frozen 3-character column "F" and four 20-character columns "A" to "D".
    XUIGridSource& MakeFrozenSource(int32_t rows)
    {
        XUIGridSource& s = MakeSource(rows, {});
        new XUIColumn(&s, "F", 3, XUIColumn::kFrozen);
        for (char const* title : {"A", "B", "C", "D"})
            new XUIColumn(&s, title, 20, 0);
        return s;
    }

    // The grid over the dialog's top-left corner, bound to the source and
    // painted once.
    XUIGrid* MakeGrid(uint32_t flags, int width, int height)
    {
        gridItem = Item(kGridId, u"XUIGRID_CLASS", 0, 0, width, height);
        vbar = CreateWindow(u"SCROLLBAR", u"", WS_CHILD | SBS_VERT, 0, 0, 13, 50, dialog,
                            reinterpret_cast<HMENU>(intptr_t(kVBarId)), kInstance, nullptr);
        hbar = CreateWindow(u"SCROLLBAR", u"", WS_CHILD | SBS_HORZ, 0, 0, 50, 13, dialog,
                            reinterpret_cast<HMENU>(intptr_t(kHBarId)), kInstance, nullptr);
        grid = new XUIGrid(top, kGridId, kVBarId, kHBarId, flags);
        grid->SetDataSource(source.get());
        grid->SetBounds(XUIRect(0, 0, width, height));
        WCEDriver::RunUntilIdle();
        return grid;
    }

    // The grid's text height H; rows are H + 2 high, the header H + 4.
    int H() { return grid != nullptr ? grid->TextHeight() : 0; }

    // A report of a bar as the native bar sends it to the dialog.
    void Scroll(HWND bar, int code, int thumb = 0)
    {
        SendMessage(dialog, bar == vbar ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, thumb),
                    reinterpret_cast<LPARAM>(bar));
    }

    void Focus()
    {
        SetFocus(gridItem);
        WCEDriver::RunUntilIdle();
    }

    // The XUIM_NOTIFY payloads the dialog received.
    static std::vector<XUINotifyData> Notices()
    {
        std::vector<XUINotifyData> out;
        for (XUIReceived const& r : Received())
            if (r.message == XUIM_NOTIFY && r.payload.size() == sizeof(XUINotifyData))
                out.push_back(*reinterpret_cast<XUINotifyData const*>(r.payload.data()));
        return out;
    }

    // The texts drawn since the journal had skip lines.
    static std::vector<std::string> Texts(size_t skip)
    {
        std::vector<std::string> out;
        for (Drawn const& d : DrawnText(skip))
            out.push_back(d.text);
        return out;
    }

    std::unique_ptr<XUIGridSource> source;
    XUIGrid* grid = nullptr;
    HWND gridItem = nullptr;
    HWND vbar = nullptr;
    HWND hbar = nullptr;

private:
    static WNDPROC& DialogProc()
    {
        static WNDPROC proc = nullptr;
        return proc;
    }
    static LRESULT CALLBACK RouteScrollBars(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_VSCROLL || message == WM_HSCROLL) {
            HWND sender = reinterpret_cast<HWND>(lParam);
            auto* view = dynamic_cast<XUIView*>(XUIWindow::FromHandle(window));
            XUIWindow* bar = XUIWindow::FromHandle(sender);
            if (view != nullptr && bar != nullptr && view->ScrollBars().Contains(XUIVectorItem(bar)))
                return SendMessage(sender, message, wParam, lParam) != 0 ? 0 : 1;
        }
        return CallWindowProc(DialogProc(), window, message, wParam, lParam);
    }
};
