/*
 * Tests shadow passes and shadow objects by looking at shown pixels, GE command words and error
 * reports. The shadowFrame helper queues one pass, puts a box between its begin and middle steps
 * if asked, renders the env and returns the words that rendering wrote. A test that wants shadows
 * drawn must enable passes first, and TearDown disables them again so that the next test starts
 * from the same state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/ge/GeCommands.h"
#include "platform/ge/Gu.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/shadow/SvShadow.h"
#include "tarn/sv/shadow/SvShadowPass.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tools/tarnfixtures/ShapeBuilder.h"

using namespace tarnfix;

namespace {

struct Quad {
    uint32_t colour;
    float x, y, z;
};

// Shadow geometry: a box face over [100, 200) x [60, 140) that fails the depth test everywhere,
// so each of its pixels is inverted once.
int boxStep(SvDrawEntry*, SvEnv*, int) {
    auto* v = static_cast<Quad*>(sceGuGetMemory(int(2 * sizeof(Quad))));
    v[0] = {0xFFFFFFFFu, 100.0f, 60.0f, 0.0f};
    v[1] = {0xFFFFFFFFu, 200.0f, 140.0f, 0.0f};
    sceGuEnable(GU_DEPTH_TEST);
    sceGuDepthFunc(GU_NEVER);
    sceGuDrawArray(GU_SPRITES, GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D, 2, nullptr, v);
    // The GE keeps the depth function between draws, so GU_NEVER left in place would reject later
    // depth-tested drawing.
    sceGuDepthFunc(GU_ALWAYS);
    return 1;
}

class SvShadowTest : public svtest::GraphicsFixture {
  protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        SvLinkObjectLayer();
        start(3);
    }
    void TearDown() override {
        SvSetShadowPassDisabled(1);
        GraphicsFixture::TearDown();
        SvSetObjectLayer(nullptr);
    }
    // One frame whose env holds a shadow pass of `kind` with the box between its steps.
    std::vector<uint32_t> shadowFrame(uint32_t kind, bool box = true) {
        std::vector<uint32_t> words;
        auto* env = new SvEnv(8);
        // Colours are packed with red in the low byte: this clear colour is red 200, green 100,
        // blue 40.
        SvSetClearColor(0xFF2864C8u);
        frame([&] {
            const float colour[4] = {0.0f, 0.0f, 0.0f, 0.5f};
            EXPECT_EQ(SvEnvAddShadowPass(env, 1, kind, 0, colour), 1);
            EXPECT_EQ(env->entryCount, 3);
            if (box) {
                // Order 6 lies between the begin step at 4 and the middle step at 8, so the box is
                // drawn while depth failures invert the stencil.
                SvDrawEntry* e = SvEnv::AllocDrawEntry(env, 7, 6);
                e->step = boxStep;
                SvDrawEntry::AddPass(e, 0);
            }
            // Taking the list pointer on both sides of Render limits the words to those the env's
            // entries wrote, without the frame's own set-up and clear.
            const uint32_t* from = sceGuGetListPointer();
            env->Render(0xFFFFFFFFu, 1);
            const uint32_t* to = sceGuGetListPointer();
            words.assign(from, to);
        });
        SvFinishFrame();
        delete env;
        return words;
    }
    // Drops the top byte so that comparisons look at colour alone, whatever the stencil left in
    // alpha.
    uint32_t rgb(int x, int y) const { return shown(x, y) & 0x00FFFFFFu; }
};

// The top byte of a GE word is its command number; the lower 24 bits are the argument and are
// ignored here.
int count(const std::vector<uint32_t>& words, int cmd) {
    int n = 0;
    for (uint32_t w : words)
        n += int(w >> 24) == cmd;
    return n;
}

TEST_F(SvShadowTest, DisabledPassesAreQueuedAndDrawNothing) {
    EXPECT_EQ(SvIsShadowPassDisabled(), 1);  // off from library start-up
    const std::vector<uint32_t> words = shadowFrame(1, false);
    EXPECT_EQ(count(words, ge::STENCILOP), 0);
    EXPECT_EQ(count(words, ge::STENCILTEST), 0);
    // The begin step turns culling off before it asks whether passes are disabled, so this command
    // appears even though no stencil command does.
    EXPECT_GE(count(words, ge::CULL), 1);  // only the culling switch
    EXPECT_EQ(rgb(150, 100), 0x2864C8u);
}

TEST_F(SvShadowTest, FilledShadowDarkensOnlyInsideTheVolume) {
    SvSetShadowPassDisabled(0);
    shadowFrame(2);  // without the fill the colour buffer stays as cleared
    EXPECT_EQ(rgb(150, 100), 0x2864C8u);
    EXPECT_EQ(rgb(20, 20), 0x2864C8u);
    // 257 is a filled pass with the 256 volume switch added. The fill looks only at the low byte,
    // so it still draws.
    shadowFrame(257);
    const uint32_t inside = rgb(150, 100);
    // Black at alpha 0.5 is packed as 127 and leaves about half of the clear colour: 200 becomes
    // 100, 100 becomes 50 and 40 becomes 20. The tolerance of 1 absorbs rounding in the blend.
    EXPECT_NEAR(double(inside & 0xFF), 100.0, 1.0);
    EXPECT_NEAR(double((inside >> 8) & 0xFF), 50.0, 1.0);
    EXPECT_NEAR(double((inside >> 16) & 0xFF), 20.0, 1.0);
    // The first four points sit one pixel outside each side of the box. Right and bottom edges are
    // exclusive, so x 200 and y 140 are already outside, while (199, 139) below is still inside.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {99, 100}, {200, 100}, {150, 59}, {150, 140}, {20, 20}, {400, 250}})
        EXPECT_EQ(rgb(x, y), 0x2864C8u) << x << "," << y;
    EXPECT_EQ(rgb(100, 60), inside);
    EXPECT_EQ(rgb(199, 139), inside);
    EXPECT_EQ(SvGetShadowPassWord(), 0u);
    std::vector<uint8_t> rgba(480 * 272 * 4);
    for (int y = 0; y < 272; ++y)
        for (int x = 0; x < 480; ++x) {
            // Alpha is forced to opaque because its bits held the stencil and would otherwise show
            // up as transparency in the picture.
            const uint32_t p = shown(x, y) | 0xFF000000u;
            std::memcpy(&rgba[size_t(y * 480 + x) * 4], &p, 4);
        }
    std::filesystem::create_directories(TEST_TMP_ROOT);
    const std::string path = std::string(TEST_TMP_ROOT) + "/shadow_box.png";
    ASSERT_TRUE(host::writePng(path, rgba.data(), 480, 272));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
}

TEST_F(SvShadowTest, APassNeedsThreeEntriesAndFrameWork) {
    auto* env = new SvEnv(2);  // room for two entries only
    SvBeginFrame();
    // The third allocation fails and the call returns before the loop that sets steps, so the
    // entries already taken must still have none.
    EXPECT_EQ(SvEnvAddShadowPass(env, 1, 1, 0, nullptr), 0);
    for (int i = 0; i < env->entryCount; ++i)
        EXPECT_EQ(env->entries[i].step, nullptr);
    SvEndFrame();
    SvFinishFrame();
    delete env;
}

TEST_F(SvShadowTest, RequestsTakeTheCurrentLayerAndTheVolumeSwitches) {
    struct Case {
        uint32_t flags;  // render attribute flags
        bool fill;
        uint32_t kind;
    };
    // The kind is 1 with a fill or 2 without, plus 256 for bit 21 or 512 for bit 22. The last case
    // sets both bits and expects 2 + 512 = 514, which pins down that bit 22 wins.
    const Case cases[] = {
        {0, true, 1},  {1u << 21, true, 257},  {1u << 22, true, 513},
        {0, false, 2}, {1u << 21, false, 258}, {3u << 21, false, 514},
    };
    for (const Case& c : cases) {
        auto* env = new SvEnv(8);
        SvBeginFrame();
        env->attr->flags = c.flags;
        env->attr->sortWord = 5;
        const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
        EXPECT_EQ(
            c.fill ? SvEnv::RequestShadowPass(env, colour) : SvEnv::RequestShadowPassNoFill(env),
            1);
        ASSERT_EQ(env->entryCount, 3);
        for (int i = 0; i < 3; ++i) {
            const auto* r = static_cast<const SvShadowPassRecord*>(env->entries[i].data);
            EXPECT_EQ(r->kind, c.kind) << c.flags;
            EXPECT_EQ(r->layer, 5u);
            // A request without a fill passes no colour, so the record keeps its zeros.
            EXPECT_FLOAT_EQ(r->colour[2], c.fill ? 0.75f : 0.0f);
        }
        // The slot stores the kind with bit 31 set as its in-use mark; the code read back is
        // expected without that bit.
        EXPECT_EQ(SvEnv::GetVolumeCode(env, 5), c.kind);
        SvEndFrame();
        SvFinishFrame();
        delete env;
    }
    // Eight passes fill the volume slots; a ninth is refused.
    auto* env = new SvEnv(32);
    SvBeginFrame();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(SvEnv::RequestShadowPassNoFill(env), 1);
    // Eight passes use 24 of the 32 entries and a ninth would need only 27, so it is the lack of a
    // slot that refuses it, not the lack of entries.
    EXPECT_EQ(SvEnv::RequestShadowPassNoFill(env), 0);
    EXPECT_EQ(SvEnv::RequestShadowPass(nullptr, nullptr), 0);
    SvEndFrame();
    SvFinishFrame();
    delete env;
}

TEST_F(SvShadowTest, ShadowObjectsNeedAShapeChunk) {
    struct Case {
        Chunk chunk;
        bool ok;
    };
    // Each bad chunk breaks a different check of the loader: the outer tag, the first child, which
    // has to be "SVSH", and the tag of a later section.
    Chunk notShape = hshp({1, 2, 3, 4}, {});
    notShape.tag = "HSHQ";
    Chunk noHeader = hshp({}, {});
    noHeader.children[0].tag = "SVSS";
    Chunk odd = hshp({}, {shapeSection("SVXX", {})});
    const Case cases[] = {
        {hshp({1, 2, 3, 4}, {shapeSection("SVSS", {5, 6, 7, 8}), shapeSection("SVSG", {9})}), true},
        {hshp({1, 2, 3, 4}, {}), true},
        {notShape, false},
        {noHeader, false},
        {odd, false},
    };
    for (const Case& c : cases) {
        reports_.clear();
        GuestBuffer buffer(build(c.chunk));
        // The shadow keeps pointers into the buffer, so it is deleted at the end of the loop body,
        // before the buffer goes out of scope.
        auto* shadow = new SvShadow(buffer.as<SvChunkHeader>());
        EXPECT_EQ(std::memcmp(shadow->tag, "HSHT", 4), 0);
        EXPECT_EQ(shadow->IsFailed(), !c.ok) << c.chunk.tag;
        EXPECT_EQ(shadow->IsCreated(), c.ok);
        // One bad chunk gives two reports: 76 from the loader, then 94 from the constructor that
        // called it.
        EXPECT_EQ(reports_.hasObject(3, 94), !c.ok);
        EXPECT_EQ(reports_.has(3, 76), !c.ok);
        int model = 0, argument = 0;
        EXPECT_EQ(shadow->Attach(&model, &argument), c.ok ? 1 : 0);
        EXPECT_EQ(shadow->Attach(&model, nullptr), 0);
        delete shadow;
    }
    GuestBuffer full(build(hshp({1}, {shapeSection("SVSS", {2}), shapeSection("SVSG", {3})})));
    SvShapeState state{};
    ASSERT_EQ(SvShapeLoad(&state, full.as<SvChunkHeader>()), 1);
    EXPECT_EQ(state.sectionCount, 2);
    // Sections are kept in chunk order, so the second one must be the "SVSG".
    EXPECT_TRUE(SvChunkIsTag(state.sections[1], "SVSG"));
}

}  // namespace
