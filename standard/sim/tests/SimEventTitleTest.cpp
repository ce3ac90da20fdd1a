/*
 * Runs the title, season verdict and title race handlers one at a time and checks both their
 * answer and the events they post. Each case builds a Club, which loads the archive and sets up a
 * small squad, then writes the conditions directly into the global state before it calls Handle.
 * Answer and queue are checked separately because they can disagree: the verdict handler posts an
 * event and still returns 0. A fresh Club per case matters, since a handler that has fired can
 * refuse to fire again in the same game.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/tests/SimHandlerSupport.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// The archive member is constructed before the constructor body runs, so the squad is written into
// the loaded state and not overwritten by the load.
struct Club {
    LoadedArchive archive;
    Club() {
        SquadRecord& squad = sim_state().own.squad;
        for (int s = 0; s < 3; ++s) {
            squad.members[s].player_id = 101 + s;
        }
        squad.manager.staff_id = 5;
    }
};

// Returns the types in slot order and also checks that each queued event has subject 0, so it
// suits only handlers that post events without a subject.
std::vector<int> QueuedTypes() {
    std::vector<int> out;
    for (const SimEvent& e : sim_event_state().queue) {
        if (e.type != 0) {
            out.push_back(e.type);
            EXPECT_EQ(e.subject, 0) << e.type;
        }
    }
    return out;
}

// A competition-end notice of the step: {competition, took part, place}.
void Ended(int competition, int place) {
    // Notices are 24 bytes each and start at byte 40; the count is at byte 112. Since 40 + 3 * 24
    // = 112, there is room for three before the count would be overwritten. The tests here add one
    // per Club.
    uint8_t* scratch = sim_state().event_state.step_scratch;
    const int n = scratch[112];
    const int32_t notice[6] = {competition, 1, place, 0, 0, 0};
    std::memcpy(scratch + 40 + n * 24, notice, sizeof notice);
    scratch[112] = static_cast<uint8_t>(n + 1);
}

}  // namespace

TEST(SimEventTitle, TitleFanFollowsTheSecretariesTheClubAndTheManager) {
    for (const int manager : {5, 621}) {
        SCOPED_TRACE(manager);
        Club club;
        for (int i = 0; i < 6; ++i) {
            sim_secretary_add(i);
        }
        sim_state().own.secretary_index = 2;
        sim_squad_event_bit_set(15);
        sim_squad_event_bit_set(7);
        // Replaces the staff id 5 that Club has set; 621 is the manager for whom one event of the
        // fan is left out.
        sim_state().own.squad.manager.staff_id = manager;
        Ended(11, 1);
        EXPECT_EQ(Handle(99), 1);
        // The handled event itself comes first and its followers after it in posting order. Event
        // 267 is last, so pop_back removes just that one for manager 621.
        std::vector<int> expected = {99, 272, 292, 297, 282, 277, 262, 307, 267};
        if (manager == 621) {
            expected.pop_back();
        }
        EXPECT_EQ(QueuedTypes(), expected);
        EXPECT_EQ(sim_state().own.squad.members[0].mood, 3);
        EXPECT_EQ(sim_state().own.squad.members[0].mood_weeks, 24);
        EXPECT_EQ(sim_state().own.attention_bonus, 10);
        // Its own event flag: once a game.
        ClearQueue();
        EXPECT_EQ(Handle(99), 0);
        EXPECT_TRUE(QueuedTypes().empty());
    }
}

TEST(SimEventTitle, AttentionBonusStopsAtFifteen) {
    Club club;
    // Starting at 12 leaves room for only 3 more, so the bonus has to end on the limit.
    sim_state().own.attention_bonus = 12;
    sim_game_event_bit_set(51);
    EXPECT_EQ(Handle(85), 1);
    EXPECT_EQ(sim_state().own.attention_bonus, 15);
}

TEST(SimEventTitle, RepeatedTitlesNeedTheSeasonsBefore) {
    // byte is the offset of the competition's title mark in a history record; once, twice and
    // thrice are the event types for one, two and three titles in a row.
    struct Case {
        int competition, byte, once, twice, thrice;
    };
    const Case cases[] = {{5, 818, 90, 91, 92},
                          {4, 816, 94, 95, 96},
                          {11, 830, 99, 100, 101},
                          {12, 832, 104, 105, 106}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.competition);
        // The marks claim a title in every earlier season, so year_index alone decides how far
        // back a handler may look. Year 0 allows only the first event, year 1 the second too, and
        // year 2 all three.
        for (int year = 0; year <= 2; ++year) {
            Club club;
            sim_state().date.year_index = static_cast<uint16_t>(year);
            // Every earlier record of the ring says the title was won.
            for (int k = 1; k < 50; ++k) {
                reinterpret_cast<uint8_t*>(sim_history_record_ago(k))[c.byte] = 1;
            }
            Ended(c.competition, 1);
            EXPECT_EQ(Handle(c.once), 1);
            EXPECT_EQ(Handle(c.twice), year >= 1 ? 1 : 0) << year;
            EXPECT_EQ(Handle(c.thrice), year >= 2 ? 1 : 0) << year;
        }
    }
    // A second place is no title.
    Club club;
    Ended(5, 2);
    EXPECT_EQ(Handle(90), 0);
}

TEST(SimEventTitle, VerdictPostsButAnswersZero) {
    Club club;
    SeasonDate& d = sim_state().date;
    d.month = 11;
    d.week = 3;
    d.half = 1;
    // Taken from the same state that the handler will see, so the expectation follows the verdict
    // without assuming which one this state gives: 2 posts event 254, 1 posts event 255, and
    // anything else posts nothing.
    const int verdict = sim_season_verdict();
    EXPECT_EQ(Handle(254), 0);
    const std::vector<int> expected = verdict == 2   ? std::vector<int>{254}
                                      : verdict == 1 ? std::vector<int>{255}
                                                     : std::vector<int>{};
    EXPECT_EQ(QueuedTypes(), expected);
    // Without this, the event from month 11 would still be queued and hide whether month 10 posts
    // one.
    ClearQueue();
    d.month = 10;
    EXPECT_EQ(Handle(254), 0);
    EXPECT_TRUE(QueuedTypes().empty());
}

TEST(SimEventTitle, TitleRaceNeedsTheLeaderWithinSixPoints) {
    // A win is worth 3 points and a draw 1. One win leaves the own club 9 - 3 = 6 points behind,
    // which still fires; two draws leave it 9 - 2 = 7 behind, which does not. An outcome of 0
    // stands for no match.
    struct Case {
        int own_outcomes[2];  // own club at home to club 32: 1 draw, 2 home win
        bool fires;
    };
    // The leader (club 30) has won three times: 9 points.
    const Case cases[] = {{{2, 0}, true}, {{1, 1}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fires);
        Club club;
        // The own club has to be entered under id 226 in the division list, in the squad and in
        // the league block's clubs.
        sim_state().div1[0] = 226;
        sim_state().own.squad.club_id = 226;
        SeasonDate& d = sim_state().date;
        d.month = 9;
        d.week = 0;
        d.half = 0;
        LeagueBlock* b = sim_league_block(1);
        b->competition = 1;
        const int clubs[4] = {30, 226, 31, 32};
        std::memcpy(b->clubs, clubs, sizeof clubs);
        int n = 0;
        // Appends a fixture at the next free index. A home win is stored as 1:0 and a draw as 0:0,
        // so goals and outcome agree.
        const auto play = [&](int home, int away, int outcome) {
            FixtureRecord& f = b->fixtures[n++];
            f.home = home;
            f.away = away;
            f.outcome = outcome;
            f.home_goals[0] = outcome == 2 ? 1 : 0;
        };
        play(30, 31, 2);
        play(30, 32, 2);
        play(30, 31, 2);
        for (const int outcome : c.own_outcomes) {
            if (outcome != 0) {
                play(226, 32, outcome);
            }
        }
        EXPECT_EQ(Handle(84), c.fires ? 1 : 0);
        EXPECT_EQ(QueuedTypes().empty(), !c.fires);
    }
}
