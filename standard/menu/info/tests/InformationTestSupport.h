#pragma once
// Shared set-up of the information menus' tests inside the real application: a held entry at
// the bottom of the menu task, controllers made by the factory and pushed over it, and frames
// until a controller is on top in a state.
#include <gtest/gtest.h>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/menu/info/tests/RecordTestSupport.h"
#include "standard/menu/match/tests/MatchMenuTestSupport.h"
#include "standard/menu/match/tests/MatchProgramTestSupport.h"

// The entry the tests' menus are pushed over: ready at once, then running for good.
class HoldCtrl : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    void Start() override { started = true; }
    int32_t Update() override { return started ? 2 : 1; }
    bool started = false;
};

class InformationTest : public MatchProgramTest {
  protected:
    // The menu task with a held entry at its bottom.
    void Begin(AppSystem& app) {
        OpenScenes(app);
        PushMenu<HoldCtrl>(hold_, "HOLD", 0x10000, 39);
        ASSERT_TRUE(Until([&] { return hold_->started; }));
    }
    // The factory's controller of the class on a slot of `kb` KB, pushed with flags 1.
    template <class C>
    C* Push(const char* screenId, uint32_t kb, const char* className, const void* block = nullptr,
            uint32_t size = 0) {
        const int32_t slot = menu_->OpenMenuSlot(screenId, kb * 1024, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        EXPECT_NE(s, nullptr);
        if (s == nullptr) {
            return nullptr;
        }
        MenuCtrl* ctrl = CreateMenuCtrl(className, menu_, block, size, &s->heap);
        EXPECT_TRUE(menu_->PushScreen(ctrl, 39, 1, slot));
        menu_->CommitTransition();
        return dynamic_cast<C*>(ctrl);
    }
    // Frames until `c` is on top and in `state`, then the frames its opening takes.
    template <class C>
    bool Reach(C* c, int32_t state) {
        const bool ok = Until([&] { return c != nullptr && Top() == c && c->GetState() == state; });
        Until([] { return false; }, 20);
        return ok;
    }
    // The top controller once it is of class C.
    template <class C>
    C* TopAs() {
        C* c = nullptr;
        Until([&] { return (c = dynamic_cast<C*>(Top())) != nullptr; });
        return c;
    }
    HoldCtrl* hold_ = nullptr;
};
