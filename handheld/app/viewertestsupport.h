#pragma once
// Test support for the viewer's start-up and Open screen: a fresh device
// on a fake clock, card folders (the sample card copied, or repacked by
// card_writer with other lockout numbers or version), the application
// object started as WinMain starts it, and the Open screen's controls.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "openscreen.h"
#include "startup.h"
#include "viewerapp.h"
#include "viewerappinfo.h"
#include "wcedriver.h"
#include "wcetestdevice.h"
#include "xuibutton.h"
#include "xuiedit.h"
#include "xuinotices.h"
#include "xuirect.h"
#include "xuri.h"

class ViewerTest : public WCETestDevice {
protected:
    static inline HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(uintptr_t(0x10000));

    void SetUp() override { StartDevice("pocketpc", 0x10000); }
    void TearDown() override
    {
        delete app;
        app = nullptr;
        WCETestDevice::TearDown();
    }

    // Goes to the viewer's page path with the query and the sample school,
    // and lets the page settle.
    void Go(std::string const& path, std::string const& query = "")
    {
        XURI address;
        address.FromString(("xui1://Quorvel/" + path + "?" + query + (query.empty() ? "" : "&") +
                            "School=Quorvel Demo")
                               .c_str());
        app->GoTo(address);
        WCEDriver::RunUntilIdle();
    }

    void StartDevice(std::string const& profile, DWORD ticks)
    {
        delete app;
        app = nullptr;
        WCEDeviceOptions options;
        options.profile = WCEProfile::Preset(profile);
        options.fakeClock = true;
        options.fakeTicks = ticks;
        Start(options);
        XUISetCardGone(false);
    }

    // A card root: a writable copy of the sample card, or, with options,
    // the sample card repacked by card_writer ("--card-id 7 --attempts 3").
    std::string Card(std::string const& name, std::string const& options = "")
    {
        std::string const target = HostFolder("cards") + "/" + name;
        std::filesystem::remove_all(target);
        if (options.empty()) {
            std::filesystem::copy(std::string(SAMPLE_CARD_DIR) + "/card", target,
                                  std::filesystem::copy_options::recursive);
        } else {
            std::string const command = std::string("'") + CARD_WRITER_PROGRAM + "' repack '" + SAMPLE_CARD_DIR +
                                        "/card' '" + target + "' " + options + " >/dev/null";
            EXPECT_EQ(std::system(command.c_str()), 0) << command;
        }
        return target;
    }
    // The sample card itself, to be mounted read-only.
    static std::string SampleCard() { return std::string(SAMPLE_CARD_DIR) + "/card"; }
    static std::string DatabaseFolder(std::string const& cardRoot) { return cardRoot + "/PALM/Programs/Quorvel/DB"; }
    static size_t FileCount(std::string const& folder)
    {
        size_t n = 0;
        if (std::filesystem::exists(folder))
            for (auto const& entry : std::filesystem::directory_iterator(folder))
                n += entry.is_regular_file() ? 1 : 0;
        return n;
    }

    // The application object as WinMain makes it, up to its first paint
    // (which shows the Open screen); false when Init refused.
    bool StartApp(std::u16string const& commandLine = u"")
    {
        SetUpGlobalObjects(kInstance);
        app = new ViewerApp();
        std::u16string line = commandLine;
        if (!app->Init(kInstance, SW_SHOW, line.c_str()))
            return false;
        WCEDriver::RunUntilIdle();
        return true;
    }

    // The card root inserted read-only, the application started and logged
    // in with "sample", up to its first idle moment.
    void LogInTo(std::string const& cardRoot, std::u16string const& commandLine = u"")
    {
        WCEDevice::InsertCard("Storage Card", cardRoot, true);
        ASSERT_TRUE(StartApp(commandLine));
        ASSERT_NE(Screen(), nullptr);
        ASSERT_TRUE(Login("sample"));
        WCEDriver::RunUntilIdle();
    }
    // History entry n and the current entry's number.
    std::string Entry(int32_t n) const
    {
        XURI address;
        app->Suite().ReadURI(n, address);
        return address.ToString().Get();
    }
    int32_t Cur() const { return app->Suite().m_curURINth.m_value; }
    // "left,top,right,bottom".
    static std::string RectText(XUIRect const& r)
    {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }

    OpenScreen* Screen() const { return app != nullptr ? app->CurrentOpenScreen() : nullptr; }
    template <class T>
    T* Control(int32_t id) const
    {
        if (Screen() == nullptr || !Screen()->IsLive())
            return nullptr;
        return dynamic_cast<T*>(XUIWindow::FromHandle(GetDlgItem(Screen()->Handle(), id)));
    }
    std::string Text(int32_t id) const
    {
        XUIWindow* control = Control<XUIWindow>(id);
        XString text;
        return control != nullptr ? control->GetText(text).Get() : "<none>";
    }
    std::string Status() const { return Text(OpenScreen::kStatusId); }
    // Types the password into the edit and opens.
    bool Login(char const* password)
    {
        Control<XUIEdit>(OpenScreen::kPasswordId)->SetText(password);
        return Screen()->Open(XString(password));
    }
    // The window-tree line of the Open screen's control id, without its
    // window number and indentation: "EDIT 1004 "" 5,24,161,44 focus".
    static std::string TreeLine(int32_t id)
    {
        std::string const tree = WCEDriver::WindowTree();
        std::string const key = " " + std::to_string(id) + " \"";
        size_t const at = tree.find(key);
        if (at == std::string::npos)
            return "<none>";
        size_t const start = tree.find(' ', tree.rfind('#', at)) + 1;
        return tree.substr(start, tree.find('\n', at) - start);
    }
    std::vector<std::string> MessageBoxes() const
    {
        std::vector<std::string> boxes;
        for (std::string const& line : WCEDriver::ShellJournal())
            if (line.rfind("MessageBox", 0) == 0)
                boxes.push_back(line);
        return boxes;
    }

    ViewerApp* app = nullptr;
};
