/*
 * Exercises WjString through its buffer pointer, capacity and reference count, covering
 * construction, shared copies and formatting.
 */
#include "tarn/sv/WjString.h"

#include <gtest/gtest.h>

#include <string>

TEST(WjString, CapacityIsThePowerOfTwoAboveTheLength) {
    const struct {
        const char* text;
        uint32_t capacity;
    } cases[] = {{"a", 8},
                 {"1234567", 8},
                 {"12345678", 16},
                 {"123456789012345", 16},
                 {"1234567890123456", 32}};
    for (const auto& c : cases) {
        const WjString s(c.text);
        EXPECT_EQ(s.Capacity(), c.capacity) << c.text;
        EXPECT_STREQ(s.c_str(), c.text);
    }
    const WjString empty("");
    EXPECT_EQ(empty.Buffer(), nullptr);
    EXPECT_STREQ(empty.c_str(), "");
}

TEST(WjString, CopiesShareOneCountedBuffer) {
    WjString a("shared");
    {
        WjString b = a;
        EXPECT_EQ(a.Buffer(), b.Buffer());
        EXPECT_EQ(a.RefCount(), 2u);
        // While b shares the buffer, a gets no writable text; once b is destroyed the count is
        // back to 1 and a has it again.
        EXPECT_EQ(a.UniqueText(), nullptr);
    }
    EXPECT_EQ(a.RefCount(), 1u);
    ASSERT_NE(a.UniqueText(), nullptr);
    WjString c;
    c = a;
    a.Release();
    EXPECT_EQ(c.RefCount(), 1u);
    EXPECT_STREQ(c.c_str(), "shared");
}

TEST(WjString, FormatGrowsPastItsFirstBuffer) {
    WjString s("old");
    ASSERT_EQ(s.Format("%d:%s", 12, "x"), 1);
    EXPECT_STREQ(s.c_str(), "12:x");
    const std::string big(3000, 'q');
    ASSERT_EQ(s.Format("<%s>", big.c_str()), 1);
    EXPECT_EQ(s.Length(), 3002u);
    // 3002 characters plus the terminator pass 2048, so the next power of two is 4096.
    EXPECT_EQ(s.Capacity(), 4096u);
    ASSERT_EQ(s.Format("%s", ""), 1);
    EXPECT_EQ(s.Buffer(), nullptr);
}
