/*
 * Checks which trait handlers consume random numbers, since an extra or missing draw would shift
 * every later value of the stream. Scout events must leave stream 1 alone, while the training
 * events must draw even when they end up posting nothing.
 */
#include <gtest/gtest.h>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/tests/SimHandlerSupport.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// Whether a call took a draw from stream 1.
bool Draws(int type) {
    // With the same seed on both sides, an untouched stream gives the same first value twice.
    // After one draw by the handler, next is already the second value and differs.
    RandomStreams::Seed(1, 5);
    Handle(type);
    const uint32_t next = RandomStreams::Next(1);
    RandomStreams::Seed(1, 5);
    return RandomStreams::Next(1) != next;
}

}  // namespace

TEST(SimEventTrait, ScoutEventsReadTheStepSeedAndDrawNothing) {
    LoadedArchive archive;
    SeasonDate& d = sim_state().date;
    d.month = 1;
    d.week = 1;
    d.half = 1;
    sim_state().step_seed = 1234;  // remainder 34
    for (int type : {133, 134, 135}) {
        EXPECT_FALSE(Draws(type)) << type;
        EXPECT_EQ(Handle(type), 0) << type;
    }
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(sim_state().own.scout_event_word, 0);
}

TEST(SimEventTrait, TrainingCalmDrawsBeforeItsTraitTest) {
    LoadedArchive archive;
    sim_state().own.squad.members[0].player_id = 101;
    // Whatever the manager's traits, the one draw is taken first.
    EXPECT_TRUE(Draws(127));
    // Set before events 129 and 131 are run; event 127 above draws without it.
    sim_state().own_club_plays = 1;
    EXPECT_TRUE(Draws(129));
    EXPECT_TRUE(Draws(131));
    EXPECT_TRUE(Queued().empty());
}
