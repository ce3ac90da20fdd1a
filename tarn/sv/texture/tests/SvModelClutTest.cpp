/*
 * Checks that a palette put in a model's slot replaces the texture's own palette when the model is
 * drawn. The fixture draws a square whose texels all use index 1, so the one colour read back from
 * the screen tells which palette was used. The tests change slots with SvModel::SetClut, queue
 * draws, render inside a frame and then compare pixels. They also cover emptied slots, slots
 * changed between two queued draws, and refused arguments.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/object/tests/ModelFixture.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"

namespace {

// Colours as the GE shows them (0xBBGGRR) and as 8-8-8-8 palette entries (0xAABBGGRR).
constexpr uint32_t kRed = 0x0000FFu, kGreen = 0x00FF00u, kBlue = 0xFF0000u;

// Sixteen opaque black entries except entry 1, so a texel that used a wrong index would show black
// and not the expected colour.
std::vector<uint32_t> palette(uint32_t entry1) {
    std::vector<uint32_t> p(16, 0xFF000000u);
    p[1] = 0xFF000000u | entry1;
    return p;
}

// Models drawn with a texture of one 4-bit surface whose texels are all index 1 (red in its own
// palette), under the texture system.
class SvModelClutTest : public svtest::ModelFixture {
  protected:
    void startSystem() override {
        startWithTextures([] {
            SvLinkObjectLayer();
            SvLinkTextureLayer();
        });
    }
    void SetUp() override {
        ModelFixture::SetUp();
        scene(false);
        tarnfix::GimImage g;
        g.format = 4;
        g.width = g.height = 8;
        g.texels.assign(64, 1);
        g.palette = true;
        g.entries = palette(kRed);
        texture_ = SvTextureCreateFromChunk(chunk(tarnfix::htex({tarnfix::htsf(tarnfix::gim(g))})));
        ASSERT_NE(texture_, nullptr);
        model_ = new SvModel(chunk(tarnfix::hmdl({tarnfix::meshSquare(0)})), 0);
        ASSERT_TRUE(model_->IsCreated());
    }
    // The model and texture are deleted while the systems started by the fixture still run; the
    // texture layer is unset last.
    void TearDown() override {
        delete model_;
        delete texture_;
        SvTextureListClear();
        ModelFixture::TearDown();
        SvSetTextureLayer(nullptr);
    }
    // The caller owns the returned surface. A missing image is reported here but does not stop the
    // test.
    SvClutSurface* surface(uint32_t entry1) {
        const std::vector<uint32_t> colours = palette(entry1);
        auto* s = new SvClutSurface(2, 16, colours.data());
        EXPECT_NE(SvClutSurfaceImage(s), nullptr);
        return s;
    }
    // Reads row 136 and masks off the top byte, so the result compares directly with the 0xBBGGRR
    // constants.
    uint32_t at(int x) const { return shown(x, 136) & 0xFFFFFFu; }

    SvTexture* texture_ = nullptr;
    SvModel* model_ = nullptr;
};

TEST_F(SvModelClutTest, ADrawTakesThePaletteInItsModelsSlot) {
    std::unique_ptr<SvClutSurface> green(surface(kGreen)), blue(surface(kBlue));
    SvModelObject o(model_, texture_);
    // The cases run in order on one object and one model, so each starts from the slot and index
    // the previous one left. That is why the last case can show that emptying a filled slot works.
    const struct {
        const SvClutSurface* slot0;
        int16_t entry;  // -1: every entry of the texture
        uint32_t want;
    } cases[] = {
        {nullptr, -1, kRed},  // the texture's own palette
        {green.get(), -1, kGreen}, {blue.get(), -1, kBlue},
        {blue.get(), 0, kBlue},  // entry 0 bound alone keeps slot 0
        {nullptr, -1, kRed},     // an emptied slot gives the own palette back
    };
    for (const auto& c : cases) {
        ASSERT_EQ(SvModel::SetClut(model_, 0, c.slot0), 1);
        o.SetTextureIndex(c.entry);
        frame([&] {
            ASSERT_EQ(o.Draw(), 1);
            env_->Render(0xFFFFFFFFu, 1);
            env_->FrameReset();
        });
        EXPECT_EQ(at(240), c.want) << c.entry;
    }
    // A palette in another slot leaves entry 0 alone.
    ASSERT_EQ(SvModel::SetClut(model_, 1, green.get()), 1);
    // Slot 0 is emptied so that slot 1 holds the only palette. The texture has just entry 0, which
    // looks at slot 0, and red must come back.
    ASSERT_EQ(SvModel::SetClut(model_, 0, nullptr), 1);
    o.SetTextureIndex(-1);
    frame([&] {
        ASSERT_EQ(o.Draw(), 1);
        env_->Render(0xFFFFFFFFu, 1);
        env_->FrameReset();
    });
    EXPECT_EQ(at(240), kRed);
    // The object lets go of the model here, before TearDown deletes it.
    o.SetModel(nullptr);
}

TEST_F(SvModelClutTest, EachDrawKeepsThePaletteItWasQueuedWith) {
    // Two instances of one model queued in one frame, the slot changed between them.
    std::unique_ptr<SvClutSurface> green(surface(kGreen)), blue(surface(kBlue));
    SvModelObject left(model_, texture_), right(model_, texture_);
    SvMatrix l, r;
    SvMtxIdentity(&l);
    SvMtxIdentity(&r);
    const SvVector dl = {-3, 0, 0, 1}, dr = {3, 0, 0, 1};
    SvMtxTranslate(&l, &l, &dl);
    SvMtxTranslate(&r, &r, &dr);
    frame([&] {
        // Both slot changes happen before the single Render call. If the palette were looked up
        // only at rendering, both squares would come out blue.
        SvModel::SetClut(model_, 0, green.get());
        ASSERT_EQ(left.DrawWithMatrix(&l), 1);
        SvModel::SetClut(model_, 0, blue.get());
        ASSERT_EQ(right.DrawWithMatrix(&r), 1);
        env_->Render(0xFFFFFFFFu, 1);
        env_->FrameReset();
    });
    // Projects the sideways shift of 3 at a depth of 10 into pixels: a focal length of 200 would
    // give 60, so the squares would be sampled at columns 180 and 300.
    const int d = int(3.0f * focal() / 10.0f);
    EXPECT_EQ(at(240 - d), kGreen);
    EXPECT_EQ(at(240 + d), kBlue);
    left.SetModel(nullptr);
    right.SetModel(nullptr);
}

TEST_F(SvModelClutTest, SlotsOutsideTheTableAndNullModelsAreRefused) {
    std::unique_ptr<SvClutSurface> green(surface(kGreen));
    // Slots run from 0 to 7: the values just outside are refused here, and the last valid one is
    // accepted below.
    for (int slot : {-1, 8})
        EXPECT_EQ(SvModel::SetClut(model_, slot, green.get()), 0) << slot;
    EXPECT_EQ(SvModel::SetClut(nullptr, 0, green.get()), 0);
    EXPECT_EQ(SvModel::SetClut(model_, 7, green.get()), 1);
}

}  // namespace
