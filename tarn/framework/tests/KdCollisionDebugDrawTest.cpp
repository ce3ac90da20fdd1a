/*
 * Draws collision shapes through the debug path and reads back the packets that were queued, with
 * no look at pixels. The fixture opens a frame on an environment of its own, because the primitive
 * batch adds its entries to the current environment. The first test calls the shapes directly and
 * checks vertices and matrices; the second goes through KdCollisionServer and checks which shapes
 * are picked by group and flag, and in which colours.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionBox.h"
#include "tarn/framework/KdCollisionCapsule.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionSphere.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdGraphicsTest.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvMatrixStack.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"

namespace {

class CollisionDebugDrawTest : public KdGraphicsTest {
  protected:
    void SetUp() override {
        KdGraphicsTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked about here before anything is built on top.
        if (HasFatalFailure())
            return;
        start();
        BmGameHeapsCreate();
        env_ = new SvEnv(256);
        SvSetCurrentEnv(env_);
        SvBeginFrame();
    }
    // The batch and the frame are closed while the environment is still current; after that it is
    // detached and released.
    void TearDown() override {
        SvPrimBatchEnd();
        SvEndFrame();
        SvSetCurrentEnv(nullptr);
        env_->Release();
        BmGameHeapsDestroy();
        KdGraphicsTest::TearDown();
    }
    // The draw packet the last shape added.
    const SvDrawPacket* last() const {
        // New packets go to the end of the list, so the tail belongs to the latest shape. The
        // batch must already hold a record with a first entry, as neither pointer is checked.
        const SvDrawPacket* p = SvPrimBatchGetRecord()->first->prim.first;
        while (p && p->next)
            p = p->next;
        return p;
    }
    static const SvColouredVertex* verts(const SvDrawPacket* p) {
        return reinterpret_cast<const SvColouredVertex*>(p->vertices);
    }
    SvEnv* env_ = nullptr;
};

void expectAt(const SvColouredVertex& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-3f);
    EXPECT_NEAR(v.y, y, 1e-3f);
    EXPECT_NEAR(v.z, z, 1e-3f);
}

TEST_F(CollisionDebugDrawTest, ShapesDrawTheirLineStripsInTheirFrames) {
    ASSERT_EQ(SvPrimBatchBegin(2), 1);
    ASSERT_EQ(SvPrimBatchSetKind(KdCollisionServer::kDebugKind), 1);
    const uint32_t colour = 0x60FFFFFFu;
    SvVector c{1, 2, 3, 1};
    KdCollisionSphere s;
    s.Set(nullptr, -1, &c, 1, nullptr, 2.0f);
    s.DrawDebug(colour);
    const SvDrawPacket* p = last();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->vertexCount, 72);
    EXPECT_EQ(verts(p)[0].colour, colour);
    // The vertices are in the sphere's own frame, with radius 2 around the origin; the centre (1,
    // 2, 3) is in the translation row of the matrix.
    expectAt(verts(p)[0], 0, 2, 0);   // the top
    expectAt(verts(p)[6], 0, -2, 0);  // the bottom
    expectAt(verts(p)[12], 0, 2, 0);  // the next meridian starts at the top again
    EXPECT_FLOAT_EQ(p->matrix.m[3][0], 1.0f);
    EXPECT_FLOAT_EQ(p->matrix.m[3][2], 3.0f);

    // A capsule along world Y: drawn along local Z from its midpoint.
    SvVector p0{0, 0, 0, 1}, p1{0, 4, 0, 1};
    KdCollisionCapsule cap;
    cap.Set(nullptr, -1, &p0, &p1, 1, nullptr, 1.0f);
    cap.DrawDebug(colour);
    p = last();
    ASSERT_EQ(p->vertexCount, 84);
    // The ends are 4 apart, so half the length plus the radius is 2 + 1 = 3. The matrix turns
    // local Z onto world Y and moves the middle to y = 2.
    expectAt(verts(p)[0], 0, 0, 3);   // the raised top
    expectAt(verts(p)[7], 0, 0, -3);  // the lowered bottom
    EXPECT_NEAR(p->matrix.m[2][1], 1.0f, 1e-5f);
    EXPECT_NEAR(p->matrix.m[3][1], 2.0f, 1e-5f);

    KdCollisionBox b;
    b.SetCentre(5, 0, 0);
    b.SetExtents(1, 2, 3);
    b.DrawDebug(colour);
    p = last();
    // One strip over the 12 edges of a box has to retrace 3 of them, which makes 15 segments and
    // 16 vertices.
    ASSERT_EQ(p->vertexCount, 16);
    expectAt(verts(p)[0], -1, -2, -3);
    expectAt(verts(p)[15], 1, 2, 3);
    EXPECT_FLOAT_EQ(p->matrix.m[3][0], 5.0f);
}

// The source is a plain function without arguments, so the test steers its answer through this
// global.
int32_t g_group = 0;
int32_t debugGroup() {
    return g_group;
}

TEST_F(CollisionDebugDrawTest, ServerDrawsTheChosenGroupsShapesByFlagInTheirColours) {
    auto* system = new TaskSystem(0);
    auto* root = new Task(system);
    auto* server = new KdCollisionServer(root, 6);
    {
        KdCollisionActor a(nullptr);
        a.AllocateNodes(1);
        const SvVector zero{0, 0, 0, 1};
        KdCollisionNode* n = a.GetNode(0);
        a.AddSphere(-1, &zero, KdCollisionShape::kBounding, nullptr, 3, n);
        a.AddSphere(-1, &zero, 0x40, nullptr, 1, n);
        a.AddSphere(-1, &zero, 0x20, nullptr, 1, n);
        a.AddSphere(-1, &zero, 0x8, nullptr, 1, n);
        a.AddSphere(-1, &zero, 0x100, nullptr, 1, n);  // not in the mask
        a.AddSphere(-1, &zero, 0x8, nullptr, 1, n)->SetState(KdCollisionShape::kHighlighted);
        const uint32_t mask = 0x2 | 0x8 | 0x20 | 0x40;
        struct Case {
            int32_t group;
            // Six spheres are added and the one with 0x100 is masked out, which leaves 5 for group
            // 0. The actor is not drawn for groups 1 and -1.
            int drawn;
        } cases[] = {{0, 5}, {1, 0}, {-1, 0}};
        KdCollisionServer::SetDebugGroupSource(debugGroup);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.group);
            g_group = c.group;
            server->SetDrawWord(0x7F000000u | mask);  // the source replaces the group byte
            const int entries = env_->entryCount;
            server->DebugDraw();
            // The group is the top byte, read as signed: 0xFF gives -1.
            EXPECT_EQ(int32_t(int8_t(server->GetDrawWord() >> 24)), c.group);
            EXPECT_EQ(env_->matrices->Depth(), 0);
            // The pass adds one entry even when no shape is drawn, so the old count is the index
            // of the new entry.
            ASSERT_EQ(env_->entryCount, entries + 1);
            auto* r = static_cast<SvBatchRecord*>(env_->entries[entries].data);
            ASSERT_NE(r, nullptr);
            std::vector<uint32_t> colours;
            for (const SvBatchPacket* b = r->first; b; b = b->next) {
                EXPECT_EQ(b->kind, 6);
                for (const SvDrawPacket* p = b->prim.first; p; p = p->next) {
                    EXPECT_EQ(p->vertexCount, 72);
                    colours.push_back(verts(p)[0].colour);
                }
            }
            EXPECT_EQ(r->blend, 3);
            ASSERT_EQ(int(colours.size()), c.drawn);
            if (c.drawn) {
                const std::vector<uint32_t> expect = {0x40FFFFFFu, 0x6032C800u, 0x60FF0000u,
                                                      0x60FFFFFFu, 0xFF0000FFu};
                // One draw per shape, whatever order the node keeps them in.
                std::vector<uint32_t> got = colours, want = expect;
                // Sorting both lists compares the set of colours, with repeats; it does not tie a
                // colour to a particular sphere.
                std::sort(got.begin(), got.end());
                std::sort(want.begin(), want.end());
                EXPECT_EQ(got, want);
            }
        }
        // A disabled actor draws nothing.
        g_group = 0;
        a.ClearFlags(KdCollisionActor::kEnabled);
        const int entries = env_->entryCount;
        server->DebugDraw();
        auto* r = static_cast<SvBatchRecord*>(env_->entries[entries].data);
        // Either form of empty will do: no batch packet, or one without draw packets.
        EXPECT_EQ(r->first == nullptr || r->first->prim.first == nullptr, true);
        // The source is static and outlives the server, so it is taken out for later tests.
        KdCollisionServer::SetDebugGroupSource(nullptr);
    }
    delete system;
}

}  // namespace
