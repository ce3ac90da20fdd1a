// Reaction cues: the cue table, count levels, chances and the condition cues of a play.
#include <gtest/gtest.h>

#include <vector>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbReactionCues.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/effect/PkbEffectService.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

class ScriptedDraws : public PkbRandom {
  public:
    uint32_t RandA(int32_t n) override {
        asked.push_back(n);
        return next < script.size() ? script[next++] : 0;
    }
    std::vector<uint32_t> script;
    std::vector<int32_t> asked;
    size_t next = 0;
};

}  // namespace

TEST(ReactionCues, TableLevelsAndChances) {
    EXPECT_EQ(PkbReactionCues::Row(6)->cls, 1);
    EXPECT_EQ(PkbReactionCues::Row(12)->reactions[0], 12);
    EXPECT_EQ(PkbReactionCues::Row(5)->minutes, 30);
    EXPECT_EQ(PkbReactionCues::Row(13), nullptr);
    struct Level {
        int32_t count, one, two;
    };
    const Level levels[] = {{0, 0, 0},       {1999, 0, 0},     {2000, 2, 3},
                            {39999, 12, 16}, {119999, 15, 20}, {120000, 0, 0}};
    for (const Level& l : levels) {
        EXPECT_EQ(PkbReactionCues::Level(1, l.count), l.one) << l.count;
        EXPECT_EQ(PkbReactionCues::Level(2, l.count), l.two) << l.count;
    }
    EXPECT_EQ(PkbReactionCues::PersonalityBonus(5, true), 20);
    EXPECT_EQ(PkbReactionCues::PersonalityBonus(-9, false), 20);
    EXPECT_EQ(PkbReactionCues::PersonalityBonus(0, true), 0);
    EXPECT_EQ(PkbReactionCues::Chance(90, 30, 20), 100);
    EXPECT_EQ(PkbReactionCues::Chance(-60, 30, 0), 0);

    // A chance of 100 fires on every draw, 0 on none; each call draws once.
    ScriptedDraws draws;
    draws.script = {0, 99, 50, 0, 99};
    EXPECT_TRUE(PkbReactionCues::Draw(&draws, 100));
    EXPECT_TRUE(PkbReactionCues::Draw(&draws, 100));
    EXPECT_FALSE(PkbReactionCues::Draw(&draws, 50));
    EXPECT_FALSE(PkbReactionCues::Draw(&draws, 0));
    EXPECT_FALSE(PkbReactionCues::Draw(&draws, 0));
    EXPECT_EQ(draws.asked, (std::vector<int32_t>(5, 100)));
}

TEST(ReactionCues, ABookedTiredPlayerGetsTheCardCue) {
    pkbfixtures::LoadedMatchWorld world;
    ASSERT_EQ(world.status(), 0);
    PkbSystem::InstallComponents();
    pkbfixtures::MatchData data;
    pkbfixtures::BuildMatchData(&data);
    PkbRandom random;
    PkbSystem system;
    ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
    PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
    ASSERT_TRUE(system.SetupMatch(setup));
    PkbMatchCore* core = system.GetMatchCore();
    PkbTeam* teams[2] = {core->GetTeam(0), core->GetTeam(1)};
    struct Case {
        int32_t slot;
        float stamina;
        bool booked;
        uint8_t code;
    };
    const Case cases[] = {
        {2, 0.1f, true, 12},   {3, 0.1f, false, 11}, {4, 0.3f, false, 10},
        {5, 0.5f, false, 255}, {6, 0.9f, true, 12},
    };
    for (int32_t slot = 0; slot < 11; ++slot)
        if (PkbPlayer* p = teams[0]->GetPlayerBySlot(slot))
            p->GetRecord()->stamina = PkbPlayer::kFullStamina;
    for (const Case& c : cases) {
        PkbPlayer* p = teams[0]->GetPlayerBySlot(c.slot);
        ASSERT_NE(p, nullptr);
        p->GetRecord()->stamina = c.stamina * PkbPlayer::kFullStamina;
        if (c.booked) {
            ASSERT_TRUE(core->GetStatistics()->AddLogEntry(
                {0, 0, 1, teams[0]->GetMemberOfSlot(c.slot), 0, -1}));
        }
    }
    PkbSnapshot record = PkbSnapshot::Template();
    record.teamOfSide[0] = 0;
    record.teamOfSide[1] = 1;
    PkbReactionCueBlock block;
    PkbReactionCues::Clear(&block);
    EXPECT_TRUE(PkbReactionCues::ConditionCues(&block, record, teams, core->GetStatistics()));
    for (const Case& c : cases) {
        EXPECT_EQ(block.entries[0][c.slot].second, c.code) << c.slot;
        EXPECT_EQ(block.linked[0][c.slot], c.code != 255 ? 1 : 0) << c.slot;
        EXPECT_EQ(block.entries[0][c.slot].first, 255);
    }
    EXPECT_EQ(block.team, (PkbPair{-1, -1}));

    // Playing the cues: the card cue starts reaction 12 (presentation class 10); low stamina
    // cues have no reaction; a player off the pitch gets nothing.
    auto* effects =
        dynamic_cast<PkbEffectService*>(system.GetRegistry().GetComponent(PkbEffectService::kId));
    ASSERT_NE(effects, nullptr);
    teams[0]->GetPlayerBySlot(6)->SetMatchState(5);
    int32_t started = effects->GetStartedCount();
    PkbReactionCues::StoreCues(block, record, teams, effects);
    ASSERT_EQ(effects->GetStartedCount(), started + 1);
    const PkbEffectService::Reaction* r = effects->GetStarted(effects->GetStartedCount() - 1);
    EXPECT_EQ(r->id, 12);
    EXPECT_EQ(r->presentationClass, 10);
    EXPECT_EQ(r->slot, 2);
    // A mood cue (class 0) sets the state for the row's minutes plus the value; codes 6 and 7
    // end the state of a player in state 3-5.
    PkbPlayer* p = teams[0]->GetPlayerBySlot(7);
    PkbReactionCues::PlayCue(p, effects, 2, 3, 0, record.teamOfSide, 7);
    EXPECT_EQ(p->GetStatus().status, 2);
    EXPECT_EQ(p->GetStatus().statusEnd, (3 + 15) * 1800.0f);
    EXPECT_EQ(effects->GetStarted(effects->GetStartedCount() - 1)->presentationClass, 9);
    p->ApplyStatusEvent({3, 0, 10}, 0);
    PkbReactionCues::PlayCue(p, effects, 6, 0, 0, record.teamOfSide, 7);
    EXPECT_EQ(p->GetStatus().status, 3);
    EXPECT_EQ(p->GetStatus().statusEnd, 0.0f);
    started = effects->GetStartedCount();
    PkbReactionCues::PlayCue(p, effects, 13, 0, 0, record.teamOfSide, 7);  // no such row
    EXPECT_EQ(effects->GetStartedCount(), started);
    system.End();
    for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
        PkbComponentRegistry::SetFactory(id, nullptr);
}
