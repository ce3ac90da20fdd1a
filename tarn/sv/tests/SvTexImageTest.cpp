/*
 * Tests how texture and CLUT images are made: from GIM data, from surface chunks, blank, and as
 * views of the display or depth buffer. Small GIM files are built in memory, sometimes damaged on
 * purpose, and the resulting descriptor or the reported error code is checked. The last suite goes
 * all the way to pixels: it draws triangles, samples the depth buffer as a texture through a grey
 * CLUT and compares the screen with the depth computed by hand.
 */
#include <gtest/gtest.h>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/SvPrintFont.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/system/SvGraphicsState.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tools/tarnfixtures/GimBuilder.h"

using namespace svtest;
using namespace tarnfix;

namespace {

// Formats from 4 up are indexed and get a palette in format 3: 16 entries for format 4, 256 for
// the others. Every texel is 1, so index 1 exists in either palette size.
GimImage image(int format, int width, int height, int levels = 1) {
    GimImage g;
    g.format = format;
    g.width = width;
    g.height = height;
    g.levels = levels;
    g.texels.assign(size_t(width) * size_t(height), 1);
    if (format >= 4) {
        g.palette = true;
        g.paletteFormat = 3;
        g.entries.assign(format == 4 ? 16 : 256, 0xFF0000FF);
    }
    return g;
}

class SvTexImageTest : public GraphicsFixture {
  protected:
    // The guest copy is kept in a member, so the source data outlives the call and is still there
    // when the caller inspects the image. The next load replaces it.
    int load(const Bytes& data) {
        buf_ = std::make_unique<GuestBuffer>(data);
        return SvTexImageFromGim(&tex_, &clut_, buf_->data(), uint32_t(data.size()));
    }
    // A failed load must leave nothing behind that could be bound: no flags, no levels and no
    // pixel address.
    bool cleared() const {
        return tex_.flags == 0 && tex_.desc.levelCount == 0 && !tex_.desc.levels[0].pixels;
    }
    std::unique_ptr<GuestBuffer> buf_;
    SvTexImage tex_{};
    SvClutImage clut_{};
};

TEST_F(SvTexImageTest, GimLevelsSizesAndFormats) {
    struct Case {
        int format, width, height, levels;
        uint32_t w2, h2, bufferWidth, counted, psm;
    };
    // Width and height are rounded up to powers of two while the buffer width is kept: 300 x 100
    // gives 512 x 128 with a buffer width of 300. The counted levels can be fewer than those in
    // the file. The 4 x 4 image has levels 4, 2 and 1 texels wide and counts 2, and the 1 x 8
    // image counts 0; in both rows the level left out is one texel wide.
    for (const Case& c :
         {Case{3, 4, 4, 3, 4, 4, 4, 2, 3}, Case{3, 1, 8, 1, 1, 8, 1, 0, 3},
          Case{0, 300, 100, 1, 512, 128, 300, 1, 0}, Case{4, 32, 16, 1, 32, 16, 32, 1, 4},
          Case{5, 16, 16, 2, 16, 16, 16, 2, 5}, Case{2, 64, 32, 4, 64, 32, 64, 4, 2}}) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.width << "x" << c.height);
        ASSERT_EQ(load(gim(image(c.format, c.width, c.height, c.levels))), 1);
        EXPECT_EQ(SvTexImageGetWidth(&tex_), c.w2);
        EXPECT_EQ(SvTexImageGetHeight(&tex_), c.h2);
        EXPECT_EQ(tex_.desc.levels[0].bufferWidth, c.bufferWidth);
        EXPECT_EQ(SvTexImageGetLevelCount(&tex_), c.counted);
        EXPECT_EQ(tex_.desc.psm, c.psm);
        EXPECT_EQ(tex_.flags & kSvTexCreated, kSvTexCreated);
        // An indexed image points at the CLUT filled by the same load, whose 32-bit entries follow
        // from palette format 3. For direct colour, the index 0xFFFF means no CLUT.
        if (c.format >= 4) {
            EXPECT_EQ(tex_.desc.clut, &clut_.desc);
            EXPECT_EQ(clut_.desc.count, c.format == 4 ? 16 : 256);
            EXPECT_EQ(clut_.desc.bits, 32);
        } else {
            EXPECT_EQ(tex_.clutIndex, 0xFFFFu);
        }
    }
    // Mipmap levels halve, with the buffer width raised to the format's minimum (8 texels).
    ASSERT_EQ(load(gim(image(2, 64, 32, 4))), 1);
    // Level 3 is the base size halved three times: 64 becomes 8 and 32 becomes 4.
    EXPECT_EQ(tex_.desc.levels[3].width, 8);
    EXPECT_EQ(tex_.desc.levels[3].bufferWidth, 8);
    EXPECT_EQ(tex_.desc.levels[3].rows, 4);
}

