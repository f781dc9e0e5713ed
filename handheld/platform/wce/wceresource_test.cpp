// The program's string table.

#include "wcetestdevice.h"

TEST_F(WCETestDevice, StringsLoadByIdWithinTheCapacity)
{
    ASSERT_TRUE(WCEAddString(201, u"OK"));
    ASSERT_TRUE(WCEAddString(202, u"Cancel"));
    WCHAR buffer[8];
    EXPECT_EQ(LoadString(nullptr, 201, buffer, 8), 2);
    EXPECT_EQ(std::u16string(buffer), u"OK");
    EXPECT_EQ(LoadString(nullptr, 202, buffer, 4), 3);  // cut to fit with its terminator
    EXPECT_EQ(std::u16string(buffer), u"Can");
    WCHAR const* own = nullptr;
    // Capacity 0 turns the target into the address of a pointer, and the answer is the full
    // length, 6.
    EXPECT_EQ(LoadString(nullptr, 202, reinterpret_cast<WCHAR*>(&own), 0), 6);
    EXPECT_EQ(std::u16string(own), u"Cancel");
    EXPECT_EQ(LoadString(nullptr, 203, buffer, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    // The buffer still held "Can", so the zero shows that a failed load empties it.
    EXPECT_EQ(buffer[0], 0);

    WCEDevice::Stop();  // the tables belong to the device
    WCEDevice::Start(WCEDeviceOptions());
    // Id 201 was known to the first device; the new one starts without it.
    EXPECT_EQ(LoadString(nullptr, 201, buffer, 8), 0);
}
