// Test support for the card writer: a fresh home and application-data
// folder, a local installation below "<root>/install" (program folder
// "install/bin/"), a card folder "<root>/card/" mounted as a FAT volume whose
// free space the test sets, a two-bar progress that remembers its job size,
// a log that keeps every line, and zip archives made with minizip's writer.
// Header-only; used by the *_test.cpp files only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>
#include <zip.h>

#include "iprogress.h"
#include "qvcardbuilder.h"
#include "qvconnectappinfo.h"
#include "qvtesthome.h"
#include "xcapturelog.h"
#include "xmounts.h"
#include "xprogress.h"
#include "xtestfolder.h"

// One bar that keeps its size; the position is IProgress's own.
class QVCardTestBar : public IProgress {
public:
    explicit QVCardTestBar(IProgress* parent) : IProgress(parent) {}
    uint32_t size = 0;

protected:
    void DoText(char const*) override {}
    void DoPosition(uint32_t) override {}
    void DoSize(uint32_t value) override { size = value; }
};

class QVCardTestProgress : public XProgress {
public:
    QVCardTestProgress() : XProgress(0), total(this), job(&total)
    {
        m_totalNode = &total;
        m_jobNode = &job;
    }
    QVCardTestBar total;
    QVCardTestBar job;
};

// The root file system and the card, whose free bytes the test sets.
class QVCardTestMounts : public XMountSource {
public:
    explicit QVCardTestMounts(std::string const& card) : m_card(card) {}
    std::string Table() const override { return "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 " + m_card + " vfat rw 0 0\n"; }
    int Stat(std::string const& mountPoint, XMountStats& stats) const override
    {
        stats.freeBytes = mountPoint == "/" ? 1ull << 40 : free;
        stats.totalBytes = 1ull << 41;
        return 0;
    }
    uint64_t free = 1ull << 32;

private:
    std::string m_card;
};

class QVCardBuilderTest : public ::testing::Test {
public:  // reached from the case tables' set-up functions too
    void SetUp() override
    {
        m_savedAppData = XAppInfo::s_appDataFolder;
        m_savedOldAppData = QVConnectAppInfo::s_oldAppDataFolder;
        QVConnectAppInfo::Initialize();
        m_appData = XAppInfo::s_appDataFolder.Path();
        std::filesystem::create_directories(Card(""));
        std::filesystem::create_directories(Local("bin"));
        QVConnectAppInfo::ProgramFolder(XFileSpec((Local("bin") + "/").c_str()));
        XMountsSetSource(&m_mounts);
        m_progress.SetLog(&m_log);
    }
    void TearDown() override
    {
        XMountsSetSource(nullptr);
        QVConnectAppInfo::ProgramFolder(XFileSpec());
        XAppInfo::s_appDataFolder = m_savedAppData;
        QVConnectAppInfo::s_oldAppDataFolder = m_savedOldAppData;
    }

    std::string Local(std::string const& rest) const { return m_root.File("install/" + rest); }
    std::string Card(std::string const& rest) const { return m_root.File("card/" + rest); }
    std::string AppData(std::string const& rest) const { return m_appData + rest; }
    XFileSpec CardSpec() const { return XFileSpec(Card("").c_str()); }

    static void Put(std::string const& path, std::string const& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static bool IsFile(std::string const& path) { return std::filesystem::is_regular_file(path); }
    static bool Exists(std::string const& path) { return std::filesystem::exists(path); }

    // The ten local program files, each holding its own name.
    void InstallPrograms() const
    {
        for (char const* file : {"PRC/Vismora.prc", "PRC/Quorvel.prc", "PRC/Start.prc", "PRC/JpegLib.prc",
                                 "PRC/pnoJpegLib.prc", "PRC/AESLib.prc", "2577/Mirrel.exe", "2577/Quorvel.exe",
                                 "2577/Autorun.exe", "Help/Quorvel.htm"})
            Put(Local(file), std::string("program ") + file);
    }

    // An archive of (name, bytes) entries; a name ending in "/" is a folder.
    // stored keeps the bytes uncompressed, so a test can alter them.
    static void MakeZip(std::string const& path, std::vector<std::pair<std::string, std::string>> const& entries,
                        bool stored = false)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
        ASSERT_NE(nullptr, zip);
        for (auto const& entry : entries) {
            ASSERT_EQ(ZIP_OK, zipOpenNewFileInZip(zip, entry.first.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                                                  stored ? 0 : Z_DEFLATED, stored ? 0 : Z_DEFAULT_COMPRESSION));
            if (!entry.second.empty())
                zipWriteInFileInZip(zip, entry.second.data(), static_cast<unsigned>(entry.second.size()));
            zipCloseFileInZip(zip);
        }
        ASSERT_EQ(ZIP_OK, zipClose(zip, nullptr));
    }

    QVTestHome m_home;
    XTestFolder m_root{"qvcard"};
    std::string m_appData;
    QVCardTestMounts m_mounts{m_root.File("card")};
    XCaptureLog m_log;
    QVCardTestProgress m_progress;
    QVCardBuilder m_builder;

private:
    XFileSpec m_savedAppData;
    XFileSpec m_savedOldAppData;
};
