/*
 * Checks which GE command words wqApplyOverrides emits when a source's render flags meet the
 * global override settings. GeWords runs a callback and hands back the words it produced, so a
 * test sets the overrides, builds a source with Source and compares the exact sequence. The
 * settings outlive a call, so the fixture resets them before each test, and later steps of one
 * test still see the earlier ones.
 */
#include "standard/wq/wqMaterial.h"

#include <gtest/gtest.h>

#include "platform/host/PlatformReset.h"
#include "standard/wq/tests/GeWords.h"

namespace {

using wqtest::GeWords;
using wqtest::W;

// A word holds its command in the top byte and a 24-bit argument below; 0x3F0000 is the upper 24
// bits of the float 0.5.
const uint32_t kColours[4] = {W(0x55, 0x102030), W(0x56, 0x808080), W(0x57, 0), W(0x58, 0xFF)};
const uint32_t kOffsets[2] = {W(0x4A, 0x3F0000), W(0x4B, 0)};  // u 0.5, v 0

WqOverrideSource Source(uint32_t renderFlags) {
    return WqOverrideSource{1, renderFlags, 0x20000, kColours, kOffsets, 0.8f, 0};
}

class WqMaterialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        wqSetAlphaOverride(0, 0);
        wqSetAmbientOverride(0, 0, 0, 0);
        wqSetBlendOverrideMode(0);
        wqSetTextureOffsetOverride(1, 0, 0, 0);
    }
};

TEST_F(WqMaterialTest, OverridesByRenderFlags) {
    struct Case {
        const char* what;
        uint32_t flags;
        int32_t blend;
        std::vector<uint32_t> words;
    } cases[] = {
        {"alpha blend", 0x2000000, 0, {0x21000001, 0xDF000032, 0xE0000000, 0xE1000000}},
        {"additive", 0x2000000, 1, {0x21000001, 0xDF0000AA, 0xE0FFFFFF, 0xE1FFFFFF}},
        {"subtractive", 0x2000000, 2, {0x21000001, 0xDF0002AA, 0xE0FFFFFF, 0xE1FFFFFF}},
        {"specular off", 0x400, 0, {0x57000000}},
        {"own offsets", 0x10000000, 0, {kOffsets[0], kOffsets[1]}},
    };
    for (const Case& c : cases) {
        wqSetBlendOverrideMode(c.blend);
        EXPECT_EQ(GeWords([&] { wqApplyOverrides(Source(c.flags)); }), c.words) << c.what;
    }
}

TEST_F(WqMaterialTest, AlphaAndColourOverrides) {
    wqSetAlphaOverride(1, 0.5f);
    // 0.5 x the alpha factor 0.8 = 0.4: byte 102.
    EXPECT_EQ(GeWords([] { wqApplyOverrides(Source(0x800000)); }),
              (std::vector<uint32_t>{W(0x58, 102), W(0x5D, 102)}));
    // Mode 3 leaves the 0.8 factor out: 255 x 0.5 = 127.5, cut to 127.
    wqSetAlphaOverride(3, 0.5f);  // multiplies the material's alpha
    EXPECT_EQ(GeWords([] { wqApplyOverrides(Source(0x800000)); }),
              (std::vector<uint32_t>{W(0x58, 127), W(0x5D, 127)}));
    wqSetAmbientOverride(1, 1.0f, 0.0f, 0.5f);
    EXPECT_EQ(GeWords([] { wqApplyOverrides(Source(0x200000)); }),
              std::vector<uint32_t>{W(0x55, 0x7F00FF)});
    WqOverrideSource unlit = Source(0x200000);
    unlit.unlitAmbient = 1;  // the unlit colouring keeps its ambient
    EXPECT_TRUE(GeWords([&] { wqApplyOverrides(unlit); }).empty());
    // Mode 2 adds to the source's own offsets: 0.5 + 0.25 = 0.75 for u, 0 + 1 = 1 for v.
    wqSetTextureOffsetOverride(1, 2, 0.25f, 1.0f);
    std::vector<uint32_t> words = GeWords([] { wqApplyOverrides(Source(0x10000000)); });
    ASSERT_EQ(words.size(), 2u);
    EXPECT_FLOAT_EQ(wqtest::GeFloatOf(words[0] & 0xFFFFFF), 0.75f);
    EXPECT_FLOAT_EQ(wqtest::GeFloatOf(words[1] & 0xFFFFFF), 1.0f);
}

}  // namespace
