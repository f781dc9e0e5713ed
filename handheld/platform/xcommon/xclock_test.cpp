#include <gtest/gtest.h>

#include "wcedevice.h"
#include "wcekernel.h"
#include "xdate.h"
#include "xdatetime.h"
#include "xtime.h"
#include "xutil.h"

TEST(HandheldClock, ReadsTheDeviceClock)
{
    WCEDeviceOptions options;
    options.fakeClock = true;
    options.fakeTime = SYSTEMTIME{2024, 5, 0, 6, 23, 59, 59, 900};
    options.fakeTicks = 0xFFFFFFF0u;
    WCEDevice::Start(options);
    Sleep(150);  // past midnight and past the tick wrap
    EXPECT_EQ(XTickCount(), 134u);
    XDate expected;
    expected.FromYMD(2024, 5, 7);
    EXPECT_EQ(XDate::Today().Raw(), expected.Raw());
    EXPECT_EQ(XTime::Now().Raw(), 50u);
    XDateTime now = XDateTime::Now();
    EXPECT_EQ(now.Date().Raw(), expected.Raw());
    EXPECT_EQ(now.Time().Raw(), 50u);
    WCEDevice::Stop();
}
