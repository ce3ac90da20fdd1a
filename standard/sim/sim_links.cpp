#include "standard/sim/sim_links.h"

#include <cstring>

#include "standard/core/ByteOrder.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"

namespace {

// The facility slots open the club management record.
uint8_t* facilitySlot(int slot) {
    return sim_state().own.club_management +
           sim_clamped_index(slot, kSimFacilitySlots) * kSimFacilitySlotSize;
}

const PlayerExtension* extensionOf(int player_id) {
    return sim_player_extension(sim_player_master(player_id));
}

}  // namespace

int sim_facility_slot_id(int slot) {
    return LeI32(facilitySlot(slot));
}

void sim_facility_slot_set(int slot, int facility_id, int construction) {
    uint8_t* p = facilitySlot(slot);
    const int32_t id = facility_id;
    std::memcpy(p, &id, 4);
    p[4] = static_cast<uint8_t>(construction);
}

int sim_facility_ready(int facility_id) {
    for (int s = 0; s < kSimFacilitySlots; ++s) {
        const uint8_t* p = facilitySlot(s);
        if (LeI32(p) == facility_id && p[4] == 0) {
            return 1;
        }
    }
    return 0;
}

int sim_player_constitution(int player_id) {
    return extensionOf(player_id)->extra_a;
}

int sim_player_personality(int player_id) {
    return sim_player_master(player_id)->reserved8[0];
}

int sim_manager_coaching_value(const ManagerMaster* manager) {
    return manager->salary_class;
}

void sim_manager_specialties(const ManagerMaster* manager, int32_t* out8) {
    std::memcpy(out8, &manager->further_kind, 4);
    std::memcpy(out8 + 1, manager->reserved48, 28);
}

void sim_member_injure(int32_t& status, int32_t& weeks, int severity) {
    RandomStreams::Seed(5, static_cast<uint32_t>(sim_step_index()) + sim_step_seed());
    const bool facility = sim_facility_ready(26) != 0 || sim_facility_ready(27) != 0;
    if (severity == 1) {
        status = 1;
        weeks = static_cast<int32_t>(RandomStreams::Next(5) % (facility ? 2u : 3u)) + 2;
    } else if (severity == 2) {
        status = 2;
        weeks = static_cast<int32_t>(RandomStreams::Next(5) % (facility ? 25u : 37u)) + 12;
    }
}

uint8_t* sim_own_member_stats(int slot) {
    if (!sim_is_index(slot, kSimSquadSlots)) {
        slot = 0;
    }
    return sim_state().own.season_stats + slot * 104;
}

uint8_t* sim_personal_record(int slot) {
    return sim_state().own.personal_records + sim_clamped_index(slot, kSimSquadSlots) * 200;
}

void sim_member_mark_byte_set(int slot, int n, int value) {
    if (sim_is_index(slot, kSimSquadSlots) && sim_is_index(n, 7) && value >= 0 && value < 5) {
        sim_personal_record(slot)[189 + n] = static_cast<uint8_t>(value);
    }
}

SpecialTrainingSlot& sim_special_training_slot(int slot) {
    return sim_state().own.training.special[sim_clamped_index(slot, 3)];
}

bool sim_special_training_slot_used(int slot) {
    return sim_is_valid_player_id(sim_special_training_slot(slot).player_id);
}

void sim_special_training_slot_clear(int slot) {
    std::memset(&sim_special_training_slot(slot), 0, sizeof(SpecialTrainingSlot));
}

void sim_special_training_remove(int player_id) {
    if (!sim_is_valid_player_id(player_id)) {
        return;
    }
    for (int s = 0; s < 3; ++s) {
        if (sim_special_training_slot(s).player_id == player_id) {
            sim_special_training_slot_clear(s);
        }
    }
}

StudySlot& sim_study_slot(int) {
    return sim_state().own.training.study;
}

bool sim_study_slot_used(int slot) {
    return sim_is_valid_player_id(sim_study_slot(slot).player_id);
}

