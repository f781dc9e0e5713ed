// Helpers of the benchmarks that run the handheld's code over a card Tarsel
// writes: writing the card through card_writer and opening it on a
// simulated device. A bench that includes this defines CARD_WRITER_PROGRAM.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "packedreader.h"
#include "qvcdbdatabase.h"
#include "qvdbschool.h"
#include "qvdbschooldatabase.h"
#include "wce.h"
#include "xrijndaelengine.h"

namespace bench {

// The card's database folder on the device.
inline constexpr char const* kCardDatabase = "\\Storage Card\\PALM\\Programs\\Quorvel\\DB\\";

// Runs the shell command; on failure says so on stderr under the bench's
// name.
inline bool Run(char const* bench, std::string const& command)
{
    if (std::system(command.c_str()) == 0)
        return true;
    std::fprintf(stderr, "%s: failed: %s\n", bench, command.c_str());
    return false;
}

// Has Tarsel write the card folder from the extract folder school.
inline bool WriteCard(char const* bench, std::string const& school, std::string const& card)
{
    return Run(bench, std::string("'") + CARD_WRITER_PROGRAM + "' tarsel '" + school + "' '" + card + "' >/dev/null");
}

// The simulated device with the card of that host folder inserted as
// "Storage Card", its packed reader started and its district and first
// school open with the password "sample"; stopped again when it ends.
// school is null when the card's school does not open (said on stderr).
class CardSchool {
    // Starts the device and the packed reader first and stops them last.
    struct Device {
        explicit Device(std::string const& card)
        {
            WCEDevice::Start(WCEDeviceOptions());
            WCEDevice::InsertCard("Storage Card", card, true);
            PackedReader::Start(XFileSpec(kCardDatabase));
        }
        ~Device()
        {
            PackedReader::Stop();
            WCEDevice::Stop();
        }
    };
    Device m_device;

public:
    CardSchool(char const* bench, std::string const& card)
        : m_device(card), district(XFileSpec(kCardDatabase), 1, &engine)
    {
        district.PutSwapWords(district.TestForNonNativeEndian());
        district.SetPassword(XString("sample"));
        record.reset(district.GetSchoolRecord(0));
        school.reset(record ? district.LoadSchoolDBByRecord(record.get()) : nullptr);
        if (!school)
            std::fprintf(stderr, "%s: the card's school does not open\n", bench);
    }

    XRijndaelEngine engine;
    QVCDBDatabase district;
    std::unique_ptr<QVDBSchool> record;
    std::unique_ptr<QVDBSchoolDatabase> school;
};

}  // namespace bench
