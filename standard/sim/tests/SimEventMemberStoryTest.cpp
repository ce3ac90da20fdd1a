/*
 * Checks the handlers of the stories, which run over several steps and months and keep their
 * subject, partner and step in a story record. Most tests put a story at a given step with AtStep,
 * set months_since_step and the match or member bits the step asks for, and call Handle for one
 * type. A step can wait, fire and move the story on, or abort it, so tests look at the return
 * value, at sim_story_active and at the queue together. Other tests cover camps, slumps and game
 * bits, and one runs each type on extreme states.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_national.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/tests/SimHandlerSupport.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

struct Squad {
    LoadedArchive archive;
    // With 0 members the slots stay empty, which the test over the full range of types uses. The
    // 300 points turn up again in the packed event word of the story endings.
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
    // Month 0 is too early and the story waits. Months 1 to 12 let it fire and finish. At 13 it is
    // past its expiry and ends without an event.
    const Case cases[] = {
        {0, false, true}, {1, true, false}, {12, true, false}, {13, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w1);
        Squad sq;
        AtStep(4, 4, 102);
        sim_story_record(4)->months_since_step = c.w1;
        // The bit goes to slot 1, which holds the subject 102.
        sim_member_event_bit_set(1, 74);
        EXPECT_EQ(Handle(332), c.fires ? 1 : 0);
        EXPECT_EQ(sim_story_active(4), c.running);
        if (c.fires) {
            ASSERT_EQ(Queued(), (Events{{332, 0}}));
            const SimEvent& e = sim_event_state().queue[0];
            EXPECT_EQ(e.args[0], 102);
            // The upper half holds the points before, 300, and the lower half 2184, packed into
            // one word.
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
    // Before month 12 the story waits, at 12 and 13 it completes step 3, and at 14 it is aborted.
    // Both endings leave it inactive, so step_done_ever is needed to tell them apart.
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
    // The window runs from 3 to 36 months, both included. Unlike the expiry of stories 4 and 6,
    // month 37 does not abort the story; it stays active without firing.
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
            // Comparing the masked value with the mask demands all three bits; a plain test for
            // non-zero would pass with one of them.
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
    // Bits 65 and 66 both qualify a member for the start. Slot 1 comes first, and slot 3 is left
    // for the second start.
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
    // The second start takes player 104 in slot 3, not player 102 again.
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
        // Type 348 decides both endings. With bit 75 it posts 348 and completes step 4; without
        // it, it posts 349 and completes step 5, with no points and no flag. The later call of
        // type 349 finds the story over and answers 0.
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
    // The handler finds nobody, yet it must have taken one draw for each of the four members. The
    // stream is replayed from the same seed with four draws skipped, and the fifth has to equal
    // the value seen after the call. Testing the bit before drawing would shift the later draws of
    // stream 1.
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
    // The camp id is a 32-bit value at byte 76 of the calendar step. It is written for both halves
    // of the week, so the silence in the second half comes from the booking's start and not from
    // an empty calendar.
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
    // The first value after the two calls must equal the first value after seeding, which shows
    // that neither handler drew in month 0.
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
    // Marking each entry as used fills the queue without posting. No event can show that the
    // handler ran, so the return value and the changed mood have to.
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
    // Variant 0 has an empty squad, variant 1 an empty squad with a full queue, and variant 2 has
    // 23 members with bits 0 to 95 set. The answers of the handlers are not compared; what counts
    // is that each type gets through these states.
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
            // A separate seed per stream gives a known starting point for the comparison after the
            // run.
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
            // Stream 1 is the one the handlers draw from. For the others, the next value must
            // equal the first one after the seed, so a handler that draws from a wrong stream is
            // caught here.
            if (st == 1) {
                continue;
            }
            others[st] = RandomStreams::Next(st);
            RandomStreams::Seed(st, 1000u + static_cast<uint32_t>(st));
            EXPECT_EQ(others[st], RandomStreams::Next(st)) << "stream " << st;
        }
    }
}

namespace {

// Appends a 12-byte entry to the list at the start of the scratch area and raises the count in
// byte 36. Three entries fill bytes 0 to 35; a fourth would overwrite the count.
void StartNotice(int competition, int takes_part) {
    uint8_t* scratch = sim_state().event_state.step_scratch;
    const int n = scratch[36];
    const int32_t entry[3] = {competition, takes_part, 0};
    std::memcpy(scratch + n * 12, entry, sizeof entry);
    scratch[36] = static_cast<uint8_t>(n + 1);
}

// Does the same for competitions that have ended, with 24-byte entries from byte 40 and the count
// in byte 112. There is room for three, since 40 + 3 * 24 = 112.
void EndNotice(int competition, int took_part, int place) {
    uint8_t* scratch = sim_state().event_state.step_scratch;
    const int n = scratch[112];
    const int32_t entry[6] = {competition, took_part, place, 0, 0, 0};
    std::memcpy(scratch + 40 + n * 24, entry, sizeof entry);
    scratch[112] = static_cast<uint8_t>(n + 1);
}

// The step's match of a competition, won or lost by the own club at home.
void OwnMatch(int competition, bool won) {
    sim_state().own_club_plays = 1;
    sim_state().own.squad.club_id = 226;
    MatchResultBlock& r = *reinterpret_cast<MatchResultBlock*>(sim_match_result_block());
    r.competition = competition;
    r.sides[0].clubId = 226;
    r.sides[1].clubId = 30;
    r.outcome = won ? 2 : 3;
}

}  // namespace

TEST(SimEventMemberStory, YoungPickStartsStoryZeroBelow23) {
    for (const int age : {22, 23}) {
        SCOPED_TRACE(age);
        Squad sq;
        // The age limit is strict: 22 starts the story and 23 does not. The pick is the member
        // with bit 24, and the event also names player 103, at 30 the oldest of the four.
        sq[0].age = static_cast<uint8_t>(age);
        sq[0].exp_grade = 5;
        sq[1].age = 20;
        sq[2].age = 30;
        sq[3].age = 20;
        sim_member_event_bit_set(0, 24);
        StartNotice(sim_own_club_division(), 1);
        EXPECT_EQ(Handle(310), age < 23 ? 1 : 0);
        EXPECT_EQ(sim_story_active(0), age < 23);
        if (age < 23) {
            ASSERT_EQ(Queued(), (Events{{310, 101}}));
            EXPECT_EQ(sim_event_state().queue[0].args[0], 103);
            EXPECT_EQ(sim_story_record(0)->data[0], 101);
        }
    }
}

TEST(SimEventMemberStory, YoungPickWinsAfterAYear) {
    for (const int w1 : {11, 12}) {
        SCOPED_TRACE(w1);
        Squad sq;
        AtStep(0, 2, 0);
        // This story keeps its player in data[0], which AtStep does not fill.
        sim_story_record(0)->data[0] = 101;
        sim_story_record(0)->months_since_step = w1;
        sim_member_event_bit_set(0, 24);
        OwnMatch(1, true);
        ASSERT_TRUE(sim_competition_kind_is_1(1));
        // Eleven months are one too few, and the story then stays at step 2; with twelve, the win
        // takes it to step 3.
        EXPECT_EQ(Handle(312), w1 > 11 ? 1 : 0);
        EXPECT_EQ(sim_story_record(0)->step, w1 > 11 ? 3 : 2);
    }
}

TEST(SimEventMemberStory, YoungSubstituteForADistinguishedSenior) {
    for (const int senior_age : {25, 26}) {
        SCOPED_TRACE(senior_age);
        Squad sq;
        sq[1].age = 21;
        // The substitute is 21, so a senior of 25 is 4 years older, which is not enough, and one
        // of 26 is 5 years older, which is.
        sq[2].age = static_cast<uint8_t>(senior_age);
        sim_personal(2).distinctions = 4;
        OwnMatch(1, true);
        MatchResultBlock& r = *reinterpret_cast<MatchResultBlock*>(sim_match_result_block());
        r.sides[0].players[1].rating = 60;
        // The substitution is placed at index 3 with the entries before it left unset, so the
        // handler has to look beyond the first entry. Player and detail are squad slots here: slot
        // 1 comes on for slot 2.
        MatchResultEvent& ev = r.events[3];
        ev.side = 0;
        ev.type = 3;
        ev.player = 1;  // on
        const int32_t off = 2;
        std::memcpy(ev.detail, &off, 4);
        EXPECT_EQ(Handle(365), senior_age - 21 > 4 ? 1 : 0);
        if (senior_age == 26) {
            EXPECT_EQ(sim_story_record(13)->data[1], 102);
            EXPECT_EQ(sim_story_record(13)->data[2], 103);
        }
    }
}

TEST(SimEventMemberStory, CupShareWithNoRoundCompletedIsInfinite) {
    Squad sq;
    sq[0].player_id = 101;
    sim_state().own.squad.club_id = 226;
    AtStep(15, 1, 101);
    KnockoutBlock* b = sim_knockout_block(11);
    b->competition = 11;
    b->clubs[0] = 226;
    // The share divides the matches played by the rounds completed. Here that is 2 / 0, which is
    // infinite in floating point and passes a minimum, while 0 / 0 is not a number and fails the
    // comparison.
    b->round = 0;
    b->records[0][0].matches = 2;
    EndNotice(11, 1, 3);
    EXPECT_EQ(Handle(376), 1);
    EXPECT_TRUE(sim_story_step_done(15, 3));
    // No match played: 0/0 fails.
    Squad again;
    AtStep(15, 1, 101);
    KnockoutBlock* c = sim_knockout_block(11);
    c->competition = 11;
    c->clubs[0] = 226;
    EndNotice(11, 1, 3);
    EXPECT_EQ(Handle(376), 0);
}

TEST(SimEventMemberStory, SharedPositionCreditsThePlayerWhoStayedOut) {
    struct Case {
        bool a_played, b_played;
        int credited;  // 0: the story is aborted
    };
    // The credit goes to the one who did not play when the other did. If both or neither played
    // the position, the story is aborted.
    const Case cases[] = {
        {true, false, 102}, {false, true, 101}, {true, true, 0}, {false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a_played << c.b_played);
        Squad sq;
        OwnMatch(sim_own_club_division(), true);
        LeagueBlock* league = sim_league_block(sim_own_club_division());
        league->competition = sim_own_club_division();
        FixtureRecord& f = league->fixtures[3];
        f.step = 9;
        f.home = 226;
        f.away = 30;
        FixtureRecord copy = f;
        OwnMatchEntry& entry = sim_own_match_list()[0];
        entry.competition = league->competition;
        // The entry keeps a pointer to this local copy, so the copy has to live until Handle has
        // returned.
        entry.fixture = &copy;
        sim_own_match_set_current(0);
        AtStep(1, 1, 0);
        sim_story_record(1)->data[1] = 101;
        sim_story_record(1)->data[2] = 102;
        // The shared position is 3, which matches bit 3 of the position mask set below.
        sim_story_record(1)->data[3] = 3;
        for (int s = 0; s < 2; ++s) {
            if (s == 0 ? c.a_played : c.b_played) {
                sim_member_event_bit_set(s, 24);
                sim_personal(s).position_mask = 1u << 3;
            }
        }
        EXPECT_EQ(Handle(315), c.credited != 0 ? 1 : 0);
        if (c.credited != 0) {
            EXPECT_EQ(sim_story_record(1)->step, 2);
            EXPECT_EQ(sim_event_state().queue[0].args[0], c.credited);
            // The credited id minus 101 is the squad slot. He gains 1310 points on top of his 300.
            EXPECT_EQ(sq[c.credited - 101].exp_points, 300 + 1310);
        } else {
            EXPECT_FALSE(sim_story_active(1));
        }
        // Deselects the match before the copied fixture goes out of scope at the end of this pass.
        sim_own_match_set_current(-1);
    }
}
