// The warp point over a package block: which end is the lower one, the end a unit travels to,
// and which units at an end keep another side from using it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/slg/battle/tests/DamageTestUnit.h"
#include "tarn/slg/map/EnMapWarpPoint.h"
#include "tarn/slg/map/SlgCollisionObject.h"
#include "tarn/slg/map/tests/MapGimmickFixture.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/CollisionBuilder.h"

namespace {

constexpr uint32_t kEntityId = 0x5201;

std::vector<uint32_t> warpBlock(const SvVector& a, float ra, const SvVector& b, float rb) {
    std::vector<uint32_t> w(17, 0);
    const float fa[4] = {a.x, a.y, a.z, ra};
    const float fb[4] = {b.x, b.y, b.z, rb};
    // The loop stops before the fourth value, so words 3 and 11 stay 0; ra and rb go to words 4
    // and 12 instead. End b starts 8 words after end a.
    for (int i = 0; i < 3; ++i) {
        w[i] = gimmicktest::floatWord(fa[i]);
        w[8 + i] = gimmicktest::floatWord(fb[i]);
    }
    w[4] = gimmicktest::floatWord(ra);
    w[12] = gimmicktest::floatWord(rb);
    w[16] = 77;
    return w;
}

using gimmicktest::SideUnit;

damagetest::Unit g_units[4];
// The same mapping from id to slot as for the stronghold units, but over this file's own array,
// since both stand in an unnamed namespace.
SlgDamageUnit* findUnit(int32_t id) {
    return id >= 1 && id <= 4 ? &g_units[id - 1] : nullptr;
}

}  // namespace

// Places one warp point per build() call and hands back its collision, which answers the queries
// under test. The unit lookup goes to the base fixture through the constructor, so it is known
// before SetUp runs.
class EnMapWarpPointTest : public gimmicktest::UnitWorldFixture {
  protected:
    EnMapWarpPointTest() : UnitWorldFixture(&findUnit) {}
    SlgMapCollisionWarpPoint* build(const SvVector& a, const SvVector& b,
                                    uint32_t entityId = kEntityId) {
        block_ = warpBlock(a, 2.0f, b, 3.0f);
        // The qualified name is needed because this class's own build hides the template of the
        // base. The result is null if no entity was made or if its collision is of another type.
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
    // End a is the upper one when ay >= by, so the tie at 4 goes to a. The ends differ in x, 1
    // against 5, which tells them apart even at equal height.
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
        // A null start gives the first shape, and passing the last one found gives the next. The
        // actor must hold exactly three: one for each end and one around them.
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
    // The ends are at heights 0 and 10. From 5 both are 5 away and the tie goes to the upper; from
    // 1 the upper is farther, 9 against 1; from 9 it is the lower. Addresses are compared, so the
    // query must return the collision's own vectors, not copies.
    EXPECT_EQ(w->GetTravelEnd(&halfway), &w->GetUpper());
    EXPECT_EQ(w->GetTravelEnd(&nearLower), &w->GetUpper());
    EXPECT_EQ(w->GetTravelEnd(&nearUpper), &w->GetLower());
    // The second query answers the upper end wherever the unit stands.
    EXPECT_EQ(w->GetTravelEndUpper(&nearUpper), &w->GetUpper());
}

TEST_F(EnMapWarpPointTest, OnlyALiveUnitInPlayOfAnotherSideBlocksAnEnd) {
    // End b is the upper one here, at height 10, and the units below are placed exactly on it.
    SlgMapCollisionWarpPoint* w = build({20.0f, 0.0f, 20.0f, 1.0f}, {20.0f, 10.0f, 40.0f, 1.0f});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->IsFreeOf(0), 1);
    struct Case {
        int32_t side;
        int32_t hp;
        bool inPlay;
        int32_t free;
    };
    // Side 0 asks in each row. The first three rows each fail one condition, and only the last
    // unit is hostile, alive and in play at once.
    const Case cases[] = {
        {0, 100, true, 1},   // own side
        {1, 0, true, 1},     // dead
        {1, 100, false, 1},  // not in play
        {1, 100, true, 0},   // an enemy at the upper end
    };
    int32_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " " << c.hp << " " << c.inPlay);
        g_units[id - 1].hp = c.hp;
        auto* u = new SideUnit(root, id, c.side, {20.0f, 10.0f, 40.0f, 1.0f}, 0x100);
        units_.push_back(u);
        if (c.inPlay)
            u->PutInPlay();
        EXPECT_EQ(w->IsFreeOf(0), c.free);
        // Takes this unit out of the collision query before the next row. Otherwise a blocking
        // unit placed earlier would also decide the rows after it.
        u->GetActor()->ClearFlags(KdCollisionActor::kEnabled);
        ++id;
    }
}
