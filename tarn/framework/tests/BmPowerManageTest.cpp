/*
 * Runs the power manager and the volatile memory manager frame by frame and checks how they share
 * a suspend, a clock change and a memory release. Requests and power notifications only take
 * effect in a later frame, so the tests alternate a call, one or more frames and a look at the
 * state. Controls and memory blocks are stand-alone objects that the managers ask to suspend,
 * resume or let go. Errors are read back as codes from the error dialog.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "tarn/framework/BmBootTable.h"
#include "tarn/framework/BmPowerManage.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/tests/ProcessRig.h"
#include "tarn/sv/SvGraphicsSystem.h"

namespace {

std::vector<std::string> g_trace;

// A power-controlled object that needs `frames` asks to suspend and to resume.
class SlowControl : public BmPowerControl {
  public:
    explicit SlowControl(int frames) : frames_(frames) {}
    int Suspend() override { return step("suspend"); }
    int Resume() override { return step("resume"); }

  private:
    // Answers 0 until the call numbered frames_, then 1, and starts counting anew so that the same
    // object can serve the resume after the suspend. With frames_ = 2 the answers are 0, 1, 0, 1.
    int step(const char* what) {
        g_trace.push_back(what);
        if (++asked_ < frames_)
            return 0;
        asked_ = 0;
        return 1;
    }
    int frames_;
    int asked_ = 0;
};

// A memory holder that counts how often it is asked to let go and frees itself only once letGo is
// set, which lets a test play a holder that refuses.
class Block : public BmVMBlock {
  public:
    explicit Block(int32_t type) : BmVMBlock(type) {}
    void ReleaseRequest() override {
        ++asked;
        if (letGo)
            Free();
    }
    int asked = 0;
    bool letGo = false;
};

struct PowerRig {
    ProcessRig rig;
    void start() {
        (void)kBmBootProcessTable;
        rig.start();
        rig.manager->Launch(10, "BmVMManage", 0, 0);
        rig.manager->Launch(10, "BmPowerManage", 0, 0);
    }
    // A frame with the main thread's callback check first, as the application does.
    void frame() {
        // The kernel delivers a callback only when the thread checks for it or waits in a way that
        // allows it. Checking before the update lets a notification sent between two frames act in
        // the very next one.
        sceKernelCheckCallback();
        rig.frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
};

class BmPowerManageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_trace.clear();
        ErrorDialogClear();
    }
};

TEST_F(BmPowerManageTest, SuspendAndResumeThroughThePowerCallback) {
    runOnGuest([] {
        PowerRig p;
        p.start();
        BmPowerManage* pm = g_pBmPowerManage;
        ASSERT_NE(pm, nullptr);
        EXPECT_EQ(pm->GetStatus() & Task::kStatusReady, 0u);
        p.frame();
        EXPECT_NE(pm->GetStatus() & Task::kStatusReady, 0u);  // ready after the clock is set
        EXPECT_GE(pm->callbackSlot, 0);
        EXPECT_EQ(scePowerGetCpuClockFrequencyInt(), 222);

        // The controls need no call to sign up: constructing them while the manager runs is enough
        // to be asked.
        SlowControl control(2);
        BmPowerControl plain;  // the base answers ready and done at once
        BmVMManageActivate();
        p.frame();
        ASSERT_TRUE(BmVMManageIsActive());

        host::notifyPowerCallbacks(PSP_POWER_CB_SUSPENDING);
        p.frame();  // callback: suspend requested; update: VM released, first suspend ask
        // One slow control holds back the whole suspend. It has answered 0 once, so the manager
        // stays at requested although the plain control is already done.
        EXPECT_EQ(pm->suspendState, BmPowerManage::kSuspendRequested);
        EXPECT_EQ(control.state, BmPowerControl::kSuspending);
        EXPECT_EQ(plain.state, BmPowerControl::kSuspended);
        EXPECT_EQ(BmVMManageGetState(), BmVMManage::kReleaseRequested);
        p.frame();
        EXPECT_EQ(BmVMManageGetState(), BmVMManage::kIdle);
        EXPECT_EQ(pm->suspendState, BmPowerManage::kSuspended);
        EXPECT_EQ(control.state, BmPowerControl::kSuspended);

        host::notifyPowerCallbacks(PSP_POWER_CB_RESUME_COMPLETE);
        // Two frames, because the slow control again needs two asks before it answers 1.
        p.frames(2);
        EXPECT_EQ(pm->suspendState, BmPowerManage::kRunning);
        EXPECT_EQ(control.state, BmPowerControl::kActive);
        p.frame();
        EXPECT_TRUE(BmVMManageIsActive());  // activated again at resume
        EXPECT_EQ(g_trace, (std::vector<std::string>{"suspend", "suspend", "resume", "resume"}));
        p.rig.stop();
    });
}

TEST_F(BmPowerManageTest, ClockNetworkAndPacingRequests) {
    runOnGuest([] {
        PowerRig p;
        p.start();
        p.frame();
        // Equal to the current mode: done at once, no state change.
        EXPECT_EQ(BmPowerManageRequestClock(1), 1);
        EXPECT_EQ(BmPowerManageGetState(), BmPowerManage::kIdle);
        EXPECT_EQ(BmPowerManageGetResult(), BmPowerManage::kResultDone);

        // An accepted request stays pending until the next frame, and a second one made before
        // that is turned away with 0.
        ASSERT_EQ(BmPowerManageRequestClock(2), 1);
        EXPECT_EQ(BmPowerManageRequestClock(1), 0);  // not idle
        p.frame();
        EXPECT_EQ(scePowerGetCpuClockFrequencyInt(), 333);
        EXPECT_EQ(BmPowerManageGetResult(), BmPowerManage::kResultDone);

        // Pacing 2: interval 2 at 333 MHz, 3 at 222 MHz.
        BmPowerManageRequest(2);
        p.frame();
        EXPECT_EQ(SvGetFrameInterval(), 2.0f);
        // No new pacing request is made here: the interval follows the clock, so going back to 222
        // MHz alone turns 2 into 3.
        BmPowerManageRequestClock(1);
        p.frame();
        EXPECT_EQ(SvGetFrameInterval(), 3.0f);
        BmPowerManageRequest(0);
        p.frame();
        EXPECT_EQ(SvGetFrameInterval(), 1.0f);

        // The network mode on keeps the clock at 222 MHz.
        ASSERT_EQ(BmPowerManageRequestNetworkMode(2), 1);
        p.frame();
        EXPECT_EQ(BmPowerManageGetNetworkMode(), 2);
        BmPowerManageRequestClock(2);
        p.frame();
        EXPECT_EQ(BmPowerManageGetResult(), BmPowerManage::kResultRefused);
        EXPECT_EQ(scePowerGetCpuClockFrequencyInt(), 222);
        // Network mode is still on, yet an unknown mode gives the invalid result and not the
        // refused one, so the two cases stay distinct for callers.
        BmPowerManageRequestClock(7);
        p.frame();
        EXPECT_EQ(BmPowerManageGetResult(), BmPowerManage::kResultInvalid);
        p.rig.stop();
    });
}

TEST_F(BmPowerManageTest, VolatileBlocksAndTheirRelease) {
    runOnGuest([] {
        PowerRig p;
        p.start();
        // Created before the memory is activated, so the block is accepted but has to wait, and an
        // early Alloc fails with 210.
        Block a(1);
        EXPECT_EQ(a.state, BmVMBlock::kWaiting);
        EXPECT_EQ(a.Alloc(), 0);
        EXPECT_EQ(ErrorDialogLastCode(), 210);
        // A type can be held by one block at a time. The duplicate becomes invalid and the first
        // block keeps its place, as its later Alloc shows.
        Block dup(1);
        EXPECT_EQ(dup.state, BmVMBlock::kInvalid);
        EXPECT_EQ(ErrorDialogLastCode(), 202);
        Block bad(9);
        EXPECT_EQ(ErrorDialogLastCode(), 201);

        BmVMManageActivate();
        p.frame();
        EXPECT_EQ(a.state, BmVMBlock::kAvailable);
        ASSERT_EQ(a.Alloc(), 1);
        // The share of type 1 starts 512 KB into the memory and is 2 MB long.
        EXPECT_EQ(static_cast<uint8_t*>(a.GetAddress()), g_pBmVMManage->base + 512 * 1024);
        EXPECT_EQ(a.size, 2u * 1024 * 1024);
        EXPECT_EQ(g_pBmVMManage->GetStatus() & BmVMManage::kBusyBit, 0u);

        // The holder does not let go: asked every frame, time-out reported from frame 300 on.
        ErrorDialogClear();
        BmVMManageRelease();
        // Of the 301 frames one passes without an ask, which leaves 300. The time-out is reported
        // in frames 300 and 301, hence the two reports below.
        p.frames(301);
        EXPECT_EQ(a.state, BmVMBlock::kReleaseAsked);
        EXPECT_EQ(a.asked, 300);
        EXPECT_EQ(ErrorDialogLastCode(), 211);
        EXPECT_STREQ(ErrorDialogLastText(), "VM FREE REQ TIMEOUT 1");
        EXPECT_EQ(ErrorDialogReportCount(), 2);
        // The next ask now calls Free from inside ReleaseRequest, and that same frame must finish
        // the release. The block returns to waiting, not to invalid.
        a.letGo = true;
        p.frame();
        EXPECT_EQ(BmVMManageGetState(), BmVMManage::kIdle);
        EXPECT_EQ(g_pBmVMManage->base, nullptr);
        EXPECT_EQ(a.state, BmVMBlock::kWaiting);
        p.rig.stop();
    });
}

TEST_F(BmPowerManageTest, CallsWithoutManagersReportAndFail) {
    ErrorDialogClear();
    EXPECT_EQ(BmPowerManageRequest(1), 0);
    EXPECT_EQ(ErrorDialogLastCode(), 250);
    EXPECT_EQ(BmVMManageActivate(), 0);
    EXPECT_EQ(ErrorDialogLastCode(), 200);
    BmVMBlock b(0);
    EXPECT_EQ(b.state, BmVMBlock::kInvalid);
}

}  // namespace
