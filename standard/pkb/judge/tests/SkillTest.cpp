#include <gtest/gtest.h>

#include <vector>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/judge/PkbSkillSystem.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

// A skill plan of a motion.
PkbSkillPlan PlanOf(int16_t motion) {
    PkbSkillPlan plan{};
    plan.motion = motion;
    return plan;
}

// Answers integer draws from a script and records their bounds.
class ScriptedRandom : public PkbRandom {
  public:
    uint32_t RandA(int32_t n) override {
        bounds.push_back(n);
        const uint32_t v = ints.empty() ? 0 : ints.front();
        if (!ints.empty())
            ints.erase(ints.begin());
        return v;
    }
    std::vector<uint32_t> ints;
    std::vector<int32_t> bounds;
};

constexpr uint32_t kFlag18 = 1u << 18;
constexpr uint32_t kFlag27 = 1u << 27;

class Skills : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data_);
        ASSERT_TRUE(system_.Start(0, nullptr, nullptr, &random_, 0, 0));
        PkbMatchSetup setup{
            &data_.info, {{0, 0, &data_.squads[0]}, {1, 1, &data_.squads[1]}}, 1, 0};
        ASSERT_TRUE(system_.SetupMatch(setup));
        core_ = dynamic_cast<PkbMatchCore*>(system_.GetRegistry().GetComponent(PkbMatchCore::kId));
        skills_ = dynamic_cast<PkbSkillSystem*>(system_.GetRegistry().GetComponent(18));
        ASSERT_NE(skills_, nullptr);
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t slot = 0; slot < 11; ++slot)
                core_->GetTeam(side)->GetPlayerBySlot(slot)->Recompute();
    }
    void TearDown() override {
        PkbSkillSystem::SetTables(PkbSkillSystem::ShippedTables());
        system_.End();
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }
    PkbPlayer* Player(int32_t side, int32_t slot) {
        return core_->GetTeam(side)->GetPlayerBySlot(slot);
    }
    void SetCondition(PkbPlayer* p, int32_t word, uint32_t flags) {
        p->GetMember()->mood = word;
        p->GetMember()->flags = (p->GetMember()->flags & ~(kFlag18 | kFlag27)) | flags;
    }
    PkbSkillRequest Request(int32_t skill, int8_t role) {
        PkbSkillRequest r;
        r.skill = skill;
        r.role = role;
        r.list = list_;
        r.motion = 10;
        r.variant = 0;
        return r;
    }

    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data_;
    ScriptedRandom random_;
    PkbSystem system_;
    PkbMatchCore* core_ = nullptr;
    PkbSkillSystem* skills_ = nullptr;
    int32_t list_[8][2] = {{-1, 0}, {0, 2}, {-1, 0}, {-1, 0}, {1, 5}, {-1, 0}, {-1, 0}, {-1, 0}};
    PkbSkillCandidate table_[2][5] = {};
};

