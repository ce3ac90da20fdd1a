/*
 * Holds the control table and decides which control gets input. Start binds the controls, then for
 * each frame the loop calls MoveFocus, ApplyVisibility and RunInput in that order. Slots may be
 * empty, and a null core counts as the ordinary mode with nothing hidden.
 */
#include "standard/matchui/MatchControlRoster.h"

#include "standard/matchui/MatchControlProtocol.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/ui/MenuScreen.h"

void MatchControlRoster::Set(int32_t number, MatchControlProtocol* control) {
    if (number >= 0 && number < kControls) {
        controls_[number] = control;
    }
}

MatchControlProtocol* MatchControlRoster::Get(int32_t number) const {
    return number >= 0 && number < kControls ? controls_[number] : nullptr;
}

void MatchControlRoster::Start(PkbMatchCore* core, const MatchDayHeader* setup,
                               const SubstitutionState* state) {
    core_ = core;
    for (int32_t n = 0; n < kControls; ++n) {
        MatchControlProtocol* c = controls_[n];
        if (c == nullptr) {
            continue;
        }
        c->Bind(core, setup);
        if (n == 2 || n == 3 || n == 4 || n == 5 || n == 11) {
            c->BindSubstitution(state);
        }
        // The focus kept from before is used, since Start does not reset it. Activate follows the
        // binding so that the control can already reach the core and the set-up.
        if (n == focus_) {
            c->Activate();
        }
        c->Screen().ClearFlags(MenuScreen::kFlagHidden);
    }
}

void MatchControlRoster::MoveFocus(int32_t number) {
    if (number < 0 || number >= kControls) {
        return;
    }
    // The focus moves even to an empty slot; RunInput then polls nothing and returns 0. Naming the
    // control already in focus activates it again.
    focus_ = number;
    if (controls_[number] != nullptr) {
        controls_[number]->Activate();
    }
}

void MatchControlRoster::ApplyVisibility() {
    const bool hudOnly = core_ != nullptr && core_->levelMode == 1;
    for (int32_t n = 0; n < kControls; ++n) {
        MatchControlProtocol* c = controls_[n];
        if (c == nullptr) {
            continue;
        }
        if (!hudOnly) {
            // Control 0 keeps its present flag in this mode, so if SetAllHidden hid it, it stays
            // hidden until another call shows it.
            c->Screen().ClearFlags(MenuScreen::kFlagHidden);
        } else if (n != 0) {
            c->Screen().SetFlags(MenuScreen::kFlagHidden);
        }
    }
}

// Outside the HUD mode this lasts only until the next ApplyVisibility, which shows every control
// again.
void MatchControlRoster::SetAllHidden(bool hidden) {
    for (MatchControlProtocol* c : controls_) {
        if (c == nullptr) {
            continue;
        }
        if (hidden) {
            c->Screen().SetFlags(MenuScreen::kFlagHidden);
        } else {
            c->Screen().ClearFlags(MenuScreen::kFlagHidden);
        }
    }
}

int32_t MatchControlRoster::RunInput(MatchRequest& request, int32_t& nextFocus, bool& forced) {
    const bool hudOnly = core_ != nullptr && core_->levelMode == 1;
    const bool finish = core_ != nullptr && core_->requestWord == 14;
    int32_t pending = 0;
    forced = false;
    for (int32_t n = 0; n < kControls; ++n) {
        MatchControlProtocol* c = controls_[n];
        if (c == nullptr) {
            continue;
        }
        if (n == focus_) {
            // The HUD mode wins over the forced close: with levelMode 1 and requestWord 14 the
            // focused control is still polled and forced stays false.
            if (finish && !hudOnly) {
                // Set whatever Finish answers, so forced can be true while the result is 0.
                forced = true;
                pending = c->Finish(request, nextFocus);
            } else {
                pending = c->Poll(request, nextFocus);
            }
        } else if (!hudOnly) {
            c->Step();
        }
    }
    return pending;
}
