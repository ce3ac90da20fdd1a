#include <gtest/gtest.h>

#include <vector>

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
        core_->matchState = 13;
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
        core_->matchState = state;
        menu_->Activate();
        EXPECT_EQ(Frame({kPadCircle}), 0);
        EXPECT_FALSE(menu_->IsActive());
    }
    core_->matchState = 13;
    core_->versus = 1;
    EXPECT_EQ(Frame(), 0);
    EXPECT_FALSE(menu_->IsActive());
}

}  // namespace
