#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tarn/ferrolin/nodes/tests/FrDrawRig.h"
#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionEntity.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/framework/Task.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/if/slg/SlgParticleStreamNode.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tools/tarnfixtures/CollisionBuilder.h"

namespace {

using Node = SlgParticleStreamNode;

std::vector<SvMatrix> g_requests;
void countRequest(int32_t number, const SvMatrix* m) {
    if (number == 93)
        g_requests.push_back(*m);
}

SvVector vec(float x, float y, float z) {
    return {x, y, z, 1.0f};
}

class SlgParticleStreamNodeTest : public FrDrawRig {
  protected:
    void SetUp() override {
        FrDrawRig::SetUp();
        element_.texture = texture_;
        g_requests.clear();
        SlgSetRequestReceiver(&countRequest);
    }
    void TearDown() override {
        SlgSetRequestReceiver(nullptr);
        delete system_;
        if (heaps_)
            BmGameHeapsDestroy();
        FrDrawRig::TearDown();
    }
    // Four steps of a quarter (emission time 1), two particles a step flying 10 a second along
    // the node's axis for 100, a 2 x 2 sheet of frames 0..3 a time unit each, sizes 2 -> 4 over
    // the first time unit, opaque white, hits count for units, a reach of 50.
    std::vector<uint32_t> cells() {
        std::vector<uint32_t> c(36, 0);
        c[0] = cellFloat(1.0f);
        c[1] = cellFloat(0.25f);
        c[2] = 2;
        c[6] = cellFloat(1.0f);
        c[8] = c[9] = 2;
        c[11] = 3;
        c[15] = c[18] = cellFloat(10.0f);
        c[28] = keys({{cellFloat(0.0f), cellFloat(2.0f)}, {cellFloat(1.0f), cellFloat(4.0f)}});
        const uint32_t one = cellFloat(1.0f);
        c[29] = keys({{cellFloat(0.0f), one, one, one, one}});
        c[30] = 1;
        c[31] = cellFloat(1.0f);
        c[33] = cellFloat(100.0f);
        c[34] = cellFloat(50.0f);
        return c;
    }
    // A flat ground at height 0 under 640 x 640 in collision group 0.
    void ground() {
        BmGameHeapsCreate();
        heaps_ = true;
        ASSERT_NE(BmGameHeapsGet(kBmHeapCollision), nullptr);
        system_ = new TaskSystem(0);
        root_ = new Task(system_);
        server_ = new KdCollisionServer(root_, 2);
        fieldData_ = std::make_unique<tarnfix::GuestBuffer>(tarnfix::heightData(
            65, 65, 10.0f, 1.0f, 0, 0, 0, std::vector<uint8_t>(size_t(65 * 65), 0)));
        field_ = std::make_unique<KdHeightField>(fieldData_->data(), uint32_t(fieldData_->size()));
        server_->SetGroupField(0, field_.get());
    }
    // A unit body (owner kind 1) of id `unit`: a sphere of radius r that rays of the stream's
    // mask meet.
    void body(int32_t unit, const SvVector& at, float r) {
        auto* e = new KdCollisionEntity(root_);
        e->CreateActor();
        *e->GetPositionRef() = at;
        e->MarkMatrixDirty();
        KdCollisionActor* a = e->GetActor();
        a->AllocateNodes(1);
        const SvVector zero = vec(0, 0, 0);
        a->AddSphere(-1, &zero, KdCollisionShape::kBounding, nullptr, r, a->GetNode(0));
        a->AddSphere(-1, &zero, 0x18, nullptr, r, a->GetNode(0));
        a->SetGroup(0);
        a->SetUserValue(0, 1);
        a->SetUserValue(1, unit);
        server_->UpdateCells(a);
    }
    // A node matrix at `at` whose axis points down.
    static SvMatrix down(const SvVector& at) {
        return {{{1, 0, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 0}, {at.x, at.y, at.z, 1}}};
    }

