/*
 * Checks the TEXT lines of pad scripts, using the parser alone. Valid lines are looked up by frame
 * interval; malformed ones must give the exact message and leave the script empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ctrl/PadScript.h"

namespace {

TEST(PadScriptText, TypedTextLines) {
    host::PadScript s;
    std::string error;
    ASSERT_TRUE(
        s.parse("10 TEXT \"Kōji #1\"  # a name\n"
                "12 CROSS\n"
                "20 text \"say \\\"hi\\\" \\\\ bye\"\n"
                "30 TEXT \"\"\n",
                error))
        << error;
    // Text lines leave the pad alone.
    EXPECT_EQ(s.at(11).buttons, 0u);
    EXPECT_EQ(s.at(12).buttons, 0x004000u);
    struct Case {
        uint64_t after, upTo;
        const char* text;  // nullptr: none
    };
    // The start of an interval is excluded and its end included, so 10..19 misses the text at 10
    // while 0..10 finds it. In 0..25 the later of two texts wins. At 30 an empty text is still an
    // event, distinct from nullptr.
    const Case cases[] = {
        {0, 9, nullptr}, {0, 10, "Kōji #1"},  {10, 19, nullptr}, {0, 25, "say \"hi\" \\ bye"},
        {20, 30, ""},    {30, 1000, nullptr},
    };
    for (const Case& c : cases) {
        const auto* t = s.lastTextIn(c.after, c.upTo);
        if (c.text == nullptr) {
            EXPECT_EQ(t, nullptr) << c.after << ".." << c.upTo;
        } else {
            ASSERT_NE(t, nullptr) << c.after << ".." << c.upTo;
            EXPECT_EQ(std::string(t->text), c.text);
        }
    }
}

TEST(PadScriptText, BadTextLines) {
    const char* bad[][2] = {
        {"5 TEXT abc\n", "line 1: TEXT needs a quoted text"},
        {"5 TEXT \"abc\n", "line 1: TEXT without its closing quote"},
        {"5 TEXT \"a\\nb\"\n", "line 1: bad escape in TEXT (use \\\" or \\\\)"},
        {"1 CROSS\n5 TEXT \"a\" b\n", "line 2: text after the closing quote of TEXT"},
        {"5-9 TEXT \"a\"\n", "line 1: bad frame number \"5-9\" (a text line takes one frame)"},
    };
    // The case with 1 CROSS shows that valid lines before the bad one are dropped too.
    for (const auto& b : bad) {
        host::PadScript s;
        std::string error;
        EXPECT_FALSE(s.parse(b[0], error)) << b[0];
        EXPECT_EQ(error, b[1]);
        EXPECT_TRUE(s.empty());
    }
}

}  // namespace
