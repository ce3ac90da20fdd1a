/*
 * Answers single questions about the own squad, the calendar and the clubs by reading the season
 * state or passing the question to another simulation module, and keeps no state of its own. The
 * two queries that read a personal record check the slot first and give zeros outside the squad.
 */
#include "standard/sim/sim_office.h"

#include <cstring>

#include "standard/sim/sim_club_order.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_tactic.h"
#include "standard/sim/sim_types.h"

namespace {

bool OwnSlot(int slot) {
    return slot >= 0 && slot < kSimSquadSlots;
}

}  // namespace

bool sim_member_state_flag(int slot, int n) {
    return sim_member_mark_byte_active(slot, n);
}

uint16_t sim_member_slot_value(int slot) {
    return OwnSlot(slot) ? sim_personal(slot).month_total_a : 0;
}

void sim_member_recorded_ratings(int slot, uint8_t* out6) {
    if (OwnSlot(slot)) {
        std::memcpy(out6, sim_personal(slot).ratings_snapshot, 6);
    } else {
        std::memset(out6, 0, 6);
    }
}

int sim_player_type(int player_id) {
    const PlayerMaster* master = sim_player_master(player_id);
    return master != nullptr ? master->reserved8[1] : 0;
}

bool sim_calendar_half_fixed(int month, int week, int half) {
    // Month, week and half are 0-based, so the last valid half-week is 11, 3, 1; anything beyond
    // it counts as not fixed.
    if (month < 0 || month > 11 || week < 0 || week > 3 || half < 0 || half > 1) {
        return false;
    }
    const auto* step = reinterpret_cast<const CalendarStep*>(sim_calendar_step(month, week, half));
    return step != nullptr && step->camp != 0;
}

int sim_own_club_title_count() {
    return sim_club_title_total();
}

int sim_club_rank_position(int club) {
    return sim_club_order(club);
}

int sim_team_style(const SquadRecord& squad) {
    return sim_tactic_combination(squad);
}
