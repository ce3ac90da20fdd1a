#include <gtest/gtest.h>

#include <vector>

#include "standard/matchui/SubstitutionList.h"
#include "standard/matchui/SubstitutionPanel.h"
#include "standard/matchui/SubstitutionState.h"
#include "standard/matchui/tests/MatchControlTestSupport.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"

namespace {

class SubstitutionControls : public MatchControlTest {
  protected:
    void SetUp() override {
        MatchControlTest::SetUp();
        starters_ = std::make_unique<StarterList>(nullptr, 4, MemCurrentHeap());
        bench_ = std::make_unique<BenchList>(nullptr, 3, MemCurrentHeap());
        panel_ = std::make_unique<SubstitutionPanel>(nullptr, 2, MemCurrentHeap());
        for (MatchControl* c : Controls()) {
            c->Create();
            c->Tick();
            c->Bind(core_, nullptr);
            c->BindSubstitution(&sub_);
            c->Step();  // started
        }
        core_->requestWord = 6;
        sub_.maxCount = 3;
        team_ = core_->GetTeam(core_->GetUserSide());
    }
    void DestroyControls() override {
        starters_.reset();
        bench_.reset();
        panel_.reset();
    }
    std::vector<MatchControl*> Controls() { return {starters_.get(), bench_.get(), panel_.get()}; }
    // One frame of a focused control with the buttons; the request's kind (-1 none) and the
    // next focus.
    std::pair<int32_t, int32_t> Frame(MatchControl& c, const std::vector<int32_t>& fresh = {},
                                      const std::vector<int32_t>& held = {}) {
        if (c.HoldsPad()) {
            Press(c.padState, fresh, held);
        }
        request_ = MatchRequest{};
        request_.kind = -1;
        int32_t next = -1;
        c.Poll(request_, next);
        return {request_.kind, next};
    }