void sim_study_slot_clear(int slot) {
    std::memset(&sim_study_slot(slot), 0, sizeof(StudySlot));
}

void sim_study_remove(int player_id) {
    if (sim_is_valid_player_id(player_id) && sim_study_slot(0).player_id == player_id) {
        sim_study_slot_clear(0);
    }
}

// The programmes' per-step points and their completion effects are not built yet.
void sim_special_training_step() {}
void sim_special_training_complete(int) {}
void sim_study_complete() {}

int sim_calendar_camp_id(int month, int week, int half) {
    return LeI32(sim_calendar_step(month, week, half) + 76);
}

void sim_camp_start_snapshot() {
    const SeasonDate& d = sim_state().date;
    const int camp = sim_calendar_camp_id(d.month, d.week, d.half);
    if (camp == 0) {
        return;
    }
    for (CampBooking& b : sim_state().own.camp.bookings) {
        if (b.camp_id != camp || b.start_week != d.week || b.start_half != d.half) {
            continue;
        }
        if (b.started != 0) {
            return;
        }
        uint8_t* snapshots = sim_state().own.camp_snapshot;
        std::memset(snapshots, 0, 23 * 20);
        const SquadRecord& squad = sim_state().own.squad;
        for (int s = 0; s < kSimSquadSlots; ++s) {
            if (!sim_member_can_play(squad, s)) {
                continue;
            }
            const SquadMember& m = squad.members[s];
            uint8_t* snap = snapshots + s * 20;
            std::memcpy(snap, &m.player_id, 4);
            sim_member_ratings(snap + 4, m, &squad);
            std::memcpy(snap + 10, &m.home_x, 2);
            std::memcpy(snap + 12, &m.home_y, 2);
            const int32_t id = camp;
            std::memcpy(snap + 16, &id, 4);
        }
        b.started = 1;
        return;
    }
}

void sim_camp_availability_refresh() {
    uint32_t& bits = sim_state().own.camp.open_bits;
    for (int n = 0; n < 22; ++n) {
        const uint8_t* master = reinterpret_cast<const uint8_t*>(sim_camp_master(n));
        if (master[0] != 0) {
            bits |= 1u << n;
        } else {
            bits &= ~(1u << n);
        }
    }
}

void sim_camp_countdown(int camp_id) {
    const SeasonDate& d = sim_state().date;
    for (CampBooking& b : sim_state().own.camp.bookings) {
        if (b.camp_id != camp_id || b.steps_left == 0 ||
            b.start_week * 2 + b.start_half > d.week * 2 + d.half) {
            continue;
        }
        --b.steps_left;
        if (b.steps_left == 0) {
            sim_camp_apply(camp_id);
            sim_event_dispatch(34);
        }
        return;
    }
}

// The camp's gains, experience, spirit and relation are not built yet.
void sim_camp_apply(int) {}

// The personnel checks and steps are not built yet.
void sim_personnel_first_half_check() {}
void sim_personnel_second_half_check() {}
void sim_match_week_prepare() {}
void sim_personnel_step() {}
void sim_personnel_second_half_step() {}

void sim_construction_countdown() {
    sim_event_dispatch(13);
}

// No competition fixtures exist yet, so the own club never plays.
void sim_national_selection_step() {
    sim_event_dispatch(20);
}

void sim_national_match_step() {
    sim_event_dispatch(19);
}

int sim_own_squad_form_swings() {
    sim_event_dispatch(23);
    return 0;
}

void sim_own_squad_step_upkeep() {
    sim_own_squad_form_swings();
}

void sim_own_squad_week_upkeep() {
    const SquadRecord& squad = sim_state().own.squad;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (!sim_is_valid_player_id(squad.members[s].player_id)) {
            continue;
        }
        uint8_t* marks = sim_personal_record(s) + 189;
        for (int k = 0; k < 7; ++k) {
            if (marks[k] > 0) {
                --marks[k];
            }
        }
    }
}
