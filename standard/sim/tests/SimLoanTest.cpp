// Loans of own players: the start with its flags, report and step list, the month-end returns
// with their experience, and the loaned-in purchase.
#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_talk.h"
#include "standard/sim/sim_loan.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_personnel_steps.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/tests/SimSeasonStart.h"

namespace {

// Starts a season before each loan test. The world member is constructed before the constructor
// body runs, so BuildSeasonStartState finds its master data ready. The reference s is the global
// state that the loan calls also work on.
struct LoanFixture {
    SeasonWorld world;
    SeasonState& s = sim_state();
    LoanFixture() { BuildSeasonStartState(); }
    // Gives the first occupied squad slot after the given one, or -1 when there is none. Passing
    // the last result back in walks through the squad.
    int Slot(int after = -1) const {
        for (int i = after + 1; i < kSimSquadSlots; ++i) {
            if (sim_is_valid_player_id(s.own.squad.members[i].player_id)) {
                return i;
            }
        }
        return -1;
    }
    // Word k of the step's loan list {player, club} x 3.
    int32_t StepLoan(int k) const {
        // Words 2i and 2i + 1 are the player and club of loan i. Three pairs take 24 bytes from
        // 144, so the list ends at 168, where the count byte sits. The word is copied out because
        // the scratch area is plain bytes.
        int32_t v = 0;
        std::memcpy(&v, s.event_state.step_scratch + 144 + 4 * k, 4);
        return v;
    }
};

int ForeignClub() {
    for (int club = 1; club < 238; ++club) {
        // The second test skips ids that are answered with another club's record, such as an alias
        // for the player's own club. A result of 0 means no club qualified.
        if (sim_club_record(club)->country_id != 1 && sim_club_record(club)->club_id == club) {
            return club;
        }
    }
    return 0;
}

}  // namespace

TEST(SimLoan, ExperienceByLengthGrowthAndShare) {
    struct Row {
        int development, months, growth, share, experience;
    };
    // int(D x int(L / 12 x 10) x (g / 10 + 0.5)), halved at a share of 30 or less.
    const Row rows[] = {
        {5, 12, 10, 50, 75}, {5, 12, 10, 30, 37}, {5, 12, 10, 31, 75}, {5, 6, 10, 50, 37},
        {5, 24, 5, 90, 100}, {0, 24, 10, 90, 0},  {3, 6, 0, 10, 3},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(sim_loan_experience(r.development, r.months, r.growth, r.share), r.experience)
            << r.development << " " << r.months << " " << r.growth << " " << r.share;
    }
}

TEST(SimLoan, LoanOutMarksTheMemberAndNotesTheStep) {
    LoanFixture f;
    const int slot = f.Slot();
    ASSERT_GE(slot, 0);
    SquadMember& m = f.s.own.squad.members[slot];
    const int player = m.player_id;
    // Refused are club 0, club 238, which is one past the last club, and a player who is not in
    // the squad. None of them may leave an entry behind, hence the count of 0.
    EXPECT_FALSE(sim_loan_out(player, 0, 1));
    EXPECT_FALSE(sim_loan_out(player, 238, 1));
    EXPECT_FALSE(sim_loan_out(14319, 5, 1));
    EXPECT_EQ(sim_loans_out_count(), 0);

    const int abroad = ForeignClub();
    ASSERT_NE(abroad, 0);
    // The promise has to be in place before the loan starts, because starting the loan is what
    // fulfils it and sets the value to 1.
    m.target_kind = 4;
    m.target_value = 0;
    ASSERT_TRUE(sim_loan_out(player, abroad, 2));
    const AwayEntry& e = f.s.own.away_record.away[slot];
    EXPECT_EQ(e.player_id, player);
    EXPECT_EQ(e.club_id, abroad);
    // Length code 2 stands for 24 months, code 1 for 12 and code 0 for 6. steps_left counts down
    // with each month end while periods holds the full length.
    EXPECT_EQ(e.steps_left, 24);
    EXPECT_EQ(e.periods, 24);
    EXPECT_EQ(e.percentage, sim_loan_expected_share(player, abroad));
    EXPECT_EQ(m.flags & 0x20000u, 0x20000u);
    EXPECT_EQ(m.flags & 0x80000u, 0x80000u);
    EXPECT_EQ(m.flags & 0x1000000u, 0u);
    EXPECT_EQ(m.target_value, 1);  // a kind-4 promise abroad for 12 or 24 months
    // The growth record opens together with the loan: it already names player, club and share, but
    // the gained points stay 0 until he returns.
    const GrowthRecord r = sim_member_growth_record(slot);
    EXPECT_EQ(r.player_id, player);
    EXPECT_EQ(r.club_id, abroad);
    EXPECT_EQ(r.amount, e.percentage);
    EXPECT_EQ(r.points_gained, 0);
    EXPECT_EQ(sim_loans_out_count(), 1);
    EXPECT_EQ(f.StepLoan(0), player);
    EXPECT_EQ(f.StepLoan(1), abroad);

    // The step's list keeps three; a fourth loan still starts.
    int other = slot;
    for (int k = 1; k < 4; ++k) {
        other = f.Slot(other);
        ASSERT_GE(other, 0);
        // Clears any promise so that these further loans run without one.
        f.s.own.squad.members[other].target_kind = 0;
        ASSERT_TRUE(sim_loan_out(f.s.own.squad.members[other].player_id, 5, 1));
        EXPECT_EQ(f.s.own.away_record.away[other].steps_left, 12);
    }
    // Four loans are running but the step's list has room for three, so its count stops at 3 while
    // the away list holds them all.
    EXPECT_EQ(f.s.event_state.step_scratch[168], 3);
    EXPECT_EQ(sim_loans_out_count(), 4);
}

