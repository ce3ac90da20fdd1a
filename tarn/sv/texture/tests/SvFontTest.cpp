#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/texture/SvFont.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tools/tarnfixtures/FontBuilder.h"

namespace {

class SvFontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        guest::clearArena();
        area_ = std::make_unique<tarnfix::GuestBuffer>(size_t(2 * 1024 * 1024));
        heap_ = new (heapStorage_) YqHeap(area_->data(), uint32_t(area_->size()), 16);
        YqSetDefaultHeap(heap_);
        SvObjectManager::ClearInstance();
        ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
        SvTextureSystemPreStart();
        ASSERT_EQ(SvTextureSystemCreate(nullptr), 1);
    }
    void TearDown() override {
        SvObjectManager::Destroy();
        SvTextureSystemDestroy();
        YqSetDefaultHeap(nullptr);
        heap_->~YqHeap();
    }
    SvChunkHeader* place(const tarnfix::Chunk& c) {
        buffers_.push_back(std::make_unique<tarnfix::GuestBuffer>(tarnfix::build(c, false)));
        return reinterpret_cast<SvChunkHeader*>(buffers_.back()->data());
    }

    std::unique_ptr<tarnfix::GuestBuffer> area_;
    alignas(YqHeap) unsigned char heapStorage_[sizeof(YqHeap)];
    YqHeap* heap_ = nullptr;
    std::vector<std::unique_ptr<tarnfix::GuestBuffer>> buffers_;
};

// n glyphs of a 1-bit font, w x h: glyph g has only its first pixel set when g is odd.
tarnfix::Bytes oneBitGlyphs(int n, int w, int h) {
    tarnfix::Bytes b(size_t(n * w * h / 8), 0);
    for (int g = 1; g < n; g += 2)
        b[size_t(g * w * h / 8)] = 0x80;
    return b;
}

uint32_t texel(const SvTextureSurface* t, int x, int y) {
    const SvTexLevel& l = t->image->desc.levels[0];
    return reinterpret_cast<const uint32_t*>(l.pixels.get())[y * l.bufferWidth + x];
}

