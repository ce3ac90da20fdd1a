/*
 * Checks how pad and stick input turns into a movement vector relative to the camera, and how
 * directions turn into angles. The code under test reads its input through four hooks, which here
 * return the g_ globals, so a case sets those and then calls SlgMovementVector.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tarn/slg/battle/SlgMoveInput.h"

namespace {

int g_script = 0;
uint32_t g_held = 0;
SvVector g_eye = {0, 0, 0, 1}, g_look = {0, 0, 1, 1};
float g_stick[2] = {0, 0};

SlgMoveInputSource source() {
    SlgMoveInputSource s;
    s.scriptHoldsControl = [] { return g_script; };
    s.camera = [](SvVector* eye, SvVector* look) {
        *eye = g_eye;
        *look = g_look;
        return 1;
    };
    s.heldDirections = [] { return g_held; };
    s.stick = [](float* x, float* y, float deadZone) {
        // The dead zone is only checked here, not applied; the values in g_stick are passed on as
        // they are.
        EXPECT_FLOAT_EQ(deadZone, 0.3f);
        *x = g_stick[0];
        *y = g_stick[1];
    };
    return s;
}

class SlgMoveInputTest : public testing::Test {
  protected:
    void SetUp() override {
        g_script = 0;
        g_held = 0;
        g_eye = {0, 0, 0, 1};
        g_look = {0, 0, 1, 1};
        const SlgMoveInputSource s = source();
        SlgSetMoveInputSource(&s);
    }
    void TearDown() override { SlgSetMoveInputSource(nullptr); }
};

TEST_F(SlgMoveInputTest, PadDirectionsRelativeToTheCamera) {
    const struct {
        uint32_t held;
        SvVector look;
        float x, z;
    } cases[] = {
        {0x1, {0, 0, 1, 1}, 0.0f, 1.0f},   // up, camera along +z
        {0x8, {0, 0, 1, 1}, -1.0f, 0.0f},  // right
        {0x2, {0, 0, 1, 1}, 0.0f, -1.0f},  // down
        {0x4, {0, 0, 1, 1}, 1.0f, 0.0f},   // left
        {0x9, {0, 0, 1, 1}, -1.0f, 1.0f},  // up and right
        {0x1, {1, 0, 0, 1}, 1.0f, 0.0f},   // up, camera along +x
        {0x3, {0, 0, 1, 1}, 0.0f, 0.0f},   // up and down cancel
    };
    for (const auto& c : cases) {
        g_held = c.held;
        g_look = c.look;
        SvVector v;
        SlgMovementVector(&v, 2);
        EXPECT_NEAR(v.x, c.x, 1e-4f) << c.held;
        EXPECT_FLOAT_EQ(v.y, 0.0f);
        EXPECT_NEAR(v.z, c.z, 1e-4f) << c.held;
        EXPECT_FLOAT_EQ(v.w, 1.0f);
    }
    g_held = 0x6;  // down and left: a diagonal of length sqrt(2)
    g_look = {0, 0, 1, 1};
    SvVector v;
    SlgMovementVector(&v, 2);
    // The two axes are added without scaling the result back to length 1.
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.z * v.z), std::sqrt(2.0f), 1e-5f);
    // The stick in any other mode.
    g_stick[0] = 0.0f;
    g_stick[1] = 0.5f;
    // 0.5 is above the dead zone of 0.3, and with the camera along +z the stick's y passes
    // unscaled into z.
    SlgMovementVector(&v, 1);
    EXPECT_NEAR(v.z, 0.5f, 1e-5f);
    // The script holds the pad: zero in every mode, and `out` may be null.
    g_script = 1;
    g_held = 0x1;
    for (int mode : {0, 1, 2}) {
        SlgMovementVector(&v, mode);
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.w, 1.0f);
    }
    SlgMovementVector(nullptr, 2);
}

TEST_F(SlgMoveInputTest, DirectionsToAngles) {
    // A full turn is 65536: +z is half a turn of yaw, +x a quarter turn negative, and (1, 1, 0)
    // has 8192 of pitch, or 45 degrees. The length of 0.0005 is too short to count as a direction
    // and gives 0 instead of 32768.
    const struct {
        SvVector v;
        int32_t pitch, yaw;
    } cases[] = {
        {{0, 0, 1, 1}, 0, 32768},   {{0, 0, -1, 1}, 0, 0}, {{1, 0, 0, 1}, 0, -16384},
        {{-1, 0, 0, 1}, 0, 16384},  {{0, 1, 0, 1}, 0, 0},  {{1, 1, 0, 1}, 8192, -16384},
        {{0, 0, 0.0005f, 1}, 0, 0},
    };
    for (const auto& c : cases) {
        // The 9s show that all three angles are written, including the third, which is 0 in every
        // case.
        int32_t a[3] = {9, 9, 9};
        SlgDirectionToAngles(a, &c.v);
        EXPECT_EQ(a[0], c.pitch) << c.v.x << " " << c.v.y << " " << c.v.z;
        EXPECT_EQ(a[1], c.yaw) << c.v.x << " " << c.v.y << " " << c.v.z;
        EXPECT_EQ(a[2], 0);
    }
    SvVector in = {0, 0, 1, 1}, out;
    SlgRotateVector(&out, &in, 16384);
    // A quarter turn moves +z onto the x axis; fabs leaves open which way.
    EXPECT_NEAR(std::fabs(out.x), 1.0f, 1e-4f);
    EXPECT_NEAR(out.z, 0.0f, 1e-4f);
    EXPECT_EQ(SlgMotionLastFrame(nullptr), 0.0f);
}

}  // namespace
