/*
 * Checks the spatial side of a unit: where a hit comes from, which units and areas it touches,
 * where its muzzle and weapon node lie, and how its collision actor is built. Poses are written
 * through references, and MarkMatrixDirty must follow before a query that uses the world matrix.
 * Contacts are linked lists on the unit, and the stronghold and front-unit searches answer from
 * these lists, not from mere nearness. Tests that set up a collision actor create the game heaps
 * first and destroy them only after the units are killed and a frame has run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"
#include "tarn/sv/object/SvModel.h"
#include "tools/tarnfixtures/CollisionBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"

using namespace unittest;

class SlgUnitGeometryTest : public UnitTestBase {};

TEST_F(SlgUnitGeometryTest, HitDirectionIsFrontSideOrRearByTheLocalAngle) {
    Soldier* u = unit();
    *u->GetPositionRef() = {100.0f, 0.0f, 50.0f, 1.0f};
    // Angles are 16-bit fractions of a turn: 0x10000 is a full circle, so 16384 is a quarter.
    u->GetRotationRef()->y = 16384;  // facing +x
    u->MarkMatrixDirty();
    const float s = std::sqrt(0.5f);
    // Offsets in the unit's own frame (x right, z forward) and the side they are on.
    const struct {
        const char* what;
        float x, y, z;
        // 0 is front, 1 side, 2 rear, and left and right count alike. Each limit belongs to the
        // sector before it: 0x2000 is still front and 0x6000 still side. The offset (10, 9.999)
        // lies at about 8192.5 and truncates to 0x2000, while (10, 9.99) lies at about 8197 and is
        // a side hit. A point straight above or below has no usable horizontal angle and counts as
        // front, even with a stray 0.0005.
        int32_t side;
    } cases[] = {
        {"ahead", 0, 0, 10, 0},
        {"straight above", 0, 25, 0, 0},
        {"straight below", 0.0005f, -25, -0.0005f, 0},
        {"45 degrees (0x2000)", 10 * s, 0, 10 * s, 0},
        {"45 degrees and a hair: truncates to 0x2000", 10, 0, 9.999f, 0},
        {"just past 45 degrees", 10, 0, 9.99f, 1},
        {"abeam", -10, 0, 0, 1},
        {"135 degrees (0x6000)", 10 * s, 0, -10 * s, 1},
        {"behind", 0, 0, -10, 2},
        {"behind on the left", -3, 0, -10, 2},
    };
    const SvMatrix* world = u->GetMatrix();
    for (const auto& c : cases) {
        const SvVector local{c.x, c.y, c.z, 1.0f};
        SvVector p;
        // The query takes a world point, so the local offset goes through the unit's matrix first:
        // 10 ahead becomes (110, 0, 50), and GetHitDirection has to undo both the position and the
        // turn.
        SvMtxTransformPoint(&p, world, &local);
        EXPECT_EQ(u->GetHitDirection(&p), c.side) << c.what;
    }
}

TEST_F(SlgUnitGeometryTest, ContactsKeepOneNodePerShapeAndRevealHiddenEnemies) {
    Soldier* u = unit(0);
    Soldier* foe = unit(1);
    Soldier* friendUnit = unit(0);
    setStatus(foe, kSlgStatusHidden);
    setStatus(friendUnit, kSlgStatusHidden);
    const SvVector at{1, 2, 3, 1};
    u->OnContactWith(foe, &at);
    // The repeat must not add a node: the id and the shapes are the same as in the call before.
    u->OnContactWith(foe, &at);
    u->OnContactWith(friendUnit, nullptr);
    int nodes = 0;
    for (const SlgUnitContact* c = u->GetContacts(1); c; c = c->next)
        ++nodes;
    EXPECT_EQ(nodes, 2);
    EXPECT_EQ(u->GetContacts(1)->id, friendUnit->GetUnitId());  // new nodes go first
    EXPECT_FLOAT_EQ(u->GetContacts(1)->point.z, 1.0f);          // no point: 0, 0, 1, 1
    EXPECT_FLOAT_EQ(u->GetContacts(1)->next->point.y, 2.0f);
    // Contact takes the hidden bit from a unit of the other side only; the friend touched in the
    // same way stays hidden.
    EXPECT_FALSE(foe->HasStatusBits(kSlgStatusHidden));
    EXPECT_TRUE(friendUnit->HasStatusBits(kSlgStatusHidden));
    // The same id through another shape is another node; a killed unit's node goes.
    const int32_t attributes[3] = {0, 0, 0};
    KdCollisionShape shape(nullptr, -1, 0, 0, attributes);
    // The foe already has a node from OnContactWith, made without these shapes, so this call
    // brings the list to three nodes: two of the foe and one of the friend.
    EXPECT_EQ(u->AddContact(1, foe->GetUnitId(), &shape, &shape, nullptr), 1);
    friendUnit->Kill();
    // Pruning runs before any frame, so a requested kill is enough for the node to go. Of the
    // three nodes, the two of the foe stay.
    u->PruneContacts(1);
    nodes = 0;
    for (const SlgUnitContact* c = u->GetContacts(1); c; c = c->next) {
        EXPECT_EQ(c->id, foe->GetUnitId());
        ++nodes;
    }
    EXPECT_EQ(nodes, 2);
    frame();
}

namespace {

// A stronghold's collision: whether its zone is free of the asking side's enemies.
class ZoneCollision : public SlgMapCollision {
  public:
    // Ignores the position and answers with whatever the test put in free, keeping the side it was
    // asked about so the test can check who is asking.
    int32_t Query2(int32_t side, float, float) override {
        askedSide = side;
        return free;
    }
    int32_t free = 1;
    // Starts at a value that is no side, so a query that never came cannot pass for one.
    int32_t askedSide = -9;
};

}  // namespace

TEST_F(SlgUnitGeometryTest, StrongholdsAreFoundThroughAreaContacts) {
    SlgMapDataServer* maps = SlgMapDataServer::Create();
    // The fields are id, kind, flags and owning side. The three objects differ so that just this
    // one qualifies: kind 4 with flag bit 15 clear.
    SlgMapDataObject* open = maps->Add({7, 4, 0, 1});
    SlgMapDataObject* closed = maps->Add({8, 4, 0x8000, 1});
    SlgMapDataObject* other = maps->Add({9, 12, 0, 1});
    ASSERT_TRUE(open && closed && other);
    Soldier* u = unit(0);
    // Pushes an area contact onto the head of list 0 by hand; contacts with units are in list 1.
    // Touches add up, so each check below sees all the areas touched before it. The attribute
    // tells the areas apart: 1000 is the stronghold area, 1002 the capture point and 100 a mission
    // area.
    const auto touch = [u](int32_t id, int32_t attribute) {
        SlgUnitContact* c =
            new SlgUnitContact{{0, 0, 1, 1}, nullptr, u->contacts[0], id, 0, {0, attribute, 0}};
        u->contacts[0] = c;
    };
    EXPECT_EQ(u->FindStrongholdAt(nullptr), nullptr);
    touch(8, 1000);
    touch(9, 1000);
    EXPECT_EQ(u->FindStrongholdAt(nullptr), nullptr);  // flag bit 15, and a kind-12 object
    // Naming the object does not get round its flag: the touched but flagged stronghold is still
    // refused.
    EXPECT_EQ(u->FindStrongholdAt(closed), nullptr);
    touch(7, 100);
    EXPECT_EQ(u->FindStrongholdAt(open), nullptr);  // a mission area is not the stronghold area
    touch(7, 1000);
    // A null argument accepts whichever stronghold is touched; a given object limits the search to
    // that one.
    EXPECT_EQ(u->FindStrongholdAt(nullptr), open);
    EXPECT_EQ(u->IsInOwnStronghold(nullptr), 0);  // owned by side 1
    // Capture needs the capture point and another owner.
    EXPECT_EQ(u->CheckStrongholdCapture(nullptr), -1);
    touch(7, 1002);
    EXPECT_EQ(u->CheckStrongholdCapture(nullptr), 1);
    // With a collision, its zone decides: held by an enemy, the capture is offered but not free.
    auto* collisions = new SlgMapCollisionServer;
    auto* zone = new ZoneCollision;
    // The zone attaches under id 7, the id of the open stronghold, which is how the capture check
    // comes to ask it.
    ASSERT_TRUE(zone->Attach(7));
    zone->free = 0;
    EXPECT_EQ(u->CheckStrongholdCapture(nullptr), 0);
    EXPECT_EQ(zone->askedSide, u->GetSide());
    zone->free = 1;
    EXPECT_EQ(u->CheckStrongholdCapture(nullptr), 1);
    delete zone;
    delete collisions;
    // Side 0 is the unit's own side. The capture point is still touched, but a stronghold already
    // owned gives -1.
    open->ownerSide = 0;
    EXPECT_EQ(u->IsInOwnStronghold(nullptr), 1);
    EXPECT_EQ(u->CheckStrongholdCapture(open), -1);
    // This status bit shuts out both searches although the area contacts are all still in the
    // list.
    setStatus(u, 0x40);
    EXPECT_EQ(u->FindStrongholdAt(open), nullptr);
    EXPECT_EQ(u->CheckStrongholdCapture(nullptr), -1);
}

TEST_F(SlgUnitGeometryTest, MuzzleFollowsTheWorldMatrixOrTheTarget) {
    Soldier* u = unit();
    Soldier* target = unit(1);
    *u->GetPositionRef() = {10, 0, 0, 1};
    u->GetRotationRef()->y = 16384;
    u->MarkMatrixDirty();
    u->muzzlePos[0] = {0, 5, 2, 1};
    u->lowMuzzlePos[0] = {0, 1, 2, 1};
    u->UpdateMuzzle(nullptr);
    // The muzzle (0, 5, 2) is turned to +x and moved by the position: its 2 forward become x = 10
    // + 2 = 12, and the height stays 5.
    EXPECT_NEAR(u->shotPos.x, 12.0f, 1e-4f);
    EXPECT_NEAR(u->shotPos.y, 5.0f, 1e-4f);
    EXPECT_NEAR(u->shotDir.x, 1.0f, 1e-4f);  // forward (0, 0, 1) turned to +x
    EXPECT_NEAR(u->shotDir.z, 0.0f, 1e-4f);
    // Crouching switches the source from muzzlePos to lowMuzzlePos, so the height drops from 5 to
    // 1.
    u->Crouch();
    u->UpdateMuzzle(nullptr);
    EXPECT_NEAR(u->shotPos.y, 1.0f, 1e-4f);
    *target->GetPositionRef() = {30, 0, 0, 1};
    u->UpdateMuzzle(target);
    // With a target, the direction is the plain difference from the muzzle to the middle of the
    // target's height, not a unit vector: x is 30 - 12 = 18, and for a target 10 high y is 5 - 1 =
    // 4.
    EXPECT_NEAR(u->shotDir.x, 18.0f, 1e-4f);
    EXPECT_NEAR(u->shotDir.y, target->height * 0.5f - 1.0f, 1e-4f);
}

TEST_F(SlgUnitGeometryTest, CollisionSizeComesFromTheBodyShape) {
    BmGameHeapsCreate();
    Soldier* u = unit();
    EXPECT_FLOAT_EQ(u->radius, 5.0f);
    EXPECT_FLOAT_EQ(u->height, 10.0f);
    ASSERT_EQ(u->SetupCollision(), 1);
    // The two user values tie the actor back to its unit: 1 in the first, the unit id in the
    // second.
    EXPECT_EQ(u->GetActor()->GetUserValue(0), 1);
    EXPECT_EQ(u->GetActor()->GetUserValue(1), u->GetUnitId());
    // The body list gets its default item once: id 0, flag 1, at the origin.
    ASSERT_EQ(u->SetupCollision(), 1);
    const SlgAttachmentItem* item = u->attachments[2].First();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->next, nullptr);
    EXPECT_EQ(item->id, 0);
    EXPECT_EQ(item->flag, 1);
    EXPECT_EQ(std::vector<float>({item->point.x, item->point.y, item->point.z, item->point.w}),
              (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(u->bodyShape, nullptr);  // no body shape: the defaults stay
    EXPECT_FLOAT_EQ(u->height, 10.0f);
    KdCollisionActor* a = u->GetActor();
    a->AllocateNodes(1);
    const SvVector centre{0, 4, 0, 1};
    // A decoy with other flags and another radius: had this sphere been taken for the body, the
    // radius would come out as 9.
    a->AddSphere(-1, &centre, 0x20, nullptr, 9.0f, a->GetNode(0));
    KdCollisionShape* body = a->AddSphere(-1, &centre, 0x8, nullptr, 13.0f, a->GetNode(0));
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->GetType(), 0);
    // The spheres were added after SetupCollision, so the size has to be worked out again. The
    // radius is the sphere's own 13, and the height is its top, centre 4 + 13 = 17.
    u->SetupCollisionSize();
    EXPECT_EQ(u->bodyShape, body);
    EXPECT_FLOAT_EQ(u->radius, 13.0f);
    EXPECT_FLOAT_EQ(u->height, 17.0f);
    EXPECT_EQ(u->sizeClass, 2);
    // The unit and its actor have to be gone before the heaps are, hence the kill and the frame
    // first.
    u->Kill();
    frame();
    BmGameHeapsDestroy();
}

TEST_F(SlgUnitGeometryTest, TheWeaponAttachNodeGivesTheAttachMatrices) {
    // A body of a root and the attach node 0x01320101, 4 above the root.
    tarnfix::GuestBuffer body(
        tarnfix::build(tarnfix::hmdl({tarnfix::rootedNodes(0, {0x01320101u})}), false));
    SvModel* model = new SvModel(body.as<SvChunkHeader>(), 0);
    Soldier* u = unit();
    ASSERT_EQ(u->SetModel(model), 1);
    SvMatrix node;
    SvMtxIdentity(&node);
    // Row 3 holds the translation, so this lifts the node by 4.
    node.m[3][1] = 4.0f;
    ASSERT_EQ(u->SetNodeMatrix(1, &node), 1);
    *u->GetPositionRef() = {10, 0, 0, 1};
    u->MarkMatrixDirty();
    SvMatrix local, world;
    // The log is captured because a missing node is reported as an error line; an empty log means
    // that the node was found.
    std::string log = capture([&] {
        u->GetWeaponAttachLocalMatrix(&local);
        u->GetWeaponAttachWorldMatrix(&world);
    });
    EXPECT_EQ(log, "");
    EXPECT_FLOAT_EQ(local.m[3][1], 4.0f);
    EXPECT_FLOAT_EQ(local.m[3][0], 0.0f);
    EXPECT_FLOAT_EQ(world.m[3][0], 10.0f);  // the node, then the world
    EXPECT_FLOAT_EQ(world.m[3][1], 4.0f);

    // A soldier without the node: the error line, the identity and the world matrix.
    Soldier* bare = unit();
    *bare->GetPositionRef() = {0, 0, 7, 1};
    bare->MarkMatrixDirty();
    log = capture([&] {
        bare->GetWeaponAttachLocalMatrix(&local);
        bare->GetWeaponAttachWorldMatrix(&world);
    });
    const std::string line =
        "error: Not exist weapon attach node at Unit = " + std::to_string(bare->GetUnitId()) + ".";
    // Each of the two getters reports the missing node itself, hence two lines. The local matrix
    // falls back to the identity, and the world matrix to the unit's own, with z = 7.
    EXPECT_EQ(count(log, line), 2) << log;
    EXPECT_FLOAT_EQ(local.m[3][2], 0.0f);
    EXPECT_FLOAT_EQ(world.m[3][2], 7.0f);

    // A vehicle has no attach node to look for: the identity, silently.
    Vehicle* v = unit<Vehicle>();
    *v->GetPositionRef() = {0, 0, 9, 1};
    v->MarkMatrixDirty();
    log = capture([&] { v->GetWeaponAttachWorldMatrix(&world); });
    EXPECT_EQ(log, "");
    // Unlike the soldier without a node, the vehicle does not fall back to its world matrix: z is
    // 0, not 9.
    EXPECT_FLOAT_EQ(world.m[3][2], 0.0f);
    u->Kill();
    frame();
}

TEST_F(SlgUnitGeometryTest, TheActorTakesTheContainersCollisionItemAndJoinsTheUnitsArea) {
    BmGameHeapsCreate();
    auto* server = new KdCollisionServer(root_, 4);
    // A chunk that is no item of a known kind, and the collision item of one sphere.
    auto filler = [] {
        tarnfix::Chunk c;
        c.tag = "ZZZZ";
        tarnfix::appendU32(c.own, 1);
        return c;
    };
    const tarnfix::Chunk wall = tarnfix::mclChunk({tarnfix::mclSphere("BSPH", 0, 0, 0, 0, 2)});
    // Five items put the collision item at 4, eight or more at 7.
    files_.add(
        "five.mlx",
        tarnfix::build(tarnfix::mlxFile({filler(), filler(), filler(), filler(), wall}), false));
    // Sphere items stand at both 4 and 7 here, so finding a shape does not tell which one was
    // used; GetItemIndexB does.
    files_.add("eight.mlx", tarnfix::build(tarnfix::mlxFile({filler(), filler(), filler(), filler(),
                                                             wall, filler(), filler(), wall}),
                                           false));
    ResourceServer* rs = ResourceServer::GetInstance();
    const struct {
        const char* file;
        int32_t area;
        // A and C follow from B as B + 2 and B + 1. They are computed numbers, not proof of an
        // item: a container of five ends at index 4, yet A is 6 and C is 5.
        int32_t a, b, c;
    } cases[] = {{"five.mlx", 0, 6, 4, 5}, {"eight.mlx", 2, 9, 7, 8}};
    for (const auto& c : cases) {
        const uint64_t id = RcsvCreateResource(8, "/data/resource/unit/", c.file);
        ASSERT_EQ(RcsvEnableResource(id), 1) << c.file;
        // Loading is spread over frames, so the test runs up to 20 of them until the status is 3,
        // the loaded state. The limit turns a stuck load into a failure instead of an endless
        // loop.
        for (int i = 0; i < 20 && rs->GetResourceStatus(id) != 3; ++i)
            frame();
        ASSERT_EQ(rs->GetResourceStatus(id), 3) << c.file;
        Soldier* u = unit();
        // The area has to be set before SetupCollision, because the actor's collision group is
        // expected to match it.
        u->member->SetBattleAreaIndex(static_cast<int8_t>(c.area));
        u->resources[2] = rs->GetResource(id);
        EXPECT_EQ(u->GetItemIndexA(), c.a) << c.file;
        EXPECT_EQ(u->GetItemIndexB(), c.b) << c.file;
        EXPECT_EQ(u->GetItemIndexC(), c.c) << c.file;
        EXPECT_NE(u->GetCollisionData(), nullptr) << c.file;
        ASSERT_EQ(u->SetupCollision(), 1) << c.file;
        ASSERT_NE(u->GetActor(), nullptr) << c.file;
        EXPECT_NE(u->GetActor()->GetFirstShape(0), nullptr) << c.file;
        EXPECT_EQ(u->GetCollisionGroup(), c.area) << c.file;
        EXPECT_EQ(u->GetActor()->GetUserValue(0), 1) << c.file;
        EXPECT_EQ(u->GetActor()->GetUserValue(1), u->GetUnitId()) << c.file;
        // The container is taken back before the unit dies, since the test itself disables and
        // destroys the resource below.
        u->resources[2] = nullptr;
        u->Kill();
        frame();
        rs->DisableResource(id);
        rs->DestroyResource(id);
    }
    // Without a container: the first item numbers, no collision item, an actor without shapes.
    Soldier* bare = unit();
    EXPECT_EQ(bare->GetItemIndexB(), 4);
    EXPECT_EQ(bare->GetCollisionData(), nullptr);
    ASSERT_EQ(bare->SetupCollision(), 1);
    EXPECT_EQ(bare->GetActor()->GetFirstShape(0), nullptr);
    EXPECT_EQ(bare->GetCollisionGroup(), 0);
    bare->Kill();
    frame();
    // The server goes after the last unit, whose actor belongs to it, and before the heaps.
    server->Kill();
    frame();
    BmGameHeapsDestroy();
}

TEST_F(SlgUnitGeometryTest, TheFrontContactIsTheTouchedUnitNearestTheForwardAxis) {
    Soldier* u = unit(0);  // at the origin, facing +z
    const auto at = [this](float x, float z) {
        Soldier* s = unit(0);
        *s->GetPositionRef() = {x, 0, z, 1};
        s->MarkMatrixDirty();
        return s;
    };
    Soldier* diagonal = at(10, 10);  // 45 degrees
    // About 5.7 degrees off the axis, against 45 for the diagonal one.
    Soldier* nearAxis = at(-1, 10);
    Soldier* behind = at(0, -10);  // exactly 0x8000: does not count
    // All three units stand in place already, but without a contact none of them counts.
    EXPECT_EQ(u->FindFrontContactUnit(), nullptr);
    u->OnContactWith(behind, nullptr);
    EXPECT_EQ(u->FindFrontContactUnit(), nullptr);
    u->OnContactWith(diagonal, nullptr);
    EXPECT_EQ(u->FindFrontContactUnit(), diagonal);
    u->OnContactWith(nearAxis, nullptr);
    EXPECT_EQ(u->FindFrontContactUnit(), nearAxis);
    // Turned a quarter to +x, the diagonal one lies nearer the axis.
    u->GetRotationRef()->y = 16384;
    u->MarkMatrixDirty();
    // Facing +x, the diagonal unit is still 45 degrees off, while the one at (-1, 10) is now about
    // 96. It wins although its contact is older, so the angle decides and not the order in the
    // list.
    EXPECT_EQ(u->FindFrontContactUnit(), diagonal);
}
