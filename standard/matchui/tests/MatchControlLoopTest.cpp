#include "standard/matchui/MatchControlLoop.h"

#include <gtest/gtest.h>

#include <vector>

#include "standard/matchui/MatchIdleControl.h"
#include "standard/matchui/MatchPromptControl.h"
#include "standard/matchui/MatchScreenControl.h"
#include "standard/matchui/SubstitutionList.h"
#include "standard/matchui/SubstitutionPanel.h"
#include "standard/matchui/tests/MatchControlTestSupport.h"
#include "standard/pkb/PkbInstructionQueue.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/pkb/model/PkbTeamState.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_lineup_edit.h"

namespace {

class MatchControlLoopTest : public MatchControlTest {
  protected:
    void SetUp() override {
        MatchControlTest::SetUp();
        CHeap* heap = MemCurrentHeap();
        controls_[0] = std::make_unique<MatchScreenControl>(nullptr, 0, heap);
        controls_[2] = std::make_unique<SubstitutionPanel>(nullptr, 2, heap);
        controls_[3] = std::make_unique<BenchList>(nullptr, 3, heap);
        controls_[4] = std::make_unique<StarterList>(nullptr, 4, heap);
        controls_[6] = std::make_unique<MatchIdleControl>(nullptr, 6, heap);
        controls_[12] = std::make_unique<MatchPromptControl>(nullptr, 12, heap);
        for (int32_t n = 0; n < 13; ++n) {
            if (controls_[n] != nullptr) {
                controls_[n]->Create();
                controls_[n]->Tick();
                loop_.Roster().Set(n, controls_[n].get());
            }
        }
        loop_.Start(&system_, core_, nullptr);
        queue_ = dynamic_cast<PkbInstructionQueue*>(system_.GetComponent(PkbInstructionQueue::kId));
        side_ = core_->GetUserSide();
    }
    void DestroyControls() override {
        for (auto& c : controls_) {
            c.reset();
        }
    }
    // One frame with the buttons pressed on the focused control's pad.
    void Frame(const std::vector<int32_t>& fresh = {}) {
        MatchControlProtocol* focused = loop_.Roster().Get(loop_.Roster().GetFocus());
        if (focused != nullptr && focused->HoldsPad()) {
            Press(focused->padState, fresh);
        }
        loop_.Frame();
    }
    // The batch confirmed as the tactics menu's return does: kind 6 handled in the next frame.
    void ConfirmBatch() {
        MatchRequest confirm{};
        confirm.side = side_;
        confirm.kind = 6;
        loop_.Queue(confirm);
        Frame();
    }
    // Frames without buttons until the focus is `focus`, at most 10.
    bool FramesUntilFocus(int32_t focus) {
        for (int32_t i = 0; i < 10; ++i) {
            if (loop_.Roster().GetFocus() == focus && !loop_.IsRequestPending() &&
                loop_.GetNextFocus() == -1) {
                return true;
            }
            Frame();
        }
        return loop_.Roster().GetFocus() == focus;
    }

