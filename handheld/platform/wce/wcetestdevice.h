#ifndef WCETESTDEVICE_H
#define WCETESTDEVICE_H

// Test support: a fresh simulated device per test on a temporary root,
// stopped (and the root removed) when the test ends.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "wce.h"

// ASCII text of a UTF-16 text, for test messages.
inline std::string Ascii(std::u16string const& text)
{
    return std::string(text.begin(), text.end());
}

class WCETestDevice : public ::testing::Test {
protected:
    void SetUp() override { Start(WCEDeviceOptions()); }
    void TearDown() override { WCEDevice::Stop(); }

    void Start(WCEDeviceOptions const& options)
    {
        WCEDevice::Stop();
        WCEDevice::Start(options);
    }

    // A host folder under the device root, outside its files.
    std::string HostFolder(std::string const& name)
    {
        std::string path = WCEDevice::Root() + "/host";
        mkdir(path.c_str(), 0777);
        path += "/" + name;
        mkdir(path.c_str(), 0777);
        return path;
    }

    static void WriteHostFile(std::string const& path, std::string const& text)
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr) << path;
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }

    static std::string ReadHostFile(std::string const& path)
    {
        std::string text;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
                text.append(buf, n);
            std::fclose(f);
        }
        return text;
    }
};

#endif
