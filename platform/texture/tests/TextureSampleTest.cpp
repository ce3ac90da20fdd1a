#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/texture/TextureSampler.h"
#include "platform/texture/tests/TextureTestUtil.h"

namespace {

using host::Rgba;
using host::TextureFilter;
using host::TextureFormat;
using host::TextureFunction;
using host::TextureLevelMode;
using host::TextureWrap;
using namespace texture_test;

uint32_t pack(Rgba c) {
    return host::encodePixel(host::PixelFormat::P8888, c);
}

// A 2x2 8888 texture:  c00 c10 / c01 c11.
const Rgba c00{0, 0, 0, 255}, c10{200, 0, 0, 255}, c01{0, 100, 0, 255}, c11{200, 100, 40, 255};

host::TextureState twoByTwo() {
    Image img(32, 2, 2);
    img.set(0, 0, pack(c00));
    img.set(1, 0, pack(c10));
    img.set(0, 1, pack(c01));
    img.set(1, 1, pack(c11));
    writeGuest(kTexBase, img.bytes);
    return stateFor(TextureFormat::T8888, kTexBase, 2, 2, 2);
}

TEST(TextureSampling, NearestAtCentresAndBetween) {
    host::TextureState s = twoByTwo();
    struct Case {
        float u, v;
        Rgba nearest;
    } cases[] = {
        {0.25f, 0.25f, c00}, {0.75f, 0.75f, c11}, {0.5f, 0.25f, c10},
        {0.25f, 0.5f, c01},  {0.5f, 0.5f, c11},   {0.375f, 0.25f, c00},
    };
    s.magFilter = TextureFilter::Nearest;
    for (const Case& c : cases)
        EXPECT_EQ(host::sampleTexture(s, c.u, c.v, 0.0f), c.nearest) << c.u << "," << c.v;
}

// Linear filtering of a 2x1 texture, blue then green, repeating: the sample lies 1/16 of a
// texel before the coordinate's half-texel point, and the weights are whole sixteenths.
TEST(TextureSampling, LinearWeightsInSixteenthsBeforeTheCentre) {
    const Rgba blue{0, 0, 255, 255}, green{0, 255, 0, 255};
    Image img(32, 2, 1);
    img.set(0, 0, pack(blue));
    img.set(1, 0, pack(green));
    writeGuest(kTexBase, img.bytes);
    host::TextureState s = stateFor(TextureFormat::T8888, kTexBase, 2, 1, 2);
    s.magFilter = TextureFilter::Linear;
    struct Case {
        float texels;  // u in texels
        Rgba expect;
    } cases[] = {
        {0.5f, {0, 0x0f, 0xef, 255}},          // texel 0's centre: 1/16 of texel -1 (green)
        {1.5f, {0, 0xef, 0x0f, 255}},          // texel 1's centre: 1/16 of blue
        {0.5f + 1 / 16.0f, {0, 0, 255, 255}},  // a sixteenth on: blue alone
        {0.5f + 3 / 16.0f, {0, 0x1f, 0xdf, 255}},
        {0.5f + 15 / 16.0f, {0, 0xdf, 0x1f, 255}},
        {0.5f + 1 / 16.0f + 1 / 64.0f, {0, 0, 255, 255}},  // the weights step in sixteenths
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::sampleTexture(s, c.texels / 2, 0.5f, 0.0f), c.expect) << c.texels;
}

// Each channel of a linear sample is (c00 (256-fu)(256-fv) + c10 fu (256-fv) + c01 (256-fu) fv
// + c11 fu fv) >> 16, truncated, at the extremes of the fractions and channels and in between.
TEST(TextureSampling, LinearMixTruncatesEachChannelOfTheWeightedSum) {
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    auto channel = [&] {
        const uint32_t pick = next() % 4;
        return uint8_t(pick == 0 ? 0 : pick == 1 ? 255 : next());
    };
    auto fraction = [&] {
        const uint32_t pick = next() % 4;
        return pick == 0 ? 0u : pick == 1 ? 255u : next() % 256;
    };
    int truncated = 0;  // sums whose low 16 bits are 0x8000 or more
    for (int i = 0; i < 20000; ++i) {
        const Rgba c[4] = {{channel(), channel(), channel(), channel()},
                           {channel(), channel(), channel(), channel()},
                           {channel(), channel(), channel(), channel()},
                           {channel(), channel(), channel(), channel()}};
        const uint32_t fu = fraction(), fv = fraction();
        const Rgba got = host::bilinearMix(c[0], c[1], c[2], c[3], fu, fv);
        auto want = [&](uint8_t Rgba::*ch) {
            const uint32_t sum = c[0].*ch * (256 - fu) * (256 - fv) + c[1].*ch * fu * (256 - fv) +
                                 c[2].*ch * (256 - fu) * fv + c[3].*ch * fu * fv;
            truncated += (sum & 0xffff) >= 0x8000;
            return int(sum >> 16);
        };
        ASSERT_EQ(int(got.r), want(&Rgba::r)) << i;
        ASSERT_EQ(int(got.g), want(&Rgba::g)) << i;
        ASSERT_EQ(int(got.b), want(&Rgba::b)) << i;
        ASSERT_EQ(int(got.a), want(&Rgba::a)) << i;
    }
    EXPECT_GT(truncated, 1000);
}

TEST(TextureSampling, WrapRepeatsAndClampHoldsTheEdge) {
    host::TextureState s = twoByTwo();
    struct Case {
        float u;
        TextureFilter filter;
        Rgba repeat, clamp;
    } cases[] = {
        {1.25f, TextureFilter::Nearest, c00, c10},
        {-0.25f, TextureFilter::Nearest, c10, c00},
        {-1.75f, TextureFilter::Nearest, c00, c00},
        {7.75f, TextureFilter::Nearest, c10, c10},
        // At the left edge linear filtering reaches across to the opposite edge only when
        // repeating (v, repeating, takes 1/16 of the other row).
        {0.0f, TextureFilter::Linear, {112, 6, 1, 255}, {0, 6, 0, 255}},
        {1.0f, TextureFilter::Linear, {112, 6, 1, 255}, {200, 6, 2, 255}},
    };
    for (const Case& c : cases) {
        s.magFilter = c.filter;
        s.wrapU = s.wrapV = TextureWrap::Repeat;
        EXPECT_EQ(host::sampleTexture(s, c.u, 0.25f, 0.0f), c.repeat) << c.u;
        s.wrapU = TextureWrap::Clamp;
        EXPECT_EQ(host::sampleTexture(s, c.u, 0.25f, 0.0f), c.clamp) << c.u;
    }
    // v wraps on its own.
    s.magFilter = TextureFilter::Nearest;
    s.wrapU = TextureWrap::Repeat;
    s.wrapV = TextureWrap::Clamp;
    EXPECT_EQ(host::sampleTexture(s, 0.25f, 1.75f, 0.0f), c01);
    EXPECT_EQ(host::sampleTexture(s, 1.25f, -3.0f, 0.0f), c00);

    // Coordinates that are not finite or far out of range do not fault.
    const float inf = std::numeric_limits<float>::infinity();
    for (float u : {std::nanf(""), inf, -inf, 3.0e9f, -3.0e9f}) {
        for (TextureWrap w : {TextureWrap::Repeat, TextureWrap::Clamp}) {
            s.wrapU = s.wrapV = w;
            s.magFilter = TextureFilter::Linear;
            (void)host::sampleTexture(s, u, u, 0.0f);
            (void)host::sampleTexture(s, 0.5f, 0.5f, u);
        }
    }
    s.wrapU = s.wrapV = TextureWrap::Clamp;
    s.magFilter = TextureFilter::Nearest;
    EXPECT_EQ(host::sampleTexture(s, inf, inf, 0.0f), c11);
}

// Three levels: 8x8 red; 4x4 green on the left half, yellow on the right; 2x2 blue.
host::TextureState mipChain() {
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, yellow{255, 255, 0, 255},
        blue{0, 0, 255, 255};
    host::TextureState s;
    s.format = TextureFormat::T8888;
    s.maxLevel = 2;
    uint32_t addr = kTexBase;
    for (int level = 0; level < 3; ++level) {
        const uint32_t size = 8u >> level;
        Image img(32, size, size);
        for (uint32_t y = 0; y < size; ++y)
            for (uint32_t x = 0; x < size; ++x)
                img.set(x, y, pack(level == 0 ? red : level == 2 ? blue : x < 2 ? green : yellow));
        writeGuest(addr, img.bytes);
        s.levels[level] = {addr, size, size, size};
        addr += 0x1000;
    }
    return s;
}

TEST(TextureSampling, LevelSelection) {
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, yellow{255, 255, 0, 255},
        blue{0, 0, 255, 255};
    struct Case {
        TextureFilter minFilter;
        TextureLevelMode mode;
        float bias, lod;
        float u;
        Rgba expected;
    } cases[] = {
        // Magnification always uses level 0.
        {TextureFilter::NearestMipNearest, TextureLevelMode::Auto, 0, -1.0f, 0.1f, red},
        {TextureFilter::NearestMipNearest, TextureLevelMode::Auto, 0, 0.0f, 0.1f, red},
        // Nearest level: rounding of the level of detail, clamped to the highest level.
        {TextureFilter::NearestMipNearest, TextureLevelMode::Auto, 0, 0.4f, 0.1f, red},
        {TextureFilter::NearestMipNearest, TextureLevelMode::Auto, 0, 0.6f, 0.1f, green},
        {TextureFilter::NearestMipNearest, TextureLevelMode::Auto, 0, 1.6f, 0.1f, blue},
        {TextureFilter::NearestMipNearest, TextureLevelMode::Auto, 0, 9.0f, 0.1f, blue},
        // Each level is addressed by its own size (u = 0.6 is texel 2 of level 1's four).
        {TextureFilter::NearestMipNearest, TextureLevelMode::Auto, 0, 1.0f, 0.6f, yellow},
        // Bias is added in Auto and Slope modes; Constant uses the bias alone.
        {TextureFilter::NearestMipNearest, TextureLevelMode::Auto, -1.0f, 1.6f, 0.1f, green},
        {TextureFilter::NearestMipNearest, TextureLevelMode::Slope, 1.0f, 0.2f, 0.1f, green},
        {TextureFilter::NearestMipNearest, TextureLevelMode::Constant, 2.0f, -5.0f, 0.1f, blue},
        {TextureFilter::NearestMipNearest, TextureLevelMode::Constant, 0.0f, 5.0f, 0.1f, red},
        // Without a mip bit the minification filter stays on level 0.
        {TextureFilter::Nearest, TextureLevelMode::Auto, 0, 2.0f, 0.1f, red},
        {TextureFilter::Linear, TextureLevelMode::Constant, 2.0f, 0.0f, 0.1f, red},
        // Linear between levels.
        {TextureFilter::NearestMipLinear,
         TextureLevelMode::Auto,
         0,
         0.5f,
         0.1f,
         {128, 128, 0, 255}},
        {TextureFilter::NearestMipLinear,
         TextureLevelMode::Auto,
         0,
         0.25f,
         0.1f,
         {191, 64, 0, 255}},
        {TextureFilter::NearestMipLinear, TextureLevelMode::Auto, 0, 1.0f, 0.1f, green},
        {TextureFilter::LinearMipLinear, TextureLevelMode::Auto, 0, 1.5f, 0.2f, {0, 128, 128, 255}},
        {TextureFilter::LinearMipLinear, TextureLevelMode::Auto, 0, 4.0f, 0.1f, blue},
    };
    for (const Case& c : cases) {
        host::TextureState s = mipChain();
        s.minFilter = c.minFilter;
        s.magFilter = TextureFilter::Nearest;
        s.levelMode = c.mode;
        s.levelBias = c.bias;
        EXPECT_EQ(host::sampleTexture(s, c.u, 0.1f, c.lod), c.expected)
            << "filter " << int(c.minFilter) << " mode " << int(c.mode) << " bias " << c.bias
            << " lod " << c.lod;
    }
    // A chain limited to level 0 ignores the others.
    host::TextureState s = mipChain();
    s.minFilter = TextureFilter::NearestMipNearest;
    s.maxLevel = 0;
    EXPECT_EQ(host::sampleTexture(s, 0.1f, 0.1f, 2.0f), red);
}

TEST(TextureSampling, SwizzledAndIndexedTexturesFilter) {
    // A swizzled 32x8 CLUT8 texture: index = x; CLUT entry i = (8 i, 0, 0, 255).
    Image img(8, 32, 8);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 32; ++x)
            img.set(x, y, x);
    writeGuest(kTexBase, img.swizzled());
    uint32_t clut[256] = {};
    for (uint32_t i = 0; i < 256; ++i)
        clut[i] = pack(Rgba{uint8_t(i * 8), 0, 0, 255});
    host::TextureState s = stateFor(TextureFormat::Clut8, kTexBase, 32, 8, 32);
    s.swizzled = true;
    s.clutCache = reinterpret_cast<const uint8_t*>(clut);
    s.magFilter = TextureFilter::Linear;
    // Between texels 15 and 16, which sit in different blocks.
    // 9/16 of texel 15 and 7/16 of texel 16, truncated.
    EXPECT_EQ(host::sampleTexture(s, 16.0f / 32, 0.5f, 0.0f), (Rgba{123, 0, 0, 255}));
    s.magFilter = TextureFilter::Nearest;
    EXPECT_EQ(host::sampleTexture(s, 16.5f / 32, 0.5f, 0.0f), (Rgba{128, 0, 0, 255}));
}

