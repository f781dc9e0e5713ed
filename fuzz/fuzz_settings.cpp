// Fuzzes the readers of the settings and catalogue files that a user, an
// SIS or a device may hand over: the school configuration "QVConfig.xml",
// the preferences "QVPrefs.xml", the users "QVUsers.xml", the card
// preferences "QVCardPrefs.xml", the device records "DeviceInfo.xml" and
// the vendor, SIS and product catalogues. The first byte chooses the
// reader; the rest is the file. What was read is written, and read and
// written twice more: the last two writings must be equal, but for the
// encoded passwords, whose encoding holds random characters (the first
// writing may differ: a value may settle once, as an empty download address
// that becomes the site's "/"). The product catalogue, whose values are
// written as they are, is only written.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzzbundle.h"
#include "qvcardupdateprefs.h"
#include "qvconnectprefs.h"
#include "qvdeviceinfo.h"
#include "qvproduct.h"
#include "qvschoolconf.h"
#include "qvsis.h"
#include "qvuser.h"
#include "qvvendor.h"
#include "xexception.h"
#include "xvector.h"

namespace {

struct Reader {
    char const* file;
    // Reads the file into the reader's objects; writes them to another.
    void (*load)(XFileSpec const& from);
    void (*save)(XFileSpec const& to);
    bool roundTrips;
};

// A list that owns its objects and frees them at the end of the process.
template <void (*DeleteAll)(XVector&)>
struct OwnedList {
    ~OwnedList() { DeleteAll(list); }
    XVector list;
};

XVector& Vendors()
{
    static OwnedList<QVVendor::DeleteAll> vendors;
    return vendors.list;
}

// One list of owned objects per list reader, emptied by its DeleteAll.
template <void (*Load)(XVector&, XFileSpec const&), void (*Save)(XVector const&, XFileSpec const&),
          void (*DeleteAll)(XVector&)>
struct ListReader {
    static XVector& List()
    {
        static OwnedList<DeleteAll> owned;
        return owned.list;
    }
    static void LoadFile(XFileSpec const& from)
    {
        DeleteAll(List());
        Load(List(), from);
    }
    static void SaveFile(XFileSpec const& to) { Save(List(), to); }
};

void LoadSchools(XVector& list, XFileSpec const& file) { QVSchoolConf::LoadFromFile(list, file, Vendors()); }

using Schools = ListReader<LoadSchools, QVSchoolConf::SaveToFile, QVSchoolConf::DeleteAll>;
using Users = ListReader<QVUser::LoadFromFile, QVUser::SaveToFile, QVUser::DeleteAll>;
using Devices = ListReader<QVDeviceInfo::LoadFromFile, QVDeviceInfo::SaveToFile, QVDeviceInfo::DeleteAll>;
using Vendors_ = ListReader<QVVendor::LoadFromFile, QVVendor::SaveToFile, QVVendor::DeleteAll>;
using SISes = ListReader<QVSIS::LoadFromFile, QVSIS::SaveToFile, QVSIS::DeleteAll>;
using Products = ListReader<QVProduct::LoadFromFile, QVProduct::SaveToFile, QVProduct::DeleteAll>;

// The single-object readers start from defaults on every input.
QVConnectPrefs* prefs = nullptr;
QVCardUpdatePrefs* cardPrefs = nullptr;

Reader const kReaders[] = {
    {"QVConfig.xml", Schools::LoadFile, Schools::SaveFile, true},
    {"QVPrefs.xml", [](XFileSpec const& from) { prefs->LoadFromFile(from); },
     [](XFileSpec const& to) { prefs->SaveToFile(to); }, true},
    {"QVUsers.xml", Users::LoadFile, Users::SaveFile, true},
    {"QVCardPrefs.xml", [](XFileSpec const& from) { cardPrefs->LoadFromFile(from); },
     [](XFileSpec const& to) { cardPrefs->SaveToFile(to); }, true},
    {"DeviceInfo.xml", Devices::LoadFile, Devices::SaveFile, true},
    {"QVVendor.xml", Vendors_::LoadFile, Vendors_::SaveFile, true},
    {"QVSIS.xml", SISes::LoadFile, SISes::SaveFile, true},
    {"QVProduct.xml", Products::LoadFile, Products::SaveFile, false},
};
size_t const kReaderCount = sizeof kReaders / sizeof kReaders[0];

// The file's bytes with the values of the password attributes left out.
std::string Written(std::string const& folder, char const* name)
{
    std::string text;
    for (fuzz::BundleFile const& file : fuzz::ReadFolder(folder, 0, false).files)
        if (file.name == name)
            text.assign(file.bytes.begin(), file.bytes.end());
    std::string const attribute = "Password=\"";
    for (size_t at = text.find(attribute); at != std::string::npos; at = text.find(attribute, at)) {
        at += attribute.size();
        text.erase(at, text.find('"', at) - at);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size == 0)
        return 0;
    Reader const& reader = kReaders[data[0] % kReaderCount];
    fuzz::Bundle bundle;
    bundle.files.push_back({reader.file, std::vector<uint8_t>(data + 1, data + size)});
    std::string const folder = fuzz::WriteFolder(bundle);
    QVConnectPrefs freshPrefs;
    QVCardUpdatePrefs freshCardPrefs;
    prefs = &freshPrefs;
    cardPrefs = &freshCardPrefs;
    try {
        reader.load(XFileSpec((folder + reader.file).c_str()));
    } catch (XException const&) {
        return 0;  // a file that can't be read is refused whole
    }
    reader.save(XFileSpec((folder + "first.xml").c_str()));
    if (!reader.roundTrips)
        return 0;
    reader.load(XFileSpec((folder + "first.xml").c_str()));
    reader.save(XFileSpec((folder + "second.xml").c_str()));
    reader.load(XFileSpec((folder + "second.xml").c_str()));
    reader.save(XFileSpec((folder + "third.xml").c_str()));
    if (Written(folder, "second.xml") != Written(folder, "third.xml")) {
        std::fprintf(stderr, "fuzz_settings: %s does not read back what it wrote\n", reader.file);
        std::abort();
    }
    return 0;
}
