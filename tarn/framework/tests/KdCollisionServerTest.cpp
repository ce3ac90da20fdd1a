/*
 * Checks the collision server together with the actors, height fields and container data it
 * queries. Each server test starts with a fresh task system and a server of six groups; deleting
 * the task system in TearDown takes the server with it. A unit is positioned, given its shapes and
 * then entered into the grid cells, and its group needs a field before queries return hits. A
 * query returns a count and leaves its hits in the server, where the tests read them by index
 * until the next query. Tests that reuse a place kill the old units and run Cleanup first.
 */
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <vector>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionBox.h"
#include "tarn/framework/KdCollisionEntity.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionSphere.h"
#include "tarn/framework/KdContainerCollision.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/framework/KdMcl.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/CollisionFixture.h"
#include "tools/tarnfixtures/CollisionBuilder.h"

using namespace tarnfix;

namespace {

// A flat field of cells x cells samples `size` units apart (64 of 10: 640 by 640) at height
// `level`.
Bytes flatField(int32_t cells, uint8_t level, float size = 10.0f) {
    // A side of n cells needs n + 1 samples, so 64 cells take 65 x 65 heights.
    return heightData(cells + 1, cells + 1, size, 1.0f, 0, 0, 0,
                      std::vector<uint8_t>(size_t((cells + 1) * (cells + 1)), level));
}

// Stands in for a game entity: it claims one extra shape kind and records the contacts reported to
// it, so that tests can see both sides of a hit.
class ClaimingEntity : public KdCollisionEntity {
  public:
    using KdCollisionEntity::KdCollisionEntity;
    uint32_t ClaimCollisionKind(uint32_t kind, const KdMclEntry*) override {
        // A nonzero answer supplies the group bits for a kind the actor does not know itself; 0
        // leaves the kind unknown, which is what gets ZZZZ logged.
        return kind == KdMclKind("MPEV") ? 0x1000u : 0u;
    }
    void OnContact(int32_t, int32_t, KdCollisionHit* hit) override {
        ++contacts;
        // The hit is copied because the tests look at it after the query has returned.
        last = *hit;
    }
    int contacts = 0;
    KdCollisionHit last{};
};

}  // namespace

class CollisionServerTest : public CollisionTest {
  protected:
    // The base fixture comes up first because the objects made here depend on what it prepares,
    // and TearDown undoes the steps in the opposite order.
    void SetUp() override {
        CollisionTest::SetUp();
        system_ = new TaskSystem(0);
        root_ = new Task(system_);
        // Six groups, numbered 0 to 5; the tests rely on this number when they walk the group
        // lists and when they ask for group 9.
        server_ = new KdCollisionServer(root_, 6);
        ASSERT_EQ(KdCollisionServer::GetInstance(), server_);
        ASSERT_TRUE(server_->GetStatus() & Task::kStatusReady);
    }
    void TearDown() override {
        actors_.clear();
        delete system_;
        EXPECT_EQ(KdCollisionServer::GetInstance(), nullptr);
        CollisionTest::TearDown();
    }

    KdHeightField* field(int32_t cells = 64, uint8_t level = 0, float size = 10.0f) {
        // The field is built over this buffer, so the buffer is kept in the fixture for as long as
        // the field is in use. A second call replaces both, and the new field must then be given
        // to the group again before it is queried.
        fieldData_ = std::make_unique<GuestBuffer>(flatField(cells, level, size));
        field_ = std::make_unique<KdHeightField>(fieldData_->data(), uint32_t(fieldData_->size()));
        return field_.get();
    }

    // An entity at (x, y, z) whose actor has one node: a bounding sphere of radius `bound` and a
    // sphere of radius r with shape flags `flags`.
    ClaimingEntity* unit(float x, float y, float z, float bound, float r, uint32_t flags = 0x8) {
        auto* e = new ClaimingEntity(root_);
        e->CreateActor();
        *e->GetPositionRef() = vec(x, y, z);
        // The position was written through a reference, which the entity does not notice by
        // itself; without this call its matrix would still describe the old place.
        e->MarkMatrixDirty();
        KdCollisionActor* a = e->GetActor();
        a->AllocateNodes(1);
        const SvVector zero = vec(0, 0, 0);
        // The bounding sphere goes in first, so GetFirstShape returns it and GetNext leads on to
        // the sphere that queries test. The default flag 0x8 of that second sphere is within the
        // mask 0x48 used by most queries here.
        a->AddSphere(-1, &zero, KdCollisionShape::kBounding, nullptr, bound, a->GetNode(0));
        a->AddSphere(-1, &zero, flags, nullptr, r, a->GetNode(0));
        // The cells follow from the position and the bounding sphere, so this comes last. A unit
        // whose cells are out of date could be passed over by a query at its new place.
        server_->UpdateCells(a);
        return e;
    }

