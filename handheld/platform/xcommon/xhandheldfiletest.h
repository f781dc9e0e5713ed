#ifndef XHANDHELDFILETEST_H
#define XHANDHELDFILETEST_H

// Test support for the handheld's file classes: a fresh device with helpers
// for its host folders and a storage card.

#include <sys/stat.h>

#include <string>

#include "iprogress.h"
#include "wcetestdevice.h"
#include "xexception.h"

class HandheldFiles : public WCETestDevice {
protected:
    // The host path of a device path ("\a\b" → <root>/files/a/b).
    static std::string Host(std::string const& devicePath)
    {
        std::string path = WCEDevice::Root() + "/files";
        for (char c : devicePath)
            path += c == '\\' ? '/' : c;
        return path;
    }

    // Mounts a fresh host folder as "\<name>"; returns the folder.
    std::string Card(std::string const& name, bool readOnly = false)
    {
        std::string folder = HostFolder(name);
        WCEDevice::InsertCard(name, folder, readOnly);
        return folder;
    }

    static bool HostExists(std::string const& path)
    {
        struct stat st;
        return stat(path.c_str(), &st) == 0;
    }
};

// The message and code of the XException a call throws.
template <class Call>
std::string Thrown(Call call, int* code = nullptr)
{
    try {
        call();
    } catch (XException const& e) {
        if (code != nullptr)
            *code = e.Code();
        return e.what();
    }
    return "(no exception)";
}

class CountingProgress : public IProgress {
public:
    CountingProgress() : IProgress(nullptr) {}
    void DoText(char const*) override {}
    void DoPosition(uint32_t) override {}
    void DoSize(uint32_t) override {}
};

#endif