    std::unique_ptr<StarterList> starters_;
    std::unique_ptr<BenchList> bench_;
    std::unique_ptr<SubstitutionPanel> panel_;
    SubstitutionState sub_;
    PkbTeam* team_ = nullptr;
    MatchRequest request_{};
};

// Disabled rows: the picks of the list's own side and the players who cannot leave (starters)
// or come on (substitutes); the cursor skips them.
TEST_F(SubstitutionControls, DisabledRowsAreSkipped) {
    sub_.outCount = 1;
    sub_.outSlots[0] = 0;
    team_->GetPlayerBySlot(1)->SetCounter(4);  // may not leave now
    starters_->Activate();
    EXPECT_TRUE(starters_->IsRowDisabled(0));
    EXPECT_TRUE(starters_->IsRowDisabled(1));
    EXPECT_FALSE(starters_->IsRowDisabled(2));
    EXPECT_EQ(starters_->GetCursor(), 2);
    EXPECT_EQ(starters_->GetRowState(2), MatchCursorPart::kHighlighting);
    sub_.inCount = 1;
    sub_.inSlots[0] = 6;
    bench_->Activate();
    EXPECT_TRUE(bench_->IsRowDisabled(6));
    EXPECT_FALSE(bench_->IsRowDisabled(0));
    EXPECT_EQ(bench_->Rows(), 7);
    EXPECT_EQ(starters_->Rows(), 11);
}

// Holding up on the first enabled row: the first press past the end hands the focus to the
// panel once the row has left, with no request; repeats at the end only replay the highlight.
TEST_F(SubstitutionControls, RunningPastTheEndGoesToThePanel) {
    starters_->Activate();
    EXPECT_EQ(Frame(*starters_, {}, {kPadUp}), std::make_pair(-1, -1));  // a repeat at the end
    EXPECT_EQ(starters_->GetRowState(0), MatchCursorPart::kHighlighted);
    EXPECT_TRUE(starters_->HoldsPad());
    EXPECT_EQ(Frame(*starters_, {kPadUp}), std::make_pair(-1, -1));
    EXPECT_EQ(Frame(*starters_), std::make_pair(-1, 2));
    EXPECT_FALSE(starters_->HoldsPad());
    EXPECT_EQ(starters_->GetCursor(), 0);
}

// A list opened with list side 2 starts at its last enabled row.
TEST_F(SubstitutionControls, ListSideTwoStartsAtTheLastRow) {
    sub_.listSide = 2;
    team_->GetBenchPlayer(6)->SetCounter(4);
    bench_->Activate();
    EXPECT_EQ(bench_->GetCursor(), 5);
    sub_.listSide = 1;
    bench_->Activate();
    EXPECT_EQ(bench_->GetCursor(), 0);
}

// Enter picks the cursor row (kind 2 on the starters, 3 on the bench), cancel takes back the
// other list's pick (kind 4 on the starters, 5 on the bench), each once the row's animation
// has ended; down moves to the next row.
TEST_F(SubstitutionControls, PickAndTakeBackKinds) {
    struct Case {
        bool starters;
        int32_t button;
        int32_t kind;
    };
    for (const Case& k : {Case{true, kPadCircle, 2}, Case{false, kPadCircle, 3},
                          Case{true, kPadCross, 4}, Case{false, kPadCross, 5}}) {
        SCOPED_TRACE(testing::Message() << k.starters << " " << k.button);
        SubstitutionList& list = k.starters ? static_cast<SubstitutionList&>(*starters_)
                                            : static_cast<SubstitutionList&>(*bench_);
        list.Activate();
        Frame(list);  // highlighted
        EXPECT_EQ(Frame(list, {kPadDown}).first, -1);
        EXPECT_EQ(list.GetCursor(), 1);
        EXPECT_EQ(Frame(list, {k.button}).first, -1);
        EXPECT_EQ(Frame(list), std::make_pair(k.kind, -1));
        if (k.kind <= 3) {
            EXPECT_EQ(request_.code, 1);
        }
        EXPECT_EQ(request_.side, core_->GetUserSide());
        EXPECT_FALSE(list.HoldsPad());
    }
    // Outside match state 6 the lists take no input.
    core_->requestWord = 5;
    starters_->Activate();
    EXPECT_EQ(Frame(*starters_, {kPadCircle}).first, -1);
    EXPECT_EQ(Frame(*starters_).first, -1);
}

// The panel: R and L pick the button, enter on back asks kind 7, on confirm kind 6; up and
// down go back to a list (kinds 10 and 9) only while a further pick is possible.
TEST_F(SubstitutionControls, PanelButtonsAndLists) {
    panel_->Activate();
    EXPECT_EQ(panel_->GetCursor(), 1);
    EXPECT_EQ(Frame(*panel_, {kPadCircle}).first, -1);
    EXPECT_EQ(Frame(*panel_).first, 7);
    panel_->Activate();
    EXPECT_EQ(Frame(*panel_, {kPadL}).first, -1);
    EXPECT_EQ(panel_->GetCursor(), 0);
    EXPECT_EQ(Frame(*panel_, {kPadCircle}).first, -1);
    EXPECT_EQ(Frame(*panel_).first, 6);
    // Both lists full: up and down do nothing.
    sub_.outCount = sub_.inCount = 3;
    panel_->Activate();
    EXPECT_FALSE(panel_->CanPickMore());
    EXPECT_EQ(Frame(*panel_, {kPadUp}).first, -1);
    EXPECT_EQ(Frame(*panel_, {kPadDown}).first, -1);
    EXPECT_EQ(Frame(*panel_).first, -1);
    EXPECT_EQ(panel_->GetPendingSide(), 0);
    sub_.outCount = sub_.inCount = 1;
    for (auto [button, kind] : {std::pair{kPadDown, 9}, std::pair{kPadUp, 10}}) {
        panel_->Activate();
        EXPECT_TRUE(panel_->CanPickMore());
        EXPECT_EQ(Frame(*panel_, {button}).first, -1);
        EXPECT_EQ(Frame(*panel_).first, kind);
    }
    // No substitute who may come on: no further pick.
    for (int32_t e = 0; e < 7; ++e) {
        if (PkbPlayer* p = team_->GetBenchPlayer(e)) {
            p->SetCounter(4);
        }
    }
    panel_->Activate();
    EXPECT_FALSE(panel_->CanPickMore());
    MatchRequest r{};
    int32_t next = -1;
    EXPECT_EQ(panel_->Finish(r, next), 1);
    EXPECT_EQ(r.kind, 7);
    EXPECT_EQ(next, 0);
}

}  // namespace