TEST(TextureFunctions, EachFunctionWithAlphaBitAndDoubling) {
    const Rgba f{200, 100, 50, 128}, t{128, 255, 0, 64}, env{10, 20, 30, 40};
    struct Case {
        TextureFunction function;
        bool rgba, doubled;
        Rgba expected;
    } cases[] = {
        {TextureFunction::Modulate, true, false, {100, 100, 0, 32}},
        {TextureFunction::Modulate, false, false, {100, 100, 0, 128}},
        {TextureFunction::Modulate, true, true, {201, 200, 0, 32}},  // doubled, then rounded
        {TextureFunction::Decal, true, false, {182, 139, 38, 128}},  // mixes round up
        {TextureFunction::Decal, false, false, {128, 255, 0, 128}},
        {TextureFunction::Decal, false, true, {255, 255, 0, 128}},
        {TextureFunction::Blend, true, false, {105, 20, 50, 32}},
        {TextureFunction::Blend, false, false, {105, 20, 50, 128}},
        {TextureFunction::Blend, true, true, {210, 40, 100, 32}},
        {TextureFunction::Replace, true, false, {128, 255, 0, 64}},
        {TextureFunction::Replace, false, false, {128, 255, 0, 128}},
        {TextureFunction::Replace, true, true, {255, 255, 0, 64}},  // doubled, saturated
        {TextureFunction::Add, true, false, {255, 255, 50, 32}},
        {TextureFunction::Add, false, false, {255, 255, 50, 128}},
        {TextureFunction::Add, false, true, {255, 255, 100, 128}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::applyTextureFunction(c.function, f, t, env, c.rgba, c.doubled), c.expected)
            << "function " << int(c.function) << " rgba " << c.rgba << " doubled " << c.doubled;
    }
    // Doubling after modulate rounds once, after the doubling: 0xAA by 0x5F gives 0x7F.
    EXPECT_EQ(host::applyTextureFunction(TextureFunction::Modulate, Rgba{0xAA, 0xAA, 0xAA, 0xFF},
                                         Rgba{0x5F, 0x5F, 0x5F, 0xFF}, env, false, true),
              (Rgba{0x7F, 0x7F, 0x7F, 0xFF}));
    // White fragments modulate to the texel itself; a white texel blends to the environment.
    const Rgba white{255, 255, 255, 255};
    EXPECT_EQ(host::applyTextureFunction(TextureFunction::Modulate, white, t, env, true, false), t);
    EXPECT_EQ(host::applyTextureFunction(TextureFunction::Blend, f, white, env, false, false),
              (Rgba{10, 20, 30, 128}));
}

}  // namespace
