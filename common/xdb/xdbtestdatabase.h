// A concrete database for the engine's unit tests: no tables, nothing on
// disk. Only the tests include it.
#pragma once

#include "xdbdatabase.h"

class XDBTestDatabase : public XDBDatabase {
public:
    explicit XDBTestDatabase(XEncryptionEngine* engine = nullptr, bool swap = false,
                             uint32_t budget = 1000)
        : XDBDatabase(XFileSpec(), budget, engine)
    {
        PutSwapWords(swap);
    }
    bool Exists() override { return false; }
    bool CheckPassword(const XString&) override { return true; }
};
