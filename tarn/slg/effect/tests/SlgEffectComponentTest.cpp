/*
 * Checks the effect components by applying them to an element state and comparing the matrix,
 * colour or texture coordinates they leave there. A table runs most component kinds for one step
 * on a fresh state, where the expected numbers can be worked out by hand. Separate tests cover
 * what a component remembers between steps, the order in which a linked list applies its
 * components, and how a component follows a unit's node. The node test reaches its unit through
 * the global effect hooks, so it must set them before it makes its components and clear them at
 * the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tarn/framework/KdEntity.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/slg/effect/SlgEffectComponent.h"
#include "tarn/slg/effect/SlgEffectHooks.h"

namespace {

SlgElementState state(float age, float total = 0.0f) {
    SlgElementState s;
    s.Init();
    s.age = age;
    s.total = total;
    return s;
}

// One step of a component on a fresh state of the given age.
struct Case {
    const char* name;
    // Returns a new component, which the test loop takes over and deletes.
    std::function<SlgEffectComponent*()> make;
    float age;
    std::function<void(const SlgElementState&)> check;
};

// Compares the first three columns of row r; row 3 holds the translation. The row number is
// printed when a check fails.
void expectRow(const SvMatrix& m, int r, float x, float y, float z) {
    EXPECT_NEAR(m.m[r][0], x, 1e-4f) << r;
    EXPECT_NEAR(m.m[r][1], y, 1e-4f) << r;
    EXPECT_NEAR(m.m[r][2], z, 1e-4f) << r;
}

}  // namespace

TEST(SlgEffectComponentTest, EachComponentOnOneStep) {
    // A minimum and a maximum for each axis. With both equal the random components have only one
    // possible result: 2, 3 and 4.
    const float range[6] = {2.0f, 2.0f, 3.0f, 3.0f, 4.0f, 4.0f};
    const Case cases[] = {
        {"scale grow by age", [] { return new SlgScaleGrowComponent(0, 1.0f, 0.5f, 0.0f, 10.0f); },
         2.0f,
         [](const SlgElementState& s) {
             // The scale is 1 + rate * age: 1 + 1.0 * 2 = 3 in x and 1 + 0.5 * 2 = 2 in y, well
             // under the limit of 10.
             expectRow(s.matrix, 0, 3, 0, 0);
             expectRow(s.matrix, 1, 0, 2, 0);
         }},
        {"scale grow by total time",
         [] { return new SlgScaleGrowComponent(1, 1.0f, 0.0f, 0.0f, 10.0f); }, 2.0f,
         [](const SlgElementState& s) { expectRow(s.matrix, 0, 7, 0, 0); }},
        {"move", [] { return new SlgMoveComponent(1.0f, 0.0f, -1.0f); }, 2.0f,
         [](const SlgElementState& s) { expectRow(s.matrix, 3, 2, 0, -2); }},
        {"age direction along +z", [] { return new SlgAgeDirectionComponent(0, 0, 1.0f); }, 2.0f,
         [](const SlgElementState& s) {
             expectRow(s.matrix, 0, 1, 0, 0);
             expectRow(s.matrix, 2, 0, 0, 1);
         }},
        {"age direction below zero", [] { return new SlgAgeDirectionComponent(0, 0, 1.0f); }, -1.0f,
         [](const SlgElementState& s) {
             // A negative age turns the direction round. The x row flips together with the z row,
             // so the matrix stays a rotation and does not become a mirror.
             expectRow(s.matrix, 0, -1, 0, 0);
             expectRow(s.matrix, 2, 0, 0, -1);
         }},
        {"colour keys",
         [] {
             // A key's last argument is the time taken to reach it from the key before, so the 9.0
             // of the first key does not delay anything. At age 1 the colour is 1/4 of the way to
             // key 1: 25, 100, 150, 205, packed with the first channel in the lowest byte as
             // 0xCD966419.
             auto* c = new SlgColorKeyComponent(2);
             c->SetKey(0, 0, 100, 200, 255, 9.0f);
             c->SetKey(1, 100, 100, 0, 55, 4.0f);
             c->SetKey(2, 1, 1, 1, 1, 1.0f);  // past the count: ignored
             return c;
         },
         1.0f, [](const SlgElementState& s) { EXPECT_EQ(s.colour, 0xCD966419u); }},
        {"colour keys summing below 0.001",
         [] {
             auto* c = new SlgColorKeyComponent(2);
             c->SetKey(0, 0, 0, 0, 0, 0.0f);
             // With so short a total the result is the last key even at age 0: 10, 20, 30, 40 is
             // 0x281E140A.
             c->SetKey(1, 10, 20, 30, 40, 0.0005f);
             return c;
         },
         0.0f, [](const SlgElementState& s) { EXPECT_EQ(s.colour, 0x281E140Au); }},
        {"position keys",
         [] {
             auto* c = new SlgPositionKeyComponent(3);
             // Age 2.5 spends 2.0 on reaching key 1 and the other 0.5 on the way to key 2, whose
             // time counts as 1. That is half of the move from y 0 to y 8, so y is 4; the 5.0 of
             // the first key plays no part.
             c->SetKey(0, 5.0f, 0, 0, 0);
             c->SetKey(1, 2.0f, 4, 0, 0);
             c->SetKey(2, 0.0f, 4, 8, 0);  // duration 0 becomes 1
             return c;
         },
         2.5f, [](const SlgElementState& s) { expectRow(s.matrix, 3, 4, 4, 0); }},
        {"position keys summing below 0.001",
         [] {
             auto* c = new SlgPositionKeyComponent(2);
             c->SetKey(0, 0.0f, 0, 0, 0);
             c->SetKey(1, 0.0005f, 7, 0, 0);
             return c;
         },
         0.0f, [](const SlgElementState& s) { expectRow(s.matrix, 3, 7, 0, 0); }},
        {"one position key at a negative age",
         [] {
             auto* c = new SlgPositionKeyComponent(1);
             c->SetKey(0, 0.0f, 1, 2, 3);
             return c;
         },
         -1.0f, [](const SlgElementState& s) { expectRow(s.matrix, 3, 1, 2, 3); }},
        {"scale keys past the last",
         [] {
             auto* c = new SlgScaleKeyComponent(2);
             c->SetKey(0, 0.0f, 1, 1, 1);
             c->SetKey(1, 2.0f, 3, 3, 3);
             return c;
         },
         5.0f, [](const SlgElementState& s) { expectRow(s.matrix, 1, 0, 3, 0); }},
        {"offset", [] { return new SlgOffsetComponent(1, 2, 3); }, 0.0f,
         [](const SlgElementState& s) { expectRow(s.matrix, 3, 1, 2, 3); }},
        {"rotate 90 about z", [] { return new SlgRotateComponent(0, 0, 90.0f); }, 0.0f,
         [](const SlgElementState& s) { expectRow(s.matrix, 0, 0, 1, 0); }},
        {"scale", [] { return new SlgScaleComponent(2, 3, 4); }, 0.0f,
         [](const SlgElementState& s) { expectRow(s.matrix, 2, 0, 0, 4); }},
        {"texture cells", [] { return new SlgTexAnimComponent(4, 2, 0, 7, 0, 0, 0.25f); }, 0.0f,
         [](const SlgElementState& s) {
             // One step moves from cell 0 to cell 1 of a grid of 4 by 2, so u runs from 1/4 to 2/4
             // and v over the upper half of its range.
             EXPECT_EQ(s.umin, 0.25f);
             EXPECT_EQ(s.umax, 0.5f);
             EXPECT_EQ(s.vmin, 0.0f);
             EXPECT_EQ(s.vmax, 0.5f);
         }},
        {"random rotate", [] { return new SlgRandomRotateComponent(0, 0, 0, 0, 0, 90, 90); }, 0.0f,
         [](const SlgElementState& s) { expectRow(s.matrix, 0, 0, 1, 0); }},
        {"random offset", [&] { return new SlgRandomOffsetComponent(0, 0, range); }, 0.0f,
         [](const SlgElementState& s) { expectRow(s.matrix, 3, 2, 3, 4); }},
        {"uniform random scale", [&] { return new SlgRandomScaleComponent(1, 0, range); }, 0.0f,
         [](const SlgElementState& s) { expectRow(s.matrix, 2, 0, 0, 2); }},
        {"direction",
         [] {
             return new SlgDirectionComponent({0, 0, 1, 0});
         },
         0.0f, [](const SlgElementState& s) { expectRow(s.matrix, 2, 0, 0, 1); }},
        {"uv scroll", [] { return new SlgUvScrollComponent(0.5f, 0.25f); }, 2.0f,
         [](const SlgElementState& s) {
             EXPECT_EQ(s.umin, 1.0f);
             EXPECT_EQ(s.umax, 1.0f);
             EXPECT_EQ(s.vmin, 0.5f);
             EXPECT_EQ(s.vmax, 0.5f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SlgEffectComponent> comp(c.make());
        // The total is made different from the age so that a component reading the wrong one
        // fails: age 2 gives total 6, and growing by total time gives 1 + 6 = 7.
        SlgElementState s = state(c.age, 2.0f * c.age + 2.0f);
        comp->Apply(&s, 1.0f);
        c.check(s);
    }
}

TEST(SlgEffectComponentTest, GrowthLimitsAndOneFramePerStep) {
    // A negative limit grows for ever; a positive one keeps the scale of its last step.
    SlgScaleGrowComponent forever(0, 1.0f, 0.0f, 0.0f, -1.0f);
    // The limited component sees ages 1, 2, 5 and 100 in that order. Its last step under the limit
    // is age 2 with scale 3, and it must still give 3 at age 5, not the 4 that age 3 would have
    // given. The states are new each time, so the scale has to be kept in the component.
    SlgScaleGrowComponent limited(0, 1.0f, 0.0f, 0.0f, 3.0f);
    for (float age : {1.0f, 2.0f, 5.0f, 100.0f}) {
        SlgElementState a = state(age);
        SlgElementState b = state(age);
        forever.Apply(&a, 1.0f);
        limited.Apply(&b, 1.0f);
        EXPECT_EQ(a.matrix.m[0][0], 1.0f + age);
        EXPECT_EQ(b.matrix.m[0][0], age < 3.0f ? 1.0f + age : 3.0f);
    }
    // A frame time below the step still advances one frame a step, wrapping after the last.
    SlgTexAnimComponent anim(2, 2, 0, 2, 0, 0, 0.1f);
    SlgElementState s = state(0.0f);
    // The range 0 to 2 includes its end and leaves out the fourth cell of the grid. The first step
    // already moves on from frame 0, so the sequence starts with 1.
    const int frames[] = {1, 2, 0, 1};
    for (int f : frames) {
        anim.Apply(&s, 1.0f);
        EXPECT_EQ(anim.GetFrame(), f);
    }
}

TEST(SlgEffectComponentTest, ListsApplyInOrderAndFreeTheirComponents) {
    SlgComponentNode* head = SlgComponentNode::Make();
    ASSERT_NE(head, nullptr);
    // The list takes over the components, so the test deletes none of them itself. The scale
    // stands between the two offsets because that makes the order visible: y ends at 2, while
    // scaling last would leave it at 1.
    EXPECT_EQ(SlgComponentNode::Append(head, new SlgOffsetComponent(1, 0, 0)), 1);
    EXPECT_EQ(SlgComponentNode::Append(head, new SlgScaleComponent(2, 2, 2)), 1);
    EXPECT_EQ(SlgComponentNode::Append(head, new SlgOffsetComponent(0, 1, 0)), 1);
    ASSERT_NE(head->next, nullptr);
    EXPECT_EQ(head->next->prev, head);
    SlgElementState s = state(0.0f);
    SlgComponentNode::ApplyAll(head, &s, 1.0f);
    // The second offset works in the scaled frame.
    expectRow(s.matrix, 3, 1, 2, 0);
    SlgComponentNode::Free(head);  // the sanitizer checks nothing leaks
}

namespace {

// A unit whose node 2 sits one up from its origin; the entity moves along x.
struct FollowedUnit : KdEntity {
    explicit FollowedUnit(Task* parent) : KdEntity(parent) {
        SvMtxIdentity(&node);
        node.m[3][1] = 1.0f;
        SvMtxIdentity(&world);
    }
    // Indices other than 2 have no matrix.
    SvMatrix* GetNodeMatrix(int32_t i) override { return i == 2 ? &node : nullptr; }
    const SvMatrix* GetMatrix() override { return &world; }
    SvMatrix node;
    SvMatrix world;
};
FollowedUnit* g_followed = nullptr;
KdEntity* findFollowed(int32_t id) {
    // Only id 7 is known, so a component made for id 8 finds no unit.
    return id == 7 ? g_followed : nullptr;
}

class SlgNodeFollowTest : public KdTestBase {};

}  // namespace

TEST_F(SlgNodeFollowTest, WithALimitOfZeroItFollowsOnTheFirstStepOnly) {
    TaskSystem system(0);
    auto* unit = new FollowedUnit(new Task(&system));
    ASSERT_NE(unit, nullptr);
    g_followed = unit;
    SlgEffectUnitHooks hooks{};
    hooks.findUnit = &findFollowed;
    SlgSetEffectUnitHooks(&hooks);
    // The last argument is the age limit: 0 still lets the step at age 0 follow, and -1 means no
    // limit.
    SlgNodeFollowComponent once(7, 2, 1, 0, 0.0f);
    SlgNodeFollowComponent always(7, 2, 1, 1, -1.0f);
    SlgNodeFollowComponent nobody(8, 2, 1, 0, -1.0f);
    EXPECT_EQ(nobody.GetNodeIndex(), -1);
    SlgElementState a = state(0.0f);
    SlgElementState b = state(0.0f);
    unit->world.m[3][0] = 5.0f;
    once.Apply(&a, 1.0f);
    always.Apply(&b, 1.0f);
    // The base combines the node's offset of 1 in y with the unit's position of 5 in x.
    expectRow(a.base, 3, 5, 1, 0);
    expectRow(b.base, 3, 5, 1, 0);
    unit->world.m[3][0] = 9.0f;
    // Age 1 is past the limit of 0, so the first component keeps the base at x 5 while the second
    // one moves on to 9.
    a.age = b.age = 1.0f;
    once.Apply(&a, 1.0f);
    always.Apply(&b, 1.0f);
    expectRow(a.base, 3, 5, 1, 0);
    expectRow(b.base, 3, 9, 1, 0);
    // The hooks and the unit belong to this test, so both globals are cleared before they go out
    // of scope.
    SlgSetEffectUnitHooks(nullptr);
    g_followed = nullptr;
}
