// The warp point over a package block: which end is the lower one, the end a unit travels to,
// and which units at an end keep another side from using it.
#include <gtest/gtest.h>

#include <vector>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/slg/map/EnMapWarpPoint.h"
#include "tarn/slg/map/tests/MapGimmickFixture.h"

namespace {

constexpr uint32_t kEntityId = 0x5201;

std::vector<uint32_t> warpBlock(const SvVector& a, float ra, const SvVector& b, float rb) {
    std::vector<uint32_t> w(17, 0);
    const float fa[4] = {a.x, a.y, a.z, ra};
    const float fb[4] = {b.x, b.y, b.z, rb};
    for (int i = 0; i < 3; ++i) {
        w[i] = gimmicktest::floatWord(fa[i]);
        w[8 + i] = gimmicktest::floatWord(fb[i]);
    }
    w[4] = gimmicktest::floatWord(ra);
    w[12] = gimmicktest::floatWord(rb);
    w[16] = 77;
    return w;
}

}  // namespace

class EnMapWarpPointTest : public gimmicktest::Fixture {
  protected:
    SlgMapCollisionWarpPoint* build(const SvVector& a, const SvVector& b,
                                    uint32_t entityId = kEntityId) {
        block_ = warpBlock(a, 2.0f, b, 3.0f);
        EnMapWarpPoint* warp = Fixture::build<EnMapWarpPoint>(
            entityId, "EnMapWarpPoint",
            {{"SlgMapEntityBase", &base_}, {"EnMapWarpPoint", &block_}});
        if (!warp)
            return nullptr;
        entity_ = warp;
        return dynamic_cast<SlgMapCollisionWarpPoint*>(
            collisions_->FindCollision(warp->GetInstanceId()));
    }

    std::vector<uint32_t> base_ = {60, 0, 1};
    std::vector<uint32_t> block_;
    EnMapWarpPoint* entity_ = nullptr;
};

TEST_F(EnMapWarpPointTest, TheLowerEndTakesAttribute200AndEqualHeightsMakeEndAUpper) {
    struct Case {
        float ay, by;
        bool aUpper;
    };
    const Case cases[] = {{0.0f, 10.0f, false}, {10.0f, 0.0f, true}, {4.0f, 4.0f, true}};
    uint32_t entityId = kEntityId;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ay << " " << c.by);
        // One entity each: a warp point's collision stays with its instance id.
        SlgMapCollisionWarpPoint* w =
            build({1.0f, c.ay, 0.0f, 1.0f}, {5.0f, c.by, 0.0f, 1.0f}, entityId++);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->GetFlags() & SlgMapCollision::kReady);
        EXPECT_EQ(w->GetValue(), 77);
        EXPECT_FLOAT_EQ(w->GetUpper().x, c.aUpper ? 1.0f : 5.0f);
        EXPECT_FLOAT_EQ(w->GetLower().x, c.aUpper ? 5.0f : 1.0f);
        KdCollisionActor* actor = w->PeekActor();
        ASSERT_NE(actor, nullptr);
        int32_t lower = 0, upper = 0, bounding = 0;
        for (KdCollisionShape* s = actor->FindShape(~0u, nullptr, 0); s;
             s = actor->FindShape(~0u, s, 0)) {
            if (s->GetAttribute(1) == 200)
                ++lower;
            else if (s->GetAttribute(1) == 201)
                ++upper;
            else
                ++bounding;
        }
        EXPECT_EQ(lower, 1);
        EXPECT_EQ(upper, 1);
        EXPECT_EQ(bounding, 1);
    }
}

TEST_F(EnMapWarpPointTest, AUnitGoesToTheFartherEndAndHalfwayToTheUpper) {
    SlgMapCollisionWarpPoint* w = build({0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 10.0f, 0.0f, 1.0f});
    ASSERT_NE(w, nullptr);
    const SvVector halfway{0.0f, 5.0f, 0.0f, 1.0f};
    const SvVector nearLower{0.0f, 1.0f, 0.0f, 1.0f};
    const SvVector nearUpper{0.0f, 9.0f, 0.0f, 1.0f};
    EXPECT_EQ(w->GetTravelEnd(&halfway), &w->GetUpper());
    EXPECT_EQ(w->GetTravelEnd(&nearLower), &w->GetUpper());
    EXPECT_EQ(w->GetTravelEnd(&nearUpper), &w->GetLower());
    // The second query answers the upper end wherever the unit stands.
    EXPECT_EQ(w->GetTravelEndUpper(&nearUpper), &w->GetUpper());
}
