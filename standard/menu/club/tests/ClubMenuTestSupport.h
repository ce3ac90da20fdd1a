#pragma once
// Shared set-up of the club menu controller tests that run inside the application: a holding
// controller at the bottom of a fresh menu task, under which each test opens its menus, and the
// check that a controller is on top.
#include <gtest/gtest.h>

#include <functional>

#include "standard/app/TaskMenu.h"
#include "standard/app/tests/AppRun.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "standard/ui/MenuCtrl.h"

// A controller that only holds the menu task's stack.
class HoldCtrl : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    void Start() override { started = true; }
    int32_t Update() override { return started ? 2 : 1; }
    bool started = false;
};

class ClubMenuTest : public AppMenuTest {
  protected:
    // Runs `body` in the application once the holding controller has started.
    void RunHeld(const std::function<void()>& body) {
        RunInApp([&](AppSystem& app) {
            app_ = &app;
            app.Frame();
            PushMenu<HoldCtrl>(hold_, "HOLD", 0x10000, 39);
            ASSERT_TRUE(Until([&] { return hold_->started; }));
            body();
        });
    }
    bool OnTop(const MenuCtrl* ctrl) const {
        return menu_->Top() >= 0 && menu_->Entry(menu_->Top())->controller == ctrl;
    }

    HoldCtrl* hold_ = nullptr;
};