    TaskSystem* system_ = nullptr;
    Task* root_ = nullptr;
    KdCollisionServer* server_ = nullptr;
    std::unique_ptr<GuestBuffer> fieldData_;
    std::unique_ptr<KdHeightField> field_;
    std::vector<std::unique_ptr<KdCollisionActor>> actors_;
};

TEST_F(CollisionServerTest, ActorsJoinGroupZeroAndLeaveOnNegativeGroups) {
    auto a = std::make_unique<KdCollisionActor>(nullptr);
    EXPECT_EQ(a->GetGroup(), 0);
    EXPECT_EQ(server_->GetGroup(0)->first, a.get());
    a->SetGroup(3);
    EXPECT_EQ(server_->GetGroup(0)->first, nullptr);
    EXPECT_EQ(server_->GetGroup(3)->last, a.get());
    // The group is kept as a signed byte: -1 and 0x1FF both become -1, and 0x80 becomes -128. A
    // negative group takes the actor out of its list, and the SetGroup(3) at the end of each pass
    // puts it back for the next value.
    for (int32_t g : {-1, 0x80, 0x1FF}) {
        a->SetGroup(g);
        EXPECT_EQ(a->GetGroup(), static_cast<int8_t>(g & 0xFF));
        for (int32_t k = 0; k < 6; ++k)
            EXPECT_EQ(server_->GetGroup(k)->first, nullptr);
        a->SetGroup(3);
    }
    a->SetUserValue(1, 42);
    // Index 2 is outside the user values: the write is dropped and the read below gives 0.
    a->SetUserValue(2, 7);
    EXPECT_EQ(a->GetUserValue(1), 42);
    EXPECT_EQ(a->GetUserValue(2), 0);
    EXPECT_EQ(a->FindNode(-1), nullptr);
    // Destroying the actor must unlink it, or the group would keep a pointer to freed memory.
    a.reset();
    EXPECT_EQ(server_->GetGroup(3)->first, nullptr);
}

