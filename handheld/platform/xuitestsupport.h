#pragma once
// Test support for the toolkit: a fresh device per test with the toolkit's
// classes registered, a top-level view bound to a dialog window placed
// below the top of the screen (so its client coordinates differ from the
// screen's), native items to wrap, a record of what the dialog receives,
// and the drawn-text journal read back as (x, y, text).

#include <string>
#include <vector>

#include "wcetestdevice.h"
#include "xuicolors.h"
#include "xuimetrics.h"
#include "xuinotices.h"
#include "xuiview.h"
#include "xuiwindowclasses.h"

struct XUIReceived {
    UINT message;
    WPARAM wParam;
    std::vector<unsigned char> payload;  // the toolkit messages' data
};

class XUITest : public WCETestDevice {
protected:
    static constexpr int kDialogTop = 20;

    void SetUp() override
    {
        WCETestDevice::SetUp();
        Prepare();
    }
    void TearDown() override
    {
        delete top;
        top = nullptr;
        WCETestDevice::TearDown();
    }

    // Restarts the device with a profile (the toolkit state with it).
    void Restart(WCEProfile const& profile)
    {
        delete top;
        top = nullptr;
        WCEDeviceOptions options;
        options.profile = profile;
        Start(options);
        Prepare();
    }

    void Prepare()
    {
        Received().clear();
        XUISetCardGone(false);
        XUIPendingNotice() = "";
        XUISecondaryNotice() = "";
        XUIColors::InitColors();
        XUIInitHiRes();
        XUIRegisterWindowClasses(kInstance);
        for (WCHAR const* name : {u"XUITestDialog", u"XUITestNative"}) {
            WNDCLASS wc{};
            wc.lpfnWndProc = name[7] == u'D' ? DialogProc : NativeProc;
            wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
            wc.lpszClassName = name;
            ASSERT_NE(RegisterClass(&wc), 0);
        }
        dialog = CreateWindow(u"XUITestDialog", u"", WS_VISIBLE, 0, kDialogTop, 240, 300, nullptr, nullptr,
                              kInstance, nullptr);
        ASSERT_NE(dialog, nullptr);
        top = new XUIView(nullptr, 0, XUIWindow::kTopLevel);
        top->Attach(dialog);
    }

    // A child window of the dialog with control id id.
    HWND Item(int id, WCHAR const* className = u"XUITestNative", int x = 10, int y = 10, int width = 100,
              int height = 40)
    {
        return CreateWindow(className, u"", WS_CHILD | WS_VISIBLE, x, y, width, height, dialog,
                            reinterpret_cast<HMENU>(intptr_t(id)), kInstance, nullptr);
    }

    // What the dialog received (WM_COMMAND and the toolkit's messages).
    static std::vector<XUIReceived>& Received()
    {
        static std::vector<XUIReceived> received;
        return received;
    }
    // Messages the native item class received.
    static std::vector<UINT>& NativeMessages()
    {
        static std::vector<UINT> messages;
        return messages;
    }
    // The dialog's answer to XUIM_KEY (non-zero: the key was not used).
    static LRESULT& KeyAnswer()
    {
        static LRESULT answer = 1;
        return answer;
    }

    struct Drawn {
        int x;
        int y;
        std::string text;
    };
    // The text drawn since the journal had skip lines.
    static std::vector<Drawn> DrawnText(size_t skip = 0)
    {
        std::vector<Drawn> out;
        std::vector<std::string> const journal = WCEDriver::TextJournal();
        for (size_t i = skip; i < journal.size(); ++i) {
            std::string const& line = journal[i];
            Drawn d{0, 0, ""};
            size_t const space = line.find(' ');
            std::sscanf(line.c_str() + space + 1, "%d,%d", &d.x, &d.y);
            size_t const open = line.find('"');
            for (size_t k = open + 1; k + 1 < line.size(); ++k) {
                if (line[k] == '\\')
                    ++k;
                d.text += line[k];
            }
            out.push_back(d);
        }
        return out;
    }
    static size_t JournalSize() { return WCEDriver::TextJournal().size(); }

    HWND dialog = nullptr;
    XUIView* top = nullptr;

    static HINSTANCE const kInstance;

private:
    static LRESULT CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (XUIWindow* object = XUIWindow::FromHandle(window))
            object->TrackMessage(message, wParam, lParam);
        if (message == WM_COMMAND || (message >= XUIM_NOTIFY && message <= XUIM_KEY)) {
            XUIReceived r{message, wParam, {}};
            if (message != WM_COMMAND) {
                auto const* bytes = reinterpret_cast<unsigned char const*>(lParam);
                r.payload.assign(bytes, bytes + wParam);
                XUIFreeMessageData(message, wParam, lParam);
            }
            Received().push_back(r);
            return message == XUIM_KEY ? KeyAnswer() : 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    }
    static LRESULT CALLBACK NativeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        NativeMessages().push_back(message);
        return DefWindowProc(window, message, wParam, lParam);
    }
};

inline HINSTANCE const XUITest::kInstance = reinterpret_cast<HINSTANCE>(uintptr_t(0x10000));
