/*
 * Checks how the system font answers glyph lookups from two sources: pages pre-rendered in a font
 * data pack, and a cache that renders a missing character through the font library on first use.
 * The top four bits of a glyph's entry give its page, where page 6 is the cache, and the lowest
 * bit is set for a glyph that was found. RenderCount tells the two sources apart, since only the
 * cache raises it. The last tests cover damaged packs and a font that cannot be opened or read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/io/Io.h"
#include "standard/sys/FileDevice.h"

#include "standard/sys/SystemFont.h"
#include "standard/sys/tests/FontTestSupport.h"

namespace {

class SystemFontTest : public FontTestBase {};

// The 4-bit pixels of a cell of a page.
std::vector<uint8_t> CellBytes(int32_t page, const GlyphInfo& g) {
    FontPage p;
    gSystemFont->GetPage(page, &p);
    std::vector<uint8_t> out;
    const auto* image = static_cast<const uint8_t*>(p.image);
    // Bottom is exclusive, and a row takes 256 bytes for 512 pixels.
    for (int32_t y = g.top; y < g.bottom; ++y) {
        // A byte holds two pixels, so the columns are halved and the right edge is rounded up:
        // left 0 and right 15 read bytes 0 to 7, the last one holding pixel 14 and its neighbour.
        for (int32_t x = g.left / 2; x < (g.right + 1) / 2; ++x) {
            out.push_back(image[y * 256 + x]);
        }
    }
    return out;
}

}  // namespace

TEST_F(SystemFontTest, PreRenderedGlyphsNeverCallTheLibrary) {
    GlyphInfo g{};
    gSystemFont->GetGlyph('A', &g);
    EXPECT_EQ(g.entry, 0u);  // not ready: all zeros
    LoadPack(stdfix::sampleFontData());
    ASSERT_TRUE(gSystemFont->IsReady());
    for (uint16_t c : {u'A', u'z', u'~', u'7'}) {
        gSystemFont->GetGlyph(c, &g);
        EXPECT_EQ(g.entry & 1, 1u);
        // In the sample pack '7' lies on page 1 and the other three characters on page 0.
        EXPECT_EQ(g.entry >> 28, c == u'7' ? 1u : 0u);
        EXPECT_GT(g.width, 0);
    }
    EXPECT_EQ(gSystemFont->RenderCount(), 0);
}

TEST_F(SystemFontTest, TheBuildersPagesMatchTheCache) {
    // 'B' rendered by the cache into cell 0 matches 'B' pre-rendered into cell 0 of page 0.
    LoadPack(stdfix::fontDataPack({{0, u"B"}}));
    GlyphInfo pre{};
    gSystemFont->GetGlyph('B', &pre);
    // The pixels are copied out now because the next LoadPack replaces the pages.
    const std::vector<uint8_t> prePixels = CellBytes(0, pre);
    // This pack has only 'A', so 'B' is no longer pre-rendered and has to come from the cache.
    LoadPack(stdfix::fontDataPack({{0, u"A"}}));
    Reload();
    GlyphInfo cached{};
    gSystemFont->GetGlyph('B', &cached);
    EXPECT_EQ(gSystemFont->RenderCount(), 1);
    EXPECT_EQ(cached.entry >> 28, 6u);
    EXPECT_EQ(cached.cell, 0);
    // The page bits are masked off, as they must differ (0 against 6); the other 28 bits have to
    // agree.
    EXPECT_EQ(cached.entry & 0x0fffffff, pre.entry & 0x0fffffff);
    EXPECT_EQ(CellBytes(6, cached), prePixels);
    // Two blank cells would compare equal as well, so at least one pixel byte must be non-zero for
    // the match to mean anything.
    bool inked = false;
    for (uint8_t b : prePixels) {
        inked = inked || b != 0;
    }
    EXPECT_TRUE(inked);
}

TEST_F(SystemFontTest, CachedGlyphsRenderOnceAndAgainAfterReload) {
    LoadPack(stdfix::sampleFontData());
    GlyphInfo first{};
    gSystemFont->GetGlyph(0x3042, &first);  // not pre-rendered
    EXPECT_EQ(gSystemFont->RenderCount(), 1);
    EXPECT_EQ(first.entry >> 28, 6u);
    GlyphInfo again{};
    gSystemFont->GetGlyph(0x3042, &again);
    EXPECT_EQ(gSystemFont->RenderCount(), 1);
    Reload();
    EXPECT_EQ(gSystemFont->RenderCount(), 2);  // the cell's character is rendered at the load
    GlyphInfo reloaded{};
    gSystemFont->GetGlyph(0x3042, &reloaded);
    EXPECT_EQ(gSystemFont->RenderCount(), 2);
    // The character keeps its cell and entry across the reload, although its pixels are rendered
    // anew.
    EXPECT_EQ(reloaded.cell, first.cell);
    EXPECT_EQ(reloaded.entry, first.entry);
}

TEST_F(SystemFontTest, SpacesAreHalfWidthAndHighPagesAnswerPageZero) {
    LoadPack(stdfix::fontDataPack({}));
    // With the fixture's font the widest glyph is 16, so both the ASCII space and the ideographic
    // space 0x3000 are 8 wide, and the rest of the cell counts as remaining.
    const int32_t half = gSystemFont->MaxGlyphWidth() / 2;
    for (uint16_t c : {uint16_t{0x20}, uint16_t{0x3000}}) {
        GlyphInfo g{};
        gSystemFont->GetGlyph(c, &g);
        EXPECT_EQ(g.width, half) << c;
        EXPECT_EQ(g.bearing, 0);
        EXPECT_EQ(g.spacing, 0);
        EXPECT_EQ(g.remaining, gSystemFont->CellWidth() - half);
    }
    FontPage p0;
    FontPage p7;
    gSystemFont->GetPage(0, &p0);
    // Page 7 lies past the cache page 6 and gets the image of page 0 instead of a null pointer.
    gSystemFont->GetPage(7, &p7);
    EXPECT_NE(p0.image, nullptr);
    EXPECT_EQ(p7.image, p0.image);
    EXPECT_EQ(p7.width, 512);
    gSystemFont->Unload();
    gSystemFont->GetPage(0, &p0);
    // After Unload the size is still filled in, so a caller has to test the image pointer and not
    // the width.
    EXPECT_EQ(p0.image, nullptr);
    EXPECT_EQ(p0.width, 512);
}

TEST_F(SystemFontTest, AFullCacheTakesCellZeroAndForgetsItsCharacter) {
    LoadPack(stdfix::fontDataPack({}));
    const int32_t cells = gSystemFont->CacheLayout().cellCount;
    ASSERT_GT(cells, 0);
    ASSERT_LE(cells, 650);
    // The pack is empty, so each new character costs one render, and cells are handed out in order
    // from 0. The run starts at 0x4E00 and stays clear of 0x3042, which is therefore new to the
    // full cache below.
    for (int32_t i = 0; i < cells; ++i) {
        GlyphInfo g{};
        gSystemFont->GetGlyph(static_cast<uint16_t>(0x4E00 + i), &g);
        ASSERT_EQ(g.cell, i);
    }
    EXPECT_EQ(gSystemFont->RenderCount(), cells);
    GlyphInfo next{};
    gSystemFont->GetGlyph(0x3042, &next);
    EXPECT_EQ(next.cell, 0);
    // The index entry of the displaced character must be cleared, or a lookup would return the
    // cell that now shows 0x3042.
    EXPECT_EQ(gSystemFont->IndexEntry(0x4E00), 0u);
    // The evicted character is rendered again when asked, into the first free-or-own cell.
    GlyphInfo evicted{};
    gSystemFont->GetGlyph(0x4E00, &evicted);
    // The count is one render for each cell of the fill, one for 0x3042 and one for 0x4E00 coming
    // back. That last one displaces 0x3042 in turn, as its cleared entry shows.
    EXPECT_EQ(gSystemFont->RenderCount(), cells + 2);
    EXPECT_EQ(evicted.entry & 1, 1u);
    EXPECT_EQ(gSystemFont->IndexEntry(0x3042), 0u);
}

TEST_F(SystemFontTest, DamagedFontDataLeavesTheFontNotReady) {
    stdfix::Bytes pack = stdfix::sampleFontData();
    ASSERT_FALSE(pack.empty());
    // Half a pack ends before its data does, while the flipped copy below keeps its full length
    // and fails on a single changed byte.
    stdfix::Bytes cut(pack.begin(), pack.begin() + static_cast<long>(pack.size() / 2));
    LoadPack(cut);
    EXPECT_FALSE(gSystemFont->IsReady());
    stdfix::Bytes flipped = pack;
    flipped[flipped.size() - 20] ^= 0xff;  // a gzip trailer byte of the last page
    LoadPack(flipped);
    EXPECT_FALSE(gSystemFont->IsReady());
    // A good pack still loads after two failures, so a failed load does not block the next one.
    LoadPack(pack);
    EXPECT_TRUE(gSystemFont->IsReady());
}

// The font comes from the system's flash through the file device's synchronous calls; a font
// the device cannot open or read leaves the library's error and no font.
TEST_F(SystemFontTest, TheFontIsReadThroughTheFileDevice) {
    EXPECT_TRUE(gSystemFont->IsFontOpen());
    EXPECT_EQ(gSystemFont->LastError(), 0u);
    EXPECT_EQ(gSystemFont->MaxGlyphWidth(), 16);
    EXPECT_EQ(gSystemFont->MaxGlyphHeight(), 17);
    namespace fs = std::filesystem;
    const fs::path font = "opentype/ipafont-gothic/ipag.ttf";
    std::ifstream in(fs::path(host::deviceRoot("flash0:")) / font, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Makes sure the real font was read, since the shortened copy is cut from these bytes.
    ASSERT_GT(bytes.size(), 100000u);
    const fs::path missing = fs::path(TEST_TMP_ROOT) / "flash-missing";
    const fs::path cut = fs::path(TEST_TMP_ROOT) / "flash-cut";
    fs::create_directories(missing);
    fs::create_directories(cut / font.parent_path());
    // The temporary stream closes at the end of this statement, so the shortened font is fully on
    // disk before it is opened.
    std::ofstream(cut / font, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    const std::string flash = host::deviceRoot("flash0:");
    // Without a device or without the file the open fails, and both give 0x80460005. The half font
    // can be opened but not read in full, which gives 0x80460007.
    const struct {
        const char* what;
        std::string folder;
        bool device;
        uint32_t error;
    } cases[] = {{"no file device", flash, false, 0x80460005u},
                 {"no font file", missing.string(), true, 0x80460005u},
                 {"font cut short", cut.string(), true, 0x80460007u}};
    for (const auto& c : cases) {
        HeapScope scope(heap_);
        delete gSystemFont;
        ASSERT_TRUE(host::mapDevice("flash0:", c.folder));
        // The device pointer is kept aside and put back right after Init, so only the opening of
        // the font runs without it.
        FileDevice* device = gFileDevice;
        if (!c.device) {
            gFileDevice = nullptr;
        }
        gSystemFont = new SystemFont;
        gSystemFont->Init();
        gFileDevice = device;
        // Init completes even when the font fails, so IsInitialised says nothing about the font;
        // IsFontOpen does.
        EXPECT_TRUE(gSystemFont->IsInitialised()) << c.what;
        EXPECT_FALSE(gSystemFont->IsFontOpen()) << c.what;
        EXPECT_EQ(gSystemFont->LastError(), c.error) << c.what;
    }
    // Maps the real flash folder again in place of the last case's shortened one.
    ASSERT_TRUE(host::mapDevice("flash0:", flash));
}
