/*
 * Checks the debug text printer and textured sprites at two levels: the vertices queued in memory,
 * and the pixels read back after a frame. SvPrint adds two vertices per character to a queue,
 * which a drawn frame empties. The printer's state is global, so a test starts it first, through
 * the fixture or with SvInitPrint. The last test draws textures it built itself together with
 * text, and also saves the picture as a PNG.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/utility/PngEncode.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tools/tarnfixtures/GimBuilder.h"

using namespace svtest;
using namespace tarnfix;

namespace {

class SvDebugPrintTest : public GraphicsFixture {
  protected:
    // Views the print queue as an array in which sprite n takes entries 2n (top left) and 2n + 1
    // (bottom right).
    const SvTexturedVertex* queued() const {
        return reinterpret_cast<const SvTexturedVertex*>(SvGetPrintVertices());
    }
};

TEST_F(SvDebugPrintTest, QueuesOneSpritePerByte) {
    start();
    ASSERT_EQ(SvGetPrintState().ready, 1);
    // The built-in font: an "HTSF" chunk of 16,656 bytes of data, a 4-bit image with a CLUT.
    auto* font = reinterpret_cast<SvChunkHeader*>(SvGetPrintState().font);
    EXPECT_TRUE(SvChunkIsTag(font, "HTSF"));
    EXPECT_EQ(SvChunkOwnDataSize(font), 16656u);
    EXPECT_EQ(SvGetPrintState().texture.desc.psm, 4);
    EXPECT_EQ(SvGetPrintState().clut.desc.count, 16);
    EXPECT_EQ(SvGetPrintColor(), 0xFFFFFFFFu);
    EXPECT_EQ(SvGetPrintWidth(), 12);
    SvPrint(10, 20, "AB");
    ASSERT_EQ(SvGetPrintCount(), 2);
    const SvTexturedVertex* v = queued();
    // The pen moves 12 pixels a character: A spans x 10 to 22 and B spans 22 to 34.
    EXPECT_EQ(v[0].x, 10.0f);
    EXPECT_EQ(v[1].x, 22.0f);
    EXPECT_EQ(v[2].x, 22.0f);
    EXPECT_EQ(v[3].x, 34.0f);
    EXPECT_EQ(v[0].y, 20.0f);
    EXPECT_EQ(v[1].y, 32.0f);
    EXPECT_EQ(v[0].z, -1.0f);
    // "A" (65) is column 1, row 4 of the 16 x 16 grid.
    const float du = 16.0f / 256.0f, dv = 16.0f / 128.0f;
    EXPECT_EQ(v[0].u, 1 * du);
    EXPECT_EQ(v[0].v, 4 * dv);
    EXPECT_EQ(v[1].u, 2 * du);
    EXPECT_EQ(v[1].v, 5 * dv);
    SvSetPrintSize(6);
    SvSetPrintHeight(8);
    SvPrint(0, 0, "A");
    // Entry 4 opens the third sprite, after A and B. Its v is 4 * 0.125 * 8 / 12 + 0.34375, about
    // 0.677: the row offset shrinks with the glyph height, then a fixed offset is added.
    EXPECT_FLOAT_EQ(queued()[4].v, 4 * dv * 8.0f / 12.0f + 0.34375f);  // the small font
    SvPrint(0, 0, "%s", "");
    EXPECT_EQ(SvGetPrintCount(), 3);
    frame();
    EXPECT_EQ(SvGetPrintCount(), 0);
}

TEST_F(SvDebugPrintTest, DropsCharactersBeyondTheFrameMaximum) {
    testConfig(config_, 3);
    auto work = std::make_unique<GuestBuffer>(0x10000);
    const SvPrintConfig config{4, 64};
    ASSERT_GE(0x10000u, SvPrintWorkSize(&config));
    ASSERT_EQ(SvInitPrint(&config, work->data()), 1);
    SvPrint(0, 0, "HELLO");
    ASSERT_EQ(SvGetPrintCount(), 4);
    // With room for 4 characters, the last one kept is the second L of HELLO. L is 76, 76 & 15 is
    // column 12, and 12 * 16 / 256 gives 0.75.
    EXPECT_EQ(queued()[6].u, float('L' & 15) * 16.0f / 256.0f);
    SvTermPrint();
    EXPECT_EQ(SvGetPrintState().active, 0);
    SvPrint(0, 0, "X");  // inactive: nothing happens
    EXPECT_EQ(SvGetPrintCount(), 0);
    // A null work block makes the call return 0, yet the printer ends up active though not ready,
    // so the test still ends with SvTermPrint.
    EXPECT_EQ(SvInitPrint(&config, nullptr), 0);
    EXPECT_EQ(SvGetPrintState().active, 1);
    EXPECT_EQ(SvGetPrintState().ready, 0);
    SvTermPrint();
}

GimImage sprite(int format) {
    GimImage g;
    g.format = format;
    g.width = g.height = 16;
    g.texels.resize(256);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t& t = g.texels[size_t(y * 16 + x)];
            if (format == 4)
                t = x < 8 ? 1 : 2;
            else if (format == 5)
                t = 200;
            else
                t = y < 8 ? 0xFFFF : 0xF800;  // white over blue in 5-6-5 (blue in the top bits)
        }
    if (format >= 4) {
        g.palette = true;
        g.paletteFormat = 3;
        // All 256 entries exist while index 200 is written; only then does format 4 cut the
        // palette to 16. Cutting first would put that write out of bounds.
        g.entries.assign(256, 0);
        g.entries[1] = 0xFF0000FF;    // red
        g.entries[2] = 0xFF00FF00;    // green
        g.entries[200] = 0xFFFF0000;  // blue (8-bit only)
        if (format == 4)
            g.entries.resize(16);
    }
    return g;
}

TEST_F(SvDebugPrintTest, DrawsGimSpritesAndTextIntoTheFrame) {
    start(3);
    // Owns the built chunks until the test ends, so they outlive the frame that draws from them.
    std::vector<std::unique_ptr<GuestBuffer>> chunks;
    SvTexImage tex[3] = {};
    SvClutImage clut[3] = {};
    SvTexturePair pairs[3];
    const int formats[3] = {4, 5, 0};
    for (int i = 0; i < 3; ++i) {
        chunks.push_back(std::make_unique<GuestBuffer>(build(htsf(gim(sprite(formats[i]))))));
        ASSERT_EQ(SvTexImageFromHtsf(&tex[i], &clut[i], chunks.back()->as<SvChunkHeader>()), 1);
        pairs[i] = {&tex[i], formats[i] >= 4 ? &clut[i] : nullptr};
    }
    frame([&] {
        SvTextureListSet(pairs, 3);
        SvSetDepthTest(0, 0, 0);
        for (int i = 0; i < 3; ++i) {
            SvPrimRecord r;
            SvPrimRecord::Init(&r, 21, 0);
            SvPrimRecord::SetTexture(&r, i);
            SvPrimRecord::SetTextureFilter(&r, 0);
            const float x = 20.0f + 40.0f * float(i);
            SvTexturedVertex v[2] = {{0, 0, 0xFFFFFFFF, x, 20, 0},
                                     {1, 1, 0xFFFFFFFF, x + 32, 52, 0}};
            SvPrimRecord::AddTextured(&r, v, 2, 2, nullptr);
            SvPrimRecord::Terminate(&r);
            SvPrimRecord::Execute(&r, nullptr);
        }
        SvSetPrintColor(0xFF00FFFF);  // yellow
        SvPrint(20, 100, "HELLO");
        // 6 x 8: the small font.
        SvSetPrintWidth(6);
        SvSetPrintHeight(8);
        SvPrint(200, 100, "H");
        SvSetPrintSize(12);
    });
    // 8-8-8-8 pixels, red in the low byte.
    struct Probe {
        int x, y;
        uint32_t rgb;
    };
    // In the first image x 24 is texel (24 - 20) / 2 = 2, in the red half, and x 48 is texel 14,
    // in the green half. In the third, y 24 is row 2 (white) and y 48 is row 14 (blue).
    for (const Probe& p :
         {Probe{24, 30, 0x0000FF}, Probe{48, 30, 0x00FF00}, Probe{70, 40, 0xFF0000},
          Probe{100, 24, 0xFFFFFF}, Probe{100, 48, 0xFF0000}, Probe{10, 10, 0},
          Probe{22, 101, 0x00FFFF}, Probe{26, 101, 0}, Probe{26, 105, 0x00FFFF}, Probe{26, 111, 0},
          // Small "H": its left stem, its bar, and the blank above the bar.
          Probe{200, 102, 0x00FFFF}, Probe{202, 103, 0x00FFFF}, Probe{202, 101, 0},
          Probe{207, 102, 0}}) {
        EXPECT_EQ(shown(p.x, p.y) & 0xFFFFFF, p.rgb) << p.x << "," << p.y;
    }
    std::vector<uint8_t> rgb(480 * 272 * 3);
    for (int y = 0; y < 272; ++y)
        for (int x = 0; x < 480; ++x) {
            const uint32_t c = shown(x, y);
            uint8_t* o = &rgb[size_t(y * 480 + x) * 3];
            o[0] = uint8_t(c);
            o[1] = uint8_t(c >> 8);
            o[2] = uint8_t(c >> 16);
        }
    const auto png = host::utility::encodePng(rgb.data(), 480, 272, {});
    ASSERT_FALSE(png.empty());
    std::filesystem::create_directories(TEST_TMP_ROOT);
    std::ofstream(std::string(TEST_TMP_ROOT) + "/gim_sprites.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

}  // namespace
