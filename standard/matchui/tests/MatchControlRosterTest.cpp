#include "standard/matchui/MatchControlRoster.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "standard/matchui/MatchControl.h"
#include "standard/matchui/MatchGridControl.h"
#include "standard/matchui/SubstitutionState.h"
#include "standard/matchui/tests/MatchControlTestSupport.h"

namespace {

// A plain control that takes the pad when focused, counts its operations, and answers a poll
// with the request and next focus the test gave it (handing the pad back with a next focus).
struct ProbeControl : MatchControl {
    using MatchControl::MatchControl;
    void Activate() override {
        ++activations;
        TakePad();
    }
    int32_t Poll(MatchRequest& request, int32_t& nextFocus) override {
        ++polls;
        sawPad = input.GetState();
        if (StartWhenReady() != 3 || answerKind < 0) {
            return 0;
        }
        request.kind = answerKind;
        request.code = answerCode;
        if (answerFocus >= 0) {
            nextFocus = answerFocus;
            ReleasePad();
        }
        answerKind = -1;
        return 1;
    }
    void Step() override {
        ++steps;
        StartWhenReady();
    }
    int32_t Finish(MatchRequest& request, int32_t& nextFocus) override {
        ++finishes;
        return FinishWith(request, nextFocus, 7, 0);
    }
    int32_t activations = 0, polls = 0, steps = 0, finishes = 0;
    int32_t answerKind = -1, answerCode = 0, answerFocus = -1;
    PadState* sawPad = nullptr;
};

struct ProbeGrid : MatchGridControl {
    using MatchGridControl::MatchGridControl;
    void Activate() override { TakePad(); }
    void Step() override { ++steps; }
    int32_t steps = 0;
};

class MatchControlRosterTest : public MatchControlTest {
  protected:
    void SetUp() override {
        MatchControlTest::SetUp();
        for (int32_t n = 0; n < 13; ++n) {
            if (n == 1 || n == 10 || n == 11) {
                grids_[n] = std::make_unique<ProbeGrid>(nullptr, n, MemCurrentHeap());
                roster_.Set(n, grids_[n].get());
            } else {
                plain_[n] = std::make_unique<ProbeControl>(nullptr, n, MemCurrentHeap());
                plain_[n]->Create();
                plain_[n]->Tick();  // loaded: ready
                plain_[n]->SetFlags(MenuScreen::kFlagHidden);
                roster_.Set(n, plain_[n].get());
            }
        }
    }
    void DestroyControls() override {
        for (auto& p : plain_) {
            p.reset();
        }
        for (auto& g : grids_) {
            g.reset();
        }
    }
    // One frame as the match task runs it: the focus asked for last frame, the visibility,
    // the input.
    int32_t Frame() {
        roster_.MoveFocus(next_);
        next_ = -1;
        roster_.ApplyVisibility();
        bool forced = false;
        return roster_.RunInput(request_, next_, forced);
    }
    ProbeControl& Plain(int32_t n) { return *plain_[n]; }
    bool Hidden(int32_t n) { return roster_.Get(n)->Screen().TestFlags(1) != 0; }

    SubstitutionState substitution_;
    std::array<std::unique_ptr<ProbeControl>, 13> plain_;
    std::array<std::unique_ptr<ProbeGrid>, 13> grids_;
    MatchControlRoster roster_;
    MatchRequest request_{};
    int32_t next_ = -1;
};

// Start: every control bound and shown, the substitution only for 2, 3, 4, 5 and 11, control 0
// focused and activated; on the first frame it is polled with its pad, the others start
// themselves through Step.
TEST_F(MatchControlRosterTest, FirstFrameFocusesControlZero) {
    roster_.Start(core_, nullptr, &substitution_);
    for (int32_t n = 0; n < 13; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(Hidden(n));
        EXPECT_EQ(roster_.Get(n)->matchCore, core_);
        const bool sub = n == 2 || n == 3 || n == 4 || n == 5 || n == 11;
        EXPECT_EQ(roster_.Get(n)->substitution, sub ? &substitution_ : nullptr);
    }
    EXPECT_EQ(roster_.GetFocus(), 0);
    EXPECT_EQ(Plain(0).activations, 1);
    EXPECT_EQ(Plain(0).Screen().drawLayer, 0);
    EXPECT_EQ(Plain(0).GetStatus(), 1);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Plain(0).polls, 1);
    EXPECT_EQ(Plain(0).sawPad, Plain(0).padState);
    EXPECT_NE(Plain(0).padState, nullptr);
    EXPECT_EQ(Plain(0).steps, 0);
    for (int32_t n : {2, 3, 4, 5, 6, 7, 8, 9, 12}) {
        EXPECT_EQ(Plain(n).steps, 1) << n;
        EXPECT_EQ(Plain(n).GetStatus(), 3) << n;  // started by its step
        EXPECT_EQ(Plain(n).padState, nullptr) << n;
    }
    EXPECT_EQ(grids_[10]->steps, 1);
}

