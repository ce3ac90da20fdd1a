/*
 * Steps fades with Update(2) and checks when they finish, the colour word they hold and whether
 * Draw() emits anything. Two units make one frame of 1/30 second, so a one-second fade takes 30
 * updates. A sink receives the graphics output so that a draw can be inspected.
 */
#include <gtest/gtest.h>

#include <vector>

#include "standard/ui/ScreenFade.h"
#include "standard/wq/wqLibrary.h"

namespace {

// Counts draws and keeps the first word of the first vertex, which is its colour. Every allocation
// returns the same 256-byte buffer, so a later draw overwrites an earlier one's vertices.
class DrawSink : public WqGeSink {
  public:
    std::vector<uint8_t> memory = std::vector<uint8_t>(256);
    int draws = 0;
    uint32_t firstColour = 0;
    void Command(uint8_t, uint32_t) override {}
    void SetState(int, bool) override {}
    void* AllocListMemory(uint32_t size) override { return size <= 256 ? memory.data() : nullptr; }
    void DrawArray(int primitive, uint32_t, int count, const void* v) override {
        EXPECT_EQ(primitive, kWqPrimTriangleStrip);
        EXPECT_EQ(count, 4);
        ++draws;
        firstColour = *static_cast<const uint32_t*>(v);
    }
    void LoadMatrix(int, const WqMatrix&) override {}
};

TEST(ScreenFade, OneSecondTakesThirtyFramesAndDrawsOnlyWhenNotClear) {
    ScreenFade fade;
    fade.StartFadeOut(0x102030, 1.0f);
    int frames = 0;
    // The limit of 100 ends the loop should the fade never cover.
    while (!fade.IsCovered() && frames < 100) {
        fade.Update(2);
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(fade.GetVertexColour(), 0xff102030u);

    fade.StartFadeIn(0, 1.0f);
    fade.Update(2);
    // Full strength less one step of 1/30.
    EXPECT_EQ(fade.GetVertexColour() >> 24, static_cast<uint32_t>((29.0f / 30.0f) * 255.0f));
    DrawSink sink;
    wqSetGeSink(&sink);
    fade.Draw();
    EXPECT_EQ(sink.draws, 1);
    EXPECT_EQ(sink.firstColour, fade.GetVertexColour());
    fade.SetClear();
    fade.Draw();
    EXPECT_EQ(sink.draws, 1);
    fade.SetCovered(0xff);
    EXPECT_EQ(fade.GetVertexColour(), 0xff0000ffu);
    // The sink is a local, so it is detached before the test returns.
    wqSetGeSink(nullptr);
}

TEST(ScreenFade, ColourWordFollowsThePosition) {
    ScreenFade fade;
    // The colour's own top byte is dropped; half a 1 s fade (15 frames) is 127.5, truncated.
    fade.StartFadeOut(0xAB112233u, 1.0f);
    for (int f = 0; f < 15; ++f) {
        fade.Update(2);
    }
    EXPECT_EQ(fade.GetVertexColour(), 0x7F112233u);
    // A fade of no duration covers at once but draws with alpha 0.
    fade.StartFadeOut(0xAB112233u, 0.0f);
    fade.Update(2);
    EXPECT_TRUE(fade.IsCovered());
    EXPECT_EQ(fade.GetVertexColour(), 0x00112233u);
}

}  // namespace
