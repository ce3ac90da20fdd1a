#include <gtest/gtest.h>

#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_national.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimHandlerSupport.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

struct Squad {
    LoadedArchive archive;
    explicit Squad(int members = 4) {
        SquadRecord& squad = sim_state().own.squad;
        for (int s = 0; s < members; ++s) {
            squad.members[s].player_id = 101 + s;
            squad.members[s].age = 24;
            squad.members[s].exp_grade = 10;
            squad.members[s].exp_points = 300;
        }
    }
    SquadMember& operator[](int s) { return sim_state().own.squad.members[s]; }
};

// Story k at step n (steps 1..n done) with subject and partner.
void AtStep(int k, int n, int subject, int partner = 0) {
    sim_story_begin(k, 1);
    for (int i = 2; i <= n; ++i) {
        sim_story_advance(k, i);
    }
    sim_story_record(k)->data[1] = subject;
    sim_story_record(k)->data[2] = partner;
}

void SetDate(int month, int week, int half) {
    SeasonDate& d = sim_state().date;
    d.month = static_cast<uint8_t>(month);
    d.week = static_cast<uint8_t>(week);
    d.half = static_cast<uint8_t>(half);
}

}  // namespace

TEST(SimEventMemberStory, StepHandlerWithoutItsSubjectWaits) {
    // Story 4 at step 3; its subject 150 is not in the squad.
    Squad sq;
    AtStep(4, 3, 150);
    sim_story_record(4)->months_since_step = 20;  // past the expiry, still no abort
    EXPECT_EQ(Handle(331), 0);
    EXPECT_TRUE(sim_story_active(4));
    EXPECT_TRUE(Queued().empty());
}

TEST(SimEventMemberStory, LastStepOfStoryFourNeedsAMonthBeforeItsExpiry) {
    struct Case {
        int w1;
        bool fires, running;
    };
    const Case cases[] = {
        {0, false, true}, {1, true, false}, {12, true, false}, {13, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w1);
        Squad sq;
        AtStep(4, 4, 102);
        sim_story_record(4)->months_since_step = c.w1;
        sim_member_event_bit_set(1, 74);
        EXPECT_EQ(Handle(332), c.fires ? 1 : 0);
        EXPECT_EQ(sim_story_active(4), c.running);
        if (c.fires) {
            ASSERT_EQ(Queued(), (Events{{332, 0}}));
            const SimEvent& e = sim_event_state().queue[0];
            EXPECT_EQ(e.args[0], 102);
            EXPECT_EQ(static_cast<uint32_t>(e.args[5]), (300u << 16) | 2184u);
            EXPECT_NE(sq[1].flags & 0x40000000u, 0u);
            EXPECT_TRUE(sim_story_step_done_ever(4, 5));
        } else {
            EXPECT_TRUE(Queued().empty());
        }
    }
}

TEST(SimEventMemberStory, PeakStoryEndsOnlyAYearOn) {
    struct Case {
        int w1;
        int result;
        bool running;
    };
    const Case cases[] = {{11, 0, true}, {12, 1, false}, {13, 1, false}, {14, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w1);
        Squad sq;
        AtStep(6, 2, 101);
        sim_story_record(6)->months_since_step = c.w1;
        EXPECT_EQ(Handle(339), c.result);
        EXPECT_EQ(sim_story_active(6), c.running);
        EXPECT_EQ(sim_story_step_done_ever(6, 3), c.result == 1);
    }
}

TEST(SimEventMemberStory, ConcernOfTheYoungerRivalWaitsForItsWindow) {
    struct Case {
        int w1;
        bool fires;
    };
    const Case cases[] = {{2, false}, {3, true}, {36, true}, {37, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w1);
        Squad sq;
        AtStep(5, 1, 101, 102);
        sim_story_record(5)->months_since_step = c.w1;
        EXPECT_EQ(Handle(334), c.fires ? 1 : 0);
        EXPECT_TRUE(sim_story_active(5));
        if (c.fires) {
            EXPECT_EQ(sim_story_record(5)->step, 2);
            EXPECT_EQ(sim_personal(0).concerns & 0x40000201u, 0x40000201u);
            EXPECT_EQ(sim_personal(0).promise.player_id, 102);
            ASSERT_EQ(Queued().size(), 1u);
            EXPECT_EQ(sim_event_state().queue[0].args[1], 102);
        } else {
            EXPECT_EQ(sim_personal(0).concerns, 0u);
        }
    }
}

TEST(SimEventMemberStory, StartHandlerServesTheFirstMemberAndCanBeginAgain) {
    Squad sq;
    sim_member_event_bit_set(1, 65);
    sim_member_event_bit_set(3, 66);
    EXPECT_EQ(Handle(337), 1);
    EXPECT_EQ(sim_story_record(6)->data[1], 102);
    EXPECT_EQ(Queued(), (Events{{337, 0}}));
    EXPECT_NE(sq[1].flags & (1u << 18), 0u);
    EXPECT_EQ(sim_personal(1).peak_meter, 50);
    EXPECT_EQ(sq[3].flags & (1u << 18), 0u);
    EXPECT_EQ(Handle(337), 0);  // running
    // Finish it through its last step, then it begins again with the next member.
    sim_story_advance(6, 2);
    sim_story_record(6)->months_since_step = 12;
    EXPECT_EQ(Handle(339), 1);
    EXPECT_FALSE(sim_story_active(6));
    EXPECT_EQ(Handle(337), 1);
    EXPECT_EQ(sim_story_record(6)->data[1], 104);
}

