/*
 * Walks the handlers of two running stories, the shared playing time in record 1 and the injury in
 * record 3, through their steps. Stories fills four squad slots with known experience, and the
 * tests bring a record to the wanted step with sim_story_begin and sim_story_advance or let the
 * handlers do it. Handle then either moves the story on, leaves it waiting or ends it, and the
 * tests tell these apart by the record as well as by the answer.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/sim_distinction.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/tests/SimHandlerSupport.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

struct Stories {
    LoadedArchive archive;
    Stories() {
        SquadRecord& squad = sim_state().own.squad;
        for (int s = 0; s < 4; ++s) {
            squad.members[s].player_id = 101 + s;
            squad.members[s].age = 24;
            squad.members[s].exp_grade = 10;
            squad.members[s].exp_points = 300;
        }
    }
    SquadMember& operator[](int s) { return sim_state().own.squad.members[s]; }
};

// Byte 13 (matches) and byte 15 (appearances) of a player's current history entry.
void Appearances(int entry, int player, int matches, int played) {
    SeasonHistoryEntry& e =
        reinterpret_cast<SeasonHistoryRecord*>(sim_current_history_record())->entries[entry];
    e.player_id = player;
    // The counts begin at byte 4, after the player id, so index 9 is byte 13 and index 11 is byte
    // 15.
    e.counts[9] = static_cast<uint8_t>(matches);
    e.counts[11] = static_cast<uint8_t>(played);
}

}  // namespace

TEST(SimEventStory, SharedTimeAdvancesOnlyWithBalancedShares) {
    struct Case {
        int a, b;  // appearances of 10 matches
        bool advances;
    };
    // The gap alone does not decide, since 6/3 passes and 5/2 fails with the same difference of
    // three. One more appearance for the first player, 7/3, is enough to fail.
    const Case cases[] = {{5, 2, false}, {6, 3, true}, {7, 3, false}, {4, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "/" << c.b);
        Stories st;
        SeasonDate& d = sim_state().date;
        d.month = 3;
        d.week = 3;
        d.half = 1;
        sim_story_begin(1, 1);
        sim_story_advance(1, 2);
        sim_story_record(1)->data[1] = 102;
        sim_story_record(1)->data[2] = 103;
        sim_story_record(1)->data[3] = 7;
        // The history entries are 0 and 1 while the players sit in squad slots 1 and 2, so a
        // lookup by slot would read the wrong player.
        Appearances(0, 102, 10, c.a);
        Appearances(1, 103, 10, c.b);
        EXPECT_EQ(Handle(316), c.advances ? 1 : 0);
        if (c.advances) {
            EXPECT_EQ(sim_story_record(1)->step, 3);
            ASSERT_EQ(Queued(), (Events{{316, 0}}));
            const SimEvent& e = sim_event_state().queue[0];
            EXPECT_EQ(e.args[0], 102);
            EXPECT_EQ(e.args[1], 103);
            EXPECT_EQ(e.args[2], 7);
        } else {
            // Shares out of balance end the story; it does not wait for a better month.
            EXPECT_FALSE(sim_story_active(1));
            EXPECT_TRUE(Queued().empty());
        }
    }
}

TEST(SimEventStory, InjuryStoryRunsToTheComebackWithPackedExperience) {
    Stories st;
    st[2].status = 2;
    st[2].status_weeks = 24;
    st[2].params[27] = 60;
    // The injury values and this bit together let 324 start the story, which stores player 103
    // from slot 2 in its record.
    sim_member_event_bit_set(2, 29);
    EXPECT_EQ(Handle(324), 1);
    EXPECT_EQ(sim_story_record(3)->data[1], 103);
    // Step 2 after three months.
    EXPECT_EQ(Handle(325), 0);
    sim_story_record(3)->months_since_step = 3;
    EXPECT_EQ(Handle(325), 1);
    // Back in training: fit again, with bit 30.
    st[2].status = 0;
    sim_story_record(3)->months_since_step = 1;
    EXPECT_EQ(Handle(326), 0);
    sim_member_event_bit_set(2, 30);
    // Starting at 95 shows that the raised value stops at 100, while the base value has room for
    // the full step from 40 to 50.
    st[2].params[24] = 95;
    st[2].base_params[24] = 40;
    EXPECT_EQ(Handle(326), 1);
    EXPECT_EQ(st[2].params[24], 100);
    EXPECT_EQ(st[2].base_params[24], 50);
    // The comeback within six months, with a marked match.
    ClearQueue();
    sim_story_record(3)->months_since_step = 2;
    // Without a marked match the call answers 0 but keeps the story alive, so the next call can
    // still complete it.
    EXPECT_EQ(Handle(327), 0);
    sim_personal(2).match_marks |= 0x4;
    EXPECT_EQ(Handle(327), 1);
    ASSERT_EQ(Queued(), (Events{{327, 0}}));
    const SimEvent& e = sim_event_state().queue[0];
    EXPECT_EQ(e.args[0], 103);
    // The argument packs the experience before the award into the upper 16 bits and the gain into
    // the lower 16: 300 and 2184, which add up to the 2484 checked next.
    EXPECT_EQ(static_cast<uint32_t>(e.args[5]), (300u << 16) | 2184u);
    EXPECT_EQ(st[2].exp_points, 2484);
    EXPECT_NE(st[2].flags & 0x40000000u, 0u);
    EXPECT_FALSE(sim_story_active(3));
    EXPECT_TRUE(sim_story_step_done_ever(3, 4));
}

TEST(SimEventStory, ComebackTooLateAbortsTheStory) {
    Stories st;
    sim_story_begin(3, 1);
    sim_story_advance(3, 2);
    sim_story_advance(3, 3);
    sim_story_record(3)->data[1] = 101;
    // Seven months lie beyond the six allowed, so the handler closes the story without posting
    // anything.
    sim_story_record(3)->months_since_step = 7;
    sim_member_event_bit_set(0, 74);
    EXPECT_EQ(Handle(327), 0);
    EXPECT_FALSE(sim_story_active(3));
    EXPECT_TRUE(Queued().empty());
}

TEST(SimEventStory, SharedTimeEndsOnlyInTheYearsLastStep) {
    struct Case {
        int month, week, half;
        bool fires;
    };
    // Each failing row differs from the last step of the year in a single field.
    const Case cases[] = {
        {11, 3, 1, true}, {11, 3, 0, false}, {11, 2, 1, false}, {10, 3, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.month << "/" << c.week << "/" << c.half);
        Stories st;
        SeasonDate& d = sim_state().date;
        d.month = static_cast<uint8_t>(c.month);
        d.week = static_cast<uint8_t>(c.week);
        d.half = static_cast<uint8_t>(c.half);
        sim_story_begin(1, 1);
        sim_story_advance(1, 2);
        sim_story_advance(1, 3);
        sim_story_record(1)->data[1] = 101;
        sim_story_record(1)->data[2] = 102;
        sim_story_record(1)->months_running = 9;
        // Slot 0 played 8 of 10 matches, slot 1 3 of 10.
        sim_season_entry(0, 0)[13] = 10;
        sim_season_entry(0, 0)[15] = 8;
        sim_season_entry(1, 0)[13] = 10;
        sim_season_entry(1, 0)[15] = 3;
        EXPECT_EQ(Handle(317), c.fires ? 1 : 0);
        if (c.fires) {
            ASSERT_EQ(Queued(), (Events{{317, 0}}));
            EXPECT_EQ(sim_event_state().queue[0].args[0], 101);
            EXPECT_EQ(sim_event_state().queue[0].args[1], 102);
            // Both players go from 300 to 1610, a gain of 1310 each, although one played 8 matches
            // and the other 3.
            EXPECT_EQ(st[0].exp_points, 1610);
            EXPECT_EQ(st[1].exp_points, 1610);
            EXPECT_NE(st[0].flags & 0x40000000u, 0u);
            EXPECT_FALSE(sim_story_active(1));
        } else {
            EXPECT_TRUE(Queued().empty());
            // Too early a date leaves the story running, unlike the failed share check of event
            // 316.
            EXPECT_TRUE(sim_story_active(1));
        }
    }
}
