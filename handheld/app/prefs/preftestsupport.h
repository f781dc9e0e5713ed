// Test support for the preference sets: values put straight into the
// registry and the names a key holds in either root's file.
#pragma once

#include <fstream>
#include <set>
#include <string>

#include "registryprefs.h"
#include "wcetestdevice.h"

class PrefsTest : public WCETestDevice {
protected:
    // A set with no items of its own: its single reads and writes reach
    // any value of the key, in both roots.
    class Raw : public RegistryPrefs {
    public:
        explicit Raw(char const* key) : RegistryPrefs(0, key, nullptr, XVersion("0.0.0.0")) {}
    };

    static void PutLong(char const* key, char const* name, uint32_t value) { Raw(key).WriteLong(name, value); }
    static void PutText(char const* key, char const* name, char const* text)
    {
        Raw(key).WriteString(name, XString(text));
    }
    static uint32_t GetLong(char const* key, char const* name, uint32_t missing = 0xDEADBEEF)
    {
        return Raw(key).ReadLong(name, missing);
    }

    // The value names of the key in the root's file ("HKCU.txt", "HKLM.txt").
    static std::set<std::string> Names(char const* rootFile, std::string const& key)
    {
        std::ifstream in(WCEDevice::Root() + "/registry/" + rootFile);
        std::set<std::string> names;
        std::string line;
        bool inside = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] == '[')
                inside = line == "[" + key + "]";
            else if (inside && !line.empty() && line[0] == '"')
                names.insert(line.substr(1, line.find('"', 1) - 1));
        }
        return names;
    }
};
