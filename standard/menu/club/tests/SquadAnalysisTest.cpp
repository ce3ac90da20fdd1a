#include "standard/menu/club/SquadAnalysis.h"

#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimSeasonStart.h"

namespace {

class SquadAnalysisTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(archive_.status, 0);
        BuildSeasonStartState();
        squad_ = sim_state().own.squad;
    }
    LineupSet& Set() { return squad_.lineups[squad_.active_lineup & 1]; }
    LoadedArchive archive_;
    SquadRecord squad_;
};

TeamAnalysis Record(const uint8_t (&current)[6], const uint8_t (&potential)[6],
                    const uint8_t (&settings)[6], int32_t tactic) {
    TeamAnalysis t;
    std::memset(&t, 0, sizeof t);
    std::memcpy(t.current, current, 6);
    std::memcpy(t.potential, potential, 6);
    std::memcpy(t.settings, settings, 6);
    t.tacticId = tactic;
    return t;
}

// Sub-rating i maps to {100, 1}, {200, 1}, {500, 1}, {600, 1}, {300, 6} and {400, 8}; "none" to
// {400, 8}; 5 and none add the tactic id, 4 its first extreme setting.
TEST(TeamComments, IdsComeFromTheSubRatingPairs) {
    struct Case {
        uint8_t current[6];
        uint8_t potential[6];
        uint8_t settings[6];
        int32_t tactic;
        int32_t strong, growth, weak;
    };
    const Case cases[] = {
        // No extreme setting (every value 2): 4 is never a candidate.
        {{50, 40, 30, 20, 10, 60}, {51, 42, 33, 24, 99, 60}, {2, 2, 2, 2, 2, 2}, 3, 403, 600, 600},
        // Ties keep the first.
        {{70, 70, 70, 70, 70, 70}, {71, 71, 71, 71, 71, 71}, {2, 2, 2, 2, 2, 2}, 0, 100, 100, 100},
        {{10, 90, 20, 30, 40, 50}, {10, 90, 25, 30, 40, 50}, {2, 2, 2, 2, 2, 2}, 0, 200, 500, 100},
        // Setting 2 at 0: value 0 is extreme, so 4 is a candidate with offset 0.
        {{10, 20, 30, 40, 90, 50}, {10, 20, 30, 40, 99, 50}, {2, 2, 0, 2, 2, 2}, 1, 300, 300, 100},
        // Setting 1 at 4: value 2 (4 - s1) is 0, the first extreme is 2.
        {{10, 20, 30, 40, 90, 50}, {10, 20, 30, 40, 99, 50}, {2, 4, 2, 2, 2, 2}, 1, 302, 302, 100},
        // Every growth negative: none; nothing below 101: index 5.
        {{150, 150, 150, 150, 150, 160}, {1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2}, 7, 407, 407, 407},
    };
    for (const Case& c : cases) {
        const TeamAnalysis t = Record(c.current, c.potential, c.settings, c.tactic);
        EXPECT_EQ(t.StrongComment(), c.strong) << c.tactic;
        EXPECT_EQ(t.GrowthComment(), c.growth) << c.tactic;
        EXPECT_EQ(t.WeakComment(), c.weak) << c.tactic;
    }
}

TEST(TeamAdvice, IdsByFindingKindGroupGradeAndPlayerFinding) {
    struct Case {
        int32_t kind, group, grade, player;
        uint8_t level;
        int32_t advice;
    };
    const Case cases[] = {
        {1, 2, 4, 0, 30, 21004},  {1, 0, 1, 0, 30, 20001}, {1, 1, -1, 0, 30, 22002},
        {1, 3, -3, 0, 30, 23003}, {1, 4, 3, 0, 30, 24000}, {1, 5, 0, 0, 50, 25003},
        {2, 0, 1, 3, 30, 10014},  {2, 2, 2, 5, 30, 11007}, {2, 1, 3, 2, 30, 12001},
        {2, 8, -2, 0, 50, 18003}, {0, 9, 0, 0, 30, 30001}, {0, 9, 0, 0, 120, 30005},
    };
    for (const Case& c : cases) {
        TeamAnalysis t;
        std::memset(&t, 0, sizeof t);
        std::memset(t.current, c.level, 6);
        t.findingKind = c.kind;
        t.findingGroup = c.group;
        t.findingGrade = c.grade;
        t.playerFinding = c.player;
        EXPECT_EQ(t.AdviceId(), c.advice) << c.kind << "/" << c.group << "/" << c.grade;
    }
}

