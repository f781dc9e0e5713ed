// Fuzzes a card's district database: INFO.TBL (version, password field,
// card ID and lockout words) and the school table SCHL with its lists and
// indexes, read the way the handheld reads them: byte order test, version,
// lockout state, password check (with and without the engine), every school
// record (up to a bound) and its folder. Any damage must end in XException.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzzbundle.h"
#include "qvcdbdatabase.h"
#include "qvdbschool.h"
#include "xexception.h"
#include "xrijndaelengine.h"

namespace {

const uint32_t kMaxSchools = 64;

template <class Step>
void Try(Step step)
{
    try {
        step();
    } catch (XException const&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    fuzz::Bundle bundle = fuzz::ParseBundle(data, size);
    std::string folder = fuzz::WriteFolder(bundle);
    XRijndaelEngine engine;
    bool const encrypted = (bundle.options & 1) != 0;
    uint32_t const budget = (bundle.options & 2) ? 1 : 10000;
    QVCDBDatabase db(XFileSpec(folder.c_str()), budget, encrypted ? &engine : nullptr);
    Try([&] {
        bool destroyed = false;
        db.ExistedOnCard(destroyed);
    });
    Try([&] { db.PutSwapWords(db.TestForNonNativeEndian()); });
    Try([&] { db.GetPhysicalVersion(); });
    Try([&] {
        uint32_t card = 0, logins = 0, minutes = 0;
        db.GetCardIDAndLockoutState(card, logins, minutes);
    });
    Try([&] { db.CheckPassword(XString("fuzz")); });
    Try([&] {
        QVDBSchoolTable* table = db.GetSchoolTable();
        table->OpenRead();
        for (uint32_t i = 0; i < table->Count() && i < kMaxSchools; ++i) {
            std::unique_ptr<QVDBSchool> school(db.GetSchoolRecord(i));
            if (school && school->GetID())
                Try([&] { db.SchoolDBExists(XString(school->GetID())); });
        }
        table->Close();
    });
    Try([&] {
        std::unique_ptr<QVDBSchool> school(db.GetSchoolRecord(XString("S1")));
    });
    return 0;
}
