// The record database that the table fuzzer reads and the seed maker
// writes: a variable-record table OWST (text values with the indexes OWVL
// and VALU, lists UL and FL) and a fixed-record table OWRC (links with the
// indexes ORIX and ROIX), over one folder. The option byte chooses the byte
// order, the encryption engine and a memory budget that keeps the lists in
// memory or on disk.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "xdbdatabase.h"
#include "xdbownedrecord.h"
#include "xdbownedstring.h"
#include "xrijndaelengine.h"

namespace fuzz {

enum { kOptionSwap = 1, kOptionEngine = 2, kOptionListsOnDisk = 4 };

class TableDatabase : public XDBDatabase {
public:
    TableDatabase(std::string const& folder, uint8_t options, XEncryptionEngine* engine)
        : XDBDatabase(XFileSpec(folder.c_str()), (options & kOptionListsOnDisk) ? 1 : 100000000,
                      (options & kOptionEngine) ? engine : nullptr)
        , texts(new XDBOwnedStringTable(this, "OWST"))
        , links(new XDBOwnedRecordTable(this, "OWRC"))
    {
        PutSwapWords((options & kOptionSwap) != 0);
        AddTable(texts);
        AddTable(links);
    }
    bool Exists() override { return true; }
    bool CheckPassword(XString const&) override { return true; }

    XDBOwnedStringTable* texts;
    XDBOwnedRecordTable* links;
};

// The engine of the encrypted variants, keyed with a fixed password.
inline std::unique_ptr<XRijndaelEngine> MakeEngine()
{
    std::unique_ptr<XRijndaelEngine> engine(new XRijndaelEngine);
    engine->PutPassword(XString("fuzz"));
    return engine;
}

}  // namespace fuzz