// Image header fields as laid out: level-table offset at +24, pixel start and end at +28 and
// +32, plane mask at +36, level type and count at +40 and +42, frame count at +46. Both GIM
// writers (the fixture builder and the debug print's font) lay them out so, and the reader
// takes the levels from there.
TEST_F(SvTexImageTest, GimImageHeaderLayout) {
    // Fields are put together from single bytes, low byte first, so the check relies neither on
    // the alignment of the data nor on the reader under test.
    auto u16 = [](const uint8_t* p) { return uint32_t(p[0] | p[1] << 8); };
    auto u32 = [](const uint8_t* p) {
        return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24);
    };
    const Bytes built = gim(image(3, 16, 16, 3));
    std::vector<uint8_t> font(kSvPrintFontChunkBytes + 16);
    // The 16 spare bytes leave room to move the start up to a 16-byte boundary. An address ending
    // in 5 moves by 11, and one already aligned moves by (16 - 0) % 16 = 0.
    uint8_t* fontChunk = font.data() + (16 - reinterpret_cast<uintptr_t>(font.data()) % 16) % 16;
    SvBuildPrintFont(fontChunk);
    struct Case {
        const char* writer;
        Bytes data;
        uint32_t levels, counted;
    };
    // The font's GIM data begins 64 bytes into its chunk, so both rows hand over plain GIM data.
    const Case cases[] = {
        {"builder", built, 3, 3},
        {"print font", Bytes(fontChunk + 64, fontChunk + kSvPrintFontChunkBytes), 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        // 64 bytes of headers plus the 48 of the image header make 112, so the field reads below
        // stay inside the data.
        ASSERT_GT(c.data.size(), 112u);
        const uint8_t* h = c.data.data() + 64;   // file, root, picture and image block headers
        ASSERT_EQ(u16(c.data.data() + 48), 4u);  // the image block
        EXPECT_EQ(u16(h), 48u);
        EXPECT_EQ(u32(h + 24), 48u);
        // The pixels start after the level table, at four bytes a level, rounded up to 16. Three
        // levels need 12 bytes and one needs 4; both round to 16, so the start is 64 in either
        // case.
        EXPECT_EQ(u32(h + 28), 48u + ((c.levels * 4 + 15) & ~15u));
        EXPECT_GT(u32(h + 32), u32(h + 28));
        EXPECT_EQ(u32(h + 36), 0u);
        EXPECT_EQ(u16(h + 42), c.levels);
        EXPECT_EQ(u16(h + 46), 1u);
        ASSERT_EQ(load(c.data), 1);
        EXPECT_EQ(SvTexImageGetLevelCount(&tex_), c.counted);
    }
}

