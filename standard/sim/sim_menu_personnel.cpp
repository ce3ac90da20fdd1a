/*
 * Answers the personnel menus' questions, mostly by passing them on to the loan, club list and
 * youth modules; the training-place test and the shirt numbers are worked out here. For the
 * numbers, sim_numbers_in_use builds a set from the squad and sim_set_shirt_number consults it. An
 * assignment leaves that set unchanged, so it has to be rebuilt before the next one.
 */
#include "standard/sim/sim_menu_personnel.h"

#include <cstring>

#include "standard/sim/sim_away.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_loan.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_youth.h"

namespace {

constexpr uint32_t kAwayOnStudy = 0x20000u;
constexpr uint32_t kNotEligible =
    kAwayOnStudy | 0x10000u | 0x4000u | 0x10000000u | 0x8000u | 0x2000u;

}  // namespace

int32_t sim_study_abroad_count() {
    return sim_loans_out_count();
}

bool sim_member_in_training_place(const SquadMember& m) {
    // Checked first, so that an empty slot cannot match a training place holding the same empty
    // id.
    if (!sim_is_valid_player_id(m.player_id)) {
        return false;
    }
    if (sim_study_slot(0).player_id == m.player_id) {
        return true;
    }
    for (int slot = 0; slot < 3; ++slot) {
        if (sim_special_training_slot(slot).player_id == m.player_id) {
            return true;
        }
    }
    return false;
}

bool sim_member_study_eligible(const SquadMember& m) {
    return sim_is_valid_player_id(m.player_id) && (m.flags & kNotEligible) == 0 &&
           !sim_member_in_training_place(m);
}

int32_t sim_study_destinations(int32_t* out37, int32_t region) {
    // The marked-club listing clears only 36 places; the 37th is cleared here.
    out37[kSimStudyDestinationsMax - 1] = 0;
    return sim_club_list_marked(out37, region);
}

int32_t sim_study_level_gap(int32_t player, int32_t club) {
    return sim_member_line_rank_class(player, club);
}

bool sim_start_study_transfer(int32_t player, int32_t club, int32_t plan) {
    return plan >= 0 && plan <= 2 && sim_loan_out(player, club, plan);
}

bool sim_number_in_use(const SimNumberSet& set, int32_t n) {
    // Out-of-range numbers read the nearest end: 0 answers for 1 and 150 for 100. Number 100 is
    // bit 4 of word 3.
    const int32_t c = n < 1 ? 1 : (n > 100 ? 100 : n);
    return (set.bits[c / 32] & (1u << (c % 32))) != 0;
}

void sim_numbers_in_use(const SquadRecord& squad, SimNumberSet& set) {
    std::memset(&set, 0, sizeof set);
    for (const SquadMember& m : squad.members) {
        if (sim_is_valid_player_id(m.player_id) && m.shirt_number >= 1 && m.shirt_number <= 100) {
            set.bits[m.shirt_number / 32] |= 1u << (m.shirt_number % 32);
        }
    }
}

bool sim_set_shirt_number(SquadRecord& squad, const SimNumberSet& set, int32_t slot, int32_t n) {
    const int32_t c = n < 1 ? 1 : (n > 100 ? 100 : n);
    // A set built from this squad also holds the member's present number, so asking for that one
    // again is refused.
    if (slot < 0 || slot >= kSimSquadSlots || sim_number_in_use(set, c)) {
        return false;
    }
    SquadMember& m = squad.members[slot];
    if (!sim_is_valid_player_id(m.player_id)) {
        return false;
    }
    m.shirt_number = static_cast<uint8_t>(c);
    if (m.target_kind == 1 && m.target_value == c) {
        m.target_met = 1;
    }
    return true;
}

void sim_set_youth_mark(int32_t youth_index, int32_t value) {
    sim_youth_extra_training_set(youth_index, value);
}
