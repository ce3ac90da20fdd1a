#pragma once
// Shared set-up of the menu controller tests that run inside the real application: a
// controller pushed on a fresh menu task slot, frames until a condition holds, and pad buttons
// played through a pad script.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ctrl/Ctrl.h"
#include "platform/ctrl/PadScript.h"
#include "platform/kernel/Kernel.h"
#include "standard/app/AppSystem.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/AppGlobals.h"
#include "standard/ui/MenuCtrl.h"

class AppMenuTest : public ::testing::Test {
  protected:
    // A new menu task with a slot `screenId` of `bytes`, and a controller of kind C on the
    // slot's heap (held in `ctrl`) pushed there with `mode` and committed.
    template <class C, class P>
    void PushMenu(P*& ctrl, const char* screenId, uint32_t bytes, int32_t mode) {
        menu_ = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
        ASSERT_NE(menu_, nullptr);
        const int32_t slot = menu_->OpenMenuSlot(screenId, bytes, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        ASSERT_NE(s, nullptr);
        ctrl = MenuCtrl::Create<C>(menu_, &s->heap);
        ASSERT_NE(ctrl, nullptr);
        ASSERT_TRUE(menu_->PushScreen(ctrl, mode, 0, slot));
        menu_->CommitTransition();
    }
    // Frames until `done` holds or `max` frames pass; whether it holds.
    bool Until(const std::function<bool()>& done, int max = 300) {
        for (int n = 0; n < max && !done(); ++n) {
            app_->Frame();
        }
        return done();
    }
    // Each button pressed for two frames, ten frames apart; frames until the last is released,
    // or until `stop` holds.
    void Press(const std::vector<std::string>& buttons, const std::function<bool()>& stop = {}) {
        uint64_t at = host::vblankCount() + 2;
        std::string script;
        for (const std::string& b : buttons) {
            script += std::to_string(at) + " " + b + "\n" + std::to_string(at + 2) + " -\n";
            at += 10;
        }
        host::PadScript pad;
        std::string error;
        ASSERT_TRUE(pad.parse(script, error)) << error;
        host::setPadScript(pad);
        while (host::vblankCount() < at && !(stop && stop())) {
            app_->Frame();
        }
    }

    AppSystem* app_ = nullptr;
    TaskMenu* menu_ = nullptr;
};