TEST_F(SvTexImageTest, BadGimDataFailsWithTheTextureCode) {
    // An indexed image is used so that removing its palette is a real error. Each case damages a
    // fresh copy, so the faults do not add up.
    const Bytes good = gim(image(5, 16, 16));
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    };
    // Apart from the first and last two rows, a case changes a single field. Several values are
    // close to the 32-bit limit, such as 0xFFFFFF00, where adding a start offset of 0x100 would
    // wrap to 0 and look like a valid position. Sizes of 0 matter because a walk from block to
    // block would never move on.
    const Case cases[] = {
        {"indexed without palette",
         [](Bytes& b) {
             b = gim([] {
                 GimImage g = image(5, 16, 16);
                 g.palette = false;
                 return g;
             }());
         }},
        {"bad magic", [](Bytes& b) { b[0] = 'X'; }},
        {"root id", [](Bytes& b) { putU32(b, kGimRootBlock, 3); }},
        {"image block size 0", [](Bytes& b) { putU32(b, kGimImageBlock + 4, 0); }},
        {"picture block size 0", [](Bytes& b) { putU32(b, kGimPictureBlock + 4, 0); }},
        {"block past the picture", [](Bytes& b) { putU32(b, kGimImageBlock + 4, 0x7FFFFFF0); }},
        {"header offset past the block",
         [](Bytes& b) { putU32(b, kGimImageBlock + 12, 0xFFFFFF00); }},
        {"level table past the end", [](Bytes& b) { putU32(b, kGimImageHeader + 28, 0x100000); }},
        {"level pixels past the end",
         [](Bytes& b) { putU32(b, kGimImageHeader + 48, 0xFFFFFFF0); }},
        {"pixel range past the end", [](Bytes& b) { putU32(b, kGimImageHeader + 36, 0x7FFFFFFF); }},
        {"plane mask", [](Bytes& b) { putU32(b, kGimImageHeader + 40, 1); }},
        {"format 6", [](Bytes& b) { b[kGimImageHeader + 4] = 6; }},
        {"truncated", [](Bytes& b) { b.resize(b.size() - 40); }},
        {"header only", [](Bytes& b) { b.resize(24); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Old reports are dropped, so the code found below comes from this case.
        reports_.clear();
        Bytes b = good;
        c.damage(b);
        EXPECT_EQ(load(b), 0);
        EXPECT_TRUE(reports_.has(3, 13));
        EXPECT_TRUE(cleared());
    }
    // The undamaged data still loads into the same image after the failures, so these leave no
    // lasting state.
    EXPECT_EQ(load(good), 1);
}

TEST_F(SvTexImageTest, SurfaceChunksAndClutImages) {
    start();
    GuestBuffer surface(build(htsf(gim(image(4, 32, 32)))));
    ASSERT_EQ(SvTexImageFromHtsf(&tex_, &clut_, surface.as<SvChunkHeader>()), 1);
    EXPECT_EQ(tex_.clutIndex, 1u);
    EXPECT_EQ(clut_.surfaceCount, 1u);
    // Palette format 1 has 16-bit entries, so the result is mode 1 with 16 bits and a count of 16.
    GuestBuffer palette(build(hcsf(gimPalette(1, std::vector<uint32_t>(16, 0x8000)))));
    SvClutImage other{};
    ASSERT_EQ(SvClutImageFromHcsf(&other, palette.as<SvChunkHeader>()), 1);
    EXPECT_EQ(other.desc.mode, 1);
    EXPECT_EQ(other.desc.bits, 16);
    uint32_t count = 0;
    EXPECT_NE(SvClutImageLock(&other, &count), nullptr);
    EXPECT_EQ(count, 16u);
    // A texture surface chunk handed in as a CLUT surface, and a broken palette block.
    EXPECT_EQ(SvClutImageFromHcsf(&other, surface.as<SvChunkHeader>()), 0);
    EXPECT_TRUE(reports_.has(3, 14));
    reports_.clear();
    Bytes broken = gimPalette(3, std::vector<uint32_t>(16, 1));
    putU32(broken, kGimImageBlock + 4, 0);
    GuestBuffer brokenBuf(broken);
    EXPECT_EQ(SvClutImageFromGim(&other, brokenBuf.data(), uint32_t(broken.size())), 0);
    EXPECT_TRUE(reports_.has(3, 14));
    // A null target is reported under code 30, apart from the codes used for bad texture or CLUT
    // data.
    EXPECT_EQ(SvTexImageFromHtsf(nullptr, nullptr, surface.as<SvChunkHeader>()), 0);
    EXPECT_TRUE(reports_.has(3, 30));

    struct ClutCase {
        uint32_t format, count;
        int ok;
    };
    // Both the format and the count have to fit: 256 entries in format 8 and 16 in format 1 are
    // accepted, while format 4 with 64 entries and format 16 are refused. A report must appear
    // exactly when the call fails.
    for (const ClutCase& c :
         {ClutCase{8, 256, 1}, ClutCase{1, 16, 1}, ClutCase{4, 64, 0}, ClutCase{16, 16, 0}}) {
        reports_.clear();
        EXPECT_EQ(SvClutImageCreate(&other, c.format, c.count), c.ok);
        EXPECT_EQ(reports_.has(3, 13), c.ok == 0);
    }
}

TEST_F(SvTexImageTest, BlankTexturesAndBufferViews) {
    start(3);
    // The size of the first free block serves as the measure: it shrinks when a texture is created
    // and must return to this value on release.
    const uint32_t before = device_->allocator->freeList ? device_->allocator->freeList->size : 0;
    ASSERT_EQ(SvTexImageCreate(&tex_, 0x25, 480, 272), 1);
    // The first product is 278528 bytes, the same as 512 x 272 texels of two bytes. The further
    // 8192 bytes leave room to place the pixels on an 8192-byte boundary, which the next line
    // checks.
    EXPECT_EQ(device_->allocator->freeList->size, before - (8 * 16 * 272 * 8 + 8192));
    EXPECT_EQ(tex_.desc.levels[0].pixels.address() % 8192, 0u);
    EXPECT_EQ(tex_.desc.levels[0].bufferWidth, 512);
    EXPECT_EQ(SvTexImageGetWidth(&tex_), 512u);
    // The height register takes powers of two, so 272 is given as 512, although memory is taken
    // for 272 rows only.
    EXPECT_EQ(SvTexImageGetHeight(&tex_), 512u);
    SvTexImageRelease(&tex_);
    EXPECT_EQ(device_->allocator->freeList->size, before);
    EXPECT_EQ(SvTexImageCreate(&tex_, 0x01, 64, 64), 0);  // indexed formats are not blank
    EXPECT_TRUE(reports_.has(3, 13));

    ASSERT_EQ(SvTexImageFromDisplayBuffer(&tex_, 0x41), 1);
    EXPECT_EQ(tex_.desc.levels[0].pixels.address(), device_->displayBuffer);
    EXPECT_EQ(SvTexImageGetWidth(&tex_), 512u);
    EXPECT_EQ(SvTexImageGetHeight(&tex_), 512u);
    EXPECT_EQ(tex_.flags & 0xC000, 0x8000u);
    ASSERT_EQ(SvTexImageFromDepthBuffer(&tex_, 0x41), 1);
    // The distance from the depth buffer to its view depends on the frame mode: 0x400000 here
    // after start(3), and 0x200000 after start(1) in the next test.
    EXPECT_EQ(tex_.desc.levels[0].pixels.address(), device_->depthBuffer + 0x400000);
    EXPECT_EQ(tex_.format, 18u);
    EXPECT_EQ(tex_.desc.psm, 6);
    EXPECT_EQ(tex_.desc.minBufferWidth, 8);
}

TEST_F(SvTexImageTest, DepthViewOfSixteenBitBuffersIsTwoMegabytesUp) {
    start(1);
    ASSERT_EQ(SvTexImageFromDepthBuffer(&tex_, 0x41), 1);
    EXPECT_EQ(tex_.desc.levels[0].pixels.address(), device_->depthBuffer + 0x200000);
    // The whole view has to lie in valid guest memory, not only its first byte: 512 x 272 two-byte
    // values.
    EXPECT_TRUE(guest::isValid(tex_.desc.levels[0].pixels.address(), 512 * 272 * 2));
}

}  // namespace

