/*
 * Supplies the steps for the month end, month start, year end and year start of the season, most
 * of them short calls into the finance, personnel, offer, sponsor and event modules. Other steps
 * do nothing or give a fixed answer. The functions that do work of their own scan the own club's
 * tables as raw bytes, counting or copying the entries that hold a valid player id. The month's
 * finance block is added to the season totals before its accounts are closed, at the month end and
 * at the year end alike.
 */
#include "standard/sim/sim_season_steps.h"

#include <cstring>

#include "standard/sim/sim_agreement.h"
#include "standard/sim/sim_attendance.h"
#include "standard/sim/sim_award_comment.h"
#include "standard/sim/sim_booking.h"
#include "standard/sim/sim_commitment.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_funds.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_month_finance.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_personnel_steps.h"
#include "standard/sim/sim_sponsor.h"
#include "standard/sim/sim_staff_market.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_youth.h"

namespace {

// The tables are byte arrays, so the word is copied out instead of being read through a cast
// pointer.
int32_t Word(const uint8_t* at) {
    int32_t v = 0;
    std::memcpy(&v, at, 4);
    return v;
}

// Marks every place as empty with -1. A list that is given must have room for kSimSquadSlots ids;
// null is accepted.
void ClearList(int32_t* list) {
    if (list != nullptr) {
        for (int i = 0; i < kSimSquadSlots; ++i) {
            list[i] = -1;
        }
    }
}

}  // namespace

// The block is built even when record is null; only the copy is left out. A record must have room
// for kSimReportRecordSize bytes.
void sim_build_month_end_report(uint8_t* record) {
    MonthFinanceBlock block;
    sim_month_finance_build(&block);
    if (record != nullptr) {
        std::memcpy(record, &block, kSimReportRecordSize);
    }
}

void sim_month_end_countdowns() {
    // The report has closed: its month joins the season totals.
    sim_season_totals_add(sim_month_finance());
    sim_month_accounts_close();
    sim_personnel_month_end();
}
void sim_clear_month_log() {}
void sim_month_end_members() {}
void sim_month_end_counters() {}

void sim_apply_arrivals() {
    sim_agreements_hand_over();
}

// Copies the valid entries without gaps: those at table places 0, 3 and 4 land at 0, 1 and 2, and
// the answer is 3. The buffer is cleared in full, so it needs room for kSimArrivalEntries entries;
// with null the function only counts.
int32_t sim_count_arrivals(uint8_t* buffer) {
    const uint8_t* table = sim_state().own.personnel_list;
    int32_t n = 0;
    if (buffer != nullptr) {
        std::memset(buffer, 0, kSimArrivalEntries * kSimArrivalEntrySize);
    }
    for (int i = 0; i < kSimArrivalEntries; ++i) {
        const uint8_t* e = table + i * kSimArrivalEntrySize;
        if (!sim_is_valid_player_id(Word(e))) {
            continue;
        }
        if (buffer != nullptr) {
            std::memcpy(buffer + n * kSimArrivalEntrySize, e, kSimArrivalEntrySize);
        }
        ++n;
    }
    return n;
}

// Reads the given arrivals, or the own club's table when they are null. `first` and `more` are
// flags, not counts: three hits set both to 1 and the answer is 3.
int32_t sim_find_fa_offers(int32_t* first, int32_t* more, const uint8_t* arrivals, int32_t) {
    const uint8_t* table = arrivals != nullptr ? arrivals : sim_state().own.personnel_list;
    int32_t n = 0;
    for (int i = 0; i < kSimArrivalEntries; ++i) {
        const uint8_t* e = table + i * kSimArrivalEntrySize;
        if (sim_is_valid_player_id(Word(e)) && e[4] == 2) {
            ++n;
        }
    }
    if (first != nullptr) {
        *first = n > 0 ? 1 : 0;
    }
    if (more != nullptr) {
        *more = n > 1 ? 1 : 0;
    }
    return n;
}

void sim_month_reset_work() {
    sim_month_accounts_reset();
    sim_state().own.work_flags = 0;
}

void sim_work_flag_set(uint32_t bits) {
    // Only the low 16 bits are kept, so a flag of 0x10000 or higher would be lost. Flags add up
    // until sim_month_reset_work clears them.
    sim_state().own.work_flags = static_cast<uint16_t>(sim_state().own.work_flags | bits);
}

bool sim_work_flag_test(uint32_t bits) {
    // With several bits given, one that is set is enough.
    return (sim_state().own.work_flags & bits) != 0;
}

void sim_month_start_players() {}

int32_t sim_collect_discontented(int32_t* list) {
    ClearList(list);
    return 0;
}

int32_t sim_collect_discontent_results(int32_t* list) {
    ClearList(list);
    return 0;
}

void sim_first_season_setup() {}
void sim_first_season_reset() {
    sim_year_start_accounts_reset();
}
void sim_sponsor_apply() {
    sim_sponsor_screen_choice();
}

int32_t sim_transfer_state(int32_t n) {
    const OwnClubBlock& own = sim_state().own;
    // Every n other than 0 picks the second state, and bits outside the mask are dropped.
    return (n == 0 ? own.personnel_state_a : own.personnel_state_b) & kSimRequestStateMask;
}

bool sim_report_flag(int32_t) {
    return false;
}

bool sim_member_report_flag(int32_t, int32_t) {
    return false;
}

bool sim_club_report_flag(int32_t) {
    return false;
}

