/*
 * Tests the texture side of the graphics system: decoding format words, creating units from
 * memory, files, CLUTs and parameters, and drawing with the results. Tests that need the device
 * call startTextures, which links the object and texture layers before the system starts; units
 * are then held directly or through reference-counted textures and surfaces. Failures are checked
 * by the severity and code of a report, and lifetimes by the system's unitCount and the live-block
 * count in word 4 of the texture statistics. Drawing tests bind or list textures, execute
 * primitives inside frame() and read pixels back with shown().
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/SvTexImageBind.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/object/SvObjectRegistry.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tarn/sv/texture/SvTarget.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/sv/texture/SvTextureUnit.h"
#include "tarn/yq/YqHeap.h"
#include "tools/tarnfixtures/GimBuilder.h"

using namespace tarnfix;

namespace {

class SvTextureTest : public svtest::GraphicsFixture {
  protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        defaultArea_ = std::make_unique<GuestBuffer>(0x40000);
        // The heap object is built in place inside the fixture while the memory it manages is
        // guest memory, so TearDown must end it with an explicit destructor call and not with
        // delete.
        defaultHeap_ = new (heapStorage_) YqHeap(defaultArea_->data(), 0x40000, 16);
        YqSetDefaultHeap(defaultHeap_);
    }
    // The base teardown runs first, while the layers and the default heap are still installed. The
    // default heap is then unset before its destructor runs, so no allocation can reach a dead
    // heap; defaultArea_ outlives both because it is a member.
    void TearDown() override {
        GraphicsFixture::TearDown();
        SvSetObjectLayer(nullptr);
        SvSetTextureLayer(nullptr);
        YqSetDefaultHeap(nullptr);
        defaultHeap_->~YqHeap();
    }
    // The graphics system with the object layer, the texture system and a 256 KB texture heap.
    void startTextures(uint32_t textureHeap = 0x40000, int expected = 1) {
        startProcess();
        svtest::testConfig(config_, 3);
        config_.word[7] = 0x20000;
        config_.word[8] = textureHeap;
        // Both layers are linked before the work size is asked for, so that the size query and
        // SvSystemInit see the same set of layers.
        SvLinkObjectLayer();
        SvLinkTextureLayer();
        // Assigning block_ releases the block of an earlier start, so a test that starts twice
        // must call SvSystemTerm in between.
        block_ = std::make_unique<GuestBuffer>(SvSystemGetWorkSize(&config_));
        // A failed assertion returns only from this helper: the test itself would go on with
        // device_ not updated.
        ASSERT_EQ(SvSystemInit(&config_, block_->data()), expected);
        device_ = SvGetDevice();
    }
    // Allocation and creation are separate steps, and a failed creation still hands back the unit.
    // The caller checks IsFailed and has to dispose of the unit in either case. Null pixels are
    // accepted.
    SvTextureUnit* memoryUnit(uint32_t w, uint32_t h, int32_t format, const void* pixels) {
        SvTextureUnit* u = SvTextureUnitAllocate();
        SvTextureUnitCreate(u, SvTextureSystemGet(), w, h, format, pixels);
        return u;
    }
    std::unique_ptr<GuestBuffer> defaultArea_;
    alignas(YqHeap) unsigned char heapStorage_[sizeof(YqHeap)];
    YqHeap* defaultHeap_ = nullptr;
};

// Describes a surface chunk around a picture filled with one 32-bit colour. Red is the lowest
// byte, so 0xFF0000FF is opaque red and 0xFF00FF00 opaque green. The result still has to go
// through build() to become file bytes.
Chunk surface32(int w, int h, uint32_t colour) {
    GimImage g;
    g.format = 3;
    g.width = w;
    g.height = h;
    g.texels.assign(size_t(w) * h, colour);
    return htsf(gim(g));
}

// Decoding needs no device, so this is a plain test. The upper digits can add bits to the code
// while the texel size stays: 0x02 gives 65 with 32 bits, and 0x1002 gives 65 | 0x800000, still
// with 32. A known low part is not enough: 0x2002 and 0x6100 are refused although 0x02 and 0x100
// are accepted.
TEST(SvTextureFormat, DecodesTheFormatWord) {
    struct Case {
        int32_t format;
        int ok;
        uint32_t code, bits;
    };
    const Case cases[] = {
        {0x100, 1, 1, 4},
        {0x200, 1, 17, 8},
        {0x01, 1, 33, 16},
        {0x02, 1, 65, 32},
        {0x04, 1, 66, 32},
        {0x13, 1, 66, 32},
        {0x05, 1, 36, 16},
        {0x06, 1, 34, 16},
        {0x07, 1, 37, 16},
        {0x08, 1, 67, 32},
        {0x09, 1, 35, 16},
        {0x10, 1, 17, 8},
        {0x11, 1, 18, 16},
        {0x1002, 1, 65 | 0x800000, 32},
        {0x4002, 1, 65 | 0x800000, 32},
        {0x3001, 1, 33 | 0x400000, 16},
        {0x5002, 1, 65 | 0x80000, 32},
        {0x03, 0, 0, 0},
        {0x2002, 0, 0, 0},
        {0x00, 0, 0, 0},
        {0x6100, 0, 0, 0},
    };
    for (const Case& c : cases) {
        uint32_t code = 0, bits = 0;
        EXPECT_EQ(SvDecodeTextureFormat(c.format, &code, &bits), c.ok) << std::hex << c.format;
        if (c.ok) {
            EXPECT_EQ(code, c.code) << std::hex << c.format;
            EXPECT_EQ(bits, c.bits) << std::hex << c.format;
        }
    }
}

// Every format the decoder accepts makes a memory texture the GE can sample: the 32-bit kinds as
// 8-8-8-8, the 16-bit kinds without a layout of their own as the one below them (0x22 as
// 5-5-5-1, 0x24 as 4-4-4-4) and the 16-bit kind 0x12 as the 16-bit mode of the depth view.
TEST_F(SvTextureTest, EveryDecodedMemoryFormatCreatesASampleableUnit) {
    startTextures();
    struct Case {
        int32_t format;
        uint32_t bits;
        uint16_t psm;
    };
    const Case cases[] = {
        {0x01, 16, 1}, {0x02, 32, 3}, {0x04, 32, 3}, {0x13, 32, 3},   {0x05, 16, 2},
        {0x06, 16, 1}, {0x07, 16, 0}, {0x08, 32, 3}, {0x09, 16, 2},   {0x10, 8, 5},
        {0x11, 16, 6}, {0x100, 4, 4}, {0x200, 8, 5}, {0x1002, 32, 3},
    };
    for (const Case& c : cases) {
        reports_.clear();
        SvTextureUnit* u = memoryUnit(16, 16, c.format, nullptr);
        EXPECT_FALSE(u->IsFailed()) << std::hex << c.format;
        EXPECT_EQ(u->bits, c.bits) << std::hex << c.format;
        EXPECT_EQ(u->image.desc.psm, c.psm) << std::hex << c.format;
        // The first block holds exactly the texels, without padding: 256 texels take 128 bytes at
        // 4 bits, 512 at 16 bits and 1024 at 32 bits.
        EXPECT_EQ(YqHeapGetBlockSize(u->blocks[0]), 16u * 16u * c.bits / 8u)
            << std::hex << c.format;
        SvTextureUnitDestroy(u, 1);
    }
}

TEST_F(SvTextureTest, MemoryTexturesTakeTheirPixelsFromTheTextureHeapAndSerialsFromTen) {
    startTextures();
    EXPECT_EQ(SvTextureSystemIsLive(), 1);
    EXPECT_EQ(SvTextureSystemGetHeap(), SvGetTextureHeap());
    std::vector<uint32_t> pixels(64 * 64, 0xFF3366CCu);
    SvTextureUnit* a = memoryUnit(64, 64, 0x02, pixels.data());
    ASSERT_FALSE(a->IsFailed());
    EXPECT_EQ(a->serial, 10u);
    EXPECT_EQ(YqHeapGetBlockSize(a->blocks[0]), 16384u);
    // The mask covers four flag bits, and 0x400 is absent from the expected value, so that bit
    // must be clear.
    EXPECT_EQ(a->flags & 0x3C00u, 0x2000u | 0x1000u | 0x800u);
    EXPECT_EQ(std::memcmp(a->blocks[0], pixels.data(), 16384), 0);
    SvTextureUnit* b = memoryUnit(16, 16, 0x02, nullptr);
    EXPECT_EQ(b->serial, 11u);
    EXPECT_EQ(SvTextureSystemGet()->unitCount, 2);
    SvTextureStats stats{};
    ASSERT_EQ(SvGetTextureStats(&stats), 1);
    EXPECT_EQ(stats.words[4], 2u);  // two live blocks in the texture heap

    // Invalid formats fail before anything is allocated.
    struct Bad {
        int32_t format;
        int code;
    };
    for (const Bad& bad : {Bad{0x03, 38}, Bad{0x2002, 38}, Bad{0x100002, 40}}) {
        // Two cases expect the same code 38, so the log is emptied each time; otherwise the report
        // for 0x03 would also satisfy 0x2002.
        reports_.clear();
        SvTextureUnit* u = memoryUnit(64, 64, bad.format, nullptr);
        EXPECT_TRUE(u->IsFailed()) << std::hex << bad.format;
        EXPECT_TRUE(reports_.hasObject(3, bad.code)) << std::hex << bad.format;
        // A failed unit is destroyed like a good one, and unitCount must still be 2 afterwards,
        // for a and b.
        SvTextureUnitDestroy(u, 1);
    }
    EXPECT_EQ(SvTextureSystemGet()->unitCount, 2);
    // Reload copies new pixels; a locked unit refuses it.
    std::vector<uint32_t> other(16 * 16, 0x01020304u);
    EXPECT_EQ(SvTextureUnitReload(b, other.data(), 0), 1);
    EXPECT_EQ(static_cast<uint32_t*>(b->blocks[0])[255], 0x01020304u);
    uint32_t w = 0, h = 0, bw = 0;
    EXPECT_NE(SvTextureUnitLock(b, 0, &w, &h, &bw), nullptr);
    EXPECT_EQ(w, 16u);
    EXPECT_EQ(SvTextureUnitReload(b, other.data(), 0), 0);
    EXPECT_TRUE(reports_.hasObject(3, 47));
    // The first call balances the lock; the second finds nothing locked and is reported with code
    // 48.
    SvTextureUnitUnlock(b);
    SvTextureUnitUnlock(b);
    EXPECT_TRUE(reports_.hasObject(3, 48));
    SvTextureUnitDestroy(a, 1);
    SvTextureUnitDestroy(b, 1);
    ASSERT_EQ(SvGetTextureStats(&stats), 1);
    EXPECT_EQ(stats.words[4], 0u);
    EXPECT_EQ(SvTextureSystemGet()->unitCount, 0);
}

TEST_F(SvTextureTest, ALiveUnitAtShutDownIsReported) {
    startTextures();
    // The live system is registered by its tag until it goes.
    EXPECT_EQ(SvObjectRegistryFind("HTXS"), SvTextureSystemGet());
    SvTextureUnit* u = memoryUnit(8, 8, 0x02, nullptr);
    ASSERT_FALSE(u->IsFailed());
    SvSystemTerm();
    device_ = nullptr;
    EXPECT_TRUE(reports_.hasObject(2, 26));
    EXPECT_EQ(SvTextureSystemIsLive(), 0);
    EXPECT_EQ(SvObjectRegistryFind("HTXS"), nullptr);
    EXPECT_EQ(SvObjectRegistryIsStarted(), 0);
    // The texture system that would destroy the unit has gone, so the unit's memory is given back
    // directly instead of through SvTextureUnitDestroy.
    YqFree(u);
}

TEST_F(SvTextureTest, TextureFilesGiveOneSharedUnitPerSurface) {
    startTextures();
    GuestBuffer file(build(htex({surface32(8, 8, 0xFF0000FFu), surface32(16, 8, 0xFF00FF00u)})));
    auto* chunk = file.as<SvChunkHeader>();
    SvTexture* t = SvTextureCreateFromChunk(chunk);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::memcmp(t->tag, "HTEX", 4), 0);
    EXPECT_TRUE(t->IsCreated());
    ASSERT_EQ(t->count, 2);
    EXPECT_EQ(SvTexImageGetWidth(t->images[1]), 16u);
    EXPECT_EQ(t->units[0]->refCount, 1);
    EXPECT_EQ(SvTextureSystemGet()->unitCount, 2);
    ASSERT_EQ(SvTextureBind(t), 1);
    EXPECT_EQ(SvTextureListCount(), 2);
    EXPECT_EQ(SvTextureListGetImage(1), t->images[1]);
    // Valid entries of a two-surface texture are 0 and 1, so 2 is the first index past the end.
    EXPECT_EQ(SvTextureBindEntry(t, 2), 0);
    EXPECT_TRUE(reports_.hasObject(3, 58));
    // A copy shares the units and outlives its source; the last holder destroys each unit.
    SvTexture* copy = SvTextureCreateCopy(t);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->units[1], t->units[1]);
    EXPECT_EQ(t->units[1]->refCount, 2);
    delete t;
    EXPECT_EQ(SvTextureSystemGet()->unitCount, 2);
    EXPECT_EQ(copy->units[0]->refCount, 1);
    EXPECT_EQ(SvTexImageGetWidth(copy->images[0]), 8u);
    delete copy;
    EXPECT_EQ(SvTextureSystemGet()->unitCount, 0);
    SvTextureStats stats{};
    ASSERT_EQ(SvGetTextureStats(&stats), 1);
    EXPECT_EQ(stats.words[4], 0u);
}

TEST_F(SvTextureTest, BadTextureFilesFail) {
    startTextures();
    // The terminator chunk is the sole child, so this texture has no surface. The other two cases
    // hold a good 8 x 8 surface and differ from a valid file just by the version or by one letter
    // of the tag.
    Chunk empty = htex({Chunk{"EOFC", {}, {}, 0, 1, false}});
    Chunk old = htex({surface32(8, 8, 0)});
    old.version = 0;
    Chunk wrong = htex({surface32(8, 8, 0)});
    wrong.tag = "HTEY";
    struct Case {
        Chunk chunk;
        int severity, code;
    };
    const Case cases[] = {{empty, 1, 32}, {old, 3, 28}, {wrong, 3, 29}};
    for (const Case& c : cases) {
        reports_.clear();
        GuestBuffer file(build(c.chunk));
        EXPECT_EQ(SvTextureCreateFromChunk(file.as<SvChunkHeader>()), nullptr) << c.code;
        EXPECT_TRUE(reports_.hasObject(c.severity, c.code)) << c.code;
    }
    EXPECT_EQ(SvTextureSystemGet()->unitCount, 0);
}

TEST_F(SvTextureTest, CluttedCopiesNeedAnEntryPerSurfaceAndRedirectsRestore) {
    startTextures();
    GuestBuffer file(build(htex({surface32(8, 8, 0xFF0000FFu), surface32(8, 8, 0xFF00FF00u)})));
    SvTexture* t = SvTextureCreateFromChunk(file.as<SvChunkHeader>());
    ASSERT_NE(t, nullptr);
    // The texture has two surfaces: this CLUT file falls one table short, and the next one matches
    // exactly.
    GuestBuffer one(build(hclt({hcsf(gimPalette(3, std::vector<uint32_t>(16, 1)))})));
    GuestBuffer two(build(hclt({hcsf(gimPalette(3, std::vector<uint32_t>(16, 2))),
                                hcsf(gimPalette(3, std::vector<uint32_t>(16, 3)))})));
    auto* few = new SvClut(one.as<SvChunkHeader>());
    auto* enough = new SvClut(two.as<SvChunkHeader>());
    ASSERT_EQ(few->count, 1);
    ASSERT_EQ(enough->count, 2);
    YqHeapStats before{}, after{};
    YqHeapGetStats(SvGetSystemHeap(), &before);
    EXPECT_EQ(SvTextureCreateWithCluts(t, few), nullptr);
    EXPECT_TRUE(reports_.hasObject(3, 33));
    YqHeapGetStats(SvGetSystemHeap(), &after);
    EXPECT_EQ(after.usedCount, before.usedCount);  // nothing allocated
    SvTexture* swapped = SvTextureCreateWithCluts(t, enough);
    ASSERT_NE(swapped, nullptr);
    EXPECT_EQ(swapped->units[1], t->units[1]);
    EXPECT_EQ(swapped->cluts[1], enough->images[1]);
    // Redirect one texture's tables, then give every entry its own back.
    SvTextureSetClutFrom(t, enough);
    EXPECT_EQ(t->cluts[0], enough->images[0]);
    SvTextureSetEntryClutFrom(t, 1, enough, 0);
    EXPECT_EQ(t->cluts[1], enough->images[0]);
    SvTextureSetClutFrom(t, nullptr);
    EXPECT_EQ(t->cluts[0], &t->units[0]->clut);
    EXPECT_EQ(t->cluts[1], &t->units[1]->clut);
    // One CLUT surface for every entry, or for one; null gives each its own table back.
    GuestBuffer single(build(hcsf(gimPalette(3, std::vector<uint32_t>(16, 4)))));
    auto* surface = new SvClutSurface(single.as<SvChunkHeader>());
    ASSERT_NE(surface->unit, nullptr);
    SvTextureSetClutSurface(t, surface);
    EXPECT_EQ(t->cluts[0], &surface->unit->clut);
    EXPECT_EQ(t->cluts[1], &surface->unit->clut);
    // Null for a single entry restores that entry alone; entry 1 keeps the shared surface until
    // the call for the whole texture.
    SvTextureSetEntryClutSurface(t, 0, nullptr);
    EXPECT_EQ(t->cluts[0], &t->units[0]->clut);
    EXPECT_EQ(t->cluts[1], &surface->unit->clut);
    SvTextureSetClutSurface(t, nullptr);
    EXPECT_EQ(t->cluts[1], &t->units[1]->clut);
    // By now no entry of t points at this surface's table. The swapped texture still points into
    // the images of enough, so it is deleted before enough.
    delete surface;
    delete swapped;
    delete t;
    delete few;
    delete enough;
    EXPECT_EQ(SvTextureSystemGet()->unitCount, 0);
}

TEST_F(SvTextureTest, BoundEntriesAreWhatTheDrawCodeSamples) {
    startTextures();
    GuestBuffer file(build(htex({surface32(8, 8, 0xFF0000FFu), surface32(8, 8, 0xFF00FF00u)})));
    SvTexture* t = SvTextureCreateFromChunk(file.as<SvChunkHeader>());
    ASSERT_NE(t, nullptr);
    // Draws one 8 x 8 quad at (x, 0) from its two opposite corners, with texture coordinates
    // running from 0 to 1 and white vertices, so the texel colour arrives unchanged. The texture
    // argument is an index into the currently bound list, not a handle, which is why binding has
    // to come first.
    const auto sprite = [](int texture, float x) {
        SvPrimRecord s;
        SvPrimRecord::Init(&s, 21, 0);
        SvPrimRecord::SetTexture(&s, texture);
        SvTexturedVertex v[2] = {{0, 0, 0xFFFFFFFF, x, 0, 0}, {1, 1, 0xFFFFFFFF, x + 8, 8, 0}};
        SvPrimRecord::AddTextured(&s, v, 2, 2, nullptr);
        SvPrimRecord::Terminate(&s);
        SvPrimRecord::Execute(&s, nullptr);
    };
    frame([&] {
        ASSERT_EQ(SvTextureBind(t), 1);
        sprite(0, 0);
        sprite(1, 16);
    });
    // The samples lie inside the two quads, which span 0 to 8 and 16 to 24 across; the mask drops
    // the alpha byte.
    EXPECT_EQ(shown(4, 4) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(shown(20, 4) & 0xFFFFFF, 0x00FF00u);
    frame([&] {
        ASSERT_EQ(SvTextureBindEntry(t, 1), 1);  // entry 1 alone, as texture 0
        sprite(0, 32);
    });
    EXPECT_EQ(shown(36, 4) & 0xFFFFFF, 0x00FF00u);
    delete t;
}

TEST_F(SvTextureTest, FramesBeginWithOneOnlyWhileTheTextureSystemIsLive) {
    startTextures();
    EXPECT_EQ(SvBeginFrame(), 1);
    SvEndFrame();
    SvFinishFrame();
    SvSystemTerm();
    device_ = nullptr;
    // A texture heap too small to format: the system is not started, the frame still runs.
    startTextures(64, 0);
    EXPECT_TRUE(reports_.hasObject(4, 3));
    EXPECT_EQ(SvTextureSystemIsLive(), 0);
    EXPECT_EQ(SvGetTextureHeap(), nullptr);
    // Green is set as the clear colour so that the later pixel check proves the frame ran although
    // SvBeginFrame returned 0.
    SvSetClearColor(0xFF00FF00u);
    EXPECT_EQ(SvBeginFrame(), 0);
    SvClearScreen();
    SvEndFrame();
    SvFinishFrame();
    SvFrameFlip();
    EXPECT_EQ(shown(10, 10) & 0xFFFFFF, 0x00FF00u);
    SvTextureStats stats{};
    EXPECT_EQ(SvGetTextureStats(&stats), 0);
}

TEST_F(SvTextureTest, IndexedMemoryTexturesTakeTheirColoursFromAConvertedClut) {
    startTextures();
    // Two 4-bit indices share a byte, so 256 texels take 128 bytes, and 0x11 sets both halves to
    // 1.
    std::vector<uint8_t> indices(16 * 16 / 2, 0x11);  // every texel index 1
    SvTextureUnit* u = memoryUnit(16, 16, 0x100, indices.data());
    ASSERT_FALSE(u->IsFailed());
    EXPECT_EQ(YqHeapGetBlockSize(u->blocks[0]), 128u);
    GuestBuffer colours(16 * 4);
    // Entry 1 is green and the other fifteen are red, so reading a wrong index would show in the
    // final pixel.
    for (uint32_t i = 0; i < 16; ++i)
        colours.as<uint32_t>()[i] = i == 1 ? 0xFF00FF00u : 0xFF0000FFu;
    SvClutImage palette{};
    ASSERT_EQ(SvClutImageCreate(&palette, 8, 16), 1);
    SvClutImageSetData(&palette, colours.data());
    ASSERT_EQ(SvTextureUnitConvert(u, &palette), 1);
    EXPECT_NE(u->flags & kSvUnitHasClut, 0u);
    EXPECT_GE(YqHeapGetBlockSize(u->blocks[1]), 64u);
    colours.as<uint32_t>()[1] = 0;  // the unit keeps its own copy
    // The pair points at members of the unit, so the unit must stay alive until the frame has been
    // drawn.
    const SvTexturePair pair{&u->image, &u->clut};
    frame([&] {
        SvTextureListSet(&pair, 1);
        SvPrimRecord s;
        SvPrimRecord::Init(&s, 21, 0);
        SvPrimRecord::SetTexture(&s, 0);
        SvTexturedVertex v[2] = {{0, 0, 0xFFFFFFFF, 0, 0, 0}, {1, 1, 0xFFFFFFFF, 16, 16, 0}};
        SvPrimRecord::AddTextured(&s, v, 2, 2, nullptr);
        SvPrimRecord::Terminate(&s);
        SvPrimRecord::Execute(&s, nullptr);
    });
    EXPECT_EQ(shown(8, 8) & 0xFFFFFF, 0x00FF00u);
    SvTextureUnitDestroy(u, 1);
    SvTextureStats stats{};
    ASSERT_EQ(SvGetTextureStats(&stats), 1);
    EXPECT_EQ(stats.words[4], 0u);  // both blocks returned
}

}  // namespace

namespace {

// Draws like the sprite lambda above, with a free position and size: the quad covers x to x + size
// and y to y + size, and the whole texture is stretched over it. The texture argument indexes the
// current list, so the list must be set before the call.
void texturedQuad(int texture, float x, float y, float size) {
    SvPrimRecord s;
    SvPrimRecord::Init(&s, 21, 0);
    SvPrimRecord::SetTexture(&s, texture);
    SvTexturedVertex v[2] = {{0, 0, 0xFFFFFFFF, x, y, 0},
                             {1, 1, 0xFFFFFFFF, x + size, y + size, 0}};
    SvPrimRecord::AddTextured(&s, v, 2, 2, nullptr);
    SvPrimRecord::Terminate(&s);
    SvPrimRecord::Execute(&s, nullptr);
}

TEST_F(SvTextureTest, SurfacesShareUnitsWithTextures) {
    startTextures();
    GuestBuffer file(build(htex({surface32(8, 8, 0xFF0000FFu), surface32(16, 8, 0xFF00FF00u)})));
    SvTexture* t = SvTextureCreateFromChunk(file.as<SvChunkHeader>());
    ASSERT_NE(t, nullptr);
    GuestBuffer one(build(surface32(4, 4, 0xFFFF0000u)));
    SvTextureSurface* own = SvTextureSurfaceCreateFromChunk(one.as<SvChunkHeader>());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(std::memcmp(own->tag, "HTSF", 4), 0);
    EXPECT_TRUE(own->IsCreated());
    EXPECT_EQ(own->unit->refCount, 1);
    EXPECT_EQ(SvTexImageGetWidth(own->image), 4u);
    EXPECT_EQ(SvTextureSystemGet()->unitCount, 3);

    // Entry N of an N-entry texture has no unit to share.
    EXPECT_EQ(SvTextureSurfaceCreateFromTexture(t, 2), nullptr);
    EXPECT_TRUE(reports_.hasObject(3, 58));
    SvTextureSurface* second = SvTextureSurfaceCreateFromTexture(t, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->unit, t->units[1]);
    EXPECT_EQ(t->units[1]->refCount, 2);
    EXPECT_EQ(SvTexImageGetWidth(second->image), 16u);

    // A texture of two surfaces: entry i is surface i's unit.
    SvTextureSurface* parts[2] = {own, second};
    SvTexture* joined = SvTextureCreateFromSurfaces(2, parts);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->count, 2);
    EXPECT_EQ(joined->units[0], own->unit);
    EXPECT_EQ(joined->images[1], second->image);
    // The three holders are t, second and joined.
    EXPECT_EQ(second->unit->refCount, 3);
    // Code 58 was already reported above, so the log is emptied before the same code is expected
    // again.
    reports_.clear();
    EXPECT_EQ(SvTextureBindEntry(joined, 2), 0);
    EXPECT_TRUE(reports_.hasObject(3, 58));
    SvTextureSurface* none[1] = {nullptr};
    EXPECT_EQ(SvTextureCreateFromSurfaces(1, none), nullptr);
    // A texture of one entry from a size and format.
    SvTexture* canvas = SvTextureCreate(128, 64, int32_t(0xF6000002u), nullptr);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->count, 1);
    EXPECT_EQ(canvas->units[0]->refCount, 1);
    EXPECT_EQ(SvTexImageGetWidth(canvas->images[0]), 128u);
    EXPECT_EQ(SvTextureCreate(64, 64, 0x03, nullptr), nullptr);
    delete canvas;

    // Units die with their last holder, whichever goes last.
    delete t;
    // The first unit of t had no other holder and is gone. Left are own's unit and t's former
    // entry 1; deleting the two surfaces below changes nothing in the count, since joined refers
    // to both.
    EXPECT_EQ(SvTextureSystemGet()->unitCount, 2);
    delete own;
    delete second;
    EXPECT_EQ(SvTextureSystemGet()->unitCount, 2);
    EXPECT_EQ(SvTexImageGetWidth(joined->images[0]), 4u);
    delete joined;
    EXPECT_EQ(SvTextureSystemGet()->unitCount, 0);
    SvTextureStats stats{};
    ASSERT_EQ(SvGetTextureStats(&stats), 1);
    EXPECT_EQ(stats.words[4], 0u);
}

TEST_F(SvTextureTest, SurfacesFromParameters) {
    startTextures();
    struct Case {
        int32_t format;
        uint32_t w, h;
        int severity, code;  // 0: made
        uint32_t imageFlag;
    };
    const Case cases[] = {
        {0x02, 64, 64, 0, 0, 0},
        {int32_t(0xF6000002u), 128, 64, 0, 0, kSvTexAllocated},
        {int32_t(0xF7000000u), 128, 64, 0, 0, kSvTexDepthTarget},
        {0x03, 64, 64, 3, 38, 0},
        {int32_t(0xF4000000u), 64, 64, 4, 153, 0},
        {int32_t(0xF7000000u), 1024, 64, 3, 54, 0},
    };
    for (const Case& c : cases) {
        reports_.clear();
        SvTextureSurface* s = SvTextureSurfaceCreate(c.w, c.h, c.format, nullptr);
        // A failed creation leaves two reports: the cause, which depends on the case, and code 36
        // in each of them.
        if (c.code) {
            EXPECT_EQ(s, nullptr) << std::hex << c.format;
            EXPECT_TRUE(reports_.hasObject(c.severity, c.code)) << std::hex << c.format;
            EXPECT_TRUE(reports_.hasObject(3, 36)) << std::hex << c.format;
            continue;
        }
        ASSERT_NE(s, nullptr) << std::hex << c.format;
        EXPECT_EQ(s->image->flags & c.imageFlag, c.imageFlag) << std::hex << c.format;
        EXPECT_EQ(SvTexImageGetWidth(s->image), c.w) << std::hex << c.format;
        delete s;
    }
    EXPECT_EQ(SvTextureSystemGet()->unitCount, 0);
    // A depth target: 16-bit depth in frame memory, whole 64-pixel rows.
    SvTextureSurface* depth = SvTextureSurfaceCreate(100, 40, int32_t(0xF7000000u), nullptr);
    ASSERT_NE(depth, nullptr);
    const SvTexLevel& l = depth->image->desc.levels[0];
    EXPECT_EQ(l.bufferWidth, 128);
    EXPECT_EQ(l.rows, 40);
    EXPECT_EQ(depth->image->desc.bits, 16);
    EXPECT_GE(l.pixels.address(), guest::kVramBase);
    EXPECT_LT(l.pixels.address(), guest::kVramBase + guest::kVramSize);
    EXPECT_EQ(l.pixels.address() % 8192, 0u);
    delete depth;
    // No surface without a texture system.
    SvTextureSystemDestroy();
    reports_.clear();
    EXPECT_EQ(SvTextureSurfaceCreate(8, 8, 0x02, nullptr), nullptr);
    EXPECT_TRUE(reports_.hasObject(3, 25));
    ASSERT_EQ(SvTextureSystemCreate(SvGetTextureHeap()), 1);
}

TEST_F(SvTextureTest, TargetsTakeTheDrawsUntilTheyGoOff) {
    startTextures();
    std::vector<uint32_t> red(8 * 8, 0xFF0000FFu);
    SvTextureSurface* paint = SvTextureSurfaceCreate(8, 8, 0x02, red.data());
    SvTextureSurface* canvas = SvTextureSurfaceCreate(64, 64, int32_t(0xF6000002u), nullptr);
    SvTextureSurface* depth = SvTextureSurfaceCreate(64, 64, int32_t(0xF7000000u), nullptr);
    ASSERT_NE(paint, nullptr);
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(depth, nullptr);
    // Reading the memory of both targets directly separates what was drawn into them from what
    // reached the screen. The rows are 64 wide, so pixel (x, y) is at y * 64 + x.
    auto* target = reinterpret_cast<uint32_t*>(canvas->image->desc.levels[0].pixels.get());
    auto* depthCells = reinterpret_cast<uint16_t*>(depth->image->desc.levels[0].pixels.get());
    // The starting values differ from what the clear must leave: black against 0x202020, and depth
    // 0xFFFF against 0.
    std::fill(target, target + 64 * 64, 0xFF000000u);
    std::fill(depthCells, depthCells + 64 * 64, uint16_t(0xFFFF));
    EXPECT_EQ(SvTargetSetSource(1, canvas), 0);
    EXPECT_TRUE(reports_.hasObject(4, 153));
    EXPECT_EQ(SvTargetSetDestination(paint), 0);  // no depth target
    SvSetClearColor(0xFF202020u);
    frame([&] {
        const SvTexturePair paintPair{paint->image, nullptr};
        const SvTexturePair canvasPair{canvas->image, nullptr};
        SvTargetEnable(1);
        EXPECT_EQ(SvTargetSetSource(0, canvas), 1);
        EXPECT_EQ(SvTargetSetDestination(depth), 1);
        EXPECT_EQ(SvTargetFlush(), 1);
        SvClearAll();  // the target's colour and depth, not the screen's
        SvTextureListSet(&paintPair, 1);
        texturedQuad(0, 8, 8, 16);
        // The target is switched off and its surfaces released before the canvas is sampled as a
        // texture, so the next quad goes to the screen.
        SvTargetEnable(0);
        SvTargetSetSource(0, nullptr);
        SvTargetSetDestination(nullptr);
        SvTextureListSet(&canvasPair, 1);
        // Canvas pixel (x, y) lands on the screen at (100 + x, 100 + y). The red square at 8 to 24
        // therefore covers 108 to 124, which makes 112 red and leaves the clear colour at 140.
        texturedQuad(0, 100, 100, 64);
    });
    // Drawn into the target: red at (8..24), the target's clear colour elsewhere.
    EXPECT_EQ(target[12 * 64 + 12] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(target[40 * 64 + 40] & 0xFFFFFF, 0x202020u);
    EXPECT_EQ(depthCells[40 * 64 + 40], 0u);
    // The screen shows the target only where it was drawn as a texture.
    EXPECT_EQ(shown(12, 12) & 0xFFFFFF, 0x202020u);
    EXPECT_EQ(shown(112, 112) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(shown(140, 140) & 0xFFFFFF, 0x202020u);
    EXPECT_EQ(SvGetRenderTarget(), nullptr);
    delete paint;
    delete canvas;
    delete depth;
}

}  // namespace