// A poll that answers 0 leaves the request as it was and the next focus at -1.
TEST_F(MatchControlRosterTest, QuietPollLeavesRequestAndFocus) {
    roster_.Start(core_, nullptr, &substitution_);
    request_.kind = 55;
    request_.code = 66;
    for (int32_t f = 0; f < 3; ++f) {
        EXPECT_EQ(Frame(), 0);
        EXPECT_EQ(next_, -1);
        EXPECT_EQ(request_.kind, 55);
        EXPECT_EQ(request_.code, 66);
    }
}

// A hand-over: the control that names the next focus destroys its pad state in the same frame;
// the next frame the new control creates its own before it reads a button, so only one pad
// state is ever live and the input manager's first state is the focused control's.
TEST_F(MatchControlRosterTest, FocusHandOverKeepsOnePadState) {
    roster_.Start(core_, nullptr, &substitution_);
    Frame();  // control 0 running
    PadState* first = Plain(0).padState;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(gInputManager->Active(), first);
    Plain(0).answerKind = 1;
    Plain(0).answerFocus = 4;
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(request_.kind, 1);
    EXPECT_EQ(next_, 4);
    EXPECT_EQ(Plain(0).padState, nullptr);
    EXPECT_EQ(gInputManager->Active(), nullptr);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(roster_.GetFocus(), 4);
    EXPECT_EQ(Plain(4).activations, 1);
    ASSERT_NE(Plain(4).padState, nullptr);
    EXPECT_EQ(Plain(4).sawPad, Plain(4).padState);  // its own state before its first poll
    EXPECT_EQ(gInputManager->Active(), Plain(4).padState);
    EXPECT_EQ(Plain(0).polls, 2);
    EXPECT_EQ(Plain(0).steps, 1);  // stepped, no longer polled
    roster_.MoveFocus(13);         // no such control: nothing
    roster_.MoveFocus(-1);
    EXPECT_EQ(roster_.GetFocus(), 4);
}

// HUD mode 1: controls 1-12 hidden, even the focused one, control 0 keeps its flag, only the
// focused control is polled and none steps; another mode shows them all again.
TEST_F(MatchControlRosterTest, HudModeOneHidesAllButControlZero) {
    roster_.Start(core_, nullptr, &substitution_);
    Frame();
    roster_.MoveFocus(3);
    const int32_t steps0 = Plain(0).steps;
    core_->levelMode = 1;
    Frame();
    for (int32_t n = 1; n < 13; ++n) {
        EXPECT_TRUE(Hidden(n)) << n;
    }
    EXPECT_FALSE(Hidden(0));
    EXPECT_EQ(Plain(3).polls, 1);
    EXPECT_EQ(Plain(0).steps, steps0);
    EXPECT_EQ(Plain(5).steps, 1);
    Plain(0).SetFlags(1);
    Frame();
    EXPECT_TRUE(Hidden(0));  // kept as it was
    core_->levelMode = 2;
    Frame();
    for (int32_t n = 0; n < 13; ++n) {
        EXPECT_FALSE(Hidden(n)) << n;
    }
    EXPECT_EQ(Plain(5).steps, 2);
}

// Match state 14 closes the focused control by force: a list's standard close asks for kind 7
// for the user's side, focus 0, and gives its pad state back.
TEST_F(MatchControlRosterTest, MatchStateFourteenFinishesTheFocusedControl) {
    roster_.Start(core_, nullptr, &substitution_);
    Frame();
    roster_.MoveFocus(3);
    Frame();
    ASSERT_NE(Plain(3).padState, nullptr);
    core_->requestWord = 14;
    bool forced = false;
    request_ = MatchRequest{};
    request_.side = 9;
    EXPECT_EQ(roster_.RunInput(request_, next_, forced), 1);
    EXPECT_TRUE(forced);
    EXPECT_EQ(Plain(3).finishes, 1);
    EXPECT_EQ(request_.kind, 7);
    EXPECT_EQ(request_.side, core_->GetUserSide());
    EXPECT_EQ(next_, 0);
    EXPECT_EQ(Plain(3).padState, nullptr);
}

}  // namespace
