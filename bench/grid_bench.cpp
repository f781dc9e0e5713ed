// Speed of the handheld grid over a source of many rows: the first layout
// (which measures one column from its cells, the only rows a layout
// fetches) and paint, a repaint, a page-down scroll and a one-row move, in
// microseconds (the best of several runs), with the rows each fetched.
//
//   grid_bench [rows]    (default 4000)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "wce.h"
#include "xuicolumn.h"
#include "xuigrid.h"
#include "xuiview.h"
#include "xuiwindowclasses.h"

namespace {

using Clock = std::chrono::steady_clock;

class BenchSource : public XUIDataSource {
public:
    explicit BenchSource(int32_t rows) : XUIDataSource("Bench"), m_rows(rows) {}
    int32_t RowCount() override { return m_rows; }
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override
    {
        XUIDataSource::GetRow(row, n, columns, cells);
        ++fetched;
        m_texts.resize(size_t(n));
        for (int32_t k = 0; k < n; ++k) {
            m_texts[size_t(k)] = "Row " + std::to_string(row) + " column " + std::to_string(columns[k]);
            cells[k].text = m_texts[size_t(k)].c_str();
        }
    }
    long fetched = 0;

private:
    int32_t m_rows;
    std::vector<std::string> m_texts;
};

HWND g_dialog = nullptr;

// The dialog passes the bars' reports back to the bar, as dialog windows do.
LRESULT CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message == WM_VSCROLL || message == WM_HSCROLL) && lParam != 0)
        return SendMessage(reinterpret_cast<HWND>(lParam), message, wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

// The best time of runs calls of step (prepare runs untimed before each),
// and the rows the last call fetched.
void Measure(char const* what, BenchSource& source, int runs, std::function<void()> const& prepare,
             std::function<void()> const& step)
{
    double best = 1e30;
    long fetched = 0;
    for (int i = 0; i < runs; ++i) {
        prepare();
        long const before = source.fetched;
        auto const start = Clock::now();
        step();
        double const us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        best = std::min(best, us);
        fetched = source.fetched - before;
    }
    std::printf("%-26s %10.1f us  %6ld rows fetched\n", what, best, fetched);
}

}  // namespace

int main(int argc, char** argv)
{
    int32_t const rows = argc > 1 ? int32_t(std::atol(argv[1])) : 4000;
    WCEDevice::Start(WCEDeviceOptions());
    HINSTANCE const instance = reinterpret_cast<HINSTANCE>(uintptr_t(0x10000));
    XUIColors::InitColors();
    XUIRegisterWindowClasses(instance);
    WNDCLASS wc{};
    wc.lpfnWndProc = DialogProc;
    wc.lpszClassName = u"GridBench";
    RegisterClass(&wc);
    g_dialog = CreateWindow(u"GridBench", u"", WS_VISIBLE, 0, 0, 240, 300, nullptr, nullptr, instance, nullptr);
    CreateWindow(u"XUIGRID_CLASS", u"", WS_CHILD | WS_VISIBLE, 0, 0, 240, 300, g_dialog,
                 reinterpret_cast<HMENU>(intptr_t(1001)), instance, nullptr);
    CreateWindow(u"SCROLLBAR", u"", WS_CHILD | SBS_VERT, 0, 0, 13, 50, g_dialog,
                 reinterpret_cast<HMENU>(intptr_t(1002)), instance, nullptr);
    CreateWindow(u"SCROLLBAR", u"", WS_CHILD | SBS_HORZ, 0, 0, 50, 13, g_dialog,
                 reinterpret_cast<HMENU>(intptr_t(1003)), instance, nullptr);

    {
        XUIView top(nullptr, 0, XUIWindow::kTopLevel);
        top.Attach(g_dialog);
        BenchSource source(rows);
        new XUIColumn(&source, "ID", 6, XUIColumn::kFrozen);
        XUIColumn* measured = new XUIColumn(&source, 0, 0);  // as wide as its widest cell
        new XUIColumnField(measured, "Name");
        for (char const* title : {"Grade", "Homeroom", "Phone"})
            new XUIColumn(&source, title, 12, 0);
        auto* grid = new XUIGrid(&top, 1001, 1002, 1003, XUIGrid::kHeader);
        grid->SetDataSource(&source);
        WCEDriver::RunUntilIdle();

        int32_t height = 300;
        auto relayout = [&] {
            height = height == 300 ? 299 : 300;  // new bounds: a layout is due
            grid->SetBounds(XUIRect(0, 0, 240, height));
        };
        Measure("first layout", source, 5, relayout, [&] { grid->Layout(); });
        Measure("first paint", source, 5, [&] { relayout(); grid->Layout(); },
                [&] { grid->Invalidate(XUICustomControl::kDrawNow); });
        Measure("repaint", source, 20, [] {}, [&] { grid->Invalidate(XUICustomControl::kDrawNow); });
        Measure("page-down scroll", source, 20, [&] { grid->ScrollTo(0, 0, 0); WCEDriver::RunUntilIdle(); },
                [&] {
                    SendMessage(g_dialog, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0),
                                reinterpret_cast<LPARAM>(GetDlgItem(g_dialog, 1002)));
                    WCEDriver::RunUntilIdle();
                });
        Measure("one-row move", source, 20, [&] { grid->SetCurrentCell(grid->Rows().fixed + grid->Rows().position, 1, true); },
                [&] { grid->SetCurrentCell(grid->CurrentRow() + 1, 1, true); });
        std::printf("%d rows, row page %d, column page %d\n", int(rows), int(grid->Rows().page),
                    int(grid->Columns().page));
    }
    WCEDevice::Stop();
    return 0;
}