TEST(SimEventMemberStory, CallUpEndsByBit75) {
    for (const bool decisive : {true, false}) {
        SCOPED_TRACE(decisive);
        Squad sq;
        AtStep(8, 3, 101);
        sim_national_team().starters[0].player_id = 101;
        if (decisive) {
            sim_member_event_bit_set(0, 75);
        }
        EXPECT_EQ(Handle(348), 1);
        ASSERT_EQ(Queued(), (Events{{decisive ? 348 : 349, 0}}));
        const SimEvent& e = sim_event_state().queue[0];
        EXPECT_EQ(e.args[0], 101);
        EXPECT_EQ(static_cast<uint32_t>(e.args[5]), decisive ? (300u << 16) | 873u : 0u);
        EXPECT_EQ(sq[0].flags & 0x40000000u, decisive ? 0x40000000u : 0u);
        EXPECT_TRUE(sim_story_step_done_ever(8, decisive ? 4 : 5));
        EXPECT_FALSE(sim_story_active(8));
        EXPECT_EQ(Handle(349), 0);
    }
}

TEST(SimEventMemberStory, LateBloomerDrawsForEveryAvailableSlot) {
    Squad sq(4);
    RandomStreams::Seed(1, 777);
    EXPECT_EQ(Handle(369), 0);  // no member has bit 78
    const uint32_t after = RandomStreams::Next(1);
    RandomStreams::Seed(1, 777);
    for (int i = 0; i < 4; ++i) {
        RandomStreams::Next(1);
    }
    EXPECT_EQ(RandomStreams::Next(1), after);
}

TEST(SimEventMemberStory, CampArrivalLivesForItsFirstStep) {
    Squad sq;
    CampBooking& b = sim_state().own.camp.bookings[0];
    b.camp_id = 1;
    b.start_week = 1;
    b.start_half = 0;
    uint8_t* step = sim_calendar_step(4, 1, 0);
    const int32_t camp = 1;
    std::memcpy(step + 76, &camp, 4);
    std::memcpy(sim_calendar_step(4, 1, 1) + 76, &camp, 4);
    SetDate(4, 1, 0);
    EXPECT_EQ(Handle(538), 0);
    EXPECT_EQ(Handle(572), 1);
    ASSERT_EQ(Queued(), (Events{{572, 0}}));
    EXPECT_EQ(sim_event_state().queue[0].args[1], 1);
    SetDate(4, 1, 1);
    EXPECT_EQ(Handle(572), 0);
}

TEST(SimEventMemberStory, SlumpIncidentsSkipMonthZeroAndDrawOnlyForSlumps) {
    Squad sq;
    sq[2].flags |= 1u << 27;
    SetDate(0, 1, 0);
    RandomStreams::Seed(1, 5);
    EXPECT_EQ(Handle(586), 0);
    EXPECT_EQ(Handle(587), 0);
    const uint32_t untouched = RandomStreams::Next(1);
    RandomStreams::Seed(1, 5);
    EXPECT_EQ(RandomStreams::Next(1), untouched);
    // In month 3 one draw per call, for the slumping member only.
    SetDate(3, 0, 0);
    RandomStreams::Seed(1, 5);
    int fired = 0;
    for (int i = 0; i < 200 && fired == 0; ++i) {
        fired = Handle(587);
    }
    EXPECT_EQ(fired, 1);
    ASSERT_EQ(Queued(), (Events{{587, 103}}));
}

TEST(SimEventMemberStory, GameBitEventRunsThePairingFollowUpWithAFullQueue) {
    Squad sq;
    for (SimEvent& e : sim_event_state().queue) {
        e.type = 1;
    }
    sim_game_event_bit_set(35);
    sim_game_event_bit_set(30);
    sim_member_event_bit_set(2, 40);
    const uint8_t mood = sq[2].mood;
    EXPECT_EQ(Handle(577), 1);
    EXPECT_EQ(Handle(576), 0);
    EXPECT_NE(sq[2].mood, mood);
}

TEST(SimEventMemberStory, EveryTypeRunsOnEmptyFullAndFilledStates) {
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        Squad sq(variant == 2 ? 23 : 0);
        if (variant == 1) {
            for (SimEvent& e : sim_event_state().queue) {
                e.type = 1;
            }
        }
        for (int s = 0; variant == 2 && s < 23; ++s) {
            for (int b = 0; b < 96; ++b) {
                sim_member_event_bit_set(s, b);
            }
        }
        for (int n = 0; n < 50; ++n) {
            sim_game_event_bit_set(n);
        }
        uint32_t others[RandomStreams::kStreams];
        for (int st = 0; st < RandomStreams::kStreams; ++st) {
            RandomStreams::Seed(st, 1000u + static_cast<uint32_t>(st));
        }
        for (int t = 0; t < kSimEventTypes; ++t) {
            Handle(t);
        }
        int queued = 0;
        for (const SimEvent& e : sim_event_state().queue) {
            queued += e.type != 0 ? 1 : 0;
        }
        EXPECT_LE(queued, 64);
        for (int st = 0; st < RandomStreams::kStreams; ++st) {
            if (st == 1) {
                continue;
            }
            others[st] = RandomStreams::Next(st);
            RandomStreams::Seed(st, 1000u + static_cast<uint32_t>(st));
            EXPECT_EQ(others[st], RandomStreams::Next(st)) << "stream " << st;
        }
    }
}
