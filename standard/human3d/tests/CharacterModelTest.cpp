/*
 * Checks the blink animation, head turn, pose passing and colour override of a character model
 * without loading any model files. Poses go in through AddHeadPose, and Draw then derives the hair
 * poses and applies the head width, so the tests read hair poses only after Draw. The platform is
 * reset before each test.
 */
#include "standard/human3d/CharacterModel.h"

#include <gtest/gtest.h>

#include "platform/host/PlatformReset.h"
#include "standard/ui/ScreenFrameworkServices.h"

namespace {

class CharacterModelTest : public ::testing::Test {
  protected:
    void SetUp() override { host::resetPlatform(); }
};

TEST_F(CharacterModelTest, BlinkCycleFromConstruction) {
    TiltAnimator t;
    // Frame -> angle (degrees), checked at and around every change of the cycle.
    const struct {
        // The angle climbs 6 degrees a frame from frame 92 to 30 at 96, holds to 101 and is back
        // at 0 by 106. The next blink starts at 197, 105 frames after the first.
        int frame;
        float angle;
    } cases[] = {{1, 0},   {50, 0},  {91, 0},   {92, 6},   {93, 12},  {94, 18},
                 {95, 24}, {96, 30}, {101, 30}, {102, 24}, {103, 18}, {104, 12},
                 {105, 6}, {106, 0}, {150, 0},  {196, 0},  {197, 6},  {201, 30}};
    // The counter runs on across the cases, so their frames must ascend: going from 96 to 101
    // takes five steps.
    int frame = 0;
    for (const auto& c : cases) {
        while (frame < c.frame) {
            t.Step();
            ++frame;
        }
        EXPECT_FLOAT_EQ(t.angle, c.angle) << "frame " << c.frame;
    }
}

TEST_F(CharacterModelTest, TurnAndBlinkAngleUnits) {
    CharacterModel c;
    c.SetHeadTurn(90.0f);
    WqQuat q;
    // 90 degrees must give 16383, one unit short of the quarter turn 16384; the inequality below
    // fails if the conversion rounds up.
    wqQuatFromEulerXYZ(&q, 0, 16383, 0);
    EXPECT_FLOAT_EQ(c.HeadTurn().y, q.y);
    EXPECT_FLOAT_EQ(c.HeadTurn().w, q.w);
    WqQuat full;
    wqQuatFromEulerXYZ(&full, 0, 16384, 0);
    EXPECT_NE(c.HeadTurn().w, full.w);
    EXPECT_EQ(static_cast<int32_t>(30.0f * CharacterModel::kDegreesToAngle), 5461);

    // The turn reaches head node 6 through the pose handed for node 6.
    WqPose pose = {};
    pose.rotation = {0, 0, 0, 1};
    pose.scale = {1, 1, 1, 1};
    c.AddHeadPose(&pose, 6);
    EXPECT_FLOAT_EQ(c.HeadPose(6).rotation.y, 0.0f);  // poses start cleared: 0 x turn
    WqPose rest = {};
    rest.rotation = {0, 0, 0, 1};
    c.AddHeadPose(&rest, 99);  // clamped to node 14
    EXPECT_FLOAT_EQ(c.HeadPose(14).rotation.w, 0.0f);
}

TEST_F(CharacterModelTest, HeadWidthScalesHeadAndHairAlongXOnly) {
    ScreenSceneLinkSetSource(nullptr);
    CharacterModel c;
    c.headWidth = 1.5f;
    c.Draw();
    for (const WqPose* p : {&c.HeadPose(6), &c.HairPose(4)}) {
        EXPECT_FLOAT_EQ(p->scale.x, 1.5f);
        EXPECT_FLOAT_EQ(p->scale.y, 1.0f);
        EXPECT_FLOAT_EQ(p->scale.z, 1.0f);
    }
    // Node 4 was given no pose, so it stays cleared and shows that the width does not reach it.
    EXPECT_FLOAT_EQ(c.HeadPose(4).scale.x, 0.0f);
}

TEST_F(CharacterModelTest, HairFollowsTheHeadJoints) {
    CharacterModel c;
    WqPose p = {};
    p.rotation = {0, 0, 0, 1};
    for (int i = 0; i < 7; ++i) {
        p.translation = {static_cast<float>(i), 0, 0, 1};
        p.scale = {2, 3, 4, 1};
        c.AddHeadPose(&p, i);
    }
    c.Draw();
    // Hair 2 = head 4 + head 2; hair 3 and 4 copy heads 5 and 6.
    EXPECT_FLOAT_EQ(c.HairPose(2).translation.x, 6.0f);
    // Scales multiply where translations add: 3 x 3 = 9, against 4 + 2 = 6 above.
    EXPECT_FLOAT_EQ(c.HairPose(2).scale.y, 9.0f);
    EXPECT_FLOAT_EQ(c.HairPose(3).translation.x, 5.0f);
    EXPECT_FLOAT_EQ(c.HairPose(4).translation.x, 6.0f);
}

TEST_F(CharacterModelTest, BlackHeadLeavesHairAndAccessoryColours) {
    CharacterModel c;
    CharacterDescription d;
    c.Setup(&d);
    c.SetHeadBlack();
    EXPECT_EQ(c.Head().OpaquePass().colourOn, 1);
    EXPECT_FLOAT_EQ(c.Head().OpaquePass().colour[0], 0.0f);
    EXPECT_EQ(c.Hair().TranslucentPass().colourOn, 0);
    EXPECT_EQ(c.Accessory().OpaquePass().colourOn, 0);
    EXPECT_EQ(c.AccessoryBound(), 0);
}

}  // namespace
