#include "standard/matchui/MatchRequestRouter.h"

#include <gtest/gtest.h>

#include <vector>

#include "standard/matchui/MatchControlRoster.h"
#include "standard/matchui/tests/MatchControlTestSupport.h"
#include "standard/pkb/PkbInstructionQueue.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/pkb/model/PkbTeamState.h"

namespace {

class MatchRequestRouterTest : public MatchControlTest {
  protected:
    void SetUp() override {
        MatchControlTest::SetUp();
        Bind();
    }
    void Bind() {
        queue_ = dynamic_cast<PkbInstructionQueue*>(system_.GetComponent(PkbInstructionQueue::kId));
        ASSERT_NE(queue_, nullptr);
        router_.Bind(&system_, core_, &roster_);
        side_ = core_->GetUserSide();
        team_ = core_->GetTeam(side_);
        ASSERT_NE(team_, nullptr);
        roleSix_ = core_->GetTeamState(side_)->GetDefaultRoleSlot();
        // Two starters that are not the role-6 player.
        for (int32_t slot = 0; slot < 11 && others_.size() < 3; ++slot) {
            if (slot != roleSix_) {
                others_.push_back(slot);
            }
        }
    }
    int32_t Send(int32_t kind, int32_t code = 0, int32_t next = -1, bool forced = false) {
        MatchRequest r{};
        r.side = side_;
        r.kind = kind;
        r.code = code;
        return router_.Handle(r, next, forced, &tactics_);
    }
    // The substitutions the engine holds requested for the user's side, as (slot, entry).
    std::vector<std::pair<int32_t, int32_t>> Requested() {
        PkbSubstitutionRecord subs[3];
        const int32_t n = core_->GetTeamState(side_)->ListRequested(subs);
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int32_t i = 0; i < n; ++i) {
            out.push_back({subs[i].slotOff, subs[i].benchOn});
        }
        return out;
    }
    const PkbInstruction& Last() { return queue_->GetLastPosted(); }
    const SubstitutionState& Sub() { return router_.Substitution(); }

    PkbInstructionQueue* queue_ = nullptr;
    MatchControlRoster roster_;
    MatchRequestRouter router_;
    int32_t side_ = 0;
    PkbTeam* team_ = nullptr;
    int32_t roleSix_ = -1;
    std::vector<int32_t> others_;
    bool tactics_ = false;
};

// Opening a batch: command 9 for the side; the starters list next, or the panel at once when
// no bench player may come on; picks beyond the maximum are ignored.
TEST_F(MatchRequestRouterTest, OpeningABatch) {
    const int32_t posted = queue_->GetPostedCount();
    EXPECT_EQ(Send(1), 4);
    EXPECT_EQ(queue_->GetPostedCount(), posted + 1);
    EXPECT_EQ(Last().kind, 0);
    EXPECT_EQ(Last().value, 9);
    EXPECT_EQ(Last().side, side_);
    EXPECT_EQ(Sub().maxCount, 3);
    for (int32_t e = 0; e < 7; ++e) {
        if (PkbPlayer* p = team_->GetBenchPlayer(e)) {
            p->SetCounter(5);  // may not come on
        }
    }
    EXPECT_EQ(Send(1), 2);
    EXPECT_EQ(Last().value, 9);
    EXPECT_EQ(Sub().maxCount, 0);
    EXPECT_EQ(Send(2, 4, 7), 7);  // beyond the maximum: the next focus stands
    EXPECT_EQ(Sub().outCount, 0);
}