TEST_F(CollisionServerTest, ContainerBuildsNodesFromBoundingSpheres) {
    // One bounding sphere: every shape goes to node 0 whatever its node id.
    std::vector<MclShape> one = {
        mclSphere("BSPH", 0, 0, 1, 0, 3),    mclSphere("UNMV", 4, 0, 1, 0, 1),
        mclBox("MPLD", 9, 0, 0, 0, 1, 1, 1), mclSphere("MPEV", 0, 0, 0, 0, 1),
        mclSphere("ZZZZ", 0, 0, 0, 0, 1),    mclCapsule("MPCM", 2, 0, 0, 0, 0, 2, 0, 0.5f)};
    GuestBuffer data(build(mclChunk(one)));
    // Allocated with new because Release hands it to the object manager, which destroys it in
    // Update. The second container below is never released and can live on the stack.
    auto* container = new KdContainerCollision(data.as<SvChunkHeader>());
    ASSERT_TRUE(container->IsReady());
    auto* e = new ClaimingEntity(root_);
    std::string log = capture([&] { e->CreateCollision(container); });
    KdCollisionActor* a = e->GetActor();
    ASSERT_EQ(a->GetNodeCount(), 1);
    // Node ids 4, 9 and 2 match no bounding sphere here, yet their shapes still land on node 0.
    // The unknown ZZZZ record is left out of the count.
    EXPECT_EQ(a->GetNode(0)->shapeCount, 4);
    EXPECT_NE(log.find("[KdCollisionActor] Unknown collision kind (ZZZZ)"), std::string::npos);
    // UNMV 0x108, MPLD 0x234, MPCM 0x204, the claimed MPEV 0x1000, the bounding flag 0x2.
    EXPECT_EQ(a->GetGroupWord() & 0xFFFFFF, 0x108u | 0x234u | 0x204u | 0x1000u | 0x3u);
    EXPECT_FLOAT_EQ(a->GetNodeRadius(0), 3.0f);
    // The bounding radius is measured from the entity's origin: the sphere's centre lies 1 above
    // it and its radius is 3, giving 4. The collision radius is the sphere's own 3.
    EXPECT_FLOAT_EQ(e->GetBoundingRadius(), 4.0f);
    EXPECT_FLOAT_EQ(e->GetCollisionRadius(), 3.0f);
    // The world position is the bounding sphere's centre placed by the entity.
    *e->GetPositionRef() = vec(10, 0, 0);
    e->MarkMatrixDirty();
    SvVector p;
    e->GetWorldPosition(&p);
    EXPECT_FLOAT_EQ(p.x, 10.0f);
    EXPECT_FLOAT_EQ(p.y, 1.0f);
    // Freeing the data takes the shapes that lie in it: a released object lasts until the
    // object manager's next pass.
    container->Release();
    EXPECT_EQ(a->GetNodeCount(), 1);
    // The actor keeps its node after Release and loses it only in this pass, so code that holds
    // shapes from a container must expect them to disappear here.
    SvObjectManager::Update();
    EXPECT_EQ(a->GetNodeCount(), 0);
    EXPECT_EQ(a->GetFirstShape(0), nullptr);

    // Two bounding spheres: shapes follow their node ids.
    std::vector<MclShape> two = {mclSphere("BSPH", 0, 0, 0, 0, 2), mclSphere("BSPH", 5, 0, 0, 0, 2),
                                 mclSphere("UNMV", 5, 0, 0, 0, 1), mclSphere("UNRY", 0, 0, 0, 0, 1),
                                 mclSphere("UNRY", 7, 0, 0, 0, 1)};
    GuestBuffer data2(build(mclChunk(two)));
    KdContainerCollision c2(data2.as<SvChunkHeader>());
    KdCollisionActor b(nullptr);
    b.BuildFromContainer(&c2);
    ASSERT_EQ(b.GetNodeCount(), 2);
    // Node id 7 has no bounding sphere of its own, and the two counts of 2 take in only four of
    // the five records.
    EXPECT_EQ(b.GetNode(0)->shapeCount, 2);
    EXPECT_EQ(b.GetNode(1)->shapeCount, 2);
    EXPECT_EQ(b.FindNode(5), b.GetNode(1));
    // The search takes the node's index, 1, while the shape reports the node id from the data, 5.
    // The two numberings must not be mixed.
    EXPECT_EQ(b.FindShape(0x100, nullptr, 1)->GetNodeId(), 5);
}

// Format errors, a bad record count and a bad node id are handled differently: the first two fail
// the container, the last only raises a report while counting.
TEST_F(CollisionServerTest, MclRefusesOldUnknownAndDamagedData) {
    struct Case {
        uint32_t format;
        const char* text;
    } cases[] = {{2, "[KdMcl] MCL File Format is Old."},
                 {7, "[KdMcl] Unknown Collision Format [7]."}};
    for (const Case& c : cases) {
        GuestBuffer data(build(mclChunk({mclSphere("BSPH", 0, 0, 0, 0, 1)}, c.format)));
        // Cleared for each case so that the code and text read below cannot be left over from the
        // case before.
        ErrorDialogClear();
        KdContainerCollision container(data.as<SvChunkHeader>());
        EXPECT_TRUE(container.IsFailed());
        EXPECT_FALSE(container.IsReady());
        EXPECT_EQ(ErrorDialogLastCode(), 7000);
        EXPECT_STREQ(ErrorDialogLastText(), c.text);
    }
    // A record count that runs past the chunk is refused.
    Chunk big = mclChunk({mclSphere("BSPH", 0, 0, 0, 0, 1)});
    // The data holds one record but now claims 1000, so a reader that trusted the number would run
    // past the end of the buffer.
    putU32(big.own, 4, 1000);
    GuestBuffer data(build(big));
    KdContainerCollision container(data.as<SvChunkHeader>());
    EXPECT_TRUE(container.IsFailed());
    // A negative node id is reported and not counted.
    GuestBuffer neg(build(mclChunk({mclSphere("BSPH", -3, 0, 0, 0, 1)})));
    KdMcl mcl(neg.as<SvChunkHeader>());
    ErrorDialogClear();
    EXPECT_EQ(mcl.CountBoundingSpheres(), 0);
    EXPECT_EQ(ErrorDialogLastCode(), 7100);
    EXPECT_STREQ(ErrorDialogLastText(), "[KdMcl] Illegal Node Index [-3].");
}

