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

namespace {

// A match of the fixture squads, set up but not started, for the cue producers.
class CueProducers : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data_);
        ASSERT_TRUE(system_.Start(0, nullptr, nullptr, &random_, 0, 0));
        PkbMatchSetup setup{
            &data_.info, {{0, 0, &data_.squads[0]}, {1, 1, &data_.squads[1]}}, 1, 0};
        ASSERT_TRUE(system_.SetupMatch(setup));
        core_ = system_.GetMatchCore();
        for (int32_t t = 0; t < 2; ++t) {
            c_.teams[t] = core_->GetTeam(t);
            c_.states[t] = core_->GetTeamState(t);
        }
        c_.clock = core_->GetClock();
        c_.random = &draws_;
        record_ = PkbSnapshot::Template();
        record_.teamOfSide[0] = 0;
        record_.teamOfSide[1] = 1;
        c_.record = &record_;
        effects_ = dynamic_cast<PkbEffectService*>(
            system_.GetRegistry().GetComponent(PkbEffectService::kId));
        ASSERT_NE(effects_, nullptr);
    }
    void TearDown() override {
        system_.End();
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }
    // The chosen play: play 0 (category 0, its key actor is role 1) by side 0's player in the
    // slot, at a match minute (second half from minute 45).
    void ChoosePlay(int32_t slot, int32_t minute, float seconds = 0.0f) {
        record_.plans.current = 0;
        record_.plans.count = 1;
        record_.plans.plans[0] = kPkbEmptyPlan;
        record_.plans.plans[0].first.play = 0;
        record_.choice.roles[1] = {0, slot};
        record_.period.period = minute >= 45 ? 1 : 0;
        record_.period.time =
            static_cast<float>((minute - (minute >= 45 ? 45 : 0)) * 1800) + seconds * 30.0f;
    }
    int32_t CountSecond(int32_t side, uint8_t code) const {
        int32_t n = 0;
        for (int32_t slot = 0; slot < 11; ++slot)
            n += (block_.linked[side][slot] != 0 && block_.entries[side][slot].second == code);
        return n;
    }

    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data_;
    PkbRandom random_;
    ScriptedDraws draws_;
    PkbSystem system_;
    PkbMatchCore* core_ = nullptr;
    PkbSnapshot record_;
    PkbReactionCues::Context c_{};
    PkbReactionCueBlock block_{};
    PkbEffectService* effects_ = nullptr;
};

}  // namespace

TEST_F(CueProducers, TheLateLiftComesOncePerKeyActorAfterMinute69) {
    const int32_t role0 = c_.states[0]->GetRoleSlot(0);
    const int32_t other = role0 == 3 ? 4 : 3;
    for (int32_t slot : {role0, other}) {
        PkbPlayer* p = c_.teams[0]->GetPlayerBySlot(slot);
        ASSERT_NE(p, nullptr);
        p->GetRecord()->curParams[27] = 5;  // no late bonus: the chance is the base 30
        p->GetMember()->age = 25;           // no veteran's lift
    }
    int32_t onPitch = 0;
    for (int32_t slot = 0; slot < 11; ++slot) {
        const PkbPlayer* p = c_.teams[0]->GetPlayerBySlot(slot);
        onPitch += p != nullptr && p->GetMatchState() == 2;
    }
    struct Case {
        int32_t slot, minute;
        float seconds;
        uint32_t draw;
        bool lift;
    };
    const Case cases[] = {
        {role0, 69, 59.0f, 0, false},  // minute 69 is not late yet
        {other, 80, 0.0f, 0, false},   // not his team's role-0 player
        {role0, 70, 0.0f, 30, false},  // a draw of 30 misses the chance of 30
        {role0, 70, 0.0f, 29, true},   // the lift, to every player of his team on the pitch
        {role0, 85, 0.0f, 0, false},   // once per match
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << k.slot << " minute " << k.minute);
        PkbReactionCues::Clear(&block_);
        ChoosePlay(k.slot, k.minute, k.seconds);
        draws_.script = {k.draw};
        draws_.next = 0;
        EXPECT_EQ(PkbReactionCues::TeamMomentCues(&block_, c_), k.lift);
        EXPECT_EQ(draws_.next, 1u);  // one draw, whatever follows
        EXPECT_EQ(CountSecond(0, 6), k.lift ? onPitch : 0);
        EXPECT_EQ(CountSecond(1, 6), 0);
        EXPECT_EQ(block_.team, k.lift ? (PkbPair{0, role0}) : (PkbPair{-1, -1}));
    }
    // Without a key actor (no chosen plan) nothing is drawn.
    record_.plans.current = -1;
    draws_.next = 0;
    EXPECT_FALSE(PkbReactionCues::TeamMomentCues(&block_, c_));
    EXPECT_EQ(draws_.next, 0u);
}

