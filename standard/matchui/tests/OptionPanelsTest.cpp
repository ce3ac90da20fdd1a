#include <gtest/gtest.h>

#include <vector>

#include "standard/matchui/MatchGameOptionControl.h"
#include "standard/matchui/MatchOptionControl.h"
#include "standard/matchui/MatchOptionMenuControl.h"
#include "standard/matchui/tests/MatchControlTestSupport.h"

namespace {

class OptionPanels : public MatchControlTest {
  protected:
    void SetUp() override {
        MatchControlTest::SetUp();
        menu_ = std::make_unique<MatchOptionMenuControl>(nullptr, 9, MemCurrentHeap());
        menu_->Create();
        menu_->Tick();
        menu_->Bind(core_, nullptr);
        uint8_t* s = MatchOptionBytes();
        for (int32_t i = 0; i < 7; ++i) {
            s[i] = static_cast<uint8_t>(i % 2);
        }
        s[7] = 4;
        s[8] = 2;
        core_->requestWord = 13;
        logic_ = dynamic_cast<PkbMatchLogic*>(system_.GetComponent(PkbMatchLogic::kId));
        ASSERT_NE(logic_, nullptr);
    }
    void DestroyControls() override { menu_.reset(); }
    // One frame with the buttons; 1 when the panel asked for its request.
    int32_t Frame(const std::vector<int32_t>& fresh = {}) {
        if (menu_->HoldsPad()) {
            Press(menu_->padState, fresh);
        }
        next_ = -1;
        return menu_->Poll(request_, next_);
    }
    // Frames without buttons until the panel runs, at most 5.
    void Open() {
        menu_->Activate();
        for (int32_t i = 0; i < 5 && menu_->GetPhase() != MatchOptionMenuControl::kRunning; ++i) {
            Frame();
        }
        ASSERT_EQ(menu_->GetPhase(), MatchOptionMenuControl::kRunning);
    }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(&request_) + 12; }
    // Frames until the request, at most 5.
    bool UntilRequest() {
        for (int32_t i = 0; i < 5; ++i) {
            if (Frame() == 1) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<MatchOptionMenuControl> menu_;
    PkbMatchLogic* logic_ = nullptr;
    MatchRequest request_{};
    int32_t next_ = -1;
};

// Changing the first level is heard at once and stored in the settings; after cancel the
// request carries the levels the menu opened with, the sound and the settings' first level go
// back to them, and the focus returns to play.
TEST_F(OptionPanels, OptionMenuCancelCarriesTheOpeningLevels) {
    Open();
    EXPECT_EQ(menu_->GetLevel(0), 3);
    EXPECT_EQ(menu_->GetLevel(1), 1);
    Frame({kPadRight});
    EXPECT_EQ(menu_->GetLevel(0), 4);
    EXPECT_EQ(MatchOptionBytes()[7], 5);
    EXPECT_EQ(logic_->GetPreviewLevel(), 5);
    // Without a closing animation to wait for, the panel may close in the same frame.
    ASSERT_TRUE(Frame({kPadCross}) == 1 || UntilRequest());
    EXPECT_EQ(request_.kind, 14);
    EXPECT_EQ(request_.side, core_->GetUserSide());
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(Bytes()[i], i % 2) << i;
    }
    EXPECT_EQ(Bytes()[7], 4);
    EXPECT_EQ(Bytes()[8], 2);
    EXPECT_EQ(logic_->GetPreviewLevel(), 4);
    EXPECT_EQ(MatchOptionBytes()[7], 4);
    EXPECT_EQ(next_, 0);
    EXPECT_FALSE(menu_->HoldsPad());
    EXPECT_FALSE(menu_->IsActive());
}

// OK carries the edited levels; the levels stay within 1-7 (a press beyond an end changes
// nothing); outside match state 13 or in a versus match the panel does nothing.
TEST_F(OptionPanels, OptionMenuOkCarriesTheEditedLevels) {
    MatchOptionBytes()[8] = 7;
    Open();
    Frame({kPadDown});
    EXPECT_EQ(menu_->GetCursor(), 1);
    Frame({kPadRight});
    EXPECT_EQ(menu_->GetLevel(1), 6);  // already at the top
    Frame({kPadLeft});
    EXPECT_EQ(menu_->GetLevel(1), 5);
    EXPECT_EQ(MatchOptionBytes()[8], 7);  // the second level travels in the request only
    Frame({kPadCircle});
    EXPECT_EQ(menu_->GetCursor(), 2);
    ASSERT_TRUE(Frame({kPadCircle}) == 1 || UntilRequest());
    EXPECT_EQ(Bytes()[7], 4);
    EXPECT_EQ(Bytes()[8], 6);
    for (int32_t state : {12, 6}) {
        core_->requestWord = state;
        menu_->Activate();
        EXPECT_EQ(Frame({kPadCircle}), 0);
        EXPECT_FALSE(menu_->IsActive());
    }
    core_->requestWord = 13;
    core_->versus = 1;
    EXPECT_EQ(Frame(), 0);
    EXPECT_FALSE(menu_->IsActive());
}

class GameOptionPanel : public MatchControlTest {
  protected:
    void SetUp() override {
        MatchControlTest::SetUp();
        panel_ = std::make_unique<MatchGameOptionControl>(nullptr, 8, MemCurrentHeap());
        panel_->Create();
        panel_->Tick();
        panel_->Bind(core_, nullptr);
        uint8_t* s = MatchOptionBytes();
        for (int32_t i = 0; i < 7; ++i) {
            s[i] = static_cast<uint8_t>(i % 2);
        }
        s[7] = 4;
        s[8] = 2;
        SetMatchOptionChoice(2);
        core_->requestWord = 12;
    }
    void DestroyControls() override { panel_.reset(); }
    int32_t Frame(const std::vector<int32_t>& fresh = {}) {
        if (panel_->HoldsPad()) {
            Press(panel_->padState, fresh);
        }
        next_ = -1;
        return panel_->Poll(request_, next_);
    }
    // Frames with the buttons of the first, then none, until the request; at most 6.
    bool UntilRequest(const std::vector<int32_t>& fresh) {
        if (Frame(fresh) == 1) {
            return true;
        }
        for (int32_t i = 0; i < 5; ++i) {
            if (Frame() == 1) {
                return true;
            }
        }
        return false;
    }
    void Open() {
        panel_->Activate();
        for (int32_t i = 0; i < 5 && panel_->PanelState() != MatchOptionControl::kRunning; ++i) {
            Frame();
        }
        ASSERT_EQ(panel_->PanelState(), MatchOptionControl::kRunning);
        ASSERT_TRUE(panel_->IsActive());
    }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(&request_) + 12; }