// The grid has 8 x 8 cells of 80 units in a 64-bit mask, with cell index z * 8 + x. At (120, 120)
// a radius of 10 stays in cell (1, 1), bit 9, while 79 crosses all four sides and sets nine cells.
// At (85, 85) a radius of 10 reaches below 80 and sets four. Positions off the grid are clamped to
// its edge cells, and neighbours beyond the edge are dropped.
TEST_F(CollisionServerTest, CellsMarkAtMostTheNineAround) {
    struct Case {
        int32_t cells;  // field cells of 10 units
        float x, z, r;
        int bits;
        int cell;  // one cell that must be set
    } cases[] = {
        {64, 120, 120, 10, 1, 9},  {64, 85, 85, 10, 4, 0},    {64, 120, 120, 79, 9, 18},
        {64, -50, -50, 10, 1, 0},  {64, 639, 639, 10, 1, 63}, {80, 790, 790, 10, 1, 63},
        {80, 790, 400, 79, 4, 38}, {80, 700, 700, 30, 1, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        KdHeightField* f = field(c.cells);
        // The words start with stray bits so that the bit count fails if ComputeCells adds to the
        // mask instead of overwriting it.
        uint32_t mask[2] = {0xDEAD, 0xBEEF};
        const SvVector p = vec(c.x, 0, c.z);
        KdCollisionServer::ComputeCells(f, mask, &p, c.r);
        EXPECT_EQ(std::popcount(mask[0]) + std::popcount(mask[1]), c.bits);
        // Cells 0 to 31 are in the first word and the rest in the second: cell 38 is bit 6 of
        // mask[1].
        EXPECT_TRUE(mask[c.cell / 32] & (1u << (c.cell % 32)));
    }
}

TEST_F(CollisionServerTest, GroupWithoutFieldAnswersNothing) {
    ClaimingEntity* a = unit(100, 0, 100, 2, 1);
    // This unit overlaps the first one, so the missing field is the only thing that can keep the
    // queries below at zero.
    unit(101, 0, 100, 2, 1);
    const SvVector offset = vec(0, 0, 0), down = vec(0, -1, 0), p = vec(100, 50, 100);
    EXPECT_EQ(server_->QueryActor(a->GetActor(), &offset, 0x48, 0x101), 0);
    EXPECT_EQ(server_->QueryShape(0, a->GetFirstShape(), &offset, 0x48, 1), 0);
    EXPECT_EQ(server_->QueryRay(0, &p, &down, 0x48, 0, 100), 0);
    KdCollisionGroundHit g;
    EXPECT_EQ(server_->QueryGround(0, &p, &g), 0.0f);
    // Group 9 does not exist on a server with six groups, and the answer is again 0 rather than a
    // failure.
    EXPECT_EQ(server_->QueryShape(9, a->GetFirstShape(), &offset, 0x48, 1), 0);
}

TEST_F(CollisionServerTest, ActorQueryPreTestAndPushAccumulation) {
    server_->SetGroupField(0, field());
    const SvVector offset{0.1f, 0, 0, 0};
    {
        // Nodes exactly touching (bounding radii 1 + 1, 2 apart) fail the pre-test.
        ClaimingEntity* a = unit(100, 0, 100, 1, 1);
        // The test sphere has radius 1.5, larger than its bounding sphere, so the shapes overlap
        // (1 + 1.5 against 2) and only the pre-test can reject the pair.
        ClaimingEntity* b = unit(102, 0, 100, 1, 1.5f);
        const SvVector still{0, 0, 0, 0};
        EXPECT_EQ(server_->QueryActor(a->GetActor(), &still, 0x48, 1), 0);
        b->GetActor()->SetFlags(KdCollisionActor::kNoPreTest);
        EXPECT_EQ(server_->QueryActor(a->GetActor(), &still, 0x48, 1), 1);
        a->Kill();
        b->Kill();
        // Killed entities are removed here, before the next part places its own units.
        system_->Cleanup();
    }
    // With the offset a stands at 300.1. The right unit is then 1.4 away and pushes by -0.6, the
    // left one 1.6 away and pushes by +0.4.
    ClaimingEntity* a = unit(300, 0, 300, 1, 1);
    ClaimingEntity* right = unit(301.5f, 0, 300, 1, 1);
    ClaimingEntity* left = unit(298.5f, 0, 300, 1, 1);
    // Opposite pushes from two actors cancel the movement.
    EXPECT_EQ(server_->QueryActor(a->GetActor(), &offset, 0x48, 0x101), 2);
    // The result is the offset reversed, -0.1, and not the sum of the two pushes, -0.2.
    EXPECT_FLOAT_EQ(server_->GetAccumulatedPush()->x, -0.1f);
    EXPECT_EQ(server_->GetQueryResult(0)->actor, right->GetActor());
    EXPECT_NEAR(server_->GetQueryResult(0)->push.x, -0.6f, 1e-5f);
    EXPECT_EQ(a->contacts, 2);
    EXPECT_EQ(right->contacts, 1);
    EXPECT_EQ(right->last.actor, a->GetActor());
    // The other side receives the same push with its sign turned, and the actor it hears about is
    // the one that asked.
    EXPECT_NEAR(right->last.push.x, 0.6f, 1e-5f);
    // The first contact returns at once with the push accumulated so far.
    EXPECT_EQ(server_->QueryActor(a->GetActor(), &offset, 0x48, 0x105), 1);
    EXPECT_NEAR(server_->GetAccumulatedPush()->x, -0.6f, 1e-5f);
    // From one actor the opposite pushes add.
    left->Kill();
    // A disabled actor is skipped by this query, and the killed one is no longer found even though
    // Cleanup has not run.
    right->GetActor()->ClearFlags(KdCollisionActor::kEnabled);
    // Flags 0x1 keep this small sphere out of the mask 0x48. The bounding radius of 3 has to cover
    // the two spheres added below, which reach out to 2.5.
    ClaimingEntity* both = unit(300, 0, 300, 3, 0.1f, 0x1);
    KdCollisionActor* ba = both->GetActor();
    const SvVector r = vec(1.5f, 0, 0), l = vec(-1.5f, 0, 0);
    ba->AddSphere(-1, &r, 0x8, nullptr, 1, ba->GetNode(0));
    ba->AddSphere(-1, &l, 0x8, nullptr, 1, ba->GetNode(0));
    EXPECT_EQ(server_->QueryActor(a->GetActor(), &offset, 0x48, 0x101), 2);
    // Here the two pushes are summed: -0.6 + 0.4 = -0.2.
    EXPECT_NEAR(server_->GetAccumulatedPush()->x, -0.2f, 1e-4f);
}

TEST_F(CollisionServerTest, FullResultArrayKeepsTheHitsFound) {
    server_->SetGroupField(0, field());
    ClaimingEntity* a = unit(100, 0, 100, 1, 1);
    ClaimingEntity* b = unit(100.5f, 0, 100, 1, 1);
    const SvVector zero = vec(0, 0, 0);
    // With the sphere from unit this makes 41 shapes that a can hit, more than the 32 results the
    // buffer starts with. They are added before the heap is used up, since shapes need heap memory
    // too.
    for (int i = 0; i < 40; ++i)
        b->GetActor()->AddSphere(-1, &zero, 0x8, nullptr, 1, b->GetActor()->GetNode(0));
    std::vector<void*> blocks;
    while (void* p = KdCollisionHeapAlloc(64))
        blocks.push_back(p);
    ErrorDialogClear();
    const SvVector still{0, 0, 0, 0};
    // The buffer cannot grow, so the query reports 7200 and returns the 32 hits it had room for
    // instead of losing them.
    EXPECT_EQ(server_->QueryActor(a->GetActor(), &still, 0x48, 1), 32);
    EXPECT_EQ(ErrorDialogLastCode(), 7200);
    EXPECT_EQ(server_->GetResultCapacity(), 32);
    // GetNext steps over the bounding sphere to the one that is tested; a query by shape keeps its
    // hits in the same way.
    EXPECT_EQ(server_->QueryShape(0, a->GetActor()->GetFirstShape(0)->GetNext(), &still, 0x48, 1),
              32);
    for (void* p : blocks)
        KdCollisionHeapFree(p);
    EXPECT_EQ(server_->QueryActor(a->GetActor(), &still, 0x48, 1), 41);
    // With memory free again the buffer grows by 16, from 32 to 48, which holds the 41 hits.
    EXPECT_EQ(server_->GetResultCapacity(), 48);
    // The last buffer is never popped; a pushed one is.
    EXPECT_EQ(server_->PushResultBuffer(), 1);
    EXPECT_EQ(server_->GetResultCapacity(), 32);
    server_->PopResultBuffer();
    // One pop too many is harmless: the grown buffer is still in place afterwards.
    server_->PopResultBuffer();
    EXPECT_EQ(server_->GetResultCapacity(), 48);
}

TEST_F(CollisionServerTest, RayAndGroundQueries) {
    server_->SetGroupField(0, field(64, 10));
    ClaimingEntity* s = unit(100, 20, 100, 3, 2);
    const SvVector from = vec(100, 100, 100), down = vec(0, -1, 0);
    // The field at height 10 is met after 90 and comes first in the results, with no entity. The
    // sphere's top at 20 + 2 = 22 is met after 78, so the nearest hit is not the first one.
    EXPECT_EQ(server_->QueryRay(0, &from, &down, 0x48, 0, 200), 2);
    EXPECT_EQ(server_->GetRayResult(0)->entity, nullptr);
    EXPECT_FLOAT_EQ(server_->GetRayResult(0)->distance, 90.0f);
    ASSERT_EQ(server_->GetNearestRayResult(), server_->GetRayResult(1));
    EXPECT_EQ(server_->GetRayResult(1)->entity, s);
    EXPECT_FLOAT_EQ(server_->GetRayResult(1)->distance, 78.0f);
    // The field's hit counts; the first shape hit then ends the query.
    const SvVector beside = vec(100, 100, 101.5f);
    ClaimingEntity* t = unit(100, 30, 101.5f, 3, 2);
    EXPECT_EQ(server_->QueryRay(0, &beside, &down, 0x48, 0, 200), 3);
    EXPECT_EQ(server_->GetNearestRayResult()->entity, t);
    // Without 0x4 the query finds the field and both spheres; with it, the field and one sphere.
    EXPECT_EQ(server_->QueryRay(0, &beside, &down, 0x48, 0x4, 200), 2);
    t->Kill();
    system_->Cleanup();

    // A ground box wins only when strictly higher than the field.
    KdCollisionActor* g = s->GetActor();
    g->SetGroup(1);
    // Fields belong to groups, so the actor's new group needs one of its own before it can answer.
    server_->SetGroupField(1, field_.get());
    const SvVector c = vec(0, 0, 0), half = vec(2, 1, 2);
    const SvRot rot{0, 0, 0, 0};
    const int32_t attrs[3] = {2, 0, 0};
    struct Case {
        float y;
        float height;
        bool actor;
    } cases[] = {{9, 10, false}, {20, 21, true}};
    for (const Case& k : cases) {
        *s->GetPositionRef() = vec(100, k.y, 100);
        s->MarkMatrixDirty();
        // The shapes are rebuilt for each case so that just one box is present, and the cells are
        // updated once the actor is complete.
        g->ReleaseShapes();
        g->AllocateNodes(1);
        g->AddSphere(-1, &c, KdCollisionShape::kBounding, nullptr, 3, g->GetNode(0));
        g->AddBox(-1, &c, &rot, &half, 0x20, attrs, g->GetNode(0));
        server_->UpdateCells(g);
        KdCollisionGroundHit hit;
        const SvVector p = vec(100, 0, 100);
        // The box reaches 1 above its centre: at 9 its top is 10, level with the field, and the
        // field wins; at 20 the top is 21. The point at height 0 lies below both surfaces and
        // still finds them.
        EXPECT_FLOAT_EQ(server_->QueryGround(1, &p, &hit), k.height);
        EXPECT_EQ(hit.actor, k.actor ? g : nullptr);
        EXPECT_EQ(hit.flags, k.actor ? 0x10 | 0x3 : 0);
    }
}

// A ray finds a unit through the same 8 x 8 grid of 80-unit cells that places the unit, whatever
// the field's sample spacing and size.
TEST_F(CollisionServerTest, RaysUseTheUnitsGrid) {
    struct Case {
        int32_t cells;
        float size, x, z;
    };
    const Case cases[] = {
        {64, 10.0f, 100.0f, 100.0f},   // 640 wide, samples 10 apart
        {64, 20.0f, 300.0f, 300.0f},   // samples 20 apart: grid cell (3, 3)
        {32, 5.0f, 150.0f, 60.0f},     // samples 5 apart: grid cell (1, 0)
        {128, 10.0f, 900.0f, 900.0f},  // 1280 wide: beyond 640, in the last grid cell
        {128, 10.0f, 700.0f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.cells << " x " << c.size << " at " << c.x << ", " << c.z);
        // Field and group are renewed together, because making the next field destroys the one the
        // group was using.
        server_->SetGroupField(0, field(c.cells, 10, c.size));
        ClaimingEntity* u = unit(c.x, 20, c.z, 3, 2);
        const SvVector from = vec(c.x, 100, c.z), down = vec(0, -1, 0);
        // One hit is the field and one is the unit. A ray that derived its cells from the sample
        // spacing would look in the wrong cell and return only the field.
        EXPECT_EQ(server_->QueryRay(0, &from, &down, 0x48, 0, 200), 2);
        EXPECT_EQ(server_->GetNearestRayResult()->entity, u);
        u->Kill();
        system_->Cleanup();
    }
}

TEST_F(CollisionServerTest, CacheUpdatePlacesShapesOnTheirNodes) {
    std::vector<MclShape> shapes = {
        mclSphere("BSPH", 0, 0, 0, 0, 2), mclSphere("BSPH", 1, 0, 1, 0, 1),
        mclSphere("UNMV", 1, 0, 1, 0, 0.5f), mclSphere("UNRY", 0, 0, 0, 0, 0.5f)};
    GuestBuffer data(build(mclChunk(shapes)));
    KdContainerCollision container(data.as<SvChunkHeader>());
    auto* e = new ClaimingEntity(root_);
    ASSERT_EQ(e->SetNodeCount(2), 1);
    const SvVector up = vec(0, 5, 0);
    // The node's matrix moves it up by 5 and its shapes lie 1 above the node, so both must appear
    // at height 6 after the cache update.
    SvMtxTranslate(e->GetNodeMatrix(1), e->GetNodeMatrix(1), &up);
    e->CreateCollision(&container);
    KdCollisionActor* a = e->GetActor();
    ASSERT_EQ(a->GetNodeCount(), 2);
    a->UpdateCacheMatrix();
    SvVector c;
    a->FindShape(0x100, nullptr, 1)->GetWorldCentre(&c);
    EXPECT_FLOAT_EQ(c.y, 6.0f);
    a->GetNodeReferencePoint(&c, 1);
    EXPECT_FLOAT_EQ(c.y, 6.0f);
    a->FindShape(0x100, nullptr, 0)->GetWorldCentre(&c);
    EXPECT_FLOAT_EQ(c.y, 0.0f);
    // A frozen cache stays as it was.
    SvMtxTranslate(e->GetNodeMatrix(1), e->GetNodeMatrix(1), &up);
    a->SetFlags(KdCollisionActor::kFrozen);
    a->UpdateCacheMatrix();
    a->GetNodeReferencePoint(&c, 1);
    EXPECT_FLOAT_EQ(c.y, 6.0f);
    a->ClearFlags(KdCollisionActor::kFrozen);
    a->UpdateCacheMatrix();
    a->GetNodeReferencePoint(&c, 1);
    EXPECT_FLOAT_EQ(c.y, 11.0f);
    // Without an entity the update only says so.
    KdCollisionActor loose(nullptr);
    std::string log = capture([&] { loose.UpdateCacheMatrix(); });
    EXPECT_NE(log.find("[KdCollisionActor]Update Cache Matrix without Entity."), std::string::npos);
    // The actor uses shapes that lie in the container's data, so the entity has to go before those
    // locals do.
    e->Kill();
    system_->Cleanup();
}

TEST_F(CollisionServerTest, QueryFlagsSelectAndLimitHits) {
    server_->SetGroupField(0, field());
    ClaimingEntity* a = unit(100, 0, 100, 3, 1);
    const SvVector side = vec(0.5f, 0, 0);
    a->GetActor()->AddSphere(-1, &side, 0x8, nullptr, 1, a->GetActor()->GetNode(0));
    ClaimingEntity* b = unit(101, 0, 100, 3, 1);
    b->GetActor()->ClearFlags(KdCollisionActor::kEnabled);
    KdCollisionSphere probe;
    const SvVector at = vec(100.5f, 0, 100);
    // The probe belongs to no actor; it overlaps both spheres of a and the one of b.
    probe.Set(nullptr, -1, &at, 1, nullptr, 1);
    struct Case {
        uint32_t flags;
        // With 0x0 only a's two spheres count, since b is disabled. 0x2 adds b, 0x8 allows one hit
        // per unit, and 0x4 stops at the first hit.
        int32_t hits;
    } cases[] = {{0x0, 2}, {0x8, 1}, {0x2, 3}, {0xA, 2}, {0x6, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(server_->QueryShape(0, &probe, nullptr, 0x48, c.flags), c.hits) << c.flags;
    ASSERT_EQ(server_->QueryShape(0, &probe, nullptr, 0x48, 0x3), 3);
    EXPECT_EQ(server_->GetQueryResult(2)->actor, b->GetActor());
    EXPECT_EQ(server_->GetQueryResult(2)->entity, b);
    // The index is checked against the buffer, whose 32 results end at 31.
    EXPECT_EQ(server_->GetQueryResult(32), nullptr);
    // A mask that no actor carries finds nothing.
    EXPECT_EQ(server_->QueryShape(0, &probe, nullptr, 0x400, 0x3), 0);

    // Rays: one hit per node, kept or shortened lengths; a segment test ends the ray at the
    // nearest point of the shape's centre or axis, which overlapping shapes still reach.
    b->GetActor()->SetFlags(KdCollisionActor::kEnabled);
    const SvVector from = vec(95, 0, 100), east = vec(1, 0, 0);
    struct Ray {
        uint32_t flags;
        // The spheres are met after 4, 4.5 and 5. With 0x0 the first hit shortens the ray to 4 and
        // hides the others; 0x1000000 keeps the length and finds three, and adding 0x10 leaves one
        // per node. With 0x2000000 the ray is cut at the first centre, 5 away, which still reaches
        // all three.
        int32_t hits;
    } rays[] = {{0x0, 1}, {0x1000000, 3}, {0x1000010, 2}, {0x2000000, 3}};
    for (const Ray& r : rays)
        EXPECT_EQ(server_->QueryRay(0, &from, &east, 0x48, r.flags, 20), r.hits) << r.flags;
    server_->QueryRay(0, &from, &east, 0x48, 0x1000000, 20);
    EXPECT_FLOAT_EQ(server_->GetNearestRayResult()->distance, 4.0f);
    EXPECT_EQ(server_->GetNearestRayResult()->actor, a->GetActor());
}

TEST_F(CollisionServerTest, HeightFieldInterpolatesOnTheSplitTriangles) {
    struct Case {
        uint8_t split;
        // The samples lie on the plane x + 2z, so both splits must give the same heights: (2, 8)
        // gives 2 + 16 = 18. The far edge is outside the field, so x = 10 gives 0 just as x = -1
        // does.
        float x, z, height;
    } cases[] = {{0, 5, 5, 15}, {0, 2, 8, 18}, {0, 0, 5, 10}, {1, 2, 2, 6},
                 {1, 8, 8, 24}, {0, -1, 5, 0}, {0, 10, 5, 0}};
    for (const Case& c : cases) {
        GuestBuffer data(heightData(2, 2, 10.0f, 1.0f, 0, 0, 0, {0, 10, 20, 30}, {c.split}));
        KdHeightField f(data.data(), uint32_t(data.size()));
        ASSERT_FALSE(f.IsFailed());
        EXPECT_FLOAT_EQ(f.GetHeight(c.x, c.z, nullptr, nullptr), c.height) << c.x << "," << c.z;
    }
    // Data whose samples run past it, or whose origin is not a number, makes no field.
    Bytes shortData = heightData(9, 9, 10.0f, 1.0f, 0, 0, 0, {});
    // A field of 9 x 9 needs 81 samples besides its header, more than the 100 bytes that remain.
    shortData.resize(100);
    KdHeightField cut(shortData.data(), uint32_t(shortData.size()));
    EXPECT_TRUE(cut.IsFailed());
    Bytes nan = heightData(2, 2, 10.0f, 1.0f, 0, 0, 0, {});
    putU32(nan, 48, 0x7FC00000u);
    KdHeightField bad(nan.data(), uint32_t(nan.size()));
    EXPECT_TRUE(bad.IsFailed());
    // A field that failed to load can still be asked for a height and answers 0.
    EXPECT_EQ(bad.GetHeight(1, 1, nullptr, nullptr), 0.0f);
}
