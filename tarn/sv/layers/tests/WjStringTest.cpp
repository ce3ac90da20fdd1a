/*
 * Checks a reference-counted string through its public calls: how capacity is rounded, when copies
 * share a buffer, and when a write needs a buffer of its own. Sharing is judged by buffer address
 * and by RefCount, and a null buffer stands for empty text. Many of the sizes sit beside a power
 * of two, where a miscounted terminator would show.
 */
#include "tarn/sv/layers/WjString.h"

#include <gtest/gtest.h>

#include <string>

// Capacity counts the terminator: 7 characters and the NUL fill 8 bytes exactly, while 8
// characters need 9 and take 16.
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
        EXPECT_STREQ(s.Text(), c.text);
    }
    const WjString empty("");
    EXPECT_EQ(empty.Buffer(), nullptr);
    EXPECT_STREQ(empty.Text(), "");
}

TEST(WjString, CopiesShareOneCountedBuffer) {
    WjString a("shared");
    {
        WjString b = a;
        EXPECT_EQ(a.Buffer(), b.Buffer());
        EXPECT_EQ(a.RefCount(), 2u);
        // Two holders mean no writable text; once b is gone the count is 1 and the text can be
        // written in place.
        EXPECT_EQ(a.UniqueText(), nullptr);
    }
    EXPECT_EQ(a.RefCount(), 1u);
    ASSERT_NE(a.UniqueText(), nullptr);
    WjString c;
    c = a;
    a.Release();
    EXPECT_EQ(c.RefCount(), 1u);
    EXPECT_STREQ(c.Text(), "shared");
}

TEST(WjString, FormatGrowsPastItsFirstBuffer) {
    WjString s("old");
    ASSERT_EQ(s.Format("%d:%s", 12, "x"), 1);
    EXPECT_STREQ(s.Text(), "12:x");
    const std::string big(3000, 'q');
    ASSERT_EQ(s.Format("<%s>", big.c_str()), 1);
    EXPECT_EQ(s.Length(), 3002u);
    // 3002 characters and the terminator need 3003 bytes, and the next power of two is 4096.
    EXPECT_EQ(s.Capacity(), 4096u);
    ASSERT_EQ(s.Format("%s", ""), 1);
    EXPECT_EQ(s.Buffer(), nullptr);
}

TEST(WjString, FormatAtTheLocalBufferEdge) {
    // 511 characters fit the 512-byte local buffer; 512 take the first scratch buffer.
    for (size_t n : {size_t(511), size_t(512), size_t(1023), size_t(1024)}) {
        const std::string text(n, 'a' + char(n % 7));
        WjString s;
        ASSERT_EQ(s.Format("%s", text.c_str()), 1) << n;
        EXPECT_EQ(s.Length(), n);
        EXPECT_EQ(std::string(s.Text()), text);
        EXPECT_EQ(s.Capacity(), n < 512 ? 512u : n < 1024 ? 1024u : 2048u) << n;
    }
}

TEST(WjString, SelfAssignmentKeepsTheCount) {
    WjString a("self");
    WjString& alias = a;
    // With a count of 1, dropping the old reference before taking the new one would free the text.
    a = alias;
    EXPECT_EQ(a.RefCount(), 1u);
    EXPECT_STREQ(a.Text(), "self");
}

TEST(WjString, AppendCopiesASharedBufferAndGrowsByDoubling) {
    WjString a("shared");
    WjString b = a;
    ASSERT_EQ(b.Append("+more"), 1);
    EXPECT_STREQ(a.Text(), "shared");
    EXPECT_STREQ(b.Text(), "shared+more");
    EXPECT_EQ(a.RefCount(), 1u);
    EXPECT_EQ(b.RefCount(), 1u);
    EXPECT_EQ(b.Capacity(), 16u);

    WjString grown;
    const WjStringBuffer* last = nullptr;
    int allocations = 0;
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(grown.AppendRepeated('z', 1), 1);
        if (grown.Buffer() != last)
            ++allocations;
        last = grown.Buffer();
    }
    EXPECT_EQ(grown.Length(), 100u);
    EXPECT_EQ(grown.Capacity(), 128u);
    EXPECT_EQ(allocations, 5);  // 8, 16, 32, 64, 128
    EXPECT_EQ(std::string(grown.Text()), std::string(100, 'z'));

    // Appending a string's own text to itself.
    WjString self("abcdefg");
    // The source lies in the buffer that must grow: 7 + 7 characters and the terminator need 15
    // bytes, more than 8, so the old text has to stay readable until it is copied.
    ASSERT_EQ(self.Append(self.Text(), self.Length()), 1);
    EXPECT_STREQ(self.Text(), "abcdefgabcdefg");
    WjString none;
    ASSERT_EQ(none.Append(""), 1);
    EXPECT_EQ(none.Buffer(), nullptr);
}
