/*
 * Checks how a text is cut into pages at its '#' marks and how the pager measures them. The cases
 * walk a pager from its first page to its end, which uses it up, so HasNextPage is asked before
 * the walk. The measuring test prints the same pages into a text box and compares the sizes.
 */
#include "tarn/script/text/TextPager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarn/vok/VokTextBox.h"
#include "tarn/vok/tests/VokTestSupport.h"

namespace {

// GetPage reads the current page without moving on, while NextPage moves and gives null past the
// end. An empty page is an empty string and not null, so it is kept.
std::vector<std::string> pages(TextPager& p) {
    std::vector<std::string> out;
    for (const char* s = p.GetPage(); s; s = p.NextPage())
        out.emplace_back(s);
    return out;
}

using Pages = std::vector<std::string>;

// A doubled mark stands for one '#' in the text, and pairs are taken from the left: in "a###b" the
// first two give the '#' and the third ends the page.
TEST(TextPager, MarksSplitThePages) {
    const struct {
        const char* text;
        Pages expected;
    } cases[] = {
        {"X#Y##Z#", {"X", "Y#Z", ""}},
        {"line\r\n#\r\nnext", {"line", "\nnext"}},  // one character after the mark is skipped
        {"line\n#\nnext", {"line", "next"}},
        {"line\n#\n\rnext", {"line", "next"}},
        {"\n#\nb", {"\n", "\nb"}},  // fewer than two characters before: only the mark goes
        {"one page", {"one page"}},
        {"##", {"#"}},
        {"a###b", {"a#", "b"}},
        {"#", {"", ""}},
    };
    for (const auto& c : cases) {
        TextPager p(c.text);
        EXPECT_EQ(p.PageCount(), int(c.expected.size())) << c.text;
        EXPECT_EQ(p.HasNextPage(), c.expected.size() > 1) << c.text;
        EXPECT_EQ(pages(p), c.expected) << c.text;
        EXPECT_EQ(p.GetPage(), nullptr);
        EXPECT_EQ(p.NextPage(), nullptr);
    }
    // No text: no pages, nothing measured.
    for (const char* none : {static_cast<const char*>(nullptr), ""}) {
        TextPager p(none);
        EXPECT_EQ(p.GetPage(), nullptr);
        EXPECT_EQ(p.PageCount(), 0);
        EXPECT_EQ(p.GetWidth(), -1.0f);
    }
}

class TextPagerMeasure : public VokTestBase {};

TEST_F(TextPagerMeasure, KeepsTheLargestPage) {
    makeText();
    const auto measured = [](const char* text, float size) {
        VokTextBox box(TextPager::kMeasureColumns, TextPager::kMeasureLines);
        box.size = size;
        box.Print(text);
        return std::pair<float, float>(box.GetWidth(), box.GetHeight());
    };
    TextPager p;
    EXPECT_EQ(p.GetFontSize(), 12.0f);
    p.SetFontSize(14.0f);
    p.SetText("AB#ABCDEF#A\nA\nA");
    const auto wide = measured("ABCDEF", 14.0f);
    const auto tall = measured("A\nA\nA", 14.0f);
    // No single page is both widest and tallest, so the checks below pass only if width and height
    // are kept separately.
    ASSERT_GT(wide.first, tall.first);
    ASSERT_GT(tall.second, wide.second);
    EXPECT_EQ(p.GetWidth(), wide.first);
    EXPECT_EQ(p.GetHeight(), tall.second);
    // A new text measures again and starts at its first page.
    p.SetText("AB");
    EXPECT_EQ(p.GetWidth(), measured("AB", 14.0f).first);
    EXPECT_STREQ(p.GetPage(), "AB");
}

}  // namespace
