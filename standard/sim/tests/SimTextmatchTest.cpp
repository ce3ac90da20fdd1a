/*
 * Plays whole text matches between two prepared squads and checks the result block they fill.
 * Constant draw sources make a match fully predictable, while seeded streams give varied matches
 * that are held to limits and must repeat byte for byte. A match also changes the squads it is
 * given, so the squads are prepared again before each run that is to be compared. The draw source
 * is global and is put back after each test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_textmatch.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

// A constant draw makes every random choice fall the same way, so exact results can be expected.
uint32_t Zero() {
    return 0;
}
uint32_t One() {
    return 1;
}

// The loaded world must report status 0 before the squads are built. Each test gets its own world
// and data, so changes made by a match do not carry over.
class TextMatch : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        pkbfixtures::BuildMatchData(&data);
    }
    // The draw source outlives the fixture; left in place, it would make the seeded matches ignore
    // their seeds.
    void TearDown() override { sim_textmatch_set_draw_source(nullptr); }
    // Slot i = entry i, the keeper at starter 0, then four defenders, four midfielders and two
    // forwards; starters on the pitch, the bench on the bench, fatigue 50.
    void PlainSquads() {
        // Indexed by starter number: position 0 once, 2 and 6 four times each, and 11 twice.
        static const int32_t kPositions[11] = {0, 2, 2, 2, 2, 6, 6, 6, 6, 11, 11};
        for (SquadRecord& squad : data.squads) {
            LineupSet& set = squad.lineups[squad.active_lineup];
            for (int32_t k = 0; k < 11; ++k)
                set.starters[k] = k;
            // Bench entries 0 to 11 hold slots 11 to 22, so with the starters each of the 23
            // members is in the line-up exactly once.
            for (int32_t k = 0; k < 12; ++k)
                set.bench[k] = 11 + k;
            for (int32_t m = 0; m < 23; ++m) {
                SquadMember& member = squad.members[m];
                // Bench positions repeat the outfield entries: slot 11 takes index 1, slot 20
                // index 10, and slot 21 wraps to index 1. No bench member gets the keeper's
                // position 0.
                member.position = m < 11 ? kPositions[m] : kPositions[1 + (m - 11) % 10];
                // State 2 is on the pitch and 1 on the bench; a member taken off during play ends
                // with 3.
                member.match_state = m < 11 ? 2 : 1;
                member.fatigue = 50;
            }
        }
    }
    MatchResultBlock Play(const uint8_t* rules) {
        MatchResultBlock block;
        // The filler is neither zero nor a likely result, so a field that the match leaves
        // unwritten fails the checks for zero.
        std::memset(&block, 0x77, sizeof block);
        sim_textmatch_play(&block, &data.squads[0], &data.squads[1], rules, 0, 0, 0);
        return block;
    }

    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data;
};

TEST_F(TextMatch, ZeroDrawsGiveAGoallessMatch) {
    sim_textmatch_set_draw_source(Zero);
    PlainSquads();
    // Bytes 5 and 6 allow extra time and a shoot-out. Byte 3 stays 0, so the tie has one leg and a
    // level score must be settled in this match.
    const uint8_t cupRules[8] = {0, 0, 0, 0, 0, 1, 1, 0};
    const uint8_t leagueRules[8] = {};
    for (const uint8_t* rules : {cupRules, leagueRules}) {
        const bool cup = rules == cupRules;
        // The previous pass has already played with these squads, so line-up states and fatigue
        // are set again.
        PlainSquads();
        const MatchResultBlock b = Play(rules);
        for (int32_t s = 0; s < 2; ++s) {
            const MatchResultSide& side = b.sides[s];
            for (uint8_t g : side.periodGoals)
                EXPECT_EQ(g, 0);
            // With all draws zero the shoot-out ends 1-0 for side 0; the league match has none.
            EXPECT_EQ(side.shootoutGoals, cup && s == 0 ? 1 : 0) << s;
            EXPECT_EQ(side.possession, s == 0 ? 20 : 80);
            EXPECT_EQ(side.clubId, data.squads[s].club_id);
            const int32_t counters[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
            for (int32_t k = 0; k < 9; ++k)
                EXPECT_EQ(side.counters[k], counters[k]) << k;
            EXPECT_EQ(side.assistedGoals, 0);
            EXPECT_EQ(side.possessionCounters[0], 35);
            EXPECT_EQ(side.possessionCounters[1], 5);
            EXPECT_EQ(side.possessionCounters[2], 10);
            // Winning the shoot-out lifts side 0's keeper from 60 to 65; the other ratings are the
            // same in both matches.
            const int32_t keeper = cup ? (s == 0 ? 65 : 60) : 60;
            const int32_t lines[11] = {keeper, 60, 60, 60, 60, 55, 55, 55, 55, 55, 55};
            for (int32_t m = 0; m < 23; ++m) {
                const MatchResultPlayer& p = side.players[m];
                EXPECT_EQ(p.playerId, data.squads[s].members[m].player_id);
                EXPECT_EQ(p.role, m < 11 ? 2 : 1);
                // Extra time adds 30 minutes to the 90 for each starter, and nobody comes on from
                // the bench.
                EXPECT_EQ(p.minutes, m < 11 ? (cup ? 120 : 90) : 0) << m;
                EXPECT_EQ(p.rating, m < 11 ? lines[m] : 0) << s << " " << m;
                EXPECT_EQ(p.goals + p.conceded + p.assists, 0);
            }
        }
        for (const MatchResultEvent& e : b.events)
            EXPECT_EQ(e.type, 0);
        // Left for the season to fill.
        EXPECT_EQ(b.competition, 0);
        EXPECT_EQ(b.outcome, 0);
        EXPECT_EQ(b.extraTime, 0);
        EXPECT_EQ(b.shootout, 0);
        // The block does not carry these two facts, so they are asked for separately, before
        // another match is played.
        EXPECT_EQ(sim_textmatch_played_extra_time(), cup);
        EXPECT_EQ(sim_textmatch_played_shootout(), cup);
        // The fixture processing's run of the match fills them.
        PlainSquads();
        MatchResultBlock viaSeason;
        const int32_t firstLeg[2] = {0, 0};
        sim_run_text_match(&viaSeason, &data.squads[0], &data.squads[1], rules, 0, firstLeg);
        EXPECT_EQ(viaSeason.extraTime, cup ? 1 : 0);
        EXPECT_EQ(viaSeason.shootout, cup ? 1 : 0);
        EXPECT_EQ(viaSeason.sides[0].shootoutGoals, cup ? 1 : 0);
    }
}

TEST_F(TextMatch, SeededMatchesStayInTheirLimitsAndRepeat) {
    const uint8_t rules[8] = {0, 0, 0, 0, 0, 1, 1, 0};
    int32_t seen[5] = {};  // events by type over all seeds
    int32_t extraTime = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        MatchResultBlock runs[2];
        // Both runs need the squads rebuilt and the stream reseeded, because a match alters the
        // first and advances the second.
        for (MatchResultBlock& run : runs) {
            pkbfixtures::BuildMatchData(&data);  // the line-up whose slots are not the identity
            RandomStreams::Seed(1, seed);
            run = Play(rules);
        }
        ASSERT_EQ(std::memcmp(&runs[0], &runs[1], sizeof runs[0]), 0) << seed;
        const MatchResultBlock& b = runs[0];
        int32_t subs[2] = {};
        int32_t goals[2] = {};
        for (const MatchResultEvent& e : b.events) {
            // Type 0 marks an empty event entry, which the counts below skip.
            ASSERT_TRUE(e.type >= 0 && e.type <= 4);
            if (e.type == 0)
                continue;
            ++seen[e.type];
            ASSERT_TRUE(e.side == 0 || e.side == 1);
            if (e.type == 3) {
                ++subs[e.side];
                EXPECT_GE(e.minute, 45) << seed;
            }
            goals[e.side] += e.type == 1;
            if (e.type == 1) {
                // The detail word of a goal must never name the scorer himself.
                EXPECT_NE(e.DetailWord(), e.player) << seed;
            }
        }
        for (int32_t s = 0; s < 2; ++s) {
            EXPECT_LE(subs[s], 3) << seed;
            const MatchResultSide& side = b.sides[s];
            // Goals are counted from the events and must match the four periods; the shoot-out is
            // kept in its own field.
            EXPECT_EQ(side.periodGoals[0] + side.periodGoals[1] + side.periodGoals[2] +
                          side.periodGoals[3],
                      goals[s]);
            EXPECT_EQ(side.possession + b.sides[1 - s].possession, 100);
            int32_t scored = 0, assists = 0, conceded = 0;
            for (const MatchResultPlayer& p : side.players) {
                scored += p.goals;
                assists += p.assists;
                // The pointer difference gives the player's index, which picks the same slot on
                // the other side. Over the loop this sums all that the opponents conceded.
                conceded += b.sides[1 - s].players[&p - side.players].conceded;
            }
            EXPECT_EQ(scored, goals[s]) << seed;
            EXPECT_EQ(assists, side.assistedGoals) << seed;
            EXPECT_EQ(conceded, goals[s]) << seed;  // all by the other side's starting keeper
            for (const MatchResultPlayer& p : side.players) {
                if (p.minutes == 0)
                    continue;
                // Ratings move in steps of 5 between 40 and 85, and members who did not play are
                // left out.
                EXPECT_GE(p.rating, 40) << seed;
                EXPECT_LE(p.rating, 85) << seed;
                EXPECT_EQ(p.rating % 5, 0);
                EXPECT_LE(p.minutes, 120);
                extraTime += p.minutes > 90;
            }
        }
    }
    // The runs reach goals, substitutions, injuries, cards and extra time.
    for (int32_t type = 1; type <= 4; ++type)
        EXPECT_GT(seen[type], 0) << type;
    EXPECT_GT(extraTime, 0);
}

TEST_F(TextMatch, PresenceIsTheMemberAtTheSlotItself) {
    sim_textmatch_set_draw_source(One);
    PlainSquads();
    SquadRecord& squad = data.squads[0];
    LineupSet& set = squad.lineups[squad.active_lineup];
    // Member 12 plays at starter position 4, and line-up entry 12 (bench entry 1) is empty.
    set.starters[4] = 12;
    // Starter 4 now names slot 12, so slots and line-up entries no longer agree. Looking up
    // presence through entry 12 = 11 + 1 would find -1 and miss the member.
    set.bench[1] = -1;
    squad.members[4].match_state = 0;
    squad.members[12].match_state = 2;
    squad.members[12].position = 2;
    // Everyone else stands at 90, so slot 12 is the clear first choice to come off.
    for (int32_t m = 0; m < 23; ++m)
        squad.members[m].params[22] = 90;
    squad.members[12].params[22] = 0;  // the one to take off first
    const MatchResultBlock b = Play(nullptr);
    // Stays null if side 0 makes no substitution, which the assertion below catches before it is
    // used.
    const MatchResultEvent* first = nullptr;
    for (const MatchResultEvent& e : b.events) {
        if (e.type == 3 && e.side == 0) {
            first = &e;
            break;
        }
    }
    ASSERT_NE(first, nullptr);
    // For a substitution the detail word holds the squad slot of the member going off.
    EXPECT_EQ(first->DetailWord(), 12);
    EXPECT_EQ(first->minute, 46);
    EXPECT_EQ(squad.members[12].match_state, 3);
    EXPECT_EQ(b.sides[0].players[12].minutes, 46);
}

TEST_F(TextMatch, NullBlockPlaysNothing) {
    // The copy is compared byte for byte afterwards, to show that without a block the squad is
    // left untouched.
    SquadRecord squad = data.squads[0];
    sim_textmatch_play(nullptr, &data.squads[0], &data.squads[1], nullptr, 0, 0, 0);
    EXPECT_EQ(std::memcmp(&squad, &data.squads[0], sizeof squad), 0);
}

}  // namespace