    std::unique_ptr<MatchGameOptionControl> panel_;
    MatchRequest request_{};
    int32_t next_ = -1;
};

// Cancelling from the column choice closes the panel with the values it opened with, and the
// request is still posted: kind 14, the seven options, the settings' two levels and the
// column it opened with (2, custom); the focus goes back to play.
TEST_F(GameOptionPanel, CancelKeepsTheValuesAndStillPosts) {
    Open();
    Frame({kPadLeft});  // column 1: its preset is shown, nothing is taken
    ASSERT_TRUE(UntilRequest({kPadCross}));
    EXPECT_EQ(request_.side, core_->GetUserSide());
    EXPECT_EQ(request_.kind, 14);
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(Bytes()[i], i % 2) << i;
    }
    EXPECT_EQ(Bytes()[7], 4);
    EXPECT_EQ(Bytes()[8], 2);
    EXPECT_EQ(request_.words[2], 2);
    EXPECT_EQ(next_, 0);
    EXPECT_FALSE(panel_->HoldsPad());
    EXPECT_FALSE(panel_->IsActive());
}

// Taking column 0 carries its all-on preset and mode 0; outside match state 12, in a versus
// match or under the input lock the panel does nothing and stays invisible; the forced close
// resumes play with code 5.
TEST_F(GameOptionPanel, PresetColumnAndConditions) {
    Open();
    Frame({kPadLeft});
    Frame({kPadLeft});
    ASSERT_TRUE(UntilRequest({kPadCircle}));
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(Bytes()[i], 1) << i;
    }
    EXPECT_EQ(request_.words[2], 0);
    struct Case {
        int32_t state;
        uint8_t versus;
        int32_t lock;
    };
    for (const Case& c : {Case{13, 0, 0}, Case{6, 0, 0}, Case{12, 1, 0}, Case{12, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.state << " " << int(c.versus) << " " << c.lock);
        core_->requestWord = c.state;
        core_->versus = c.versus;
        core_->inputLock = c.lock;
        panel_->Activate();
        EXPECT_EQ(Frame({kPadCircle}), 0);
        EXPECT_FALSE(panel_->IsActive());
    }
    core_->requestWord = 12;
    core_->versus = 0;
    core_->inputLock = 0;
    panel_->Activate();
    request_ = MatchRequest{};
    EXPECT_EQ(panel_->Finish(request_, next_), 1);
    EXPECT_EQ(request_.kind, 0);
    EXPECT_EQ(request_.code, 5);
    EXPECT_EQ(next_, 0);
    EXPECT_FALSE(panel_->HoldsPad());
}

}  // namespace