TEST_F(Skills, TriggerChanceAndTheRoll) {
    // Level 3, condition word 4 and flag 27: min(0.3 x 1.5 + 0.2, 1) = 0.65.
    PkbPlayer* p = Player(0, 2);
    SetCondition(p, 4, kFlag27);
    EXPECT_FLOAT_EQ(PkbSkillSystem::TriggerChance(PkbSkillSystem::GetSkill(7), *p), 0.65f);
    table_[0][0] = {1, 7, 1, PlanOf(321)};
    PkbSkillChoiceRequest request{10, list_, {0, 1}, table_};
    struct Case {
        uint32_t roll;
        bool fires;
    };
    for (const Case& c : {Case{6500, true}, Case{6501, false}}) {
        random_.ints = {c.roll, 41};
        random_.bounds.clear();
        int32_t primary, primaryRole, secondary, secondaryRole;
        const PkbSkillPlan* plan =
            skills_->ChooseSkill(&primary, &primaryRole, &secondary, &secondaryRole, request, 0);
        if (c.fires) {
            EXPECT_EQ(random_.bounds, (std::vector<int32_t>{10000, 100}));
            ASSERT_NE(plan, nullptr);
            EXPECT_EQ(plan->motion, 321);
            EXPECT_EQ(primary, 7);
            EXPECT_EQ(primaryRole, 1);
            EXPECT_EQ(secondary, -1);
        } else {
            EXPECT_EQ(random_.bounds, (std::vector<int32_t>{10000}));
            EXPECT_EQ(plan, nullptr);
            EXPECT_EQ(primary, -1);
        }
    }
    // Flag 18 with condition word 1: 0.15 - 0.3, held at 0; a roll of 0 does not exceed it.
    SetCondition(p, 1, kFlag18);
    EXPECT_EQ(PkbSkillSystem::TriggerChance(PkbSkillSystem::GetSkill(7), *p), 0.0f);
    // A condition word or a skill id without a row is no skill: no draw at all.
    for (int32_t word : {5, -1}) {
        SetCondition(p, word, 0);
        random_.bounds.clear();
        int32_t a, b, c, d;
        EXPECT_EQ(skills_->ChooseSkill(&a, &b, &c, &d, request, 0), nullptr);
        EXPECT_TRUE(random_.bounds.empty()) << word;
    }
    SetCondition(p, 4, 0);
    for (int32_t skill : {52, -1, 255}) {
        table_[0][0].skill = skill;
        random_.bounds.clear();
        int32_t a, b, c, d;
        EXPECT_EQ(skills_->ChooseSkill(&a, &b, &c, &d, request, 0), nullptr);
        EXPECT_TRUE(random_.bounds.empty()) << skill;
    }
}

TEST_F(Skills, PrimaryAndSecondaryChoice) {
    for (int32_t slot : {2, 3})
        SetCondition(Player(0, slot), 4, kFlag27);
    SetCondition(Player(1, 5), 4, kFlag27);
    list_[2][0] = 0;
    list_[2][1] = 3;
    // Two fired skills of the acting side: the larger k is primary; equal k keeps the first.
    table_[0][0] = {1, 7, 1, PlanOf(100)};
    table_[0][1] = {1, 8, 2, PlanOf(200)};
    PkbSkillChoiceRequest request{10, list_, {0, 1}, table_};
    int32_t primary, primaryRole, secondary, secondaryRole;
    random_.ints = {0, 10, 0, 30};
    const PkbSkillPlan* plan =
        skills_->ChooseSkill(&primary, &primaryRole, &secondary, &secondaryRole, request, 0);
    EXPECT_EQ(primary, 8);
    EXPECT_EQ(plan->motion, 200);
    random_.ints = {0, 30, 0, 30};
    plan = skills_->ChooseSkill(&primary, &primaryRole, &secondary, &secondaryRole, request, 0);
    EXPECT_EQ(primary, 7);
    EXPECT_EQ(plan->motion, 100);
    // The first fired skill is of the side not acting: a later larger k is only secondary.
    table_[0][1] = {};
    table_[1][0] = {1, 9, 4, PlanOf(300)};
    random_.ints = {0, 10, 0, 50};
    plan = skills_->ChooseSkill(&primary, &primaryRole, &secondary, &secondaryRole, request, 1);
    EXPECT_EQ(primary, 7);
    EXPECT_EQ(secondary, 9);
    EXPECT_EQ(secondaryRole, 4);
    EXPECT_EQ(plan->motion, 100);
    // Skill 18 is always secondary and its plan becomes the chosen one.
    table_[1][0] = {1, 18, 4, PlanOf(400)};
    random_.ints = {0, 10, 0, 1};
    plan = skills_->ChooseSkill(&primary, &primaryRole, &secondary, &secondaryRole, request, 0);
    EXPECT_EQ(primary, 7);
    EXPECT_EQ(secondary, 18);
    EXPECT_EQ(plan->motion, 400);
}

