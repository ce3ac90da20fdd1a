#include "standard/matchui/PositionAssignControl.h"

#include <gtest/gtest.h>

#include "standard/ui/QlvPart.h"

#include "standard/matchui/SubstitutionState.h"
#include "standard/matchui/tests/MatchControlTestSupport.h"
#include "standard/matchui/tests/MatchGridTestSupport.h"
#include "standard/pkb/PkbKickBuilder.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/ui/DrawObjectQlvBase.h"

namespace {

// The role options of each position code's group: codes 0 and 3 group 7, 1 and 2 group 6, 4
// and 5 group 5, 6 group 4, 7 and 8 group 3, 9 group 2, 10 and 11 group 1, others group 0; the
// record names its group in byte 0 and its five role ids after it.
TEST(PositionAssign, RoleOptionsByPositionGroup) {
    const int32_t groups[] = {7, 6, 6, 7, 5, 5, 4, 3, 3, 2, 1, 1, 0, 0};
    for (int32_t code = 0; code < 14; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(instruction_group_of_position(code), groups[code]);
        EXPECT_EQ(PkbRoleOptions(groups[code])[0], groups[code]);
        EXPECT_EQ(instruction_group_ids(code), PkbRoleOptions(groups[code]) + 1);
    }
    EXPECT_EQ(PkbRoleOptions(-1), PkbRoleOptions(0));
    EXPECT_EQ(PkbRoleOptions(8), PkbRoleOptions(0));
}

// A confirmed batch of two pairs: starters 4 and 9 for substitutes 2 and 0.
SubstitutionState TwoPairs() {
    SubstitutionState s;
    s.maxCount = s.confirmedCount = s.outCount = s.inCount = 2;
    s.outSlots[0] = 4;
    s.outSlots[1] = 9;
    s.inSlots[0] = 2;
    s.inSlots[1] = 0;
    return s;
}

// Built when started, hidden until the match task opens it on a pair.
void StartRoles(PositionAssignControl& roles, PkbMatchCore& core, const SubstitutionState* s) {
    roles.Create();
    roles.Tick();
    roles.Bind(&core, nullptr);
    roles.BindSubstitution(s);
    roles.Step();
    ASSERT_NE(roles.MainInstance(), nullptr);
    EXPECT_TRUE(roles.TestFlags(1));
    EXPECT_EQ(roles.drawLayer, 6);
}

// Each pair of a confirmed batch: the five roles of the outgoing player's group; a decided
// cell asks for kind 11 (flag 1) with its role, the outgoing slot and the incoming player's
// registered number, gives the pad back and hides the grid. Without a substitution bound the
// decision is {kind 0, code 8}; the forced close cancels the batch with {kind 7, code 8}.
TEST(PositionAssign, DecisionsByPair) {
    RunWithLayoutsAndMatch([](AppSystem&, PkbMatchCore& core) {
        const SubstitutionState s = TwoPairs();
        PositionAssignControl roles(nullptr, 11, PkbResourceManager::Get().GetHeap(0));
        StartRoles(roles, core, &s);
        PkbTeam* team = core.GetTeam(core.GetUserSide());
        ASSERT_NE(team, nullptr);
        const int32_t cells[2] = {2, 7};  // 7 is clamped to the last cell
        for (int32_t pair = 0; pair < 2; ++pair) {
            SCOPED_TRACE(testing::Message() << "pair " << pair);
            PkbPlayer* out = team->GetPlayerBySlot(s.outSlots[pair]);
            ASSERT_NE(out, nullptr);
            ASSERT_NE(team->GetBenchPlayer(s.inSlots[pair]), nullptr);
            roles.SetPairIndex(pair);
            roles.Activate();
            EXPECT_FALSE(roles.TestFlags(1));
            EXPECT_TRUE(roles.HoldsPad());
            const uint8_t* ids = instruction_group_ids(out->GetPositionCode());
            for (int32_t j = 0; j < 5; ++j) {
                EXPECT_EQ(roles.GetRoleId(j), ids[j]);
            }
            MatchRequest r{};
            int32_t next = -1;
            EXPECT_EQ(roles.Poll(r, next), 0);  // opening, nothing decided
            roles.decided = cells[pair];
            roles.phase = 2;
            EXPECT_EQ(roles.Poll(r, next), 1);
            EXPECT_EQ(r.side, core.GetUserSide());
            EXPECT_EQ(r.kind, 11);
            EXPECT_EQ(r.flag, 1);
            EXPECT_EQ(r.code, ids[pair == 0 ? 2 : 4]);
            EXPECT_EQ(r.words[0], s.outSlots[pair]);
            EXPECT_EQ(r.words[1], team->GetMemberOfBench(s.inSlots[pair]));
            EXPECT_GE(r.words[1], 0);
            EXPECT_EQ(next, -1);  // the match task names the next focus
            EXPECT_FALSE(roles.HoldsPad());
            EXPECT_TRUE(roles.TestFlags(1));
            EXPECT_EQ(roles.GetRoleId(0), -1);
        }
        // The forced close.
        roles.SetPairIndex(0);
        roles.Activate();
        MatchRequest r{};
        int32_t next = -1;
        EXPECT_EQ(roles.Finish(r, next), 1);
        EXPECT_EQ(r.kind, 7);
        EXPECT_EQ(r.code, 8);
        EXPECT_EQ(next, 0);
        EXPECT_FALSE(roles.HoldsPad());
        // Without a substitution: code 8 back to play.
        PositionAssignControl unbound(nullptr, 11, PkbResourceManager::Get().GetHeap(0));
        StartRoles(unbound, core, nullptr);
        unbound.Activate();
        unbound.decided = 0;
        unbound.phase = 2;
        r = MatchRequest{};
        next = -1;
        EXPECT_EQ(unbound.Poll(r, next), 1);
        EXPECT_EQ(r.kind, 0);
        EXPECT_EQ(r.code, 8);
        EXPECT_EQ(next, 0);
    });
}

// The grid draws only while the match state is 8 and it is not closed; the more-pairs marker
// only while a later pair remains.
TEST(PositionAssign, DrawnInMatchState8) {
    RunWithLayoutsAndMatch([](AppSystem&, PkbMatchCore& core) {
        const SubstitutionState s = TwoPairs();
        PositionAssignControl roles(nullptr, 11, PkbResourceManager::Get().GetHeap(0));
        StartRoles(roles, core, &s);
        auto draws = [&roles] {
            const int32_t before = roles.MainInstance()->SubmitCount();
            roles.ClearFlags(1);
            roles.Tick();
            roles.Draw(6);
            return roles.MainInstance()->SubmitCount() - before;
        };
        roles.SetPairIndex(0);
        roles.Activate();
        core.requestWord = 6;
        EXPECT_EQ(draws(), 0);
        // Each role cell's marker shows its role's picture (byte 2 of the role's record) at
        // part 412 once drawn, whatever the part showed before.
        for (int32_t j = 0; j < 5; ++j) {
            ASSERT_NE(roles.RoleMark(j), nullptr);
            ASSERT_NE(roles.RoleMark(j)->FindPartById(412), nullptr);
            roles.RoleMark(j)->FindPartById(412)->SetIntProperty(QlvPart::kPicture, 7);
        }
        core.requestWord = 8;
        EXPECT_EQ(draws(), 1);
        // The emblem carried by the out-row is drawn at the main instance's part 332.
        EXPECT_EQ(roles.Emblem().Anchor(), roles.MainInstance()->FindPartById(332));
        ASSERT_NE(roles.Emblem().Anchor(), nullptr);
        for (int32_t j = 0; j < 5; ++j) {
            SCOPED_TRACE(j);
            const int32_t id = roles.GetRoleId(j);
            ASSERT_GE(id, 0);
            const uint8_t picture = reinterpret_cast<const uint8_t*>(&PkbRoleInfo(id))[2];
            ASSERT_NE(roles.RoleMark(j), nullptr);
            const QlvPart* part = roles.RoleMark(j)->FindPartById(412);
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->GetPicture(), static_cast<float>(picture));
        }
    });
}

// Without the layout's role grid the role choice cannot be shown: a poll cancels the batch
// at once ({kind 7, code 8}, focus 0) and says so once.
class PositionAssignWithoutLayouts : public MatchControlTest {};

TEST_F(PositionAssignWithoutLayouts, ClosesAtOnce) {
    SubstitutionState s;
    auto roles = std::make_unique<PositionAssignControl>(nullptr, 11, MemCurrentHeap());
    roles->Create();
    roles->Tick();
    roles->Bind(core_, nullptr);
    roles->BindSubstitution(&s);
    roles->Activate();
    testing::internal::CaptureStderr();
    for (int32_t i = 0; i < 2; ++i) {
        MatchRequest r{};
        int32_t next = -1;
        EXPECT_EQ(roles->Poll(r, next), 1);
        EXPECT_EQ(r.kind, 7);
        EXPECT_EQ(r.code, 8);
        EXPECT_EQ(next, 0);
        roles->Activate();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string line = "PositionAssignControl: no role grid; the batch is cancelled";
    ASSERT_NE(err.find(line), std::string::npos);
    EXPECT_EQ(err.find(line, err.find(line) + 1), std::string::npos);
    roles.reset();
}

}  // namespace
