// The sky over package blocks: the globe's load, its scrolling layers and the sniper view's
// hiding; the plane's two layers of eight columns, their texture range along the heading, the
// band's span and the clouds without a band.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/slg/map/EnMapSkyGlobe.h"
#include "tarn/slg/map/EnMapSkyPlane.h"
#include "tarn/slg/map/SlgMapObjectBreakable.h"
#include "tarn/slg/map/tests/MapGimmickFixture.h"
#include "tarn/sv/object/SvModel.h"
#include "tools/tarnfixtures/GimBuilder.h"

namespace {

using gimmicktest::floatWord;
using gimmicktest::textureFile;
using gimmicktest::withId;

constexpr float kWidth = 480.0f, kHeight = 272.0f;

EnMapSkyView lookingAlong(float x, float y, float z) {
    return {{0.0f, 10.0f, 0.0f, 1.0f}, {x, 10.0f + y, z, 1.0f}, kSvPi / 3.0f, kWidth, kHeight};
}

}  // namespace

class EnMapSkyTest : public gimmicktest::Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 2.0f);
        band_ = resource(kRcsvTypeTexture, "band.htx", textureFile());
        clouds_ = resource(kRcsvTypeTexture, "clouds.htx", textureFile());
        ErrorDialogClear();
    }
    template <class T>
    T* build(uint32_t entityId, const char* name, std::vector<uint32_t>* block) {
        return Fixture::build<T>(entityId, name, {{"SlgMapEntityBase", &base_}, {name, block}});
    }
    template <class T>
    void settle(T* e) {
        for (int i = 0; i < 10 && e->GetStep() != 10; ++i)
            step();
    }
    // A plane block: band and cloud textures, band repeat 2, scale 1, factor 1, the two colours,
    // cloud repeat 3, scale 1, offset 40, height 60, angles 30 and 30 degrees.
    std::vector<uint32_t> planeBlock(uint64_t band, uint64_t clouds, uint32_t sniper = 0) {
        std::vector<uint32_t> w = withId(withId(std::vector<uint32_t>(20, 0), 0, band), 8, clouds);
        w[4] = floatWord(2.0f);
        w[5] = floatWord(1.0f);
        w[6] = floatWord(1.0f);
        w[8] = 0xFF0000FFu;
        w[9] = 0xFFFF0000u;
        w[10] = floatWord(3.0f);
        w[11] = floatWord(1.0f);
        w[13] = floatWord(40.0f);
        w[14] = floatWord(60.0f);
        w[15] = 0xFFFFFFFFu;
        w[16] = 0x80FFFFFFu;
        w[17] = floatWord(30.0f);
        w[18] = floatWord(30.0f);
        w[19] = sniper;
        return w;
    }

    uint64_t band_ = 0;
    uint64_t clouds_ = 0;
    std::vector<uint32_t> base_ = {0, 0, 1};
};

TEST_F(EnMapSkyTest, TheGlobeLoadsScrollsAndHidesForTheSniperView) {
    const uint64_t model = resource(kRcsvTypeModel, "globe.mdl", gimmicktest::model(0x21));
    std::vector<uint32_t> block =
        withId(withId(std::vector<uint32_t>(26, 0), 64, model), 72, band_);
    block[24] = floatWord(100.0f);   // layer 0: 0.01 an update
    block[25] = floatWord(-100.0f);  // layer 1 the other way
    EnMapSkyGlobe* g = build<EnMapSkyGlobe>(80, "EnMapSkyGlobe", &block);
    ASSERT_NE(g, nullptr);
    settle(g);
    ASSERT_EQ(g->GetStep(), 10);
    EXPECT_EQ(g->GetObjectFlags() & EnMapSkyGlobe::kError, 0u);
    ASSERT_NE(g->GetModelObject(), nullptr);
    EXPECT_EQ(g->GetModelObject()->block.cullRadius, 0.0f);
    step();
    EXPECT_NEAR(g->GetOffset(0), 0.02f, 1e-5f);
    EXPECT_NEAR(g->GetOffset(1), 0.98f, 1e-5f);
    EXPECT_FALSE(g->IsHidden());
    g->ExecAtSniperTmodeBegin();
    EXPECT_TRUE(g->IsHidden());
    g->ExecAtSniperTmodeEnd();
    EXPECT_FALSE(g->IsHidden());
    // The area stops: the dome goes, to load again.
    g->SlgMapEntity::ClearFlags(SlgMapEntity::kRequested);
    step();
    EXPECT_EQ(g->GetStep(), 0);
    EXPECT_EQ(g->GetModel(), nullptr);

    // Without a texture: 5011, and nothing is set.
    std::vector<uint32_t> bare = withId(std::vector<uint32_t>(26, 0), 64, model);
    EnMapSkyGlobe* h = build<EnMapSkyGlobe>(81, "EnMapSkyGlobe", &bare);
    ASSERT_NE(h, nullptr);
    settle(h);
    EXPECT_EQ(ErrorDialogLastCode(), 5011);
    EXPECT_STREQ(ErrorDialogLastText(), "EnMapSkyGlobe");
    EXPECT_TRUE(h->GetObjectFlags() & EnMapSkyGlobe::kError);
    EXPECT_EQ(h->GetModel(), nullptr);
}