// The substitution flow as a table of request sequences: the focus after each request, the
// batch after the last, and the kind-8 list it posted (count 0: none).
TEST_F(MatchRequestRouterTest, SubstitutionFlows) {
    struct Step {
        int32_t kind, code;  // code -6 / -7: the role-6 starter / the n-th other starter
        int32_t focus;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::pair<int32_t, int32_t>> committed;  // (slot code, entry)
        int32_t roleStep;
    };
    const int32_t R = -6, O0 = -100, O1 = -101, O2 = -102;
    const Case cases[] = {
        {"one pair, role-6 player out: at once",
         {{1, 0, 4}, {2, R, 3}, {3, 0, 4}, {6, 0, 0}},
         {{R, 0}},
         0},
        {"one pair, another player: the role choice",
         {{1, 0, 4}, {2, O0, 3}, {3, 0, 4}, {6, 0, 11}, {11, 1, 0}},
         {{O0, 0}},
         0},
        {"three pairs, role 6 second: it is skipped",
         {{1, 0, 4},
          {2, O0, 3},
          {3, 0, 4},
          {2, R, 3},
          {3, 1, 4},
          {2, O1, 3},
          {3, 2, 2},
          {6, 0, 11},
          {11, 1, -1},
          {11, 1, 0}},
         {{O0, 0}, {R, 1}, {O1, 2}},
         2},
        {"undo with both lists empty", {{1, 0, 4}, {4, 0, 2}, {5, 0, 2}}, {}, 0},
        {"undo picks", {{1, 0, 4}, {2, O0, 3}, {5, 0, 4}, {2, O1, 3}, {3, 5, 4}, {4, 0, 3}}, {}, 0},
        {"panel up and down", {{1, 0, 4}, {2, O2, 3}, {9, 0, 3}, {3, 0, 4}, {10, 0, 4}}, {}, 0},
        {"cancel", {{1, 0, 4}, {2, O0, 3}, {3, 0, 4}, {7, 0, 0}}, {}, 0},
        {"confirm nothing", {{1, 0, 4}, {6, 0, 0}}, {}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        StartEngine();
        Bind();
        auto slot = [&](int32_t code) {
            return code == R    ? roleSix_
                   : code <= O0 ? others_[static_cast<size_t>(O0 - code)]
                                : code;
        };
        for (const Step& st : k.steps) {
            const bool pick = st.kind == 2;
            EXPECT_EQ(Send(st.kind, pick ? slot(st.code) : st.code), st.focus)
                << "kind " << st.kind;
        }
        std::vector<std::pair<int32_t, int32_t>> expected;
        for (const auto& [code, entry] : k.committed) {
            expected.push_back({slot(code), entry});
        }
        EXPECT_EQ(Requested(), expected);
        if (!k.committed.empty()) {
            EXPECT_EQ(Sub().outCount, 0);  // the batch is reset
            EXPECT_EQ(Sub().outSlots[0], -1);
        }
        EXPECT_EQ(router_.GetRoleStep(), k.roleStep);
    }
}

// A kind-8 list carries the pairs in order with the side and the peer flag, and is followed
// by the resume command; the cancel of a forced close resumes with 5 (18 with the alternate
// resume).
TEST_F(MatchRequestRouterTest, CommitAndResumeRecords) {
    Send(1);
    Send(2, roleSix_);
    Send(3, 4);
    // The list, then the resume command.
    const int32_t before = queue_->GetPostedCount();
    EXPECT_EQ(Send(6), 0);
    EXPECT_EQ(queue_->GetPostedCount(), before + 2);
    EXPECT_EQ(Last().kind, 0);
    EXPECT_EQ(Last().value, 6);
    EXPECT_EQ(Requested(), (std::vector<std::pair<int32_t, int32_t>>{{roleSix_, 4}}));
    for (uint8_t alt : {0, 1}) {
        core_->alternateResume = alt;
        Send(1);
        EXPECT_EQ(Send(7, 0, -1, true), 0);
        EXPECT_EQ(Last().value, alt != 0 ? 18 : 5);
    }
    EXPECT_EQ(Send(7), 0);
    EXPECT_EQ(Last().value, 6);
}

// The tactics menu request posts nothing: match state 5, tactics byte cleared, focus kept;
// other kind-0 codes and unknown kinds go to the engine unchanged.
TEST_F(MatchRequestRouterTest, TacticsAndOtherRequests) {
    core_->tacticsByte = 1;
    const int32_t before = queue_->GetPostedCount();
    EXPECT_EQ(Send(0, 13, 5), 5);
    EXPECT_TRUE(tactics_);
    EXPECT_EQ(core_->requestWord, 5);
    EXPECT_EQ(core_->tacticsByte, 0);
    EXPECT_EQ(queue_->GetPostedCount(), before);
    EXPECT_EQ(Send(0, 21, 3), 3);
    EXPECT_EQ(Last().value, 21);
    EXPECT_EQ(Send(14, 0, -1), -1);
    EXPECT_EQ(Last().kind, 14);
}

// In a versus match the records the controls and the task mark to send reach the outgoing block
// for the peer: the play-time enter command, each role choice and the substitution list; the
// others (cancel, the substitution's opening, the role choice's and the resume's commands) stay
// local.
TEST_F(MatchRequestRouterTest, AVersusMatchSendsTheMarkedRecords) {
    core_->versus = 1;
    queue_->ClearOutgoing();
    MatchRequest enter{};
    enter.side = side_;
    enter.kind = 0;
    enter.flag = 1;
    enter.code = 4;
    router_.Handle(enter, -1, false, &tactics_);
    Send(0, 21);
    Send(1);
    Send(2, others_[0]);
    Send(3, 4);
    EXPECT_EQ(Send(6), 11);  // the role choice
    MatchRequest role{};
    role.side = side_;
    role.kind = 11;
    role.flag = 1;
    role.code = 3;
    role.words[0] = others_[0];
    role.words[1] = team_->GetBenchPlayerId(4);
    EXPECT_EQ(router_.Handle(role, -1, false, &tactics_), 0);
    const PkbInstructionBlock* out = queue_->GetOutgoing();
    ASSERT_EQ(out->count, 3);
    EXPECT_EQ(out->instructions[0].kind, 0);
    EXPECT_EQ(out->instructions[0].value, 4);
    EXPECT_EQ(out->instructions[1].kind, 11);
    EXPECT_EQ(out->instructions[1].words[0], others_[0]);
    EXPECT_EQ(out->instructions[2].kind, 8);
    EXPECT_EQ(out->instructions[2].value, 1);
    EXPECT_EQ(out->instructions[2].words[0], others_[0]);
    EXPECT_EQ(out->instructions[2].words[1], 4);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(out->instructions[i].side, side_) << i;
        EXPECT_EQ(out->instructions[i].send, 1) << i;
    }
}

// While the match state is 6 an outgoing pick whose player may no longer leave is dropped with
// its incoming partner, and the lists close up.
TEST_F(MatchRequestRouterTest, RevalidateDropsPlayersWhoCannotLeave) {
    Send(1);
    Send(2, others_[0]);
    Send(3, 0);
    Send(2, others_[1]);
    Send(3, 1);
    Send(2, others_[2]);
    PkbPlayer* p = team_->GetPlayerBySlot(others_[0]);
    ASSERT_NE(p, nullptr);
    p->SetCounter(9);
    router_.Revalidate();
    EXPECT_EQ(Sub().outCount, 2);
    EXPECT_EQ(Sub().inCount, 1);
    EXPECT_EQ(Sub().outSlots[0], others_[1]);
    EXPECT_EQ(Sub().outSlots[1], others_[2]);
    EXPECT_EQ(Sub().outSlots[2], -1);
    EXPECT_EQ(Sub().inSlots[0], 1);
    EXPECT_EQ(Sub().inSlots[1], -1);
    router_.Revalidate();  // nothing more to drop
    EXPECT_EQ(Sub().outCount, 2);
}

}  // namespace