TEST(SimLoan, DefaultLoanReturnsAtItsSixthMonthEnd) {
    LoanFixture f;
    const int slot = f.Slot();
    SquadMember& m = f.s.own.squad.members[slot];
    const int player = m.player_id;
    // Points and flags start at zero, so whatever is found after the return was put there by the
    // loan.
    m.exp_points = 0;
    m.flags = 0;
    ASSERT_TRUE(sim_loan_out(player, 5, 0));
    for (int month = 1; month <= 5; ++month) {
        sim_personnel_month_end();
        EXPECT_EQ(f.s.own.away_record.away[slot].steps_left, 6 - month);
        EXPECT_EQ(m.flags & 0x20000u, 0x20000u) << month;
        EXPECT_FALSE(sim_member_event_bit(slot, 35));
    }
    // Share and expected gain are worked out before the sixth month end, because the return clears
    // the away entry.
    const int share = f.s.own.away_record.away[slot].percentage;
    const int expected =
        sim_loan_experience(sim_club_record(5)->loan_training_factor, 6,
                            sim_growth_phase_row(m.growth_curve)[m.age < 46 ? m.age : 45], share);
    sim_personnel_month_end();
    EXPECT_EQ(m.flags & 0x20000u, 0u);
    EXPECT_EQ(f.s.own.away_record.away[slot].player_id, 0);
    EXPECT_EQ(sim_loans_out_count(), 0);
    EXPECT_EQ(sim_personal(slot).mark_bytes[1], 4);
    EXPECT_TRUE(sim_member_event_bit(slot, 35));
    const GrowthRecord r = sim_member_growth_record(slot);
    EXPECT_EQ(r.points_gained, m.exp_points);
    // The formula is an upper bound here: the member may gain less than the computed experience,
    // and the record must show what he really got.
    EXPECT_LE(r.points_gained, expected);
    EXPECT_GE(r.event_code, 0);
    EXPECT_LT(r.event_code, 14);
    // A seventh month end changes nothing.
    const uint32_t flags = m.flags;
    sim_personnel_month_end();
    EXPECT_EQ(m.flags, flags);
}

TEST(SimLoan, PlayerWhoLeftWhileAwayIsForgotten) {
    LoanFixture f;
    // Leaving the squad takes him off the away list and the step's loan list.
    const int first = f.Slot();
    const int leaver = f.s.own.squad.members[first].player_id;
    ASSERT_TRUE(sim_loan_out(leaver, 5, 0));
    // A proper departure clears both places that name him, the away entry and the step's loan
    // list.
    sim_member_depart(leaver, 1, 0);
    EXPECT_EQ(f.s.own.away_record.away[first].player_id, 0);
    EXPECT_EQ(f.StepLoan(0), 0);
    EXPECT_EQ(sim_loans_out_count(), 0);
    // A member record cleared behind the list's back: the countdown forgets the entry.
    const int slot = f.Slot(first);
    const int player = f.s.own.squad.members[slot].player_id;
    ASSERT_TRUE(sim_loan_out(player, 5, 0));
    // Wipes only the member record, so the away entry still names a player who is no longer in
    // that slot. The countdown has to drop the entry without raising event bit 35, which marks a
    // real return.
    std::memset(static_cast<void*>(&f.s.own.squad.members[slot]), 0, sizeof(SquadMember));
    for (int month = 0; month < 6; ++month) {
        sim_loan_returns();
    }
    EXPECT_EQ(f.s.own.away_record.away[slot].player_id, 0);
    EXPECT_FALSE(sim_member_event_bit(slot, 35));
}

TEST(SimLoan, LoanedInPurchaseKeepsThePlayer) {
    LoanFixture f;
    const int slot = f.Slot();
    SquadMember& m = f.s.own.squad.members[slot];
    const int player = m.player_id;
    // Sets up a loaned-in member by hand: the flag, no contract years, and a loan table row naming
    // club 5 as his parent club. The purchase has to undo all three.
    m.flags = 0x10000u;
    m.contract_years_left = 0;
    sim_loan_table()[slot] = {player, 5};
    const int32_t promise[3] = {0, 0, 0};
    sim_loaned_in_buy(player, 3, 2000, promise);
    EXPECT_EQ(m.flags & 0x10000u, 0u);
    EXPECT_EQ(sim_loan_parent_club(player), 0);
    EXPECT_EQ(m.contract_years_left, 3);
    EXPECT_EQ(m.salary, 2000);
    // Not on loan: nothing happens.
    sim_loaned_in_buy(player, 1, 480, promise);
    EXPECT_EQ(m.salary, 2000);
}

TEST(SimLoan, LoadedLoanListsAreClamped) {
    LoanFixture f;
    AwayEntry& out = f.s.own.away_record.away[4];
    // Player 99999 and club 300 are out of range, and so are -5 and 238 in the personnel pair.
    // Each is set to 0 and counted, which makes the result 4.
    out = {99999, 300, 3, 50, 6, 0};
    f.s.own.away_record.personnel_pairs[2][0] = -5;
    f.s.own.away_record.personnel_pairs[2][1] = 238;
    EXPECT_EQ(sim_personnel_validate(f.s), 4);
    EXPECT_EQ(out.player_id, 0);
    EXPECT_EQ(out.club_id, 0);
    EXPECT_EQ(f.s.own.away_record.personnel_pairs[2][0], 0);
    EXPECT_EQ(f.s.own.away_record.personnel_pairs[2][1], 0);
    // An entry without a player counts nowhere and comes back to nobody.
    sim_loan_returns();
    EXPECT_EQ(sim_loans_out_count(), 0);
}
