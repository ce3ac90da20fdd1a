/*
 * Lends own players to other clubs and brings them back with experience. The squad places, the
 * away list and the report records run parallel, so one slot number finds all three for a player.
 * A start fills the away entry and opens the report; the month-end pass counts the entry down, and
 * at 0 the return reads the length and share stored at the start, completes the report and wipes
 * the entry. Buying a loaned-in player is a separate path that works on the loan table.
 */
#include "standard/sim/sim_loan.h"

#include <cstring>

#include "standard/sim/sim_away.h"
#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_talk.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_pair.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr uint32_t kOnLoanOut = 0x20000u;
constexpr uint32_t kLoanHome = 0x1000000u;
constexpr uint32_t kLoanAbroad = 0x80000u;
constexpr uint32_t kOnLoanIn = 0x10000u;
constexpr int kLoanReturnBit = 35;

// An id that fails the validity test matches no place, even if a place holds the same number, and
// gives -1.
int ownSlot(int player_id) {
    const SquadRecord& squad = sim_state().own.squad;
    for (int i = 0; i < kSimSquadSlots; ++i) {
        if (sim_is_valid_player_id(player_id) && squad.members[i].player_id == player_id) {
            return i;
        }
    }
    return -1;
}

// The assert ties the raw block to exactly one GrowthRecord per squad place; slot itself is not
// range-checked here.
GrowthRecord* loanReport(int slot) {
    static_assert(sizeof(OwnClubBlock::personnel_slots) == sizeof(GrowthRecord) * kSimSquadSlots);
    return reinterpret_cast<GrowthRecord*>(sim_state().own.personnel_slots) + slot;
}

// The entry must still be whole while training and experience are worked out from it, so it is
// wiped last.
void bringBack(int slot, AwayEntry& entry) {
    SquadMember& m = sim_state().own.squad.members[slot];
    m.flags &= ~kOnLoanOut;
    sim_club_training_apply(entry);
    const int experience = sim_loan_experience(
        sim_club_record(entry.club_id)->loan_training_factor, entry.periods,
        sim_growth_phase_row(m.growth_curve)[sim_clamped_index(m.age, 46)], entry.percentage);
    const int gained = sim_member_add_experience(m, experience, false);
    // The growth draw is made and its number kept as the event code; what each growth event
    // does to a player is no part of the season data here.
    const int code = sim_draw1(14);
    sim_member_mark_byte_set(slot, 1, 4);
    GrowthRecord* report = loanReport(slot);
    // The report is completed only if it still belongs to this player; otherwise his experience
    // counts but no return event is flagged.
    if (report->player_id == m.player_id) {
        report->points_gained = static_cast<uint16_t>(gained);
        report->event_code = code;
        sim_member_event_bit_set(slot, kLoanReturnBit);
    }
    std::memset(&entry, 0, sizeof entry);
}

}  // namespace

int sim_loan_expected_share(int player_id, int club_id) {
    return sim_member_line_rank_class(player_id, club_id);
}

bool sim_loan_out(int player_id, int club_id, int length_kind) {
    const int slot = ownSlot(player_id);
    if (slot < 0 || club_id <= 0 || club_id >= kSimClubIds) {
        return false;
    }
    SeasonState& s = sim_state();
    SquadMember& m = s.own.squad.members[slot];
    const int months = length_kind == 1 ? 12 : length_kind == 2 ? 24 : 6;
    const int share = sim_loan_expected_share(player_id, club_id);
    AwayEntry& e = s.own.away_record.away[slot];
    e.player_id = player_id;
    e.club_id = club_id;
    // steps_left is counted down, while periods keeps the full length for the experience on
    // return.
    e.steps_left = static_cast<uint8_t>(months);
    e.percentage = static_cast<uint8_t>(share);
    e.periods = static_cast<uint8_t>(months);
    e.reserved = 0;
    const bool home = sim_club_record(club_id)->country_id == 1;
    m.flags |= kOnLoanOut | (home ? kLoanHome : kLoanAbroad);
    // A 6-month loan, or one at a club of country 1, leaves the target as it was.
    if (m.target_kind == 4 && !home && months >= 12) {
        m.target_value = 1;
    }
    sim_special_training_remove(player_id);
    sim_study_remove(player_id);
    sim_pair_slot_clear_player(player_id);
    // No stop at the first hit, because several offers may name the player.
    for (int i = 0; i < kOfferEntries; ++i) {
        if (sim_offer_entry(i).player == player_id) {
            std::memset(&sim_offer_entry(i), 0, sizeof(OfferEntry));
        }
    }
    // Clearing first leaves points_gained and event_code at 0 until the return fills them; the
    // ratings are those at departure.
    GrowthRecord* report = loanReport(slot);
    std::memset(report, 0, sizeof *report);
    report->player_id = player_id;
    sim_member_ratings(report->ratings, m, &s.own.squad);
    report->position[0] = m.home_x;
    report->position[1] = m.home_y;
    report->club_id = club_id;
    report->amount = share;
    sim_step_list_add(StepList::Loans, player_id, club_id);
    return true;
}

int sim_loans_out_count() {
    int n = 0;
    for (const AwayEntry& e : sim_state().own.away_record.away) {
        n += sim_is_valid_player_id(e.player_id) ? 1 : 0;
    }
    return n;
}

// Both steps cut off fractions: 6, 12 and 24 months give 5, 10 and 20. With development 7, 6
// months and growth 10 the result is 7 * 5 * 1.5 = 52.5, so 52; a share of 30 makes it 26.
int sim_loan_experience(int development, int months, int growth, int share) {
    const int lengthTenths = months * 10 / 12;
    const int e = static_cast<int>(static_cast<double>(development) * lengthTenths *
                                   (static_cast<double>(growth) / 10.0 + 0.5));
    return share <= 30 ? e / 2 : e;
}

void sim_loan_returns() {
    SeasonState& s = sim_state();
    for (int slot = 0; slot < kSimSquadSlots; ++slot) {
        AwayEntry& e = s.own.away_record.away[slot];
        // Skipping 0 here keeps the countdown below from going past the end.
        if (!sim_is_valid_player_id(e.player_id) || e.steps_left == 0) {
            continue;
        }
        if (--e.steps_left > 0) {
            continue;
        }
        if (s.own.squad.members[slot].player_id != e.player_id) {
            // The player left the squad meanwhile: nothing comes back.
            std::memset(&e, 0, sizeof e);
            continue;
        }
        bringBack(slot, e);
    }
}

void sim_loaned_in_buy(int player_id, int years, int salary, const int32_t* promise3) {
    SquadMember* m = sim_own_member_ptr(player_id);
    if (m == nullptr || sim_loan_parent_club(player_id) == 0) {
        return;
    }
    sim_contract_extend(player_id, years, salary, promise3);
    m->flags &= ~kOnLoanIn;
    LoanInEntry* table = sim_loan_table();
    // Runs through the whole table, so repeated entries of the player go too.
    for (int i = 0; i < kSimSquadSlots; ++i) {
        if (table[i].player_id == player_id) {
            table[i] = {};
        }
    }
}