int32_t sim_count_flagged_members() {
    return 0;
}

bool sim_transfer_report_due() {
    const uint8_t* table = sim_state().own.personnel_records_28;
    for (int i = 0; i < kSimTransferReports; ++i) {
        const uint8_t* e = table + i * 28;
        // Records are 28 bytes long, with the player id at 0 and the state at 16. One valid record
        // in state 4 settles the answer.
        if (sim_is_valid_player_id(Word(e)) && Word(e + 16) == 4) {
            return true;
        }
    }
    return false;
}

void sim_apply_transfer_reports() {
    sim_offer_execute_sales();
}

void sim_clear_transfer_reports() {
    sim_offer_clear_settled();
}

// The ids go to a local array first, so the count is right even when list is null. With two
// players the list holds their ids in places 0 and 1 and -1 in the rest.
int32_t sim_collect_buyrental_candidates(int32_t* list, int32_t filter) {
    int32_t ids[kSimSquadSlots];
    const int32_t n = sim_loaned_in_players(ids, filter);
    ClearList(list);
    for (int32_t i = 0; list != nullptr && i < n; ++i) {
        list[i] = ids[i];
    }
    return n;
}

bool sim_month_flag_test(uint32_t mask) {
    return sim_history_flag_test(mask);
}

int32_t sim_recompute_day_matches() {
    OwnMatchEntry* list = sim_own_match_list();
    // The fixtures are played into the list first, because the search below reads that same list.
    sim_play_step_fixtures(list, sim_state().date.step, 0);
    int current = -1;
    // Stops at the first entry with the own club. The fixture pointer is tested for null before it
    // is followed.
    for (int i = 0; i < kSimOwnMatchEntries && current < 0; ++i) {
        if (list[i].competition != 0 && list[i].fixture != nullptr &&
            sim_fixture_has_own_club(list[i].fixture)) {
            current = i;
        }
    }
    // Also called with -1 when no own match is found, so an earlier current match doesn't stay
    // set. The answer is 1 or 0, not the index.
    sim_own_match_set_current(current);
    return current >= 0 ? 1 : 0;
}

void sim_build_year_summary(uint8_t* record) {
    // The year's last month-end report shows the last month's block.
    sim_build_month_end_report(record);
}

bool sim_member_can_convert(int32_t, int32_t) {
    return false;
}

void sim_member_convert(int32_t, int32_t) {}

bool sim_hall_of_fame_entry(int32_t* out, int32_t) {
    if (out != nullptr) {
        *out = 0;
    }
    return false;
}

bool sim_loan_report_due() {
    const InstalmentPlan* plans = sim_instalment_plans();
    for (int i = 0; i < kSimInstalmentPlans; ++i) {
        // One due plan is enough; the rest are not looked at.
        if (sim_instalment_due(plans[i])) {
            return true;
        }
    }
    return false;
}

void sim_year_end_finances() {
    // The same three steps in the same order as in sim_month_end_countdowns, followed by the work
    // that belongs only to the year end.
    sim_season_totals_add(sim_month_finance());
    sim_month_accounts_close();
    sim_personnel_month_end();
    // The new season's first month starts from empty category amounts.
    sim_funds_clear_month();
    sim_sponsor_year_end();
}
void sim_clear_year_block() {}
void sim_year_end_member_countdowns() {}
void sim_year_end_member_records() {}
void sim_year_end_counters() {}
void sim_year_end_store_record() {
    sim_commitment_check(0);
}
void sim_year_end_sponsors() {
    sim_sponsor_screen_choice();
}

int32_t sim_collect_transfer_offers(uint8_t* list) {
    RenewalItem items[kSimSquadSlots];
    const int n = sim_renewal_list(items);
    if (list != nullptr) {
        // The list must hold 460 bytes, which is 23 records of 20 bytes. Clearing it first leaves
        // zeros behind the last item.
        std::memset(list, 0, 460);
        for (int i = 0; i < n; ++i) {
            std::memcpy(list + 20 * i, &items[i], sizeof items[i]);
        }
    }
    return n;
}

// Only a value other than 0 acts; 0 doesn't undo an earlier call. The scout version below behaves
// the same way.
void sim_set_manager_change(int32_t on) {
    if (on != 0) {
        sim_manager_candidates(1);
    }
}

void sim_set_scout_change(int32_t on) {
    if (on != 0) {
        sim_scout_candidates(1);
    }
}

int32_t sim_secretary_engaged() {
    return sim_state().own.secretary_index;
}

uint32_t sim_secretary_available() {
    return static_cast<uint32_t>(sim_state().secretary_word);
}

int32_t sim_secretary_year_counter() {
    return sim_state().own.secretary_seasons;
}

void sim_year_end_staff() {
    sim_personnel_year_end();
}

void sim_year_first_title(int32_t) {}
void sim_year_age_counters() {}
void sim_year_reset_rankings() {}
void sim_year_end_reset_lists() {}

void sim_year_reset_events() {
    sim_step_end_events();
}

// The year start also counts as a month start for stories and youth, so the monthly ticks run here
// beside the season tick.
void sim_year_start_prepare() {
    sim_story_month_tick();
    sim_story_season_tick();
    sim_youth_month_update();
}

void sim_year_start_reset_tables() {
    sim_bookings_year_start();
    sim_year_start_accounts_reset();
}
void sim_year_start_final() {
    sim_commitment_conference_choice();
    sim_year_start_members();
    sim_career_season_start();
}
