/*
 * Tests how a texture image becomes GE commands. Images are made from built GIM data or as views
 * of the frame buffers, then bound inside a frame while the words added to the command list are
 * captured. The words show which registers were written and with what argument. A last test
 * follows the stored clear colour through a whole frame to a displayed pixel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ge/GeCommands.h"
#include "platform/ge/Gu.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/SvTexImageBind.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tools/tarnfixtures/GimBuilder.h"

using namespace tarnfix;

namespace {

class SvTexImageBindTest : public svtest::GraphicsFixture {
  protected:
    // The command words a call writes into the frame's list.
    template <class F>
    std::vector<uint32_t> recorded(F&& body) {
        // This needs an open frame list, and the body must stay in that same list: the words are
        // copied from the range between the two pointers, which has to be contiguous.
        const uint32_t* from = sceGuGetListPointer();
        const uint32_t* to = nullptr;
        body();
        to = sceGuGetListPointer();
        return std::vector<uint32_t>(from, to);
    }
};

// The top byte of a word is its command, so words are matched on that byte whatever their
// argument.
int count(const std::vector<uint32_t>& words, int cmd) {
    int n = 0;
    for (uint32_t w : words)
        n += int(w >> 24) == cmd;
    return n;
}

// A later word overrides an earlier one for the same register, so the last is what a draw would
// use. The start value 0xFFFFFFFF is wider than a 24-bit argument, so a missing command cannot
// pass for an address.
uint32_t last(const std::vector<uint32_t>& words, int cmd) {
    uint32_t v = 0xFFFFFFFF;
    for (uint32_t w : words)
        if (int(w >> 24) == cmd)
            v = w & 0xFFFFFF;
    return v;
}

TEST_F(SvTexImageBindTest, LevelsClutAndFrameBufferImages) {
    start(3);
    GimImage one;
    one.format = 3;
    one.width = one.height = 16;
    one.texels.assign(256, 0xFF00FF00u);
    // A copy that differs from the first image only in its level count, so differences in the
    // words come from the second level.
    GimImage two = one;
    two.levels = 2;
    GimImage indexed;
    indexed.format = 5;
    indexed.width = indexed.height = 16;
    indexed.texels.assign(256, 1);
    indexed.palette = true;
    indexed.entries.assign(256, 0xFF0000FFu);
    // The images are made from these guest buffers, which stay alive until the frame below has
    // ended.
    GuestBuffer a(build(htsf(gim(one)))), b(build(htsf(gim(two)))), c(build(htsf(gim(indexed))));
    SvTexImage oneLevel{}, twoLevels{}, withClut{}, view{}, none{};
    SvClutImage palette{};
    ASSERT_EQ(SvTexImageFromHtsf(&oneLevel, nullptr, a.as<SvChunkHeader>()), 1);
    ASSERT_EQ(SvTexImageFromHtsf(&twoLevels, nullptr, b.as<SvChunkHeader>()), 1);
    ASSERT_EQ(SvTexImageFromHtsf(&withClut, &palette, c.as<SvChunkHeader>()), 1);
    ASSERT_EQ(SvTexImageFromDisplayBuffer(&view, 0x41), 1);
    frame([&] {
        std::vector<uint32_t> w;
        // An image that was never filled is refused, and no word may reach the list, so the
        // texture bound before stays untouched.
        w = recorded([&] { EXPECT_EQ(SvTexImageBind(nullptr, &none, nullptr), 0); });
        EXPECT_TRUE(w.empty());
        w = recorded([&] { EXPECT_EQ(SvTexImageBind(nullptr, &oneLevel, nullptr), 1); });
        // A single-level image needs no TEXLEVEL word and, having no palette, loads no CLUT. The
        // two-level image below adds one TEXLEVEL word and the address of level 1.
        EXPECT_EQ(count(w, ge::TEXLEVEL), 0);
        EXPECT_EQ(count(w, ge::LOADCLUT), 0);
        EXPECT_EQ(last(w, ge::TEXFUNC) & 0x100, 0x100u);  // with texture alpha
        EXPECT_EQ(count(w, ge::TEXFLUSH), 1);
        w = recorded([&] { SvTexImageBind(nullptr, &twoLevels, nullptr); });
        EXPECT_EQ(count(w, ge::TEXLEVEL), 1);
        EXPECT_EQ(count(w, ge::TEXADDR0 + 1), 1);
        // No CLUT is passed here. The palette loaded is the one tied to the image when it was
        // created.
        w = recorded([&] { SvTexImageBind(nullptr, &withClut, nullptr); });
        EXPECT_EQ(count(w, ge::LOADCLUT), 1);
        EXPECT_EQ(count(w, ge::CLUTFORMAT), 1);
        w = recorded([&] { SvTexImageBind(nullptr, &view, nullptr); });
        // The address register takes the low 24 bits of the address, so the buffer address is
        // masked the same way before comparing.
        EXPECT_EQ(last(w, ge::TEXADDR0), device_->displayBuffer & 0xFFFFFF);
        EXPECT_EQ(last(w, ge::TEXFUNC) & 0x100, 0u);  // colour only
    });
}

// The draw path binds through the texture stage: a view of a colour buffer samples the buffer
// that holds that role in the frame being drawn (the two swap at every flip) and draws its
// colour only.
TEST_F(SvTexImageBindTest, TextureStageSamplesTheCurrentFrameBuffers) {
    start(3);
    SvTexImage display{}, draw{};
    ASSERT_EQ(SvTexImageFromDisplayBuffer(&display, 0x41), 1);
    ASSERT_EQ(SvTexImageFromDrawBuffer(&draw, 0x41), 1);
    // With a swap at every flip, frames 0 and 1 see the two buffers in opposite roles and frame 2
    // returns to the first. A view that kept the address from its creation would fail in frame 1.
    for (int f = 0; f < 3; ++f) {
        frame([&] {
            const std::vector<uint32_t> d =
                recorded([&] { SvDeviceSetTextureStage(device_, 0, &display, nullptr); });
            EXPECT_EQ(last(d, ge::TEXADDR0), device_->displayBuffer & 0xFFFFFF) << "frame " << f;
            EXPECT_EQ(last(d, ge::TEXFUNC) & 0x100, 0u) << "frame " << f;
            const std::vector<uint32_t> w =
                recorded([&] { SvDeviceSetTextureStage(device_, 0, &draw, nullptr); });
            EXPECT_EQ(last(w, ge::TEXADDR0), device_->drawBuffer & 0xFFFFFF) << "frame " << f;
            EXPECT_EQ(last(w, ge::TEXFUNC) & 0x100, 0u) << "frame " << f;
        });
    }
}

TEST_F(SvTexImageBindTest, ClearAllUsesTheStoredColour) {
    start(3);
    SvSetClearColorF(1.0f, 0.5f, 0.0f, 1.0f);
    // Red is the lowest byte and alpha the highest. 1.0 gives 0xFF, and 0.5 gives 127.5, cut to
    // 0x7F, so the colour reads 0xFF007FFF.
    EXPECT_EQ(SvGetClearColor(), 0xFF007FFFu);
    SvBeginFrame();
    SvClearAll();
    SvEndFrame();
    SvFrameFlip();
    // The fast clear writes the stencil value 0 into the alpha channel.
    EXPECT_EQ(shown(10, 10), 0x00007FFFu);
}

}  // namespace
