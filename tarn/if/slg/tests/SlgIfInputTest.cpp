/*
 * Runs scripted pad input through the pad server and checks the sub stick vector the battle
 * interface reads. A test loads a script, may build a pad manager, then has a guest thread wait
 * for vblanks, update the pads and read the stick once. The server has to exist before the manager
 * is initialised, so SetUp creates it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/ctrl/Ctrl.h"
#include "platform/display/Display.h"
#include "platform/kernel/Kernel.h"
#include "tarn/framework/BmPad.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/if/slg/SlgIfInput.h"
#include "tarn/yq/YqSystem.h"

namespace {

class SlgIfInputTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        host::startDisplay();
        ASSERT_EQ(YqPadCreateServer(), 1);
    }
    void TearDown() override {
        // Pads go before the server they were built on; in a test without makePads the pointer is
        // null and delete does nothing.
        delete pads_;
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
    // The sub stick after `frames` pad frames on a guest thread.
    BmVec4 readAfter(int frames) {
        // No expected result contains 9, so a component the call leaves unwritten fails the
        // checks.
        BmVec4 v{9.0f, 9.0f, 9.0f, 9.0f};
        host::startGuestThread("pad", [&] {
            for (int i = 0; i < frames; ++i) {
                sceDisplayWaitVblankStart();
                YqPadUpdate();
            }
            SlgIfGetSubStick(&v);
            return 0;
        });
        // The thread writes to `v` by reference, so it must have ended before this function
        // returns.
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
        return v;
    }
    void makePads() {
        pads_ = new BmPadManager();
        ASSERT_EQ(pads_->Init(1), 1);
        pads_->SetActiveSlot(0);
        pads_->SetGameSlot(0);
    }
    BmPadManager* pads_ = nullptr;
};

TEST_F(SlgIfInputTest, WithoutAPadManagerTheSubStickReadsZero) {
    script("1-10 LX=255 LY=0\n");
    const BmVec4 v = readAfter(5);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
    EXPECT_EQ(v.w, 0.0f);
    SlgIfGetSubStick(nullptr);  // no vector to fill: nothing happens
}

TEST_F(SlgIfInputTest, TheSubStickIsTheAnalogStickOfTheRoutedPad) {
    script("1-10 LX=255 LY=128\n11-20 LX=128 LY=0\n21-30 LX=128 LY=128\n");
    makePads();
    struct Case {
        int frames;
        float length;  // after the dead zone, rescaled to the square's edge
    } cases[] = {
        {5, 1.0f},   // full right
        {10, 1.0f},  // full up
        {10, 0.0f},  // centred: inside the dead zone
        {10, 0.0f},  // released
    };
    // The script runs on between reads: they fall on frames 5, 15, 25 and 35, the last one past
    // its end.
    int at = 0;
    for (const Case& c : cases) {
        const BmVec4 v = readAfter(c.frames);
        at += c.frames;
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), c.length, 0.02f) << at;
        EXPECT_EQ(v.z, 0.0f) << at;
        EXPECT_EQ(v.w, 0.0f) << at;
    }
}

}  // namespace
