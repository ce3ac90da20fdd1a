#include <gtest/gtest.h>

#include "tarn/slg/effect/SlgSpriteEffect.h"

namespace {

// A composed kind of one plane and one model element, each with an offset component.
struct TwoElements : SlgComposedEffect {
    explicit TwoElements(const Init* init) : SlgComposedEffect(init) {
        endTime = 10.0f;
        elementCount = 1;
        counts[1] = 1;
        AllocElements();
        for (SlgElementState* s : {&elements[0].state, &models()[0].state}) {
            s->components = SlgComponentNode::Make();
            SlgComponentNode::Append(s->components, new SlgOffsetComponent(0.0f, 1.0f, 0.0f));
        }
    }
};

}  // namespace

TEST(SlgSpriteEffectTest, EndTimeFadesRampsAndDepth) {
    SlgSpriteEffect none;
    EXPECT_EQ(none.Step(1.0f), 0);
    EXPECT_EQ(none.time, 0.0f);

    SlgSpriteEffect e;
    e.endTime = 4.0f;
    e.roll = 0;
    e.elementCount = 2;
    e.elements = new SlgEffectElement[2]();
    for (int i = 0; i < 2; ++i) {
        e.elements[i].colour = 0xFF0000FFu;
        e.elements[i].rampDuration = 2.0f;
        e.elements[i].startWidth = e.elements[i].startHeight = 1.0f;
        e.elements[i].endWidth = e.elements[i].endHeight = 3.0f;
    }
    // One fade for two elements: no colour changes.
    e.fadeCount = 1;
    e.fades = new SlgColorFade[2]();
    e.fades[0].SetStart(0, 0, 0, 0);
    e.fades[0].SetEnd(0, 0, 0, 0);
    e.fades[0].duration = 4.0f;
    e.fades[1] = e.fades[0];
    ASSERT_EQ(e.Step(1.0f), 1);
    EXPECT_EQ(e.elements[0].colour, 0xFF0000FFu);
    EXPECT_EQ(e.elements[0].width, 1.0f);  // at time 0
    e.fadeCount = 2;
    ASSERT_EQ(e.Step(1.0f), 1);
    EXPECT_EQ(e.elements[1].colour, 0u);
    EXPECT_EQ(e.elements[1].width, 2.0f);
    ASSERT_EQ(e.Step(1.0f), 1);
    ASSERT_EQ(e.Step(1.0f), 1);
    EXPECT_EQ(e.elements[0].width, 3.0f);
    EXPECT_EQ(e.Step(1.0f), 0);

    // A depth offset below 0.001 leaves the sprite where it is.
    e.elements[0].depthOffset = 0.0009f;
    e.elements[1].depthOffset = 2.0f;
    SlgQuadVertex v[8];
    SlgQuadList lists[9];
    lists[0] = {v, 0, 8};
    const SvVector eye = {0.0f, 0.0f, 10.0f, 1.0f};
    const SvVector up = {0.0f, 1.0f, 0.0f, 0.0f};
    e.BuildSprites(lists, &eye, &up);
    ASSERT_EQ(lists[0].count, 8);
    EXPECT_EQ(v[0].z, 0.0f);
    EXPECT_NEAR(v[0].x, -3.0f, 1e-5f);
    EXPECT_NEAR(v[4].z, 2.0f, 1e-5f);
}

TEST(SlgSpriteEffectTest, ComposedElementsByAgeAndAfterAMove) {
    const SvVector at = {10.0f, 0.0f, 0.0f, 1.0f};
    const SlgComposedEffect::Init init = {nullptr, &at, nullptr};
    TwoElements e(&init);
    SlgElementState& plane = e.elements[0].state;
    SlgElementState& model = e.models()[0].state;
    EXPECT_EQ(plane.base.m[3][0], 10.0f);
    // Negative ages: the plane is not transformed, the model element is.
    plane.age = model.age = -1.0f;
    ASSERT_EQ(e.Step(1.0f), 1);
    EXPECT_EQ(plane.matrix.m[3][1], 0.0f);
    EXPECT_EQ(model.matrix.m[3][1], 1.0f);
    EXPECT_EQ(model.matrix.m[3][0], 10.0f);
    ASSERT_EQ(e.Step(1.0f), 1);  // ages 0 now
    EXPECT_EQ(plane.matrix.m[3][1], 1.0f);
    // After a move the matrix is the new base times the previous one until the next step.
    const SvVector to = {0.0f, 0.0f, 5.0f, 1.0f};
    e.SetPosition(&to);
    EXPECT_EQ(plane.base.m[3][2], 5.0f);
    EXPECT_EQ(plane.matrix.m[3][0], 10.0f);
    EXPECT_EQ(plane.matrix.m[3][1], 1.0f);
    EXPECT_EQ(plane.matrix.m[3][2], 5.0f);
    ASSERT_EQ(e.Step(1.0f), 1);
    EXPECT_EQ(plane.matrix.m[3][0], 0.0f);
    EXPECT_EQ(plane.matrix.m[3][1], 1.0f);
    EXPECT_EQ(plane.matrix.m[3][2], 5.0f);
    // A life runs out at the first step that starts past it.
    plane.life = 1.0f;
    e.AdvanceElementTimes(1.0f);
    EXPECT_EQ(plane.active, 0);
}