    std::unique_ptr<MatchControl> controls_[13];
    MatchControlLoop loop_;
    PkbInstructionQueue* queue_ = nullptr;
    int32_t side_ = 0;
};

// A whole batch through the controls: match state 7 leaves the play-time control for the
// menu; the batch opens on the starters list, the role-6
// starter is picked, then a substitute; the starters list comes back, a press past its top
// leads to the panel, L and enter confirm; the one pair goes to the engine as a substitution
// of the side, command 6 follows and the focus is back on the play-time control, which hands
// it to the five-entry menu of the match state 5 that command asks for.
TEST_F(MatchControlLoopTest, ABatchThroughTheControls) {
    Frame();  // the first frame: control 0 focused, the others started
    EXPECT_EQ(loop_.Roster().GetFocus(), 0);
    // Match state 7: the play-time control asks for the seven-entry menu (not built here),
    // whose substitution entry then opens the batch.
    core_->requestWord = 7;
    Frame();
    EXPECT_EQ(loop_.GetNextFocus(), 10);
    Frame();
    EXPECT_EQ(queue_->GetLastPosted().value, 17);
    EXPECT_EQ(loop_.Roster().GetFocus(), 10);
    core_->requestWord = 6;
    MatchRequest open{};
    open.side = side_;
    open.kind = 1;
    loop_.Queue(open);
    Frame();
    EXPECT_EQ(loop_.Roster().GetFocus(), 4);
    EXPECT_EQ(queue_->GetLastPosted().value, 9);
    EXPECT_FALSE(controls_[0]->HoldsPad());
    const int32_t roleSix = core_->GetTeamState(side_)->GetDefaultRoleSlot();
    ASSERT_GE(roleSix, 0);
    auto* starters = static_cast<StarterList*>(controls_[4].get());
    Frame();
    while (starters->GetCursor() < roleSix) {
        const int32_t before = starters->GetCursor();
        Frame({kPadDown});
        Frame();
        ASSERT_GT(starters->GetCursor(), before);
    }
    Frame({kPadCircle});
    ASSERT_TRUE(FramesUntilFocus(3));
    EXPECT_EQ(loop_.Router().Substitution().outSlots[0], roleSix);
    Frame({kPadCircle});
    ASSERT_TRUE(FramesUntilFocus(4));
    EXPECT_EQ(loop_.Router().Substitution().inSlots[0], 0);
    // Up past the first enabled row: the panel.
    Frame();
    for (int32_t i = 0; i < 11 && loop_.Roster().GetFocus() == 4; ++i) {
        Frame({kPadUp});
        Frame();
    }
    ASSERT_TRUE(FramesUntilFocus(2));
    Frame();
    Frame({kPadL});
    Frame();
    Frame({kPadCircle});
    // Command 6 asks for match state 5: the play-time control, focused again, passes the
    // focus on to the five-entry menu at once, its pad state given back.
    for (int32_t i = 0; i < 10 && loop_.GetNextFocus() != 1; ++i) {
        Frame();
    }
    EXPECT_EQ(loop_.Roster().GetFocus(), 0);
    EXPECT_EQ(loop_.GetNextFocus(), 1);
    EXPECT_EQ(core_->requestWord, 5);
    PkbSubstitutionRecord subs[3];
    ASSERT_EQ(core_->GetTeamState(side_)->ListRequested(subs), 1);
    EXPECT_EQ(subs[0].slotOff, roleSix);
    EXPECT_EQ(subs[0].benchOn, 0);
    EXPECT_EQ(queue_->GetLastPosted().kind, 0);
    EXPECT_EQ(queue_->GetLastPosted().value, 6);
    for (auto& c : controls_) {
        EXPECT_FALSE(c != nullptr && c->HoldsPad());
    }
}

// Two substitutions confirmed in the tactics menu go to the engine through the confirm step
// in the first frame, without any control input.
TEST_F(MatchControlLoopTest, TacticsMenuSubstitutionsConfirmInTheFirstFrame) {
    const int32_t roleSix = core_->GetTeamState(side_)->GetDefaultRoleSlot();
    SubstitutionState& s = loop_.Router().Substitution();
    s.maxCount = 2;
    s.outCount = s.inCount = 2;
    s.outSlots[0] = roleSix == 1 ? 2 : 1;
    s.outSlots[1] = roleSix == 3 ? 4 : 3;
    s.inSlots[0] = 0;
    s.inSlots[1] = 1;
    ConfirmBatch();
    EXPECT_EQ(s.confirmedCount, 2);
    EXPECT_EQ(loop_.Roster().GetFocus(), 11);  // the role choice for the first pair
    EXPECT_EQ(queue_->GetLastPosted().value, 22);
}

// A line-up change made on the tactics menu's lent squad comes back from the core as a
// substitution pair, undone in the live line-up; the batch it makes is confirmed through the
// kind-6 path, here to the role choice (the outgoing starter is not the role-6 player).
// Changes with an empty slot or entry are left out, and at most three pairs are taken.
TEST_F(MatchControlLoopTest, TacticsMenuLineupChangeComesBackAsABatch) {
    PkbResourceHooks hooks;
    hooks.acquireSquadScratch = [](int32_t owner) {
        return static_cast<SquadRecord*>(PkbResourceManager::Get().AcquireSharedWork(owner));
    };
    hooks.squadScratch = [](int32_t owner) {
        return static_cast<SquadRecord*>(PkbResourceManager::Get().GetSharedWork(owner));
    };
    hooks.releaseSquadScratch = [](int32_t owner) {
        PkbResourceManager::Get().ReleaseSharedWork(owner);
    };
    PkbSetResourceHooks(hooks);
    const int32_t roleSix = core_->GetTeamState(side_)->GetDefaultRoleSlot();
    const int32_t out = roleSix == 1 ? 2 : 1;
    SquadRecord& live = *core_->GetTeam(side_)->GetSquad();
    const int32_t starter = sim_active_lineup(live).starters[out];
    const int32_t substitute = sim_active_lineup(live).bench[0];
    ASSERT_GE(starter, 0);
    ASSERT_GE(substitute, 0);
    ASSERT_EQ(core_->OpenTacticsScreen(), 1);
    auto* lent = static_cast<SquadRecord*>(PkbResourceManager::Get().GetSharedWork(1));
    ASSERT_NE(lent, nullptr);
    ASSERT_EQ(sim_lineup_swap_starter_bench(*lent, out, 0), 1);
    PkbMatchCore::TacticsChanges changes{};
    ASSERT_EQ(core_->CloseTacticsScreen(&changes), 1);
    EXPECT_EQ(sim_active_lineup(live).starters[out], starter);
    EXPECT_EQ(sim_active_lineup(live).bench[0], substitute);
    ASSERT_EQ(loop_.Router().TakeTacticsChanges(changes), 1);
    const SubstitutionState& s = loop_.Router().Substitution();
    EXPECT_EQ(s.maxCount, 1);
    EXPECT_EQ(s.outCount, 1);
    EXPECT_EQ(s.inCount, 1);
    EXPECT_EQ(s.outSlots[0], out);
    EXPECT_EQ(s.inSlots[0], 0);
    EXPECT_EQ(s.outSlots[1], -1);
    ConfirmBatch();
    EXPECT_EQ(s.confirmedCount, 1);
    EXPECT_EQ(loop_.Roster().GetFocus(), 11);
    EXPECT_EQ(queue_->GetLastPosted().value, 22);

    struct Case {
        int32_t count;
        int32_t slots[3];
        int32_t entries[3];
        int32_t pairs;
        int32_t secondOut;
    };
    for (const Case& k :
         {Case{0, {1, 2, 3}, {0, 1, 2}, 0, -1}, Case{2, {-1, 4, 5}, {0, 1, 2}, 1, -1},
          Case{7, {3, 4, 5}, {0, 1, 2}, 3, 4}}) {
        SCOPED_TRACE(k.count);
        PkbMatchCore::TacticsChanges c{};
        c.count = k.count;
        for (int32_t i = 0; i < 3; ++i) {
            c.slots[i] = k.slots[i];
            c.entries[i] = k.entries[i];
        }
        EXPECT_EQ(loop_.Router().TakeTacticsChanges(c), k.pairs);
        EXPECT_EQ(s.outCount, k.pairs);
        EXPECT_EQ(s.outSlots[1], k.secondOut);
    }
    PkbSetResourceHooks(PkbResourceHooks{});
}

}  // namespace
