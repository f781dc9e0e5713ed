// A concrete database for the engine's unit tests, with no tables of its
// own: either in memory only (no folder) or over a test's folder, for tables
// that keep files. Tables added with AddTable belong to it as usual. Only
// the tests include it.
#pragma once

#include <cstdint>
#include <string>

#include "xdbdatabase.h"

class XDBTestDatabase : public XDBDatabase {
public:
    explicit XDBTestDatabase(XEncryptionEngine* engine = nullptr, bool swap = false,
                             uint32_t budget = 1000)
        : XDBTestDatabase(XFileSpec(), budget, engine, swap)
    {
    }
    // Over a folder given with its final '/'.
    XDBTestDatabase(const std::string& folder, uint32_t budget, XEncryptionEngine* engine = nullptr,
                    bool swap = false)
        : XDBTestDatabase(XFileSpec(folder.c_str()), budget, engine, swap)
    {
    }
    bool Exists() override { return false; }
    bool CheckPassword(const XString&) override { return true; }

private:
    XDBTestDatabase(const XFileSpec& folder, uint32_t budget, XEncryptionEngine* engine, bool swap)
        : XDBDatabase(folder, budget, engine)
    {
        PutSwapWords(swap);
    }
};
