#include <gtest/gtest.h>

#include <vector>

#include "standard/matchui/MatchIdleControl.h"
#include "standard/matchui/MatchPromptControl.h"
#include "standard/matchui/MatchScreenControl.h"
#include "standard/matchui/tests/MatchControlTestSupport.h"
#include "standard/ui/MenuControlServices.h"

namespace {

// The pad state confirms with circle and cancels with cross.
std::vector<int32_t>& Sounds() {
    static std::vector<int32_t> log;
    return log;
}

class PlayTimeControls : public MatchControlTest {
  protected:
    void SetUp() override {
        MatchControlTest::SetUp();
        Sounds().clear();
        MenuSoundSetObserver([](int32_t, int32_t effect) { Sounds().push_back(effect); });
        screen_ = std::make_unique<MatchScreenControl>(nullptr, 0, MemCurrentHeap());
        prompt_ = std::make_unique<MatchPromptControl>(nullptr, 12, MemCurrentHeap());
        for (MatchControl* c : {static_cast<MatchControl*>(screen_.get()),
                                static_cast<MatchControl*>(prompt_.get())}) {
            c->Create();
            c->Tick();
            c->Bind(core_, nullptr);
        }
        side_ = core_->GetUserSide();
    }
    void DestroyControls() override {
        MenuSoundSetObserver(nullptr);
        screen_.reset();
        prompt_.reset();
    }
    // One poll of the started, focused control with the buttons; the request starts with kind
    // and code -5, the next focus -1.
    int32_t PollWith(MatchControl& c, const std::vector<int32_t>& fresh,
                     const std::vector<int32_t>& held = {}) {
        if (c.state != MenuScreen::kStarted) {
            c.Start();
        }
        if (!c.HoldsPad()) {
            c.Activate();
        }
        Press(c.padState, fresh, held);
        request_ = MatchRequest{};
        request_.kind = -5;
        request_.code = -5;
        next_ = -1;
        return c.Poll(request_, next_);
    }

    std::unique_ptr<MatchScreenControl> screen_;
    std::unique_ptr<MatchPromptControl> prompt_;
    MatchRequest request_{};
    int32_t next_ = -1;
    int32_t side_ = 0;
};

// The play-time buttons: one command a frame, the first that holds; enter with cancel gives
// code 4 alone; in a versus match L gives nothing and ends the frame's buttons, R gives
// nothing; no button while the input lock is set or the pad block is 1.
TEST_F(PlayTimeControls, ButtonsGiveOneCommandAFrame) {
    struct Case {
        std::vector<int32_t> buttons;
        uint8_t versus;
        int32_t lock, block;
        int32_t code;  // -1 none
        uint8_t flag;
    };
    const Case cases[] = {
        {{kPadCircle}, 0, 0, 0, 4, 1},
        {{kPadCircle, kPadCross}, 0, 0, 0, 4, 1},  // enter and cancel together
        {{kPadCross}, 0, 0, 0, 21, 0},
        {{kPadL}, 0, 0, 0, 2, 0},
        {{kPadR}, 0, 0, 0, 1, 0},
        {{kPadTriangle}, 0, 0, 0, 0, 0},
        {{kPadSquare}, 0, 0, 0, 10, 0},
        {{kPadL, kPadR, kPadTriangle}, 0, 0, 0, 2, 0},
        {{kPadL}, 1, 0, 0, -1, 0},
        {{kPadL, kPadTriangle, kPadSquare}, 1, 0, 0, -1, 0},  // L hides the rest
        {{kPadR}, 1, 0, 0, -1, 0},
        {{kPadR, kPadTriangle}, 1, 0, 0, 0, 0},
        {{kPadCircle}, 1, 0, 0, 4, 1},
        {{kPadCircle}, 0, 1, 0, -1, 0},
        {{kPadSquare}, 0, 0, 1, -1, 0},
        {{kPadSquare}, 0, 0, 2, 10, 0},
        {{}, 0, 0, 0, -1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&k - cases));
        core_->versus = k.versus;
        core_->inputLock = k.lock;
        core_->padBlock = k.block;
        EXPECT_EQ(PollWith(*screen_, k.buttons), k.code >= 0 ? 1 : 0);
        EXPECT_EQ(next_, -1);
        if (k.code >= 0) {
            EXPECT_EQ(request_.side, side_);
            EXPECT_EQ(request_.kind, 0);
            EXPECT_EQ(request_.code, k.code);
            EXPECT_EQ(request_.flag, k.flag);
        } else {
            EXPECT_EQ(request_.code, -5);
        }
        EXPECT_TRUE(screen_->HoldsPad());
    }
}

