/*
 * Checks the handlers tied to the secretary, along with sim_secretary_select, which changes her.
 * Club prepares a three-player squad, and the helpers write the date, a camp and personnel entries
 * straight into the state that Handle reads. Several handlers draw random numbers, so tests either
 * repeat the call or, through DrawsOf, count the numbers taken from stream 1.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimHandlerSupport.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

struct Club {
    LoadedArchive archive;
    Club() {
        SquadRecord& squad = sim_state().own.squad;
        squad.club_id = 226;
        for (int s = 0; s < 3; ++s) {
            squad.members[s].player_id = 101 + s;
            squad.members[s].age = 24;
        }
    }
    SquadMember& operator[](int s) { return sim_state().own.squad.members[s]; }
};

void SetDate(int year, int month, int week, int half) {
    SeasonDate& d = sim_state().date;
    d.year_index = static_cast<uint16_t>(year);
    d.month = static_cast<uint8_t>(month);
    d.week = static_cast<uint8_t>(week);
    d.half = static_cast<uint8_t>(half);
    // The step counts half weeks from the start of the year, eight to a month. Month 6, week 1,
    // half 0 gives 48 + 2 + 0 = 50. It must agree with the other fields, so they are set together.
    d.step = static_cast<uint8_t>(month * 8 + week * 2 + half);
}

// A booked camp occupying the current step.
void CampNow(int camp) {
    // The camp goes into the step of the date as it stands, so SetDate has to run first.
    const SeasonDate& d = sim_state().date;
    const int32_t id = camp;
    std::memcpy(sim_calendar_step(d.month, d.week, d.half) + 76, &id, sizeof id);
    CampBooking& b = sim_state().own.camp.bookings[0];
    b.camp_id = camp;
    b.start_week = d.week;
    b.start_half = d.half;
}

void PersonnelEntry(int index, int player, int amount) {
    // An entry is 44 bytes, with the player id in the first four and the amount in the last four.
    uint8_t* e = sim_state().own.personnel_list + index * 44;
    std::memcpy(e, &player, 4);
    std::memcpy(e + 40, &amount, 4);
}

// How many stream-1 numbers a call took (at most 8).
template <typename F>
int DrawsOf(F&& call) {
    // The number that follows the call is looked up in a replay from the same seed. If the call
    // drew once, the second number of the replay matches and n is 1. The count relies on the first
    // nine numbers being different, as an earlier equal one would end the search too soon.
    RandomStreams::Seed(1, 4242);
    call();
    const uint32_t next = RandomStreams::Next(1);
    RandomStreams::Seed(1, 4242);
    for (int n = 0; n <= 8; ++n) {
        if (RandomStreams::Next(1) == next) {
            return n;
        }
    }
    return -1;
}

}  // namespace

TEST(SimEventSecretary, FirstLineNeedsASecretaryOtherThanTheFirst) {
    for (const int index : {0, 1}) {
        SCOPED_TRACE(index);
        Club c;
        SetDate(2, 6, 1, 0);
        CampNow(18);
        sim_state().own_club_plays = 1;
        sim_state().own.secretary_index = index;
        sim_state().event_state.wait_counters[0].seasons = 2;
        EXPECT_EQ(Handle(398), index == 0 ? 0 : 1);
        // Firing uses up the waiting count, while a refused call leaves it at 2.
        EXPECT_EQ(sim_event_state().wait_counters[0].seasons, index == 0 ? 2 : 0);
    }
}

TEST(SimEventSecretary, CampLineWaitsThreeMonthStarts) {
    for (const int months : {2, 3}) {
        SCOPED_TRACE(months);
        Club c;
        // Both earlier events are marked as done in either pass, so the month count alone decides.
        sim_event_flag_set(441);
        sim_event_flag_set(442);
        sim_state().own_club_plays = 1;
        sim_state().event_state.wait_counters[3].months = static_cast<uint8_t>(months);
        EXPECT_EQ(Handle(443), months >= 3 ? 1 : 0);
    }
}

TEST(SimEventSecretary, FeeShareNeedsMoreThanTenThousand) {
    struct Case {
        int amount, funds;
        bool fires;
    };
    // The limit is strict: 10000 fails and 10001 pays 10001 / 3 = 3333. The last two rows test the
    // funds: 90000 + 10000 = 100000 is accepted, but 100003 is refused outright and not cut down,
    // leaving the funds unchanged.
    const Case cases[] = {
        {10000, 0, false}, {10001, 0, true}, {30000, 90003, false}, {30000, 90000, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.amount);
        Club c;
        sim_state().own.secretary_index = 3;
        sim_state().own.funds = k.funds;
        PersonnelEntry(2, 150, k.amount);
        EXPECT_EQ(Handle(451), k.fires ? 1 : 0);
        EXPECT_EQ(sim_state().own.funds, k.fires ? k.funds + k.amount / 3 : k.funds);
        if (k.fires) {
            ASSERT_EQ(Queued(), (Events{{451, 150}}));
            EXPECT_EQ(sim_event_state().queue[0].args[1], k.amount / 3);
        }
    }
}

TEST(SimEventSecretary, MeterCureOnlyInItsMonths) {
    for (int month = 0; month < 12; ++month) {
        SCOPED_TRACE(month);
        Club c;
        sim_state().own.secretary_index = 2;
        SetDate(1, month, 0, 0);
        c[1].flags |= 1u << 18;
        sim_personal(1).peak_meter = 80;
        // Months count from 0. The fixed seed makes the run repeatable, and up to 100 calls give
        // the chance draw time to succeed inside the window.
        const bool window = month == 2 || month == 5 || month == 9;
        RandomStreams::Seed(1, 99);
        int fired = 0;
        for (int i = 0; i < 100 && fired == 0; ++i) {
            fired = Handle(440);
        }
        EXPECT_EQ(fired, window ? 1 : 0);
        EXPECT_EQ(sim_personal(1).peak_meter, window ? 0 : 80);
    }
}

TEST(SimEventSecretary, ScoutingReportNeedsAFreeEntry) {
    Club c;
    sim_state().own.secretary_index = 1;
    SetDate(1, 7, 0, 0);
    int slots = 0;
    ScoutListEntry* list = sim_scout_list(3, &slots);
    ASSERT_EQ(slots, 5);
    // With all five entries taken there is no place for a report. Fifty calls rule out a lucky
    // refusal, and the event flag must stay clear so that the event is not used up.
    for (int i = 0; i < 5; ++i) {
        list[i].player_id = 200 + i;
    }
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(Handle(446), 0);
    }
    EXPECT_EQ(sim_event_flag_test(446), 0u);
}

TEST(SimEventSecretary, ScheduleHelpDrawsEvenWithoutAnEntry) {
    Club c;
    sim_state().own.secretary_index = 4;
    // The number is drawn after the secretary check but before the handler finds that it has
    // nothing to post. Moving the draw would shift the later numbers of stream 1.
    EXPECT_EQ(DrawsOf([] { EXPECT_EQ(Handle(435), 0); }), 1);
    EXPECT_TRUE(Queued().empty());
    sim_state().own.secretary_index = 3;
    EXPECT_EQ(DrawsOf([] { EXPECT_EQ(Handle(435), 0); }), 0);
}

TEST(SimEventSecretary, SelectingASecretaryMarksTheChangeAndRestartsHerCounts) {
    struct Case {
        int from, to;
        bool flag398;
        int seasons, wait;  // after the choice, from 7 and 9
    };
    // The waiting count is cleared only when leaving index 0 with event 398 not yet flagged. The
    // season count restarts on a real change, so 3 to 3 keeps both values, yet the history flag is
    // set even then.
    for (const Case& k : {Case{0, 3, false, 0, 0}, Case{0, 3, true, 0, 9}, Case{2, 3, false, 0, 9},
                          Case{3, 3, false, 7, 9}}) {
        SCOPED_TRACE(std::to_string(k.from) + "->" + std::to_string(k.to));
        Club c;
        SetDate(2, 6, 1, 0);
        sim_state().own.secretary_index = k.from;
        sim_state().own.secretary_seasons = 7;
        sim_state().event_state.wait_counters[0].seasons = 9;
        if (k.flag398) {
            sim_event_flag_set(398);
        }
        EXPECT_FALSE(sim_history_flag_test(0x20000u));
        ASSERT_TRUE(sim_secretary_select(k.to));
        EXPECT_EQ(sim_state().own.secretary_index, k.to);
        EXPECT_TRUE(sim_history_flag_test(0x20000u));
        EXPECT_EQ(sim_state().own.secretary_seasons, k.seasons);
        EXPECT_EQ(sim_state().event_state.wait_counters[0].seasons, k.wait);
    }
    Club c;
    sim_state().own.secretary_index = 2;
    // Indexes outside the range are refused and the current choice stays.
    EXPECT_FALSE(sim_secretary_select(6));
    EXPECT_FALSE(sim_secretary_select(-1));
    EXPECT_EQ(sim_state().own.secretary_index, 2);
}