TEST_F(SquadAnalysisTest, TheFullSquadIsAnalysedAndAnEmptyLineUpHasLevelZero) {
    TeamAnalysis t;
    TeamAnalysis::Compute(t, squad_);
    EXPECT_EQ(t.valid, 1);
    EXPECT_EQ(t.filledStarters, 11);
    uint8_t mean[6];
    sim_lineup_mean_ratings(mean, squad_);
    int32_t sum = 0;
    for (uint8_t v : mean) {
        sum += v;
    }
    EXPECT_EQ(t.squadLevel, sum * 11 / 11 / 6);
    EXPECT_EQ(0, std::memcmp(t.seasonStart, sim_state().own.year_start_ratings, 6));
    EXPECT_EQ(t.tacticId, sim_active_tactic(squad_).formation_id);
    EXPECT_GE(t.findingKind, 0);
    EXPECT_LE(t.findingKind, 2);

    for (int32_t& s : Set().starters) {
        s = -1;
    }
    TeamAnalysis::Compute(t, squad_);
    EXPECT_EQ(t.filledStarters, 0);
    EXPECT_EQ(t.squadLevel, 0);
    for (int32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(t.projected[k], 0);
        EXPECT_EQ(t.potential[k], 0);
    }
}

// A group with starters but nobody on the bench grades 4 in T1; the earliest such group wins.
TEST_F(SquadAnalysisTest, AnEmptyBenchGradesItsGroupFour) {
    for (int32_t& b : Set().bench) {
        b = -1;
    }
    int32_t firstGroup = 9;
    for (int32_t s : Set().starters) {
        if (s >= 0) {
            const int32_t g = sim_position_group(squad_.members[s].position);
            firstGroup = g < firstGroup ? g : firstGroup;
        }
    }
    TeamAnalysis t;
    TeamAnalysis::Compute(t, squad_);
    if (t.findingKind == 1) {
        EXPECT_EQ(t.findingGrade, 4);
        EXPECT_EQ(t.findingGroup, firstGroup);
    } else {
        EXPECT_EQ(t.findingKind, 2);  // only a weak starter group overrides it
        EXPECT_GT(t.findingGrade, 0);
        EXPECT_GE(t.findingSlot, 0);
        EXPECT_EQ(t.findingPlayer.valid, 1);
    }
}

TEST_F(SquadAnalysisTest, PlayerCommentsFallBackToTheMeanBand) {
    const int32_t slot = Set().starters[5];
    ASSERT_GE(slot, 0);
    SquadMember m = squad_.members[slot];
    struct Case {
        uint8_t value;
        int32_t band;
    };
    // All counted parameters equal: best and lowest tie, so the mean band shows.
    for (const Case& c : {Case{120, 5}, Case{30, 1}, Case{20, 0}, Case{59, 3}}) {
        std::memset(m.params, c.value, 25);
        std::memset(m.base_params, c.value, 25);
        PlayerAnalysis a;
        PlayerAnalysis::Compute(a, squad_, m, slot);
        ASSERT_EQ(a.valid, 1);
        EXPECT_GT(a.entryCount, 0);
        EXPECT_FLOAT_EQ(a.mean, c.value);
        EXPECT_EQ(a.BestComment(), 2600 + c.band);
        EXPECT_EQ(a.WeakComment(), 2600 + c.band);
        EXPECT_EQ(a.RoomComment(), 2600);  // no room left
    }
    // A clear best, lowest and room.
    std::memset(m.params, 50, 25);
    std::memset(m.base_params, 60, 25);
    m.params[19] = 90;  // rows 19, 20, 22 and 24 count for every group
    m.params[20] = 10;
    m.base_params[22] = 120;  // room 70, above row 20's 50
    PlayerAnalysis a;
    PlayerAnalysis::Compute(a, squad_, m, -1);
    EXPECT_EQ(a.BestComment(), 2000);
    EXPECT_EQ(a.WeakComment(), 2100);
    EXPECT_EQ(a.RoomComment(), 2300);
    EXPECT_EQ(a.slotValue, 0);
    for (uint8_t r : a.recorded) {
        EXPECT_EQ(r, 0);
    }
    EXPECT_EQ(a.stateFinding, 0);
}

