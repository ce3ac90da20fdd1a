// A laid mine's collision over the mine manager's own records: its three spheres and their
// radius by mine kind, and the failed bit when no record holds the instance id.
#include <gtest/gtest.h>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionEntity.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/slg/map/EnMapMineCollision.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/slg/map/SlgMapMineManager.h"
#include "tarn/slg/map/tests/MapGimmickFixture.h"

// Constructs mine collisions directly, with no mine entity behind them, over the records that the
// mine manager creates in SetUp. Each collision gets a plain collision entity to attach its actor
// to, and the tests read back the actor's flags, user values and shapes. An instance id without a
// record must leave that entity with no actor.
class EnMapMineCollisionTest : public gimmicktest::Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        world_ = new KdCollisionServer(root, 5);
        mines_ = new SlgMapMineManager(root);
        mines_->CreateMineObjects();
    }
    KdCollisionServer* world_ = nullptr;
    SlgMapMineManager* mines_ = nullptr;
};

TEST_F(EnMapMineCollisionTest, ThreeSpheresWithTheTriggerRadiusOfTheKind) {
    struct Case {
        int32_t kind;
        float radius, contact, outer;
    };
    // The contact and outer values are squares: kind 1 has 6 and 10, kind 4 has 8 and 12. Kind 2
    // has zero for both yet keeps a sphere of 12, so the sphere's radius cannot be taken from the
    // outer value.
    const Case cases[] = {
        {1, 10.0f, 36.0f, 100.0f}, {4, 12.0f, 64.0f, 144.0f}, {2, 12.0f, 0.0f, 0.0f}};
    int32_t instanceId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const EnMapMineRadii radii = EnMapMineRadiiOf(c.kind);
        EXPECT_FLOAT_EQ(radii.contactSquared, c.contact);
        EXPECT_FLOAT_EQ(radii.outerSquared, c.outer);
        // A laid record is enabled.
        SlgMapDataObject* record = SlgMapDataServer::GetInstance()->Find(instanceId);
        ASSERT_NE(record, nullptr);
        record->SetDisabled(false);
        auto* mine = new KdCollisionEntity(root);
        // The id moves on here, which is why the user value below is compared with instanceId - 1.
        EnMapMineCollision collision(instanceId++, mine, c.kind);
        EXPECT_TRUE(collision.GetFlags() & SlgMapCollision::kReady);
        EXPECT_EQ(collision.GetObjectFlags(), 0u);
        KdCollisionActor* actor = collision.PeekActor();
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(mine->GetActor(), actor);
        EXPECT_EQ(actor->GetFlags() & 0x21u, 0x21u);
        EXPECT_EQ(actor->GetUserValue(0), 2);
        EXPECT_EQ(actor->GetUserValue(1), instanceId - 1);
        struct Shape {
            uint32_t flags;
            float radius;
            int32_t attribute;
        };
        // Listed in the order FindShape returns them. The last one carries attribute 501, the
        // value the mine tests pass to OnTouch.
        const Shape expected[] = {{0x2, c.radius, 0}, {0x400, 3.0f, 0}, {0x240, c.radius, 501}};
        int32_t n = 0;
        for (KdCollisionShape* s = actor->FindShape(~0u, nullptr, 0); s;
             s = actor->FindShape(~0u, s, 0), ++n) {
            // Stops before a fourth shape could index past the expected table.
            ASSERT_LT(n, 3);
            const auto* sphere = static_cast<const KdCollisionSphereGeometry*>(s->GetGeometry());
            // The mask leaves out bit 0 and everything from bit 12 up, so those bits are not
            // checked.
            EXPECT_EQ(s->GetFlags() & 0xFFEu, expected[n].flags);
            EXPECT_FLOAT_EQ(sphere->radius, expected[n].radius);
            EXPECT_EQ(s->GetAttribute(1), expected[n].attribute);
        }
        EXPECT_EQ(n, 3);
        // The collision is a local that ends with this pass, so the entity lets go of the actor
        // while it still exists.
        mine->SetActor(nullptr);
        mine->Kill();
    }
}

TEST_F(EnMapMineCollisionTest, AnInstanceWithoutARecordFails) {
    auto* mine = new KdCollisionEntity(root);
    EnMapMineCollision collision(999, mine, 1);
    // An exact comparison: the failed bit must be the only one set.
    EXPECT_EQ(collision.GetObjectFlags(), EnMapMineCollision::kFailed);
    EXPECT_FALSE(collision.GetFlags() & SlgMapCollision::kReady);
    EXPECT_EQ(mine->GetActor(), nullptr);
    mine->Kill();
}
