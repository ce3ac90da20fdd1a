/*
 * Drives the parts registry and the part tree through a subclass that counts its draws. A part
 * takes its id and its place in the registry while it is constructed and leaves it when destroyed,
 * so the fixture creates the manager before a test builds its first part. DrawTree walks from the
 * part it is given and computes world matrices and effective colours on the way, which is why the
 * tests draw before they read them. Parts on the stack go at the end of the test body, before
 * TearDown destroys the manager.
 */
#include "tarn/vok/VokParts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tarn/vok/VokPartsManager.h"
#include "tarn/vok/tests/VokTestSupport.h"

namespace {

class Probe : public VokParts {
  public:
    explicit Probe(int layer = 0) : VokParts(layer) {}
    int draws = 0;
    void Draw() override { ++draws; }
};

class VokPartsTest : public VokTestBase {
  protected:
    void SetUp() override {
        VokTestBase::SetUp();
        makeParts();
    }
};

TEST_F(VokPartsTest, IdsCountFromOneAndGoOnAtTheHighRangeAfterTheLast) {
    Probe a, b;
    EXPECT_EQ(a.id, 1);
    EXPECT_EQ(b.id, 2);
    // The counter is put at the largest signed 32-bit value. c still takes it, and d restarts at
    // 0x10000000 instead of going negative or back to 1, which a still holds.
    parts_->SetNextIdForTest(2147483647);
    Probe c, d;
    EXPECT_EQ(c.id, 2147483647);
    EXPECT_EQ(d.id, 0x10000000);
    EXPECT_EQ(parts_->Find(0x10000000), &d);
    EXPECT_EQ(std::string(a.tag, 4), "BASE");
}

TEST_F(VokPartsTest, PartsOfOneBucketLeaveItOneByOne) {
    // Ids 3 and 19 are 16 apart and share a bucket. In a chain of two, one removal changes the
    // bucket head and the other a registryNext link, so both orders are run.
    for (bool firstGoes : {true, false}) {
        parts_->SetNextIdForTest(3);
        auto p3 = std::make_unique<Probe>();
        parts_->SetNextIdForTest(19);
        auto p19 = std::make_unique<Probe>();
        ASSERT_EQ(p3->id, 3);
        ASSERT_EQ(p19->id, 19);
        EXPECT_EQ(parts_->Find(3), p3.get());
        EXPECT_EQ(parts_->Find(19), p19.get());
        Probe* stays = firstGoes ? p19.get() : p3.get();
        (firstGoes ? p3 : p19).reset();
        EXPECT_EQ(parts_->BucketHead(3), stays);
        EXPECT_EQ(stays->registryNext, nullptr);
        EXPECT_EQ(parts_->Find(stays->id), stays);
        EXPECT_EQ(parts_->Find(firstGoes ? 3 : 19), nullptr);
    }
}

TEST_F(VokPartsTest, WithoutAManagerAPartTakesIdZeroAndStillDraws) {
    parts_.reset();
    std::unique_ptr<Probe> p;
    const std::string out = capture([&] { p = std::make_unique<Probe>(); });
    EXPECT_NE(out.find("VokPartsManager not Exist"), std::string::npos) << out;
    EXPECT_EQ(p->id, 0);
    VokParts::DrawTree(p.get());
    EXPECT_EQ(p->draws, 1);
}

TEST_F(VokPartsTest, AHiddenParentHidesItsVisibleChildren) {
    Probe parent, child, grandchild;
    parent.AddChild(&child);
    child.AddChild(&grandchild);
    parent.SetVisible(false);
    VokParts::DrawTree(&parent);
    // Draw counts cannot be negative, so a zero sum means none of the three was drawn, though
    // child and grandchild are still marked visible themselves.
    EXPECT_EQ(parent.draws + child.draws + grandchild.draws, 0);
    parent.SetVisible(true);
    child.SetVisible(false);
    VokParts::DrawTree(&parent);
    EXPECT_EQ(parent.draws, 1);
    EXPECT_EQ(child.draws + grandchild.draws, 0);
}

TEST_F(VokPartsTest, OnlyAnInheritingChildTakesItsParentsTransformAndColours) {
    struct Case {
        bool inherit;
        float x, y;
        uint32_t colour;
    } cases[] = {
        {true, 11.0f, 22.0f, 0x80808080u},
        {false, 1.0f, 2.0f, 0xffffffffu},
    };
    // The inheriting child lands at 10 + 1 and 20 + 2, and its white becomes (0xff x 0x80 + 255)
    // >> 8 = 0x80 in each channel. The flag is set by default, so just the other case has to touch
    // it.
    for (const Case& c : cases) {
        Probe parent, child;
        parent.AddChild(&child);
        parent.SetPosition(10.0f, 20.0f, 0.0f);
        parent.SetColour(0x80808080u);
        child.SetPosition(1.0f, 2.0f, 0.0f);
        if (!c.inherit)
            child.flags &= ~VokParts::kInherit;
        VokParts::DrawTree(&parent);
        EXPECT_FLOAT_EQ(child.world.m[3][0], c.x) << c.inherit;
        EXPECT_FLOAT_EQ(child.world.m[3][1], c.y) << c.inherit;
        EXPECT_EQ(child.effectiveColours[0], c.colour) << c.inherit;
    }
    // Channels modulate as (a x b + 255) >> 8.
    EXPECT_EQ(VokParts::Modulate(0x80402010u, 0xff808080u), 0x80201008u);
}

TEST_F(VokPartsTest, RotationOnlyTurnsWithANonzeroZAngle) {
    Probe p;
    p.SetPivot(5.0f, 0.0f, 0.0f);
    // The same quarter turn about x, with z left at 0, must leave the matrix unrotated and the
    // pivot without effect. If it were applied, m[1][1] would be 0.
    p.SetRotation(16384, 0, 0);
    VokParts::DrawTree(&p);
    EXPECT_FLOAT_EQ(p.world.m[1][1], 1.0f);
    EXPECT_FLOAT_EQ(p.world.m[3][0], 0.0f);
    // A quarter turn about z about the pivot (5, 0): the origin goes to (5, -5).
    p.SetRotation(0, 0, 16384);
    VokParts::DrawTree(&p);
    SvVector o, out;
    SvVec3Zero(&o);
    SvMtxTransformPoint(&out, &p.world, &o);
    EXPECT_NEAR(out.x, 5.0f, 1e-3f);
    // The sign of y is left open, so the check holds for either turning direction.
    EXPECT_NEAR(std::fabs(out.y), 5.0f, 1e-3f);
}

TEST_F(VokPartsTest, DestroyingAParentLeavesItsChildrenAliveWithoutParent) {
    auto parent = std::make_unique<Probe>();
    Probe a, b;
    parent->AddChild(&a);
    parent->AddChild(&b);
    parent.reset();
    EXPECT_EQ(a.parent, nullptr);
    EXPECT_EQ(b.parent, nullptr);
    // a and b were linked to each other as siblings. Once detached, neither may still point at the
    // other.
    EXPECT_EQ(a.nextSibling, nullptr);
    EXPECT_EQ(b.prevSibling, nullptr);
    EXPECT_EQ(parts_->Find(a.id), &a);
    VokParts::DrawTree(&a);
    EXPECT_EQ(a.draws, 1);
}

TEST_F(VokPartsTest, ABatchedPartDrawsInsideABatchOnItsLayer) {
    Probe p(2);
    p.batched = 1;
    VokParts::DrawTree(&p);
    // Probe's Draw records nothing, so the batch's begin and end are the two events.
    ASSERT_EQ(recorder_.events.size(), 2u);
    EXPECT_EQ(recorder_.events[0].op, VokGfxEvent::kBatchBegin);
    EXPECT_EQ(recorder_.events[0].value, 2);
    EXPECT_EQ(recorder_.events[1].op, VokGfxEvent::kBatchEnd);
    EXPECT_EQ(p.draws, 1);
}

}  // namespace