TEST_F(CueProducers, AVeteransLiftNeedsAPlayerInAMood) {
    const int32_t slot = c_.states[0]->GetRoleSlot(0) == 3 ? 4 : 3;
    PkbPlayer* p = c_.teams[0]->GetPlayerBySlot(slot);
    ASSERT_NE(p, nullptr);
    p->GetMember()->age = 33;
    ChoosePlay(slot, 30);
    draws_.script = {0, 0};
    PkbReactionCues::Clear(&block_);
    EXPECT_FALSE(PkbReactionCues::TeamMomentCues(&block_, c_));  // nobody in a mood
    c_.teams[0]->GetPlayerBySlot(slot == 3 ? 5 : 3)->ApplyStatusEvent({4, 0, 10}, 0);
    EXPECT_TRUE(PkbReactionCues::TeamMomentCues(&block_, c_));
    EXPECT_GT(CountSecond(0, 7), 0);
}

TEST_F(CueProducers, StoppageAndPlayerCuesPlayTheStoppageCuesTwice) {
    // A stoppage of code 4: team 0's draw below level C + 15 gives its players code 8; each of
    // them then takes rule 3 (calm, code 8) and its mood cue 0.
    record_.deadBall.code = 4;
    int32_t onPitch = 0;
    for (int32_t slot = 0; slot < 11; ++slot) {
        const PkbPlayer* p = c_.teams[0]->GetPlayerBySlot(slot);
        onPitch += p != nullptr && p->GetMatchState() == 2;
    }
    ASSERT_GT(onPitch, 0);
    draws_.script.assign(1 + onPitch, 0);
    PkbReactionCues::Clear(&block_);
    const int32_t started = effects_->GetStartedCount();
    PkbReactionCues::Collect(&block_, c_, core_->GetStatistics(), effects_);
    EXPECT_EQ(draws_.next, static_cast<size_t>(1 + onPitch));
    // Reaction 8 once for the stoppage producer and again with the player producer's
    // reaction 0: three per player.
    EXPECT_EQ(effects_->GetStartedCount() - started, 3 * onPitch);
    EXPECT_EQ(CountSecond(0, 0), onPitch);
    for (int32_t slot = 0; slot < 11; ++slot) {
        const PkbPlayer* p = c_.teams[0]->GetPlayerBySlot(slot);
        if (p == nullptr || p->GetMatchState() != 2)
            continue;
        EXPECT_EQ(block_.entries[0][slot].first, 8);
        // Mood 0 for level A of team 0 (first count 12000: 6) plus the row's 15 minutes.
        EXPECT_EQ(block_.entries[0][slot].value, 6);
        EXPECT_EQ(p->GetStatus().status, 0);
        EXPECT_EQ(p->GetStatus().statusEnd, (6 + 15) * 1800.0f);
    }
}

TEST_F(CueProducers, CountLevelsComeFromTheMatchInformation) {
    // The fixture's counts: team 0 12000 and 6000, team 1 8000 and 3000.
    EXPECT_EQ(PkbReactionCues::LevelA(c_.clock, 0), 6);
    EXPECT_EQ(PkbReactionCues::LevelB(c_.clock, 0), 4);
    EXPECT_EQ(PkbReactionCues::LevelC(c_.clock, 0), 7);
    EXPECT_EQ(PkbReactionCues::LevelA(c_.clock, 1), 4);
    EXPECT_EQ(PkbReactionCues::LevelB(c_.clock, 1), 2);
    EXPECT_EQ(PkbReactionCues::LevelC(c_.clock, 5), 5);  // any nonzero team is team 1
    data_.info.counts[0][0] = 120000;
    EXPECT_EQ(PkbReactionCues::LevelA(c_.clock, 0), 0);
}