namespace {

// The parameter is the mode passed to start(), so the same drawing runs once for each frame buffer
// width.
class SvDepthViewTest : public GraphicsFixture, public ::testing::WithParamInterface<uint32_t> {};

// Triangles at two depths, then the depth buffer's view drawn through a grey ramp CLUT (index =
// depth >> 8): the colour matches the depth, frame after frame.
TEST_P(SvDepthViewTest, DepthBufferViewShowsTheDepth) {
    const uint32_t mode = GetParam();
    start(mode);
    GuestBuffer ramp(256 * 4);
    // Entry i has i in red, green and blue: entry 0x40 is 0xFF404040. One colour channel on the
    // screen is then enough to read the index back.
    for (uint32_t i = 0; i < 256; ++i)
        ramp.as<uint32_t>()[i] = 0xFF000000 | i | i << 8 | i << 16;
    SvTexImage view{};
    SvClutImage clut{};
    ASSERT_EQ(SvTexImageFromDepthBuffer(&view, 0x41), 1);
    ASSERT_EQ(SvClutImageCreate(&clut, 8, 256), 1);
    SvClutImageSetData(&clut, ramp.data());
    // Depth values have 16 bits and the CLUT 256 entries, so the shift drops the low 8 bits: depth
    // 26000 selects entry 101.
    clut.desc.shift = 8;
    const SvTexturePair pair{&view, &clut};
    // Screen pixels with a depth from z: depth = 32500 - 32500 * z / 2.
    SvMatrix proj;
    SvBuildScreenProjection(&proj, 480, 272);
    // Scaling z by 0.5 gives the formula above. z = 0.4 becomes 32500 - 6500 = 26000, and z = -0.4
    // becomes 39000.
    proj.m[2][2] = 0.5f;
    auto triangles = [&](float leftZ, float rightZ) {
        SvDeviceSetProjectionMatrix(device_, proj);
        // The view pass below sets the depth test and writes differently, so both are set again
        // before triangles are drawn.
        SvSetDepthTest(1, 1, 1);
        SvSetDepthWriteAll(0, 0, 0);
        // The first triangle fills the upper left and the second the upper right. At x = 300 the
        // second ends at y = 68, so the pixel (300, 250) checked later is covered by neither.
        SvColouredVertex tri[6] = {{0xFFFFFFFF, 0, 0, leftZ},    {0xFFFFFFFF, 240, 0, leftZ},
                                   {0xFFFFFFFF, 0, 272, leftZ},  {0xFFFFFFFF, 240, 0, rightZ},
                                   {0xFFFFFFFF, 480, 0, rightZ}, {0xFFFFFFFF, 480, 272, rightZ}};
        SvPrimRecord r;
        SvPrimRecord::Init(&r, 2, 0);
        SvPrimRecord::AddColoured(&r, tri, 6, 3, nullptr);
        SvPrimRecord::Terminate(&r);
        SvPrimRecord::Execute(&r, nullptr);
    };
    auto depthView = [&] {
        SvDeviceResetCaches(device_);  // the texture is programmed (and flushed) again
        // The pair is entry 0 of the texture list, which SetTexture selects below. It joins the
        // depth view to the grey CLUT.
        SvTextureListSet(&pair, 1);
        SvSetDepthTest(0, 0, 0);
        SvSetDepthWriteAll(1, 1, 1);
        SvPrimRecord s;
        SvPrimRecord::Init(&s, 21, 0);
        SvPrimRecord::SetTexture(&s, 0);
        // Two opposite corners describe the full-screen sprite. The view is 512 x 512 for
        // texturing but only 480 x 272 of it is screen, so the coordinates end at 480 / 512 and
        // 272 / 512, which puts one texel on each pixel.
        SvTexturedVertex v[2] = {{0, 0, 0xFFFFFFFF, 0, 0, 0},
                                 {480.0f / 512, 272.0f / 512, 0xFFFFFFFF, 480, 272, 0}};
        SvPrimRecord::AddTextured(&s, v, 2, 2, nullptr);
        SvPrimRecord::Terminate(&s);
        SvPrimRecord::Execute(&s, nullptr);
    };
    auto run = [&](float leftZ, float rightZ) {
        frame([&] {
            SvDeviceSetProjectionMatrix(device_, proj);
            SvRenderStateInit();
            triangles(leftZ, rightZ);
            depthView();
        });
    };
    auto red = [&](int x, int y) -> int {
        // In mode 3 the shown pixel is 32 bits wide with red in the low byte. Otherwise a 16-bit
        // pixel is read from the display buffer, 512 to a row, and its 5 red bits are shifted up
        // to the 8-bit scale.
        if (mode == 3)
            return int(shown(x, y) & 0xFF);
        const uint16_t p = guest::toHost<uint16_t>(device_->displayBuffer)[y * 512 + x];
        return int(p & 0x1F) << 3;
    };
    auto expected = [&](float z) {
        const int depth = int(32500.0f - 32500.0f * z * 0.5f);
        // Five bits of red lose the low three bits of the index, so the expected value loses them
        // too: 101 becomes 96.
        return mode == 3 ? depth >> 8 : ((depth >> 8) & ~7);
    };
    run(0.4f, -0.4f);
    // Two points of the left triangle and one of the right: 26000 >> 8 is 101 and 39000 >> 8 is
    // 152. The tolerance of 2 allows for rounding in the depth and colour steps.
    EXPECT_NEAR(red(20, 20), expected(0.4f), 2);
    EXPECT_NEAR(red(20, 200), expected(0.4f), 2);
    EXPECT_NEAR(red(470, 100), expected(-0.4f), 2);
    EXPECT_EQ(red(300, 250), 0);  // no triangle: the cleared depth 0
    run(-0.8f, 0.0f);             // a later draw into the depth buffer is what the view shows
    EXPECT_NEAR(red(20, 20), expected(-0.8f), 2);
    EXPECT_NEAR(red(470, 100), expected(0.0f), 2);
    EXPECT_EQ(red(300, 250), 0);
    // Inside one list: the view is sampled, the depth buffer drawn again, the view sampled
    // again; the second sample sees the new depth.
    frame([&] {
        SvDeviceSetProjectionMatrix(device_, proj);
        SvRenderStateInit();
        // The second pair of triangles has depth 42250 against 26000 for the first. A sample still
        // taken from cached texels would show 101 in place of 165, or 96 in place of 160 with
        // 16-bit pixels.
        triangles(0.4f, 0.4f);
        depthView();
        triangles(-0.6f, -0.6f);
        depthView();
    });
    EXPECT_NEAR(red(20, 20), expected(-0.6f), 2);
    EXPECT_NEAR(red(470, 100), expected(-0.6f), 2);
}

// Mode 3 takes the 32-bit path of the pixel reader above, and mode 1 the 16-bit path.
INSTANTIATE_TEST_SUITE_P(FrameBufferWidths, SvDepthViewTest, ::testing::Values(3u, 1u));

}  // namespace