TEST_F(EnMapSkyTest, ThePlanesColumnsFollowTheHeading) {
    std::vector<uint32_t> block = planeBlock(band_, clouds_);
    EnMapSkyPlane* p = build<EnMapSkyPlane>(82, "EnMapSkyPlane", &block);
    ASSERT_NE(p, nullptr);
    settle(p);
    ASSERT_EQ(p->GetStep(), 10);
    SvTexturedVertex band[32], clouds[32];
    ASSERT_EQ(p->BuildLayers(lookingAlong(0.0f, 0.0f, -1.0f), band, clouds),
              EnMapSkyPlane::kBand | EnMapSkyPlane::kClouds);
    EXPECT_FLOAT_EQ(EnMapSkyHeading({0.0f, 0.0f, -1.0f, 0.0f}), 0.0f);
    // Along -z with no scroll the band starts at u 0.
    EXPECT_FLOAT_EQ(band[0].u, 0.0f);
    // Seven columns of 2/15 of the width, the last of 1/15.
    EXPECT_FLOAT_EQ(band[2].x - band[0].x, kWidth * 2.0f / 15.0f);
    EXPECT_FLOAT_EQ(band[30].x - band[28].x, kWidth / 15.0f);
    EXPECT_FLOAT_EQ(band[31].x, kWidth);
    EXPECT_FLOAT_EQ(band[1].y, kHeight);
    // Turning an eighth of a turn toward -x shifts both ends alike: by repeat x 1/8.
    SvTexturedVertex turned[32];
    p->BuildLayers(lookingAlong(-1.0f, 0.0f, -1.0f), turned, nullptr);
    EXPECT_NEAR(turned[0].u - band[0].u, -2.0f * 0.125f, 1e-5f);
    EXPECT_NEAR(turned[31].u - band[31].u, -2.0f * 0.125f, 1e-5f);
    // Toward +x the heading term is negative.
    EXPECT_NEAR(EnMapSkyHeading({1.0f, 0.0f, -1.0f, 0.0f}), -0.125f, 1e-6f);
    // Looking level the band spans f / (t + f) = 1/2 from w = 1/4 (colours mixed by them).
    EXPECT_NEAR(band[0].v, 0.25f, 1e-5f);
    EXPECT_NEAR(band[1].v, 0.75f, 1e-5f);
    EXPECT_EQ(band[0].colour, 0xFF3F00BFu);  // each byte 3/4 of A and 1/4 of B, truncated
    // The clouds sit at their offset, 60 high, v 0 to 1.
    EXPECT_FLOAT_EQ(clouds[0].y, 40.0f);
    EXPECT_FLOAT_EQ(clouds[1].y, 100.0f);
    EXPECT_EQ(clouds[1].colour, 0x80FFFFFFu);
}

TEST_F(EnMapSkyTest, CloudsWithoutABandStillDrawAndAPlaneWithoutTexturesDrawsNothing) {
    struct Case {
        bool band, clouds;
        uint32_t built;
    };
    const Case cases[] = {{false, true, EnMapSkyPlane::kClouds}, {false, false, 0u}};
    uint32_t entity = 83;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clouds);
        std::vector<uint32_t> block = planeBlock(c.band ? band_ : 0, c.clouds ? clouds_ : 0);
        EnMapSkyPlane* p = build<EnMapSkyPlane>(entity++, "EnMapSkyPlane", &block);
        ASSERT_NE(p, nullptr);
        settle(p);
        SvTexturedVertex band[32], clouds[32];
        // Looking up: with no band the pitch term is 0, the clouds at their offset.
        EXPECT_EQ(p->BuildLayers(lookingAlong(0.0f, 1.0f, -1.0f), band, clouds), c.built);
        if (c.built) {
            EXPECT_FLOAT_EQ(clouds[0].y, 40.0f);
            EXPECT_TRUE(std::isfinite(clouds[31].u));
        }
    }
}

TEST_F(EnMapSkyTest, ASniperPlaneShowsOnlyWhileTheViewIsOpen) {
    std::vector<uint32_t> block = planeBlock(band_, 0, 1);
    EnMapSkyPlane* p = build<EnMapSkyPlane>(85, "EnMapSkyPlane", &block);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsHidden());
    p->ExecAtSniperTmodeBegin();
    EXPECT_FALSE(p->IsHidden());
    p->ExecAtSniperTmodeEnd();
    EXPECT_TRUE(p->IsHidden());
    // Another plane ignores the view.
    std::vector<uint32_t> plain = planeBlock(band_, 0);
    EnMapSkyPlane* q = build<EnMapSkyPlane>(86, "EnMapSkyPlane", &plain);
    ASSERT_NE(q, nullptr);
    q->ExecAtSniperTmodeBegin();
    EXPECT_FALSE(q->IsHidden());
    q->ExecAtSniperTmodeEnd();
    EXPECT_FALSE(q->IsHidden());
}

TEST(SlgDegreesToAngle, BlockWordsThatAreNoAngleTurnNothing) {
    // The sky plane's colour words stand where other blocks keep their rotation.
    uint32_t words[] = {0xFF0000FFu, 0xFF800000u, 0x7F800000u};
    for (uint32_t w : words) {
        float f;
        std::memcpy(&f, &w, 4);
        EXPECT_EQ(SlgDegreesToAngle(f), 0) << std::hex << w;
    }
    EXPECT_EQ(SlgDegreesToAngle(1e30f), 0);
    EXPECT_EQ(SlgDegreesToAngle(90.0f), 16384);
    EXPECT_EQ(SlgDegreesToAngle(-90.0f), -16384);
}
