#pragma once
// Shared set-up of the system menu controller tests: the screen test base with a task manager,
// the input manager and a real menu task whose registry holds the files a test enters for a
// menu slot's heap, and frames with scripted pad buttons (enter and cancel by the system's
// button assignment). MenuTaskTestOf holds the controller under test as the class given.
#include "platform/kernel/Kernel.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/tests/TestSupport.h"
#include "standard/menu/system/tests/SystemScreenTestSupport.h"
#include "standard/sim/sim_work.h"

// One frame's pad state with these buttons pressed and held; enter and cancel also set the
// buttons the system assigns to them.
inline void SetScriptedPad(PadState* pad, uint32_t pressed, uint32_t held) {
    auto logical = [pad](uint32_t b) {
        uint32_t bits = b;
        if ((b & (1u << kPadEnter)) != 0) {
            bits |= 1u << pad->enter;
        }
        if ((b & (1u << kPadCancel)) != 0) {
            bits |= 1u << pad->cancel;
        }
        return bits;
    };
    pad->pressed = pad->repeat = logical(pressed);
    pad->held = logical(pressed | held);
    pad->consumed = 0;
}

template <class Ctrl>
class MenuTaskTestOf : public SystemScreenTest {
  protected:
    void SetUp() override {
        SystemScreenTest::SetUp();
        BindMenuTaskRows();
        HeapScope scope(MemRootHeap(kHeapInstance));
        gTaskManager = new TaskManager;
        gInputManager = new InputManager;
        sim_state_clear();
    }
    void TearDown() override {
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            for (int r = 0; r < TaskManager::kRows; ++r) {
                gTaskManager->DeleteTask(r, 0);
            }
            delete gTaskManager;
            gTaskManager = nullptr;
            delete gInputManager;
            gInputManager = nullptr;
        }
        SystemScreenTest::TearDown();
    }
    // The menu task and a slot of it; the slot's heap.
    CHeap* OpenSlot(const char* screenId, uint32_t bytes) {
        menu_ = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
        slot_ = menu_->OpenMenuSlot(screenId, bytes, 16);
        return &menu_->GetMenuSlot(slot_)->heap;
    }
    void Push(Ctrl* ctrl) {
        ctrl_ = ctrl;
        menu_->PushScreen(ctrl, 40, 0, slot_);
        menu_->CommitTransition();
    }
    template <class Kind>
    void Enter(CHeap* heap, int32_t id, const stdfix::Bytes& bytes) {
        EnterFile<Kind>(menu_, heap, id, bytes);
    }
    // The controller pushed first is gone once it is no longer the current entry.
    virtual bool Gone() {
        return gTaskManager->GetTask(1) != menu_ || menu_->Current() == nullptr ||
               menu_->Current()->controller != ctrl_;
    }
    void Frame(uint32_t pressed = 0, uint32_t held = 0) {
        if (!Gone() && ctrl_->GetPadState() != nullptr) {
            SetScriptedPad(ctrl_->GetPadState(), pressed, held);
        }
        gTaskManager->ApplyPendingMode();
        gTaskManager->Update();
        TestScenes::Draw();
        gTaskManager->EndFrame();
        if (frameMicros_ > 0) {
            sceKernelDelayThread(frameMicros_);
        }
    }
    // One press and a frame without.
    void Press(uint32_t buttons) {
        Frame(buttons);
        Frame();
    }
    // Frames until the screen takes input (status 3) or 120 frames pass.
    void UntilOpen(int32_t handle) {
        for (int n = 0; n < 120 && !Gone(); ++n) {
            MenuScreen* s = ctrl_->GetScreen(handle);
            if (s == nullptr || s->GetStatus() == 3) {
                return;
            }
            Frame();
        }
    }

    TaskMenu* menu_ = nullptr;
    int32_t slot_ = -1;
    Ctrl* ctrl_ = nullptr;
    // A menu run on a guest thread gives each frame this much time, so the system's own
    // threads (utilities, saves) run between frames.
    uint32_t frameMicros_ = 0;
};

using MenuTaskTest = MenuTaskTestOf<MenuCtrl>;

constexpr uint32_t kEnterBit = 1u << kPadEnter;
constexpr uint32_t kCancelBit = 1u << kPadCancel;
