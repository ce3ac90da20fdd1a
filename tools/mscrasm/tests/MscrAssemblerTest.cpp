/*
 * Checks the assembler from outside, through the bytes and error texts it returns. One test
 * follows the offsets in a chunk as a reader would, from the data words to the module entries and
 * on to labels and code; the other feeds it one faulty script after another.
 */
#include "tools/mscrasm/MscrAssembler.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Joins four bytes low byte first, so the checks do not depend on the host's byte order.
uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

uint16_t u16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

TEST(MscrAssembler, WritesModulesSortedWithTheirLabelsAndCode) {
    const mscrasm::Result r = mscrasm::assemble(R"(
stamp 0x55
marks 3
module zed
  top:
  int 5        # inline
  int 70000    # immediate
  str "hi"
  label top
  jump
  end
module abc
  word 0x1234 0x8001
)");
    ASSERT_TRUE(r.ok) << r.error;
    const std::vector<uint8_t>& b = r.bytes;
    ASSERT_EQ(std::memcmp(b.data(), "MSCR", 4), 0);
    // The data follows the 32-byte header, and the table offsets in its words count from here.
    const size_t d = 32;
    EXPECT_EQ(u32(b, d + 0), 2005020401u);
    EXPECT_EQ(u32(b, d + 4), 0x55u);
    EXPECT_EQ(u32(b, d + 24), 3u);
    // A wrong count stops the test here, since the reads below rely on two entries.
    ASSERT_EQ(u32(b, d + 20), 2u);
    const size_t strings = d + u32(b, d + 8);
    const size_t modules = d + u32(b, d + 16);
    auto text = [&](uint32_t i) {
        return std::string(reinterpret_cast<const char*>(&b[strings + u32(b, strings + 4 * i)]));
    };
    // Strings: zed, hi, abc (in order of first use); the table is sorted by name.
    EXPECT_EQ(text(u32(b, modules)), "abc");
    // Entries are 16 bytes apart; zed comes second although the text opens it first.
    EXPECT_EQ(text(u32(b, modules + 16)), "zed");
    const size_t zed = modules + 16;
    EXPECT_EQ(u32(b, zed + 8), 1u);                // one label
    // The label table is found by adding the entry's second word to the entry's own position.
    EXPECT_EQ(u32(b, zed + u32(b, zed + 4)), 0u);  // at position 0
    const size_t code = zed + u32(b, zed + 12);
    // 70000 is 0x11170, hence the words 0x1170 and 0x0001 after 0x0010. "hi" is string 1 because
    // the name zed took 0, and top is label 0, pushed as 0x8000.
    const uint16_t expected[] = {0x8005, 0x0010, 0x1170, 0x0001, 0x9001, 0x8000, 0x0040, 0x0002};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(u16(b, code + 2 * i), expected[i]) << i;
    const size_t abc = modules;
    EXPECT_EQ(u16(b, abc + u32(b, abc + 12)), 0x1234);
}

TEST(MscrAssembler, ReportsTheLineOfAFault) {
    // The expected text is searched for within the message. The undefined label has no line in its
    // text because that fault is reported against the module's line, here 1.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"int 4\n", "line 1: instruction outside a module"},
        {"module m\nint x\n", "line 2: int needs a number"},
        {"module m\nlabel nowhere\n", "label nowhere of module m not defined"},
        {"module m\na:\na:\n", "line 3: label a twice"},
        {"module m\nstr \"open\n", "line 2: unterminated string"},
        {"module m\nfrobnicate\n", "line 2: unknown statement frobnicate"},
        {"module m\nmodule m\n", "line 2: module m twice"},
    };
    for (const auto& c : cases) {
        const mscrasm::Result r = mscrasm::assemble(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_TRUE(r.bytes.empty());
    }
}

}  // namespace