    bool heaps_ = false;
    TaskSystem* system_ = nullptr;
    Task* root_ = nullptr;
    KdCollisionServer* server_ = nullptr;
    std::unique_ptr<tarnfix::GuestBuffer> fieldData_;
    std::unique_ptr<KdHeightField> field_;
};

TEST_F(SlgParticleStreamNodeTest, ADefinitionThatCannotRunDisablesTheNode) {
    const struct Case {
        const char* what;
        int cell;
        uint32_t value;
        bool ready;
    } cases[] = {
        {"the sample definition", 0, cellFloat(1.0f), true},
        {"emission shorter than a step", 0, cellFloat(0.2f), false},
        {"no particles a step", 2, 0, false},
        {"no columns", 8, 0, false},
        {"no rows", 9, 0, false},
        {"no size keys", 28, 0, false},
        {"no colour keys", 29, 0, false},
        {"a negative texture index", 5, uint32_t(-1), false},
    };
    for (const Case& k : cases) {
        std::vector<uint32_t> c = cells();
        c[size_t(k.cell)] = k.value;
        Node* n = make<Node>(c);
        EXPECT_EQ(n->IsReady(), k.ready) << k.what;
        EXPECT_EQ(n->IsDisabled(), !k.ready) << k.what;
        if (k.ready) {
            EXPECT_EQ(n->stepCount, 4);
            EXPECT_EQ(n->particleCount, 8);
            EXPECT_FLOAT_EQ(n->reach, 50.0f);
            EXPECT_EQ(n->lastStep, -1);
        }
        // A disabled node neither emits nor draws.
        SvMatrix m = down(vec(0, 0, 0));
        step(n, &m, 0.5f);
        n->Draw();
        EXPECT_EQ(n->AliveCount(), k.ready ? 6 : 0) << k.what;
    }
}

TEST_F(SlgParticleStreamNodeTest, AFrameThatJumpsStepsEmitsEachWithBlendedSamples) {
    Node* n = make<Node>(cells());
    SvMatrix m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    step(n, &m, 0.1f);
    ASSERT_EQ(n->lastStep, 0);
    EXPECT_EQ(n->AliveCount(), 2);
    EXPECT_FLOAT_EQ(n->steps[0].position.x, 0.0f);
    // Over 0.8 the node moves to x 9 and turns its axis from z to x.
    m = {{{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {9, 0, 0, 1}}};
    step(n, &m, 0.8f);
    EXPECT_EQ(n->lastStep, 3);
    EXPECT_EQ(n->emitDone, 0);
    EXPECT_EQ(n->AliveCount(), 8);
    // Step i samples at (0.25 i - 0.1) / 0.8 of the way.
    const float f[] = {0.0f, 0.1875f, 0.5f, 0.8125f};
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(n->steps[i].position.x, 9.0f * f[i], 1e-4f) << i;
    // Step 2's particles fly along the normalised half-way direction.
    for (int32_t i = 0; i < n->particleCount; ++i) {
        const Node::Particle& p = n->particles[i];
        if (p.step != 2)
            continue;
        EXPECT_NEAR(p.velocity.x, 7.0710678f, 1e-3f);
        EXPECT_NEAR(p.velocity.y, 0.0f, 1e-4f);
        EXPECT_NEAR(p.velocity.z, 7.0710678f, 1e-3f);
    }
    // The emission time runs out: nothing more is emitted, the particles live on.
    step(n, &m, 0.5f);
    EXPECT_EQ(n->emitDone, 1);
    EXPECT_EQ(n->AliveCount(), 8);
    EXPECT_EQ(n->nextParticle, 8);
}

TEST_F(SlgParticleStreamNodeTest, EachStepAppliesItsHitOnceAndItsParticlesEndAtIt) {
    ground();
    std::vector<uint32_t> c = cells();
    c[2] = 3;
    c[3] = cellFloat(2.0f);  // start depths 0..2 along the axis
    Node* n = make<Node>(c);
    SvMatrix m = down(vec(50, 10, 50));
    step(n, &m, 0.25f);
    ASSERT_EQ(n->lastStep, 1);
    for (int i = 0; i <= 1; ++i)
        EXPECT_NEAR(n->steps[i].hitDistance, 10.0f, 1e-3f) << i;
    for (int32_t i = 0; i < 6; ++i) {
        const Node::Particle& p = n->particles[i];
        EXPECT_TRUE(p.flags & Node::kHasHit);
        EXPECT_TRUE(p.flags & Node::kDamagePending);
        // The step's distance less the particle's own start depth.
        EXPECT_GT(p.hitDistance, 8.0f - 1e-3f);
        EXPECT_LE(p.hitDistance, 10.0f + 1e-3f);
        EXPECT_NEAR(p.hitPoint.y, 0.0f, 1e-3f);
    }
    // Each particle lives while it has travelled less than its distance, whatever its age.
    for (int frame = 0; frame < 16; ++frame) {
        step(n, &m, 0.125f);
        for (int32_t i = 0; i < 6; ++i) {
            const Node::Particle& p = n->particles[i];
            EXPECT_EQ(bool(p.flags & Node::kAlive), p.travelled < p.hitDistance) << frame;
        }
    }
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_FALSE(n->particles[i].flags & Node::kAlive);
    // Three particles a step reached it; each step's hit went out once, at the hit point.
    EXPECT_EQ(g_requests.size(), 4u);
    EXPECT_EQ(n->steps[0].applied, 1);
    EXPECT_NEAR(g_requests[0].m[3][1], 0.0f, 1e-3f);
    EXPECT_NEAR(g_requests[0].m[3][0], 50.0f, 1e-3f);
    // Without the unit flag no hit is handed on.
    g_requests.clear();
    c[30] = 0;
    Node* quiet = make<Node>(c);
    for (int frame = 0; frame < 20; ++frame)
        step(quiet, &m, 0.125f);
    EXPECT_TRUE(g_requests.empty());
}

TEST_F(SlgParticleStreamNodeTest, TheRayPassesTheOwnersBodyAndStopsAtAnother) {
    ground();
    body(7, vec(50, 5, 50), 1.0f);
    const SvMatrix at = down(vec(50, 10, 50));
    for (int32_t owner : {7, 3}) {
        Node* n = make<Node>(cells());
        n->ownerUnit = owner;
        SvMatrix m = at;
        step(n, &m, 0.1f);
        EXPECT_NEAR(n->steps[0].hitDistance, owner == 7 ? 10.0f : 4.0f, 1e-3f) << owner;
    }
    // A ray shorter than the way to the ground hits nothing.
    std::vector<uint32_t> c = cells();
    c[34] = cellFloat(3.0f);
    Node* n = make<Node>(c);
    n->ownerUnit = 7;
    SvMatrix m = at;
    step(n, &m, 0.1f);
    EXPECT_FLOAT_EQ(n->steps[0].hitDistance, -1.0f);
    EXPECT_FALSE(n->particles[0].flags & Node::kHasHit);
}

TEST_F(SlgParticleStreamNodeTest, SpritesTakeTheirSheetCellSizeAndColour) {
    std::vector<uint32_t> c = cells();
    c[31] = cellFloat(2.0f);
    const uint32_t one = cellFloat(1.0f), zero = cellFloat(0.0f);
    c[29] = keys({{zero, one, zero, zero, one}, {cellFloat(1.0f), zero, zero, one, zero}});
    Node* n = make<Node>(c);
    SvMatrix m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    step(n, &m, 0.1f);
    // The frame timer starts at one interval: the first frame change comes a unit later.
    step(n, &m, 0.4f);
    n->Draw();
    const SvSpriteRecord& v = n->vertices[0];
    // Age 0.5: size 3 of 2 -> 4, scaled by 2; colour half red, half blue, half alpha.
    EXPECT_NEAR(v.width, 6.0f, 1e-4f);
    EXPECT_NEAR(v.height, 6.0f, 1e-4f);
    EXPECT_EQ(v.colour, 0x7F7F007Fu);
    EXPECT_FLOAT_EQ(v.u0, 0.0f);
    EXPECT_FLOAT_EQ(v.u1, 0.5f);
    EXPECT_FLOAT_EQ(v.v1, 0.5f);
    step(n, &m, 0.6f);   // age 1.1: the last size key; the timer runs out
    step(n, &m, 0.01f);  // the next update turns to frame 1
    n->Draw();
    EXPECT_FLOAT_EQ(n->vertices[0].u0, 0.5f);
    EXPECT_FLOAT_EQ(n->vertices[0].v0, 0.0f);
    EXPECT_NEAR(n->vertices[0].width, 8.0f, 1e-4f);
    // Frames run 0..3 and stay on the last without a loop.
    for (int i = 0; i < 5; ++i)
        step(n, &m, 1.0f);
    EXPECT_EQ(n->particles[0].frame, 3);
    EXPECT_TRUE(n->particles[0].flags & Node::kAnimationDone);
    n->Draw();
    EXPECT_FLOAT_EQ(n->vertices[0].u0, 0.5f);
    EXPECT_FLOAT_EQ(n->vertices[0].v0, 0.5f);
}

}  // namespace
