#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/font/FontRaster.h"
#include "platform/utility/DialogOverlay.h"
#include "platform/utility/tests/UtilityTestSupport.h"

namespace {

using host::utility::OverlayContent;
using Frame = std::vector<uint32_t>;

constexpr int kFramePixels = 512 * 272;

class DialogOverlay : public utiltest::UtilityTest {
  protected:
    // Draws each content in turn over a black frame on a guest thread; `before` runs ahead of
    // each draw but the first. Returns the frames.
    std::vector<Frame> draw(const std::vector<OverlayContent>& contents,
                            const std::function<void(size_t)>& before = {}) {
        std::vector<Frame> frames;
        auto* vram = static_cast<uint32_t*>(guest::toHost(guest::kVramBase));
        host::startGuestThread("overlay", [&] {
            for (size_t i = 0; i < contents.size(); ++i) {
                if (i > 0 && before)
                    before(i);
                std::memset(vram, 0, kFramePixels * 4);
                host::utility::drawOverlay(contents[i]);
                frames.emplace_back(vram, vram + kFramePixels);
            }
            host::utility::releaseOverlay();
            return 0;
        });
        host::runScheduler();
        return frames;
    }

    // The text pixels of the frame: brighter than the box behind them.
    static int textPixels(const Frame& f, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 40; x < 440; ++x)
                n += (f[static_cast<size_t>(y) * 512 + x] & 0xFF) > 0x80;
        return n;
    }
};

OverlayContent content(const std::string& line, int selected) {
    OverlayContent c;
    c.title = "Title";
    c.lines = {line};
    c.buttons = {"Yes", "No"};
    c.selected = selected;
    return c;
}

// The texts of a box drawn again give the frame they gave first, after other texts, with another
// button selected between, and when something wrote over the texture between two draws.
TEST_F(DialogOverlay, TheSameTextsDrawnAgainGiveTheFrameTheyGaveFirst) {
    const OverlayContent a = content("The first text", 0);
    const OverlayContent b = content("Another text, longer than the first", 0);
    const std::vector<Frame> fresh = draw({a});
    ASSERT_EQ(fresh.size(), 1u);
    ASSERT_GT(textPixels(fresh[0], 48, 224), 0);
    this->fresh();
    const std::vector<Frame> frames =
        draw({a, a, content("The first text", 1), a, b, a, a}, [](size_t i) {
            // Before the last draw the texture is overwritten.
            if (i == 6) {
                uint8_t* tex = host::utility::overlayTexture();
                ASSERT_NE(tex, nullptr);
                std::memset(tex, 0x5A, 512 * 256);
            }
        });
    ASSERT_EQ(frames.size(), 7u);
    EXPECT_EQ(frames[0], fresh[0]);
    EXPECT_EQ(frames[1], fresh[0]);
    EXPECT_NE(frames[2], fresh[0]);  // the highlight moved
    EXPECT_EQ(frames[3], fresh[0]);
    EXPECT_NE(frames[4], fresh[0]);
    EXPECT_EQ(frames[5], fresh[0]);
    EXPECT_EQ(frames[6], fresh[0]);
}

// A line wider than the box breaks after the last glyph that fits in 376 pixels (the box's 400
// less a margin of 12 on each side); the rest goes on the next line, as if broken by hand there.
TEST_F(DialogOverlay, ALongLineBreaksAfterTheLastGlyphThatFits) {
    host::FontRaster font;
    std::string error;
    const std::string path = host::systemFontPath("ipag.ttf");
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(font.openFile(path, 16, error)) << error;
    const std::string text = "Wide words wrap: WWWWWWWWWWWWWWWWWWWW iiiii WWWWWWWWWW mmmm";
    size_t fits = 0;
    int width = 0;
    while (fits < text.size()) {
        const int w = (font.glyph(static_cast<unsigned char>(text[fits])).advance64 + 32) / 64;
        if (width + w > 376)
            break;
        width += w;
        ++fits;
    }
    ASSERT_LT(fits, text.size());
    ASSERT_GT(fits, 0u);
    const std::string byHand = text.substr(0, fits) + "\n" + text.substr(fits);
    const std::string oneShort = text.substr(0, fits - 1) + "\n" + text.substr(fits - 1);
    const std::vector<Frame> frames =
        draw({content(text, 0), content(byHand, 0), content(oneShort, 0)});
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], frames[1]);
    EXPECT_NE(frames[0], frames[2]);
    // The second line of the text has glyphs.
    EXPECT_GT(textPixels(frames[0], 48 + 66 - 14, 48 + 66 + 4), 0);
}

}  // namespace
