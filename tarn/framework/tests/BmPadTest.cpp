/*
 * Tests pad input at two levels. Some cases put axis values or samples straight into a BmPad; the
 * others play a scripted controller on a guest thread, where each frame waits for the vertical
 * blank and updates the pad server before the results are checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/ctrl/Ctrl.h"
#include "platform/display/Display.h"
#include "platform/kernel/Kernel.h"
#include "tarn/framework/BmPad.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/yq/YqSystem.h"

namespace {

class BmPadTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        host::startDisplay();
        ASSERT_EQ(YqPadCreateServer(), 1);
    }
    void TearDown() override {
        // Destroys the server only if it exists, so TearDown also works after a SetUp that failed
        // to create it.
        if (g_pYqPadServer)
            YqPadDestroyServer();
        KdTestBase::TearDown();
    }
    void script(const std::string& text) {
        host::PadScript s;
        std::string error;
        ASSERT_TRUE(s.parse(text, error)) << error;
        host::setPadScript(s);
    }
    // Runs `frames` pad frames on a guest thread, then `check` on it.
    void run(int frames, const std::function<void()>& check) {
        // The lambda captures by reference, which holds because runScheduler returns only after
        // the thread has ended, within this call.
        host::startGuestThread("pad", [&] {
            for (int i = 0; i < frames; ++i) {
                sceDisplayWaitVblankStart();
                YqPadUpdate();
            }
            check();
            return 0;
        });
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    }
    static float length(const BmVec4& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
};

TEST_F(BmPadTest, StickDeadZoneAndRescalingToTheSquaresEdge) {
    BmPad pad(nullptr, 2, 0, 0);
    BmVec4 out{};
    struct Case {
        float x, y, deadZone;
        int result;
        float length;
    } cases[] = {
        {0.005f, 0.0f, 0.01f, 0, 0.0f},  // inside the dead zone
        {0.0f, 0.0f, 0.0f, 0, 0.0f},     // no dead zone, no direction: zero, not 0/0
        {1.0f, 0.0f, 0.01f, 1, 1.0f},   {0.0f, -1.0f, 0.01f, 1, 1.0f},
        {0.5f, 0.0f, 0.0f, 1, 0.5f},    {0.5f, 0.5f, 0.0f, 1, 0.5f},  // half way to the corner
        {1.0f, 1.0f, 0.01f, 1, 1.0f},                                 // the corner
    };
    // Length is measured against the edge of the square in the stick's direction. (0.5, 0.5) is
    // 0.707 long and the corner 1.414 away, which gives 0.5; (1, 1) gives 1 and not 1.414.
    for (const Case& c : cases) {
        pad.Axis(1).mappedRaw = c.x;  // stick 1: x from axis 1, y from axis 0
        pad.Axis(0).mappedRaw = c.y;
        pad.DeadZone(1) = c.deadZone;
        EXPECT_EQ(pad.GetStick(&out, 1), c.result) << c.x << "," << c.y;
        EXPECT_FALSE(std::isnan(out.x) || std::isnan(out.y));
        EXPECT_NEAR(length(out), c.length, 1e-5f) << c.x << "," << c.y;
    }
}

TEST_F(BmPadTest, HistoryHoldsTheStickWhileOppositeDirectionsAreRecent) {
    BmPad pad(nullptr, 2, 0, 2);
    // With a history of 2, a sample is replaced while one of the two before it points the opposite
    // way. The first two -128 therefore still read 127, and the third passes. The 0 passes at
    // once, and the last -128 has no 127 left in its history.
    const int16_t xs[] = {127, 127, 127, -128, -128, -128, 0, -128};
    const int16_t expected[] = {127, 127, 127, 127, 127, -128, 0, -128};
    for (size_t i = 0; i < std::size(xs); ++i) {
        YqPadSample s{0, 0, xs[i]};
        pad.AdjustSample(&s);
        EXPECT_EQ(s.axis1, expected[i]) << i;
    }
}

TEST_F(BmPadTest, ButtonAxesFollowThePhysicalButtonsWhateverTheConfirmSetting) {
    script("1-40 CIRCLE RIGHT UP\n");
    for (int confirm : {0, 1}) {
        KdSystemGetSettings()->words[kKdSettingConfirmButton] = confirm;
        // The setting and the pad server's swap are changed together, before the pad is made; the
        // expected axes are the same in both rounds.
        YqPadSetSwap(confirm);
        BmPad pad(nullptr, 2, 0, 0);
        run(5, [&] {
            EXPECT_EQ(pad.GetAxis(6), -1.0f) << confirm;
            EXPECT_EQ(pad.GetAxis(4), 1.0f);
            EXPECT_EQ(pad.GetAxis(5), 1.0f);
            BmVec4 v{};
            pad.GetStickRaw(3, &v);
            EXPECT_EQ(v.x, 1.0f) << confirm;
            EXPECT_EQ(v.y, 0.0f);
            pad.GetStickRaw(2, &v);
            EXPECT_EQ(v.x, 1.0f);
            EXPECT_EQ(v.y, 1.0f);
            // The raw stick is at the corner (1, 1), and the adjusted one is brought back to
            // length 1.
            EXPECT_EQ(pad.GetStick(&v, 2), 1);
            EXPECT_NEAR(length(v), 1.0f, 1e-5f);
        });
    }
}

TEST_F(BmPadTest, SelectOnTheGameSlotHidesOtherButtonsFromRoutedPads) {
    script("1-40 SELECT CROSS\n");
    auto* manager = new BmPadManager();
    ASSERT_EQ(manager->Init(9), 1);
    const char* names[] = {"GAME",   "SYSTEM", "PARAM", "BATTLE",   "MAP",
                           "SCRIPT", "COMM",   "SOUND", "RENDERXYZ"};
    for (int i = 0; i < 9; ++i)
        manager->SetSlotName(i, names[i]);
    // The nine letters are cut to seven, so a longer name does not run past its field.
    EXPECT_STREQ(manager->GetSlotName(8), "RENDERX");
    manager->SetActiveSlot(0);
    manager->SetGameSlot(0);
    // Slot 0 is the active one and gets the routed pad; slot 1 gets the idle pad, which reports no
    // buttons.
    EXPECT_EQ(manager->GetSlotPad(0, 0), manager->GetRoutedPad(0));
    EXPECT_EQ(manager->GetSlotPad(0, 1), manager->GetIdlePad());
    run(5, [&] {
        EXPECT_EQ(manager->GetRoutedPad(0)->GetCurrent(), kYqPadSelect);
        EXPECT_EQ(manager->GetIdlePad()->GetCurrent(), 0u);
        // The unrouted pad still sees both held buttons, which proves that the routing hides the
        // second one and the script did press it.
        EXPECT_EQ(manager->GetUnroutedPad(0)->GetCurrent() & (kYqPadSelect | kYqPadButton10),
                  kYqPadSelect | kYqPadButton10);
    });
    // Deleted in the test body, while the pad server still exists, and the global pointer must be
    // cleared with it.
    delete manager;
    EXPECT_EQ(g_pBmPadManager, nullptr);
}

}  // namespace
