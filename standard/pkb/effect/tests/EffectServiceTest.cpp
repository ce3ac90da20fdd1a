/*
 * Checks the player effect service and the tactics service on a fixture match, comparing what they
 * write into player records with rows of the shipped tables. A test may edit the fixture's squads
 * first, then calls Start, which sets up the match and finds the components; Rec works only after
 * that. Tactic reaches into the fixture's own data, while Rec reads the engine's player records.
 * The cue class test needs no match, as it calls static functions only.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/effect/PkbEffectService.h"
#include "standard/pkb/effect/PkbTacticsService.h"
#include "standard/pkb/judge/PkbMatchTables.h"
#include "standard/sim/sim_lineup.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

class Effects : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data_);
    }
    // Kept apart from SetUp so that a test can change tactics or starters before the match is set
    // up from them.
    void Start() {
        ASSERT_TRUE(system_.Start(0, nullptr, nullptr, &random_, 0, 0));
        PkbMatchSetup setup{
            &data_.info, {{0, 0, &data_.squads[0]}, {1, 1, &data_.squads[1]}}, 1, 0};
        ASSERT_TRUE(system_.SetupMatch(setup));
        core_ = dynamic_cast<PkbMatchCore*>(system_.GetRegistry().GetComponent(PkbMatchCore::kId));
        effects_ = dynamic_cast<PkbEffectService*>(system_.GetRegistry().GetComponent(21));
        tactics_ = dynamic_cast<PkbTacticsService*>(system_.GetRegistry().GetComponent(24));
        ASSERT_NE(effects_, nullptr);
        ASSERT_NE(tactics_, nullptr);
    }
    // The factories are static and outlive the fixture, so each id is cleared once the system has
    // ended, and the next test installs its own.
    void TearDown() override {
        system_.End();
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }
    // Returns a reference into the fixture's active tactic, not a copy. TacticsNumbers relies on
    // this: it changes settings after Start and expects the service to see them at once.
    TacticRecord& Tactic(int32_t side) {
        LineupSet& set = data_.squads[side].lineups[data_.squads[side].active_lineup];
        return set.tactics[set.active_tactic];
    }
    // Follows team, player and record without null checks, so the slot must be filled.
    PkbPlayerRecord& Rec(int32_t side, int32_t slot) {
        return *core_->GetTeam(side)->GetPlayerBySlot(slot)->GetRecord();
    }
    static bool SlotModifiersZero(const PkbPlayerRecord& r, int32_t slot) {
        for (int32_t i = 0; i < 17; ++i)
            if (r.modifiers[slot][i] != 0)
                return false;
        return true;
    }

    // Members are destroyed in reverse order, so the loaded world and the match data outlive the
    // system that uses them.
    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data_;
    PkbRandom random_;
    PkbSystem system_;
    PkbMatchCore* core_ = nullptr;
    PkbEffectService* effects_ = nullptr;
    PkbTacticsService* tactics_ = nullptr;
    const int32_t sides_[2] = {0, 1};
};

TEST_F(Effects, TacticsEffectFillsTheSlotsAdjustmentBytesOfTheActingSide) {
    Start();
    // End 0 acts and sides_ maps end 0 to side 0, so side 0's eleven players must get the row
    // while side 1's bytes stay zero.
    effects_->ApplyToPositions(160, 11, 0, sides_);
    const PkbAdjustRow* row17 = PkbAdjustTable::Shipped().At(17);
    for (int32_t slot = 0; slot < 11; ++slot) {
        EXPECT_EQ(std::memcmp(Rec(0, slot).adjust[11], row17->bytes, 33), 0) << slot;
        EXPECT_TRUE(SlotModifiersZero(Rec(0, slot), 11));
        const int8_t zero[33] = {};
        EXPECT_EQ(std::memcmp(Rec(1, slot).adjust[11], zero, 33), 0) << slot;
    }
    // Rows 157..159 reach the other side: boost row 51 lowers modifier 3.
    effects_->ApplyToPositions(157, 5, 0, sides_);
    // The same acting end as before, yet the change lands on side 1 and side 0 stays at 0.
    EXPECT_EQ(Rec(1, 4).modifiers[5][3], -1);
    EXPECT_EQ(Rec(0, 4).modifiers[5][3], 0);
    // The two clean-ups are checked on different data: this one on the adjustment bytes of slot
    // 11, the reset below on the modifiers of slot 5.
    effects_->ClearSlot(11, sides_);
    const int8_t zero[33] = {};
    EXPECT_EQ(std::memcmp(Rec(0, 3).adjust[11], zero, 33), 0);
    effects_->ResetInstructionEffects(5, sides_);
    EXPECT_EQ(Rec(1, 4).modifiers[5][3], 0);
}

TEST_F(Effects, ModifierIndex9SetsTheGroupAndCapsEveryIndex) {
    Start();
    PkbPlayer* p = core_->GetTeam(0)->GetPlayerBySlot(1);
    // Effect 258: boost row 144, modifier index 9, value 2.
    effects_->ApplyToPlayer(258, 3, p);
    // Index 9 stands for the group 3, 4 and 6, so modifier 9 itself must stay 0.
    for (int32_t i = 0; i < 17; ++i) {
        EXPECT_EQ(p->GetRecord()->modifiers[3][i], (i == 3 || i == 4 || i == 6) ? 2 : 0) << i;
    }
    // Effect 105: boost row 2, modifier index 9, -65535: every index capped at neutral.
    for (int32_t i = 0; i < 17; ++i)
        p->SetSlotModifier(3, i, 2, 0);
    // The loop above raised all 17 modifiers to 2, so a cap that missed an index would leave a 2
    // behind.
    effects_->ApplyToPlayer(105, 3, p);
    EXPECT_TRUE(SlotModifiersZero(*p->GetRecord(), 3));
    // Code 300 is code 0 (boost row 56: modifier 0 up by 1); slot 20 is slot 0.
    effects_->ApplyToPlayer(300, 20, p);
    EXPECT_EQ(p->GetRecord()->modifiers[0][0], 1);
    // Effects 13..61 write adjustment and grade rows 32..80.
    effects_->ApplyToPlayer(13, 6, p);
    // Effect 13 is the first of that range, and 13 + 19 = 32 gives its row; only the row's id is
    // compared.
    EXPECT_EQ(p->GetRecord()->grades[6].id, PkbGradeTable::Shipped().At(32)->id);
    effects_->ApplyToPlayer(0, 6, nullptr);  // no player: nothing
}

TEST_F(Effects, CueClassesAndTheSkillField) {
    // Pairs of code and expected class, taken at the edges: 0 and 5 give class 0, 6 and 9 class 1,
    // and 10 upwards class 2, as does -1.
    const int32_t expected[][2] = {{0, 0},  {5, 0},  {6, 1},  {9, 1},
                                   {10, 2}, {51, 2}, {52, 2}, {-1, 2}};
    for (const auto& c : expected)
        EXPECT_EQ(PkbEffectService::CueClass(c[0]), c[1]) << c[0];
    EXPECT_EQ(PkbEffectService::GetSkillField(7), PkbSkillTable::Shipped().At(7)->flags[1]);
    // The skill table has 52 rows, 0..51, so 52 is the first index outside it and reads as 0.
    EXPECT_EQ(PkbEffectService::GetSkillField(52), 0);
}

TEST_F(Effects, TacticsSettingsChooseTheirEffects) {
    Tactic(0).settings[2] = 4;
    Tactic(0).settings[1] = 0;
    Tactic(1).settings[2] = 9;  // outside 0..4: as 4
    Tactic(1).settings[1] = 0;
    Start();
    // Side 1's stored 9 must lead to the same rows as side 0's 4, which shows the clamp at work on
    // the whole path from setting to player record.
    tactics_->ApplyTactics();
    // Effect 164 fills adjustment row 21 into slot 11, effect 165 row 22 into slot 12.
    for (int32_t side = 0; side < 2; ++side) {
        EXPECT_EQ(std::memcmp(Rec(side, 2).adjust[11], PkbAdjustTable::Shipped().At(21)->bytes, 33),
                  0)
            << side;
        EXPECT_EQ(std::memcmp(Rec(side, 2).adjust[12], PkbAdjustTable::Shipped().At(22)->bytes, 33),
                  0)
            << side;
    }
}

TEST_F(Effects, TacticsNumbers) {
    data_.squads[0].lineups[data_.squads[0].active_lineup].starters[6] = -1;  // ten on the pitch
    Start();
    struct Case {
        uint8_t setting;
        int32_t attack, marking;
    };
    // With ten on the pitch the attack limits are 10 + 2 - 11 = 1, 10 + 5 - 11 = 4 and 10 + 8 - 11
    // = 7, while the marking count ignores the number of players. The 255 must act as 4, not as a
    // negative number that would clamp to 0.
    const Case cases[] = {{0, 1, 10}, {2, 4, 9}, {4, 7, 7}, {9, 7, 7}, {255, 7, 7}};
    for (const Case& c : cases) {
        Tactic(0).settings[0] = c.setting;
        EXPECT_EQ(tactics_->GetAttackLimit(0), c.attack) << int(c.setting);
        EXPECT_EQ(tactics_->GetMarkingCount(0), c.marking) << int(c.setting);
    }
    Tactic(1).settings[0] = 0;
    EXPECT_EQ(tactics_->GetAttackLimit(1), 2);  // eleven on the pitch
    Tactic(0).settings[2] = 0;
    EXPECT_EQ(tactics_->GetRunLimit(0), 4);
    // The stored order differs from the service's numbering here: stored entries 4, 5 and 3 are
    // settings 3, 4 and 5.
    Tactic(0).settings[4] = 4;  // setting 3
    EXPECT_EQ(tactics_->GetMarkingDistance(0), 25.0f);
    Tactic(0).settings[5] = 3;  // setting 4
    EXPECT_FLOAT_EQ(tactics_->GetSetting4Factor(0), 0.06f);
    Tactic(0).settings[3] = 4;  // setting 5: the whole penalty area less half the length
    EXPECT_FLOAT_EQ(tactics_->GetLineDepth(0), 10.2f - 31.8f);

    int32_t weights[38];
    Tactic(0).settings[0] = 2;
    Tactic(0).settings[1] = 2;
    tactics_->FillKindWeights(weights, 0);
    for (int32_t w : weights)
        EXPECT_EQ(w, 0);
    Tactic(0).settings[1] = 0;  // A +5, B -5
    Tactic(0).settings[0] = 1;  // C -5
    tactics_->FillKindWeights(weights, 0);
    // Index 1 is in A and C, so +5 and -5 cancel; index 5 is in B and C, so -5 counts twice.
    // Indexes 2, 0 and 13 each belong to a single changed group.
    EXPECT_EQ(weights[1], 0);
    EXPECT_EQ(weights[2], 5);
    EXPECT_EQ(weights[5], -10);
    EXPECT_EQ(weights[0], -5);
    EXPECT_EQ(weights[13], -5);

    // With setting 3 at 0 the pull leaves the position.
    Tactic(0).settings[4] = 0;
    const PkbBounds bounds{-31.8f, 31.8f, -19.8f, 19.8f};
    const PkbVec2 at{0.25f, -0.5f};
    // End 1 differs from possession end 0, so this runs the mirrored path instead of the early
    // return. The weight is 0, which leaves only the conversion to world coordinates and back to
    // check.
    const PkbVec2 pulled = tactics_->PullTowardBall(at, 0, 1, 0, PkbVec3{5.0f, 0.0f, 5.0f}, bounds);
    EXPECT_FLOAT_EQ(pulled.u, at.u);
    EXPECT_FLOAT_EQ(pulled.v, at.v);
}

}  // namespace
