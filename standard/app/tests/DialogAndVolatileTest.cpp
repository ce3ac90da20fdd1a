/*
 * Drives the task manager's message dialog through a fake system utility, then steps a
 * VolatileHeap by itself through suspend and dialog requests. The dialog tests request a dialog,
 * run frames until the fake has started it, close it with Press and run more frames while the
 * manager reacts. The fake, the memory hooks and the tests all share gDialog, which SetUp clears.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "standard/app/VolatileHeap.h"
#include "standard/app/tests/TestSupport.h"

namespace {

// A system message dialog that shows whatever it is started with until told to close.
struct FakeDialog {
    int starts = 0;
    int aborts = 0;
    int status = TaskManager::kStatusNone;
    // Parameter block handed to the latest start, owned by the caller. It is null until a dialog
    // has started, so Press must come after that.
    uint8_t* live = nullptr;
    std::string lastText;
    int releases = 0, refills = 0;
};
FakeDialog gDialog;

MsgDialogApi FakeApi() {
    MsgDialogApi api;
    api.initStart = [](void* params) {
        ++gDialog.starts;
        gDialog.live = static_cast<uint8_t*>(params);
        // The message text begins 60 bytes into the parameter block.
        gDialog.lastText = reinterpret_cast<const char*>(gDialog.live + 60);
        gDialog.status = TaskManager::kStatusVisible;
        return 0;
    };
    api.update = [](int) { return 0; };
    api.abort = []() {
        ++gDialog.aborts;
        gDialog.status = TaskManager::kStatusNone;
        return 0;
    };
    api.shutdownStart = []() { return 0; };
    api.getStatus = []() { return gDialog.status; };
    return api;
}

// Closes the dialog as a user would: the chosen button goes into the caller's block at byte 576,
// then the status reports that nothing is shown. Button 0 means closed without a choice.
void Press(int32_t button) {
    std::memcpy(gDialog.live + 576, &button, 4);
    gDialog.status = TaskManager::kStatusNone;
}

class Dialog : public ::testing::Test {
  protected:
    void SetUp() override {
        gDialog = FakeDialog{};
        TaskManager::SetMsgDialogApi(FakeApi());
        TaskManager::SetDialogMemoryHooks([] { ++gDialog.releases; }, [] { ++gDialog.refills; });
    }
    // The API and the hooks are set on the class, not on an instance, so they would outlast this
    // test.
    void TearDown() override {
        TaskManager::SetMsgDialogApi(MsgDialogApi{});
        TaskManager::SetDialogMemoryHooks(nullptr, nullptr);
    }
    // A mode requested in one frame is applied at the start of the next, and EndFrame comes last
    // because it is where a closed dialog is noticed.
    void Frame() {
        gTaskManager->ApplyPendingMode();
        gTaskManager->Update();
        gTaskManager->EndFrame();
    }
    FrameManagers managers_;
};

TEST_F(Dialog, SecondRequestOfAFrameReplacesTheFirstAndTheResultIsKept) {
    gTaskManager->ShowTextDialog("first", 0, 0);
    gTaskManager->ShowTextDialog("second", 0, 0x10);
    EXPECT_EQ(gTaskManager->GetRunMode(), 0);  // mode 1 from the next frame
    Frame();
    EXPECT_EQ(gTaskManager->GetRunMode(), 1);
    EXPECT_EQ(gDialog.starts, 1);
    EXPECT_EQ(gDialog.lastText, "second");
    // Each request made while idle asks for the memory; the volatile heap keeps one flag.
    EXPECT_EQ(gDialog.releases, 2);
    EXPECT_EQ(gTaskManager->GetDialogState(), 4);
    Press(1);
    Frame();  // EndFrame sees the closed dialog: state 5
    EXPECT_EQ(gTaskManager->GetDialogState(), 5);
    Frame();  // back to idle, mode 0 next frame
    EXPECT_TRUE(gTaskManager->IsDialogIdle());
    EXPECT_EQ(gTaskManager->GetDialogResult(), 1);
    // Two releases are matched by one refill, made when the dialog is over.
    EXPECT_EQ(gDialog.refills, 1);
    Frame();
    EXPECT_EQ(gTaskManager->GetRunMode(), 0);
}

TEST_F(Dialog, ClosedWithoutAButtonIsShownAgainAndARequestAbortsTheVisibleOne) {
    gTaskManager->ShowErrorDialog(0x80110301, 1, 0);
    Frame();
    EXPECT_EQ(gDialog.releases, 0);  // keep memory: the volatile heap stays
    Press(0);
    Frame();  // state 2: the same dialog again
    Frame();
    EXPECT_EQ(gDialog.starts, 2);
    gTaskManager->ShowTextDialog("next", 1, 0);
    Frame();  // aborted in Update, closed at EndFrame
    Frame();  // state 5 with a request: the next dialog starts
    Frame();
    EXPECT_EQ(gDialog.aborts, 1);
    EXPECT_EQ(gDialog.lastText, "next");
    // Both dialogs were requested with the keep-memory argument 1, so there is nothing to refill.
    EXPECT_EQ(gDialog.refills, 0);
}

TEST(VolatileHeapSteps, RequestsCancelAndCombine) {
    VolatileHeap heap;
    struct Step {
        void (*act)(VolatileHeap&);
        int32_t state;
        bool skip;
    };
    host::resetMemoryBlocks();
    heap.Lock();
    ASSERT_EQ(heap.GetState(), 1);
    heap.OnPowerSuspend();
    heap.OnPowerResume();  // cancel each other
    EXPECT_FALSE(heap.Step());
    EXPECT_EQ(heap.GetState(), 1);
    // Each row starts from the state the row before it left, so their order matters. A suspend
    // during a dialog release gives 4, and the resume goes back to 3, not 1. Step returns true
    // only in state 2, suspended with no dialog release, and does so again on a call without a new
    // request.
    const Step steps[] = {
        {[](VolatileHeap& h) { h.RequestDialogRelease(); }, 3, false},
        {[](VolatileHeap& h) { h.OnPowerSuspend(); }, 4, false},
        {[](VolatileHeap& h) { h.OnPowerResume(); }, 3, false},
        {[](VolatileHeap& h) { h.EndDialogRelease(); }, 1, false},
        {[](VolatileHeap& h) { h.OnPowerSuspend(); }, 2, true},
        {[](VolatileHeap&) {}, 2, true},
        {[](VolatileHeap& h) { h.OnPowerResume(); }, 1, false},
    };
    for (const Step& s : steps) {
        s.act(heap);
        EXPECT_EQ(heap.Step(), s.skip);
        EXPECT_EQ(heap.GetState(), s.state);
    }
    heap.Unlock();
    EXPECT_EQ(heap.GetState(), 0);
}

}  // namespace
