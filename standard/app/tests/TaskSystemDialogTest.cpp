/*
 * Drives the system dialog task (row 25) and the web viewer task (row 21) one update at a time and
 * checks the states, phases and results they report. The dialog tests share a fixture that creates
 * the task through the task manager, fills its pack by hand and plays the user by writing the
 * pad's pressed word. A scripted question can replace the dialog's own, so a test sets the status
 * and decided index that the dialog reads in its next update. The viewer tests depend on free user
 * memory: one uses it up first, the other runs without the game heaps.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/mem/MemoryBlocks.h"
#include "standard/app/SmallTaskRows.h"
#include "standard/app/TaskHtmlViewer.h"
#include "standard/app/TaskSystemDialog.h"
#include "standard/app/VolatileHeap.h"
#include "standard/app/tests/TestSupport.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/MenuScreen.h"
#include "tools/stdfixtures/MenuTaskFixtures.h"

namespace {

// A question screen whose status and decision the test sets.
class ScriptedQuestion : public MenuScreen {
  public:
    ScriptedQuestion(TaskBase* owner, int32_t id, CHeap* heap) : MenuScreen(owner, id, heap) {
        // The dialog makes its question itself through the maker, so this pointer is how a test
        // gets hold of the object.
        last = this;
    }
    void AcquireResources() override {}
    void ReleaseResources() override {}
    void OnStart() override { ++starts; }
    void Update() override {}
    void DrawContents() override {}
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return decided; }
    int32_t GetDecisionFlag() override { return 1; }
    int32_t GetCursor() override { return 0; }
    int32_t GetStatus() override { return status; }
    void ResetDecision() override { ++resets; }
    void Close() override { ++closes; }
    void SetSortLayer(int32_t) override {}
    void SetOffset(const float*) override {}
    void GetCursorPosition(float out[2]) override { out[0] = out[1] = 0; }
    int32_t GetPageRow() override { return 0; }

    // As the tests use it: 1 or 6 lets a request open the dialog, 3 takes it from state 1 to 2, 4
    // announces a decision, and 6 while closing takes it from 3 to 4.
    int32_t status = 1;
    // -1 means that no index is decided yet, even if the status already announces a decision.
    int32_t decided = -1;
    int32_t starts = 0, resets = 0, closes = 0;
    static ScriptedQuestion* last;
};
ScriptedQuestion* ScriptedQuestion::last = nullptr;

class SystemDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        BindSmallTaskRows();
        HeapScope scope(MemRootHeap(kHeapInstance));
        gInputManager = new InputManager;
    }
    void TearDown() override {
        // The tasks go first, while the input manager and the pack memory handed to the dialog
        // still exist.
        gTaskManager->DeleteTask(25, 0);
        gTaskManager->DeleteTask(21, 0);
        // The maker is static and would carry over into later tests;
        // TheStandInQuestionAnswersToThePad needs the dialog's own question.
        TaskSystemDialog::SetQuestionMaker(nullptr);
        MemFree(packData_);
        HeapScope scope(MemRootHeap(kHeapInstance));
        delete gInputManager;
        gInputManager = nullptr;
    }
    // Returns the dialog after its first update, which runs before the pack has data. With
    // loadPack the pack is then filled from a 16-byte aligned copy, so a request made next already
    // opens the dialog in the following update.
    TaskSystemDialog* Create(bool loadPack) {
        auto* d = static_cast<TaskSystemDialog*>(gTaskManager->CreateTask(25, 0, nullptr));
        gTaskManager->Update();  // Init and the first update
        if (loadPack) {
            const stdfix::Bytes bytes = stdfix::systemDialogPack();
            HeapScope scope(MemRootHeap(kHeapResident));
            packData_ = MemAllocAligned(bytes.size(), 16);
            std::memcpy(packData_, bytes.data(), bytes.size());
            d->PackFile()->SetData(packData_, static_cast<int32_t>(bytes.size()));
        }
        return d;
    }
    void Press(TaskSystemDialog* d) {
        // `enter` is a bit number, not a mask: a value of 3 would set 0x8.
        d->DialogPadState()->pressed |= 1u << d->DialogPadState()->enter;
    }
    void Release(TaskSystemDialog* d) { d->DialogPadState()->pressed = 0; }
    // A member, so the heaps and gTaskManager exist before SetUp runs and last until after
    // TearDown.
    FrameManagers managers_;
    void* packData_ = nullptr;
};

// Walks the states 0, 1 (opening), 2 (open), 3 (closing), 4 (closed) and back to 0. The phase
// trails the state by one update: state 2 shows as phase 1, state 3 as phase 2 and state 4 as
// phase 3. Both kinds run on one dialog, so the first round has to end in state 0 for the second
// to open.
TEST_F(SystemDialog, PanelsOpenCloseAndReportOneUpdateLate) {
    TaskSystemDialog* d = Create(true);
    // Kind 2 closes on the enter button only; kind 1 only when the request changes.
    for (int32_t kind : {2, 1}) {
        SCOPED_TRACE(kind);
        d->SetRequest(kind);
        gTaskManager->Update();
        ASSERT_EQ(d->State(), 1);
        EXPECT_NE(d->PanelObject(), nullptr);
        EXPECT_EQ(d->GetResult(), -1);
        int n = 0;
        // At most 100 updates, so an animation that does not end fails the assertion below instead
        // of hanging the test.
        while (d->State() == 1 && n++ < 100) {
            gTaskManager->Update();
        }
        ASSERT_EQ(d->State(), 2);
        EXPECT_EQ(d->GetPhase(), 0);  // the state became 2 in this update
        gTaskManager->Update();
        EXPECT_EQ(d->GetPhase(), 1);
        for (int i = 0; i < 50; ++i) {
            gTaskManager->Update();  // the open animation loops
        }
        EXPECT_EQ(d->State(), 2);
        if (kind == 2) {
            d->SetRequest(0);  // a changed request does not close kind 2
            gTaskManager->Update();
            EXPECT_EQ(d->State(), 2);
            Press(d);
            gTaskManager->Update();
            Release(d);
            EXPECT_EQ(d->GetResult(), 0);
        } else {
            Press(d);  // the enter button does not close kind 1
            gTaskManager->Update();
            Release(d);
            EXPECT_EQ(d->State(), 2);
            d->SetRequest(0);
            gTaskManager->Update();
        }
        ASSERT_EQ(d->State(), 3);
        if (kind == 2) {
            // Puts back the request that opened the panel. Left at 0 it would differ from the
            // shown kind, and the dialog would go on from state 4 to 0 as it does for kind 1.
            d->SetRequest(2);
        }
        gTaskManager->Update();
        EXPECT_EQ(d->GetPhase(), 2);
        n = 0;
        while (d->State() == 3 && n++ < 100) {
            gTaskManager->Update();
        }
        ASSERT_EQ(d->State(), 4);
        // This update reports phase 3 for state 4 and, when the request has changed, also moves
        // the state on to 0.
        gTaskManager->Update();
        EXPECT_EQ(d->GetPhase(), 3);
        if (kind == 2) {
            // The same request again stays closed; 0 then 2 opens again.
            for (int i = 0; i < 3; ++i) {
                gTaskManager->Update();
            }
            EXPECT_EQ(d->State(), 4);
            d->SetRequest(0);
            gTaskManager->Update();
            EXPECT_EQ(d->State(), 0);
        } else {
            EXPECT_EQ(d->State(), 0);  // the request that closed it differs
        }
    }
}

// With a pack the same request reaches state 1 after one update; here five updates leave state and
// phase at 0.
TEST_F(SystemDialog, APackNotLoadedHoldsTheDialog) {
    TaskSystemDialog* d = Create(false);
    d->SetRequest(1);
    for (int i = 0; i < 5; ++i) {
        gTaskManager->Update();
    }
    EXPECT_EQ(d->State(), 0);
    EXPECT_EQ(d->GetPhase(), 0);
}

TEST_F(SystemDialog, TheQuestionGivesOneForIndexZeroAndTwoOtherwise) {
    // Set before Create, because the question is already made by the time Create returns.
    TaskSystemDialog::SetQuestionMaker([](TaskBase* owner, int32_t id, CHeap* heap) -> MenuScreen* {
        return new ScriptedQuestion(owner, id, heap);
    });
    TaskSystemDialog* d = Create(true);
    ScriptedQuestion* q = ScriptedQuestion::last;
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(d->Question(), q);
    struct Case {
        int32_t index;
        int32_t result;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{3, 2}}) {
        SCOPED_TRACE(c.index);
        q->status = c.index == 0 ? 1 : 6;  // first opening: ready; later: closed
        // Clears the index left by the previous round; otherwise status 4 would be taken as a full
        // decision at once and the reset below would not happen.
        q->decided = -1;
        d->SetRequest(3);
        gTaskManager->Update();
        ASSERT_EQ(d->State(), 1);
        EXPECT_EQ(d->GetResult(), -1);
        q->status = 3;
        gTaskManager->Update();
        EXPECT_EQ(d->State(), 2);
        // A decision without an index is reset and waited on.
        q->status = 4;
        // The count runs on over the three rounds, so only its growth is compared.
        const int32_t resets = q->resets;
        gTaskManager->Update();
        EXPECT_EQ(q->resets, resets + 1);
        EXPECT_EQ(d->State(), 2);
        q->decided = c.index;
        // The status is still 4, so the index alone completes the decision: the result and state 3
        // arrive in the same update.
        gTaskManager->Update();
        EXPECT_EQ(d->GetResult(), c.result);
        EXPECT_EQ(d->State(), 3);
        q->status = 6;
        gTaskManager->Update();
        EXPECT_EQ(d->State(), 4);
        d->SetRequest(0);
        gTaskManager->Update();
        ASSERT_EQ(d->State(), 0);
    }
    // One question object serves all three openings and is started a single time.
    EXPECT_EQ(q->starts, 1);
}

TEST_F(SystemDialog, TheStandInQuestionAnswersToThePad) {
    TaskSystemDialog* d = Create(true);
    d->SetRequest(3);
    for (int i = 0; i < 4 && d->State() != 2; ++i) {
        gTaskManager->Update();
    }
    ASSERT_EQ(d->State(), 2);
    // No maker is set, so this is the dialog's own question. Cancel stays pressed over two updates
    // and gives 2, the same result as an index other than 0.
    d->DialogPadState()->pressed = 1u << d->DialogPadState()->cancel;
    gTaskManager->Update();
    gTaskManager->Update();
    d->DialogPadState()->pressed = 0;
    EXPECT_EQ(d->GetResult(), 2);
}

TEST_F(SystemDialog, TheWebViewerWithoutItsBlockFinishesAtOnce) {
    // Whatever the heaps leave, less than 7,602,176 bytes remain in the user partition.
    const SceSize room = sceKernelMaxFreeMemSize();
    // Leaves 0x100000 (1,048,576) bytes of the largest free block, far below the 7,602,176 the
    // viewer needs.
    const SceUID filler = sceKernelAllocPartitionMemory(kPartitionUser, "filler", PSP_SMEM_Low,
                                                        room - 0x100000, nullptr);
    ASSERT_GE(filler, 0);
    auto* t = static_cast<TaskHtmlViewer*>(gTaskManager->CreateTask(21, 0, nullptr));
    ASSERT_NE(t, nullptr);
    gTaskManager->Update();
    EXPECT_EQ(t->Block(), nullptr);
    EXPECT_EQ(t->finished, 1);
    // A start request after the task has finished without its block changes nothing: the viewer
    // stays at step 0.
    t->start = 1;
    gTaskManager->Update();
    EXPECT_EQ(t->started, 0);
    EXPECT_EQ(t->Viewer().GetStep(), 0);
    gTaskManager->DeleteTask(21, 0);
    EXPECT_EQ(GetVolatileHeap().GetDialogRequest(), 0);
    sceKernelFreePartitionMemory(filler);
}

}  // namespace

namespace {

int gBringUps = 0;

// Without the game heaps the user partition has room for the viewer's block.
TEST(WebViewerTask, StartsOnceTheMemoryIsHandedOverAndOnlyOnce) {
    host::resetMemoryBlocks();
    gBringUps = 0;
    HtmlViewer::SetStageObserver([](const char* stage) {
        if (std::string(stage) == "libraries up") {
            ++gBringUps;
        }
    });
    VolatileHeap& v = GetVolatileHeap();
    v.Lock();
    {
        // The utility reads the viewer's parameters, so the task lives in guest memory.
        const SceUID id = sceKernelAllocPartitionMemory(kPartitionUser, "task", PSP_SMEM_Low,
                                                        sizeof(TaskHtmlViewer), nullptr);
        ASSERT_GE(id, 0);
        // Placement new into the kernel block, so the destructor is called by hand below and the
        // block is freed separately, after Term.
        auto& t = *new (sceKernelGetBlockHeadAddr(id)) TaskHtmlViewer(21, 0, 3, nullptr, -1, -1);
        t.Init();
        ASSERT_NE(t.Block(), nullptr);
        EXPECT_EQ(t.finished, 0);
        t.Update();  // not asked to start yet
        t.start = 1;
        t.Update();  // the memory is not handed over yet
        EXPECT_EQ(t.started, 0);
        // The handover happens in the volatile heap's Step, not in the task's Update, so the
        // viewer can start in a later update at the earliest.
        v.Step();
        ASSERT_TRUE(v.IsReleasedForDialog());
        // Several updates with `start` still set: the libraries must come up once, not once per
        // update.
        for (int i = 0; i < 4; ++i) {
            t.Update();
        }
        EXPECT_EQ(t.started, 1);
        EXPECT_EQ(gBringUps, 1);
        EXPECT_EQ(t.Viewer().Params().memsize, 7602176u);
        EXPECT_EQ(t.Viewer().Params().unknown3, 2048u);
        t.Term();
        EXPECT_EQ(t.Block(), nullptr);
        t.~TaskHtmlViewer();
        sceKernelFreePartitionMemory(id);
    }
    // With the task gone, this Step takes the memory back; it has to run before Unlock.
    v.Step();
    EXPECT_FALSE(v.IsReleasedForDialog());
    v.Unlock();
    HtmlViewer::SetStageObserver(nullptr);
    host::resetMemoryBlocks();
}

}  // namespace