TEST_F(Skills, BoostInSlot8AndItsClearing) {
    // Skill 1 raises affectable parameter 2 by 50 percent of what is left to 100.
    PkbPlayer* p = Player(0, 2);
    p->GetRecord()->baseParams[2] = 60;
    p->SetSlotModifier(8, 5, 2, 0);
    p->SetSlotModifier(11, 5, 1, 0);
    p->RecomputeParams();
    p->SetSlotModifier(8, 5, 2, 0);
    const int32_t before = p->GetParam(2);
    EXPECT_EQ(skills_->ApplySkill(Request(1, 1)), 1);
    EXPECT_EQ(p->GetRecord()->modifiers[8][5], 0);   // skills use slot 8
    EXPECT_EQ(p->GetRecord()->modifiers[11][5], 1);  // tactics' slot untouched
    EXPECT_EQ(p->GetParam(2), before + (100 - before) * 50 / 100);
    EXPECT_EQ(before, 60);
    EXPECT_EQ(p->GetParam(2), 80);
    // A boost set by another skill goes too: clearing removes all of them.
    EXPECT_EQ(skills_->ApplySkill(Request(9, 1)), 1);  // parameter 3 by 40
    EXPECT_GT(p->GetRecord()->boost[3], 0);
    EXPECT_EQ(skills_->ClearSkill(Request(1, 1)), 1);
    for (int8_t b : p->GetRecord()->boost)
        EXPECT_EQ(b, 0);
    EXPECT_EQ(p->GetParam(2), before);
}

TEST_F(Skills, RefusalsAndRowsThatDoNothing) {
    PkbSkillRequest r = Request(1, 1);
    r.list = nullptr;
    EXPECT_EQ(skills_->ApplySkill(r), 0);
    r = Request(1, 1);
    r.motion = 1148;
    EXPECT_EQ(skills_->ApplySkill(r), 0);
    r = Request(1, 1);
    r.variant = 4;
    EXPECT_EQ(skills_->ClearSkill(r), 0);
    EXPECT_EQ(skills_->ApplySkill(Request(28, -1)), 1);
    EXPECT_EQ(skills_->ApplySkill(Request(1, -1)), 0);
    PkbPlayer* p = Player(0, 2);
    const int32_t before = p->GetParam(2);
    // A skill id outside the table is no skill; an effect row with enable byte -1 is skipped.
    EXPECT_EQ(skills_->ApplySkill(Request(52, 1)), 1);
    EXPECT_EQ(p->GetParam(2), before);
    const PkbSkillTables shipped = PkbSkillSystem::ShippedTables();
    std::vector<PkbEffectRow> effects(shipped.effects.rows, shipped.effects.rows + 261);
    effects[PkbSkillSystem::GetSkill(1)->effects[0]].enable = -1;
    PkbSkillSystem::SetTables({shipped.skills, {261, effects.data()}, shipped.boosts});
    EXPECT_EQ(skills_->ApplySkill(Request(1, 1)), 1);
    EXPECT_EQ(p->GetParam(2), before);
}

TEST_F(Skills, EffectModeHandsTheEffectToComponent21) {
    // Skill 1's effect row named with code 0: selector 1 (the acting player), boost row 56
    // (instruction 0 up by 1, a lasting change in this mode).
    const PkbSkillTables shipped = PkbSkillSystem::ShippedTables();
    std::vector<PkbEffectRow> effects(shipped.effects.rows, shipped.effects.rows + 261);
    effects[PkbSkillSystem::GetSkill(1)->effects[0]].code = 0;
    PkbSkillSystem::SetTables({shipped.skills, {261, effects.data()}, shipped.boosts});
    PkbPlayer* p = Player(0, 2);
    PkbPlayer* other = Player(1, 5);
    p->GetRecord()->instruction[0] = 2;
    other->GetRecord()->instruction[0] = 2;
    EXPECT_EQ(skills_->ApplySkillEffect(Request(1, 1)), 1);
    EXPECT_EQ(p->GetRecord()->instruction[0], 3);
    EXPECT_EQ(other->GetRecord()->instruction[0], 2);
    EXPECT_EQ(p->GetRecord()->modifiers[8][0], 0);
    // The player of role 4 is the acting participant of another request.
    EXPECT_EQ(skills_->ApplySkillEffect(Request(1, 4)), 1);
    EXPECT_EQ(other->GetRecord()->instruction[0], 3);
}

}  // namespace
