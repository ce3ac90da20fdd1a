/*
 * Runs single event handlers through Handle and compares the return value, the queue and the state
 * they change. Each test first builds a Match, which loads an archive and fills the own squad and
 * the match result block, then sets the few values under test and calls Handle. Player ids are 101
 * plus the squad slot, so an event for 104 concerns slot 3.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/tests/SimHandlerSupport.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// The own club (on side 0) has played; slot 3 is the man of the match with two goals and a
// fourth counter of 1.
struct Match {
    // Members are constructed before the constructor body runs, so the archive is loaded by the
    // time the body writes to sim_state().
    LoadedArchive archive;
    Match() {
        SquadRecord& squad = sim_state().own.squad;
        for (int s = 0; s < 5; ++s) {
            squad.members[s].player_id = 101 + s;
            squad.members[s].age = 24;
        }
        sim_state().own_club_plays = 1;
        sim_state().own_match_crowd = 40960;
        MatchResultBlock& r = Result();
        std::memset(&r, 0, sizeof r);
        r.sides[0].clubId = kSimOwnClubAlias;
        r.sides[1].clubId = 9;
        r.bestSide = 0;
        r.bestIndex = 3;
        r.sides[0].players[3].goals = 2;
        r.sides[0].players[3].specialSkills = 1;
    }
    static MatchResultBlock& Result() {
        return *reinterpret_cast<MatchResultBlock*>(sim_match_result_block());
    }
    SquadMember& operator[](int s) { return sim_state().own.squad.members[s]; }
};

}  // namespace

TEST(SimEventFame, ManOfTheMatchNeedsACrowdAndALowLevel) {
    struct Case {
        int crowd;
        int level_points;
        int best_side;
        bool posts;
    };
    // The rows sit on both sides of each limit: a crowd of 40959 is one short of 10 * 4096, and 11
    // * 4096 level points are one level too many.
    const Case cases[] = {
        {40959, 0, 0, false},          // crowd level 9
        {40960, 0, 0, true},           // crowd level 10
        {90000, 10 * 4096, 0, true},   // level 10
        {90000, 11 * 4096, 0, false},  // level 11
        {90000, 0, 1, false},          // the other side's man
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.crowd << "/" << c.level_points << "/" << c.best_side);
        Match m;
        sim_state().own_match_crowd = c.crowd;
        m[3].level_points = static_cast<uint16_t>(c.level_points);
        Match::Result().bestSide = c.best_side;
        EXPECT_EQ(Handle(50), c.posts ? 1 : 0);
        const Events expected = c.posts ? Events{{50, 104}} : Events{};
        EXPECT_EQ(Queued(), expected);
        // Posting also adds 6553 level points, e.g. 40960 becomes 47513 in the third case; a
        // refused event leaves them unchanged.
        EXPECT_EQ(m[3].level_points, c.level_points + (c.posts ? 6553 : 0));
    }
}

TEST(SimEventFame, StyleClassesPickTheirTypes) {
    // Style class 11 with a fourth counter of 3: type 56 posts, 57 does not.
    Match m;
    Match::Result().sides[0].players[3].specialSkills = 3;
    const int32_t* style = nullptr;
    int id = 0;
    for (; id < 200; ++id) {
        style = reinterpret_cast<const int32_t*>(sim_play_style_master(id));
        if (style[0] == 11) {
            break;
        }
    }
    // An id of 200 means the search ran out, so there is no class 11 style to give to slot 3.
    if (id == 200) {
        GTEST_SKIP() << "the sample has no style of class 11";
    }
    m[3].play_styles[0] = id;
    m[3].play_style_index = 0;
    EXPECT_EQ(Handle(57), 0);
    EXPECT_EQ(Handle(56), 1);
}

TEST(SimEventFame, TrackedPlayerNeedsTwoNotes) {
    Match m;
    SimEventState& s = sim_state().event_state;
    // Word 5 holds the tracked player's id and word 6 the number of notes. One note leaves word 5
    // standing; with two the event is posted and both words are cleared.
    s.handler_words[5] = 102;
    s.handler_words[6] = 1;
    EXPECT_EQ(Handle(47), 0);
    EXPECT_EQ(s.handler_words[5], 102);
    s.handler_words[6] = 2;
    EXPECT_EQ(Handle(47), 1);
    EXPECT_EQ(Queued(), (Events{{47, 102}}));
    EXPECT_EQ(s.handler_words[5], 0);
    EXPECT_EQ(s.handler_words[6], 0);
}

TEST(SimEventFame, StarWithALowSalaryIsForgotten) {
    Match m;
    SimEventState& s = sim_state().event_state;
    // 103 is the player in slot 2. His salary of 9999 is too low, so the handler answers 0, yet it
    // still clears the word, and flag 112 stays unset.
    s.handler_words[2] = 103;
    m[2].salary = 9999;
    EXPECT_EQ(Handle(112), 0);
    EXPECT_EQ(s.handler_words[2], 0);
    EXPECT_EQ(sim_event_flag_test(112), 0u);
}

TEST(SimEventFame, FameStopsBelowTheTop) {
    Match m;
    // The cap is 0xfffe, not 0xffff, so from 0xfffa a gain of just 4 points remains visible.
    sim_state().own.fame_points = 0xfffa;
    sim_state().event_state.handler_words[3] = 3;
    SeasonDate& d = sim_state().date;
    d.month = 9;
    // The draw must be at most 20: try the stream's draws until one fires (each try draws once).
    int fired = 0;
    for (int k = 0; k < 200 && fired == 0; ++k) {
        fired = Handle(117);
    }
    ASSERT_EQ(fired, 1);
    EXPECT_EQ(sim_state().own.fame_points, 0xfffe);
    EXPECT_EQ(sim_state().event_state.handler_words[3], 0);
    EXPECT_EQ(Queued(), (Events{{117, 0}}));
}

TEST(SimEventFame, VisitorFromTheDivisionsIsNoEvent) {
    for (const bool inDivision : {false, true}) {
        SCOPED_TRACE(inDivision);
        Match m;
        sim_state().own.squad.club_level = 0;
        const int visitor = 9;
        ASSERT_GT(sim_level_class(sim_club_record(visitor)->level), 0);
        std::memset(sim_state().div1, 0, sizeof sim_state().div1);
        std::memset(sim_state().div2, 0, sizeof sim_state().div2);
        if (inDivision) {
            sim_state().div2[0] = visitor;
        }
        int fired = 0;
        // The handler depends on a draw, so it is called until it fires. For a visitor from the
        // division, 100 calls in a row have to answer 0.
        for (int k = 0; k < 100 && fired == 0; ++k) {
            fired = Handle(118);
        }
        EXPECT_EQ(fired, inDivision ? 0 : 1);
        const Events expected = inDivision ? Events{} : Events{{118, visitor}};
        EXPECT_EQ(Queued(), expected);
    }
}