TEST_F(SquadAnalysisTest, StateCommentsByFindingTypeAndAge) {
    PlayerAnalysis a;
    std::memset(&a, 0, sizeof a);
    EXPECT_EQ(a.StateCommentId(), 0);  // not valid
    a.valid = 1;
    struct Case {
        int32_t finding, type, age, phase, id;
    };
    const Case cases[] = {
        {0, 0, 17, 0, 100},   {0, 2, 22, 0, 302},   {0, 7, 46, 0, 809},   {0, 8, 20, 0, 0},
        {1, 0, 20, 0, 10000}, {2, 0, 20, 0, 3000},  {9, 0, 20, 1, 2000},  {9, 0, 20, 2, 2001},
        {10, 0, 20, 0, 1000}, {10, 0, 20, 1, 1001}, {10, 0, 20, 2, 1002}, {12, 0, 20, 0, 3001},
    };
    for (const Case& c : cases) {
        a.stateFinding = c.finding;
        a.type = c.type;
        a.age = static_cast<uint8_t>(c.age);
        a.growthPhase = c.phase;
        EXPECT_EQ(a.StateCommentId(), c.id) << c.finding << "/" << c.type << "/" << c.age;
    }
}

}  // namespace

namespace {

// The league of the own division: its round count less the rounds the club has played, or the
// league's count for a club that does not play in it.
TEST_F(SquadAnalysisTest, TheProjectionCountsTheMatchdaysTheDivisionHasLeft) {
    const int32_t division = sim_own_club_division();
    LeagueBlock* block = sim_league_block_at(0);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0, sizeof *block);
    block->competition = division;
    const int32_t club = squad_.club_id;
    const int32_t clubs[4] = {club, 501, 502, 503};
    std::memcpy(block->clubs, clubs, sizeof clubs);
    const int32_t rounds = sim_league_round_count(block);
    ASSERT_GE(rounds, 3);
    // Rounds 0 and 2 played, round 1's fixture without a result, round 3 another pair's.
    for (int32_t r = 0; r < 4; ++r) {
        FixtureRecord* f = sim_league_fixture(block, r, 0);
        f->home = r == 3 ? 501 : club;
        f->away = 502;
        f->outcome = r == 1 ? 0 : 2;
    }
    EXPECT_EQ(AnalysisMatchdaysLeft(club), rounds - 2);
    // A club outside the league, or a league of another competition: the division's count.
    EXPECT_EQ(AnalysisMatchdaysLeft(777), sim_league_round_count_of(division));
    block->competition = division == 1 ? 2 : 1;
    EXPECT_EQ(AnalysisMatchdaysLeft(club), sim_league_round_count_of(division));
}

// State finding 5: a queued event of category 2 whose type's second value is 10 names him.
TEST_F(SquadAnalysisTest, AQueuedEventNamingTheMemberGivesStateFindingFive) {
    const int32_t slot = Set().starters[0];
    SquadMember member = squad_.members[slot];
    member.flags &= ~(1u << 18);
    member.match_bytes[0] = member.match_bytes[1] = 0;
    PlayerAnalysis before;
    PlayerAnalysis::Compute(before, squad_, member, slot);
    ASSERT_LT(before.stateFinding, 5);
    constexpr int32_t kType = 40;
    auto* type = const_cast<EventTypeMaster*>(sim_event_type_master(kType));
    ASSERT_NE(type, nullptr);
    type->category = 2;
    type->presentation_kind = 10;
    SimEvent e = {};
    e.type = kType;
    e.subject = member.player_id + 1;
    sim_post_event(e);
    PlayerAnalysis other;
    PlayerAnalysis::Compute(other, squad_, member, slot);
    EXPECT_EQ(other.stateFinding, before.stateFinding);  // names another player
    e.subject = member.player_id;
    sim_post_event(e);
    PlayerAnalysis named;
    PlayerAnalysis::Compute(named, squad_, member, slot);
    EXPECT_EQ(named.stateFinding, 5);
    type->presentation_kind = 9;
    PlayerAnalysis kind9;
    PlayerAnalysis::Compute(kind9, squad_, member, slot);
    EXPECT_EQ(kind9.stateFinding, before.stateFinding);
}

}  // namespace