TEST_F(SvFontTest, FixedCellAsciiTexture) {
    auto* ascii = place(tarnfix::fontChunk("HFAS", 16, 16, 2, oneBitGlyphs(96, 16, 16)));
    SvFont font(ascii, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(font.IsCreated());
    ASSERT_NE(font.asciiTexture, nullptr);
    EXPECT_EQ(SvTexImageGetWidth(font.asciiTexture->image), 256u);
    EXPECT_EQ(SvTexImageGetHeight(font.asciiTexture->image), 128u);
    SvGlyphRect r;
    ASSERT_EQ(font.GetAsciiGlyph(&r, ' '), font.asciiTexture);
    // Glyph 95: column 15, row 5.
    EXPECT_FLOAT_EQ(r.left, 240.0f / 256.0f);
    EXPECT_FLOAT_EQ(r.top, 80.0f / 128.0f);
    EXPECT_FLOAT_EQ(r.bottom, 96.0f / 128.0f);
    EXPECT_EQ(font.GetAsciiGlyph(&r, 128), nullptr);
    EXPECT_EQ(font.GetAsciiGlyph(&r, 31), nullptr);
    EXPECT_EQ(font.GetCharWidth('A'), 16);
    // Glyph 1 ('!') at column 1: its first pixel opaque white, the rest untouched.
    EXPECT_EQ(texel(font.asciiTexture, 16, 0), 0xFFFFFFFFu);
    EXPECT_EQ(texel(font.asciiTexture, 17, 0), 0x00FFFFFFu);
    EXPECT_EQ(texel(font.asciiTexture, 0, 0), 0x00FFFFFFu);
    font.SetColorIndex(7);
    EXPECT_EQ(font.colourIndex, 7);
    font.SetColorIndex(16);
    EXPECT_EQ(font.colourIndex, 0);
}

TEST_F(SvFontTest, ProportionalWidthsAreBoundByTheTable) {
    // A width table of three entries for 96 glyphs, and bitmaps for 10 glyphs only.
    auto* ascii = place(tarnfix::fontChunk("HFAS", 8, 8, 2, oneBitGlyphs(10, 8, 8)));
    auto* widths = place(tarnfix::widthChunk({3, 5, 200}));
    SvFont font(ascii, nullptr, nullptr, nullptr, widths);
    ASSERT_TRUE(font.IsCreated());
    EXPECT_EQ(font.GetCharWidth(32), 3);
    EXPECT_EQ(font.GetCharWidth(33), 5);
    EXPECT_EQ(font.GetCharWidth(40), 8);   // past the table: the cell width
    EXPECT_EQ(font.GetCharWidth(128), 8);  // outside the 96-character set
    SvGlyphRect r;
    ASSERT_NE(font.GetAsciiGlyph(&r, '!'), nullptr);
    const float W = 128.0f;
    EXPECT_FLOAT_EQ(r.left, 4.0f / W);  // after glyph 0 (3 wide) and one blank column
    EXPECT_FLOAT_EQ(r.right, 9.0f / W);
    // Glyph 11 has no bitmap in the chunk: it stays blank.
    ASSERT_NE(font.GetAsciiGlyph(&r, 32 + 11), nullptr);
    const int x = int(r.left * W + 0.5f), y = int(r.top * font.asciiTextureHeight + 0.5f);
    EXPECT_EQ(texel(font.asciiTexture, x, y), 0x00FFFFFFu);
    auto* wrongTag = place(tarnfix::fontChunk("HFAS", 8, 8, 2, oneBitGlyphs(96, 8, 8)));
    SvFont bad(ascii, nullptr, nullptr, nullptr, wrongTag);
    EXPECT_TRUE(bad.IsFailed());
}

TEST_F(SvFontTest, AsciiGlyphsOfEachDepthGiveTheirLevels) {
    // 8 x 8 cells of 96 glyphs; glyph 1 (column 1 of a 128-wide texture) gets a first row of
    // `row0` and a row 1 whose first value is all ones. Untouched pixels stay 0x00FFFFFF.
    struct Case {
        uint32_t type;
        std::vector<uint8_t> row0;
        int levels[8];
    } cases[] = {
        {2, {0xA5}, {15, 0, 15, 0, 0, 15, 0, 15}},
        {4, {0xE4, 0x1B}, {15, 9, 5, 0, 0, 5, 9, 15}},
        {8, {0x9F, 0x31, 0x70, 0x0A}, {3, 15, 7, 3, 15, 0, 0, 5}},
        {16, {0x9F, 0x31, 0x70, 0x0A}, {9, 15, 3, 1, 7, 0, 0, 10}},
    };
    for (const Case& c : cases) {
        const size_t stride = c.type * 64 / 16;
        tarnfix::Bytes glyphs(96 * stride, 0);
        std::copy(c.row0.begin(), c.row0.end(), glyphs.begin() + stride);
        glyphs[stride + c.row0.size()] = 0xF0;
        auto* ascii = place(tarnfix::fontChunk("HFAS", 8, 8, c.type, glyphs));
        SvFont font(ascii, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(font.IsCreated()) << c.type;
        for (int x = 0; x < 8; ++x) {
            const uint32_t want =
                c.levels[x] > 0 ? 0x00FFFFFFu | uint32_t(c.levels[x] * 17) << 24 : 0x00FFFFFFu;
            EXPECT_EQ(texel(font.asciiTexture, 8 + x, 0), want) << c.type << " x " << x;
        }
        EXPECT_EQ(texel(font.asciiTexture, 8, 1), 0xFFFFFFFFu) << c.type;
        EXPECT_EQ(texel(font.asciiTexture, 7, 0), 0x00FFFFFFu) << c.type;  // glyph 0 is blank
    }
}

class CountingCache : public SvGlyphCache {
  public:
    int Render(int, uint32_t, uint32_t) override { return ++renders, 1; }
    int renders = 0;
};

TEST_F(SvFontTest, CacheCellsInMortonOrderAndReuse) {
    struct Case {
        int cell, x, y;
    } places[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {3, 1, 1}, {4, 0, 2}, {255, 15, 15}};
    for (const Case& c : places) {
        int x, y;
        SvGlyphCache::CellPlace(c.cell, &x, &y);
        EXPECT_EQ(x, c.x) << c.cell;
        EXPECT_EQ(y, c.y) << c.cell;
    }
    CountingCache cache;
    const int first = cache.Acquire(0x8141, 0);
    ASSERT_GE(first, 0);
    EXPECT_EQ(cache.Acquire(0x8141, 0), first);
    EXPECT_EQ(cache.renders, 1);
    EXPECT_EQ(cache.Find(0x8141, 0), first);
    EXPECT_EQ(cache.Find(0x8141, 1), -1);
    for (uint32_t code = 1; code < 256; ++code)
        ASSERT_GE(cache.Acquire(0x9000 + code, 0), 0) << code;
    // Every cell was used since the last two ageing steps.
    EXPECT_EQ(cache.Acquire(0x7777, 0), -1);
    cache.Age();
    EXPECT_EQ(cache.Acquire(0x7777, 0), -1);
    cache.Age();
    EXPECT_GE(cache.Acquire(0x7777, 0), 0);
}

TEST_F(SvFontTest, ShiftJisGlyphsRenderIntoTheCache) {
    // Block 1 glyph 1 (code 0x8141): a 16 x 16 1-bit bitmap whose first row is full.
    tarnfix::Bytes glyphs(64, 0);
    glyphs[32] = 0xFF;
    glyphs[33] = 0xFF;
    auto* sjis = place(tarnfix::fontChunk("HFSJ", 16, 16, 2, glyphs));
    SvFont font(nullptr, sjis, nullptr, nullptr, nullptr);
    ASSERT_TRUE(font.IsCreated());
    EXPECT_EQ(font.cacheCell, 16);
    EXPECT_EQ(font.cacheSize, 256);
    const int cell = font.PrepareSjis(0x8141);
    ASSERT_GE(cell, 0);
    EXPECT_EQ(font.textureDirty, 1);
    SvGlyphRect r;
    ASSERT_EQ(font.GetSjisGlyph(&r, 0x8141), font.cacheTexture);
    int x, y;
    SvGlyphCache::CellPlace(cell, &x, &y);
    EXPECT_FLOAT_EQ(r.left, x * 16.0f / 256.0f);
    EXPECT_EQ(font.cachePixels[(y * 16) * 256 + x * 16 + 3], 0xFFFFFFFFu);
    EXPECT_EQ(font.cachePixels[(y * 16 + 1) * 256 + x * 16 + 3], 0x00FFFFFFu);
    // The texture takes the cache's pixels at the upload.
    EXPECT_EQ(texel(font.cacheTexture, x * 16 + 3, y * 16), 0u);
    EXPECT_EQ(font.Upload(), 1);
    EXPECT_EQ(texel(font.cacheTexture, x * 16 + 3, y * 16), 0xFFFFFFFFu);
    EXPECT_EQ(font.GetSjisGlyph(&r, 0x8142), nullptr);
    // A code past the chunk's bitmaps has no glyph.
    EXPECT_EQ(font.PrepareSjis(0x8241), -1);
}

}  // namespace
