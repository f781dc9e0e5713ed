/*
 * Checks the exception class and the memory helpers that throw it. The exception tests compare
 * texts and codes after copying, cutting and formatting. The memory tests cover requests of zero
 * bytes, requests that cannot be met, and resizable handles. They need no files and share no
 * state, so they can run in any order.
 */
#include "xexception.h"

#include <gtest/gtest.h>

#include <string>

#if defined(__SANITIZE_ADDRESS__)
// Let an impossible allocation fail with a null pointer under AddressSanitizer
// as it does in the normal build, instead of aborting the test program.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

TEST(XExceptionTest, HeldExceptionKeepsItsOwnText)
{
    XException first("first failure", 1);
    XException second("second failure", 2);
    EXPECT_STREQ("first failure", first.what());
    EXPECT_STREQ("second failure", second.what());
    EXPECT_EQ(1, first.Code());
    EXPECT_EQ(2, second.Code());

    XException copy(first);
    EXPECT_STREQ("first failure", copy.what());
    EXPECT_EQ(1, copy.Code());
    // Assignment must replace both the text and the code of an object that already holds others.
    copy = second;
    EXPECT_STREQ("second failure", copy.what());
}

TEST(XExceptionTest, LongMessagesAreCutAt1024)
{
    std::string text(2000, 'x');
    // Index 1023 holds the last character that is kept, so a cut one character too early would
    // lose the 'y' and fail the comparison.
    text[1023] = 'y';
    XException e(text.c_str(), 0);
    EXPECT_EQ(std::string(text, 0, 1024), e.what());

    try {
        // The same text goes through the formatter, which has to cut at the same place as the
        // constructor.
        XException::ThrowFHelper(7, "%s", text.c_str());
        FAIL() << "ThrowFHelper returned";
    } catch (XException const& f) {
        EXPECT_EQ(std::string(text, 0, 1024), f.what());
        EXPECT_EQ(7, f.Code());
    }
    XException empty(nullptr, 3);
    EXPECT_STREQ("", empty.what());
}

TEST(XExceptionTest, ThrowFHelperFormatsAndCarriesCode)
{
    try {
        XException::ThrowFHelper(5, "Could not open file: %s", "/tmp/a b.txt");
        FAIL() << "ThrowFHelper returned";
    } catch (std::exception const& e) {
        EXPECT_STREQ("Could not open file: /tmp/a b.txt", e.what());
        // The handler sees only the standard base class, and the code is reached by casting back
        // to the real type.
        auto const* x = dynamic_cast<XException const*>(&e);
        ASSERT_NE(nullptr, x);
        EXPECT_EQ(5, x->Code());
    }
}

TEST(XMemoryTest, ZeroByteRequestsNeverThrow)
{
    void* p = nullptr;
    // Whether the result is null is left open; the test asks only that nothing is thrown and that
    // XFree takes the result.
    EXPECT_NO_THROW(p = XMalloc(0));
    XFree(p);
    p = XMalloc(16);
    EXPECT_NO_THROW(p = XRealloc(p, 0));
    XFree(p);
}

TEST(XMemoryTest, FailedAllocationThrows)
{
    // More than any address space can hold.
    size_t huge = ~size_t(0) - 4096;
    try {
        XMalloc(huge);
        FAIL() << "XMalloc returned";
    } catch (XException const& e) {
        EXPECT_STREQ("Failed to allocate memory.", e.what());
        EXPECT_EQ(0, e.Code());
    }
    void* p = XMalloc(8);
    try {
        XRealloc(p, huge);
        FAIL() << "XRealloc returned";
    } catch (XException const& e) {
        EXPECT_STREQ("Failed to reallocate memory.", e.what());
    }
    XFree(p);  // unchanged by the failed request
}

TEST(XMemoryTest, HandleResizeAndCopy)
{
    XMemHandle h = XMemHandleNew(0);
    EXPECT_EQ(nullptr, XMemHandleLock(h));
    EXPECT_EQ(0u, XMemHandleSize(h));

    XMemHandleResize(h, 4);
    ASSERT_NE(nullptr, XMemHandleLock(h));
    XMemCpy(XMemHandleLock(h), "abcd", 4);
    XMemHandle copy = XMemHandleCopy(h);
    EXPECT_EQ(4u, XMemHandleSize(copy));
    EXPECT_EQ(0, XMemCmp(XMemHandleLock(copy), "abcd", 4));
    // The copy has a block of its own, so changing or freeing one handle leaves the other alone.
    EXPECT_NE(XMemHandleLock(h), XMemHandleLock(copy));

    // Size 0 drops the block but not the handle, which can grow again below.
    XMemHandleResize(h, 0);
    EXPECT_EQ(nullptr, XMemHandleLock(h));
    EXPECT_EQ(0u, XMemHandleSize(h));
    XMemHandleResize(h, 2);
    EXPECT_NE(nullptr, XMemHandleLock(h));
    EXPECT_EQ(2u, XMemHandleSize(h));

    EXPECT_EQ(nullptr, XMemHandleCopy(nullptr));
    XMemHandleFree(h);
    XMemHandleFree(copy);
}