// The match state forces its request over the frame's button and gives the pad state back:
// 10 code 20 to the prompt, 4 code 13 (focus kept), 7 code 17 to the seven-entry menu unless
// held, 5 code 6 to the five-entry menu unless the alternate resume is set.
TEST_F(PlayTimeControls, MatchStateForcesItsRequest) {
    struct Case {
        int32_t state;
        uint8_t hold7, altResume;
        int32_t code, focus;
        bool forced;
    };
    const Case cases[] = {
        {10, 0, 0, 20, 12, true}, {4, 0, 0, 13, -1, true}, {7, 0, 0, 17, 10, true},
        {7, 1, 0, 4, -1, false},  {5, 0, 0, 6, 1, true},   {5, 0, 1, 4, -1, false},
        {3, 0, 0, 4, -1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.state);
        core_->requestWord = k.state;
        core_->state7Hold = k.hold7;
        core_->alternateResume = k.altResume;
        EXPECT_EQ(PollWith(*screen_, {kPadCircle}), 1);  // the button's code 4 unless forced
        EXPECT_EQ(request_.code, k.code);
        EXPECT_EQ(request_.kind, 0);
        EXPECT_EQ(next_, k.focus);
        EXPECT_EQ(screen_->HoldsPad(), !k.forced);
    }
}

// The forced closes: code 8 (the prompt 18), 26 while closing; focus 0, pad given back.
TEST_F(PlayTimeControls, ForcedClose) {
    for (uint8_t closing : {0, 1}) {
        core_->closingByte = closing;
        for (MatchControl* c : {static_cast<MatchControl*>(screen_.get()),
                                static_cast<MatchControl*>(prompt_.get())}) {
            c->Activate();
            request_ = MatchRequest{};
            next_ = -1;
            EXPECT_EQ(c->Finish(request_, next_), 1);
            EXPECT_EQ(request_.kind, 0);
            EXPECT_EQ(request_.side, side_);
            EXPECT_EQ(request_.code, closing != 0 ? 26 : (c == screen_.get() ? 8 : 18));
            EXPECT_EQ(next_, 0);
            EXPECT_FALSE(c->HoldsPad());
        }
    }
}

// The prompt: enter gives 26 in state 10 (7 otherwise) with the decide sound and focus 0; up
// and down, pressed or repeating, give 24 and 25 and keep the focus; cancel blocks them; the
// input lock stops it except in state 10.
TEST_F(PlayTimeControls, PromptAnswers) {
    struct Case {
        int32_t state, lock;
        std::vector<int32_t> fresh, held;
        int32_t code, focus;
    };
    const Case cases[] = {
        {10, 0, {kPadCircle}, {}, 26, 0}, {3, 0, {kPadCircle}, {}, 7, 0},
        {10, 1, {kPadCircle}, {}, 26, 0}, {3, 1, {kPadCircle}, {}, -1, -1},
        {10, 0, {kPadUp}, {}, 24, -1},    {10, 0, {}, {kPadUp}, 24, -1},
        {10, 0, {}, {kPadDown}, 25, -1},  {10, 0, {kPadDown, kPadCross}, {}, -1, -1},
        {10, 0, {}, {}, -1, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&k - cases));
        core_->requestWord = k.state;
        core_->inputLock = k.lock;
        Sounds().clear();
        EXPECT_EQ(PollWith(*prompt_, k.fresh, k.held), k.code >= 0 ? 1 : 0);
        EXPECT_EQ(request_.code, k.code >= 0 ? k.code : -5);
        EXPECT_EQ(next_, k.focus);
        EXPECT_EQ(prompt_->HoldsPad(), k.focus != 0);
        EXPECT_EQ(Sounds(), k.focus == 0 ? std::vector<int32_t>{0} : std::vector<int32_t>{});
    }
}

// The idle control starts itself and asks for nothing.
TEST_F(PlayTimeControls, IdleControlOnlyStarts) {
    MatchIdleControl idle(nullptr, 6, MemCurrentHeap());
    idle.Create();
    idle.Tick();
    idle.Step();
    EXPECT_EQ(idle.started, 1);
    EXPECT_EQ(idle.GetStatus(), 3);
    MatchRequest r{};
    int32_t next = -1;
    EXPECT_EQ(idle.Poll(r, next), 0);
    EXPECT_EQ(idle.Finish(r, next), 0);
    EXPECT_EQ(next, -1);
}

}  // namespace
