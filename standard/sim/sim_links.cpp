/*
 * Gives access by slot or id to facilities, training and personal records, passes the personnel
 * steps on to their modules, and carries out the regular upkeep of the own squad. The step upkeep
 * is the main path: it counts down marks and moods, starts and ends slumps and peaks, clears the
 * match marks and finally advances the promises. The order matters, since the form swings still
 * read the marks of the last matches. Member flags and personal records are paired by squad slot.
 */
#include "standard/sim/sim_links.h"

#include <cstring>

#include "standard/core/ByteOrder.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_personnel_steps.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_works.h"

namespace {

// The id must lead to a player with an extension record, as the caller reads through the result
// directly.
const PlayerExtension* extensionOf(int player_id) {
    return sim_player_extension(sim_player_master(player_id));
}

}  // namespace

int sim_facility_slot_id(int slot) {
    return sim_works().clubhouse[sim_clamped_index(slot, kSimFacilitySlots)].item_id;
}

// A construction value of 0 lets the facility count in facilityKept at once. The value is kept in
// one byte, so it must lie in 0..255.
void sim_facility_slot_set(int slot, int facility_id, int construction) {
    FacilitySlot& f = sim_works().clubhouse[sim_clamped_index(slot, kSimFacilitySlots)];
    f.item_id = facility_id;
    f.countdown = static_cast<uint8_t>(construction);
}

int sim_facility_ready(int facility_id) {
    return sim_clubhouse_facility_built(facility_id) ? 1 : 0;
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

// Fills eight 32-bit values, one from further_kind and seven from the 28 bytes after it in the
// copy, so out8 needs room for eight.
void sim_manager_specialties(const ManagerMaster* manager, int32_t* out8) {
    std::memcpy(out8, &manager->further_kind, 4);
    std::memcpy(out8 + 1, manager->reserved48, 28);
}

// Severity 1 gives 2..3 weeks with one of the two facilities ready and 2..4 without. Severity 2
// gives 12..36 or 12..48 weeks. A draw of 40 at severity 2 means 40 % 25 + 12 = 27 weeks with a
// facility. Other severities leave status and weeks unchanged.
void sim_member_injure(int32_t& status, int32_t& weeks, int severity) {
    // Seeding from the step makes the draw repeatable: the same step index and seed give the same
    // duration.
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

// Each slot has 104 bytes. A slot out of range falls back to slot 0.
uint8_t* sim_own_member_stats(int slot) {
    if (!sim_is_index(slot, kSimSquadSlots)) {
        slot = 0;
    }
    return sim_state().own.season_stats + slot * 104;
}

uint8_t* sim_personal_record(int slot) {
    return sim_state().own.personal_records + sim_clamped_index(slot, kSimSquadSlots) * 200;
}

const uint8_t* sim_squad_condition_entries() {
    return sim_state().own.personal_records;
}

// Input out of range is ignored. The seven bytes from 189 on are the ones
// sim_own_squad_week_upkeep lowers, so a value of 4 is used up after four weekly calls.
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

// The id is tested first because a free slot holds an id that is not valid, and such an id must
// not match it.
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

// There is a single study slot, so the argument has no effect.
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

int sim_calendar_camp_id(int month, int week, int half) {
    return LeI32(sim_calendar_step(month, week, half) + 76);
}

// The hub's personnel checks and steps.
void sim_personnel_first_half_check() {
    sim_personnel_week_step();
}

void sim_personnel_second_half_check() {}

void sim_match_week_prepare() {
    sim_offer_settle_answers();
}

void sim_personnel_step() {
    sim_offer_clear_settled();
    sim_requests_step();
}

void sim_personnel_second_half_step() {
    sim_personnel_week_end();
}

void sim_construction_countdown() {
    sim_week_works_step();
}

namespace {

constexpr uint32_t kTimedMark = 0x1000u;
// A slump and a peak exclude each other, as either starts only while both bits are clear.
constexpr uint32_t kSlump = 0x8000000u;
constexpr uint32_t kPeak = 0x40000u;
constexpr uint32_t kNational = 0x20u | 0x2000000u;

int draw16() {
    return static_cast<int>(RandomStreams::Next(1) & 0xffffu);
}

// Without matches the share is 0, which avoids the division and misses every threshold in
// playingTimeKept.
float perMatch(int value, int matches) {
    return matches == 0 ? 0.0f : static_cast<float>(value) / static_cast<float>(matches);
}

// The first concern bit found, in the order 0x8, 0x10, 0x20, decides which share is measured, and
// time_kind sets the threshold. With only 0x20 set and time_kind 3, a month_count_c of 8 in 10
// matches is enough, while 7 is not.
bool playingTimeKept(const PersonalRecord& r) {
    const int n = r.month_matches;
    const float r1 = perMatch(r.month_count_c, n);
    const float r2 = perMatch(r.month_count_b, n);
    const float r3 = perMatch(r.month_count_e, n);
    const int sub = r.promise.time_kind;
    if ((r.concerns & 0x8) != 0) {
        return (sub == 1 && r1 >= 0.3f) || (sub == 2 && r1 >= 0.5f) || (sub == 3 && r2 >= 0.5f) ||
               (sub == 4 && r2 >= 0.8f);
    }
    if ((r.concerns & 0x10) != 0) {
        return sub >= 1 && sub <= 4 && r3 >= 0.6f;
    }
    if ((r.concerns & 0x20) != 0) {
        return (sub == 1 && r1 >= 0.3f) || (sub == 2 && r1 >= 0.5f) || (sub == 3 && r1 >= 0.8f) ||
               (sub == 4 && r1 >= 1.0f);
    }
    return false;
}

bool facilityKept(const Promise& p) {
    int e[10] = {};
    for (int slot = 0; slot < kSimFacilitySlots; ++slot) {
        const FacilitySlot& f = sim_works().clubhouse[slot];
        const int id = f.item_id;
        // Empty slots and facilities still under construction add nothing.
        if (id == 0 || f.countdown != 0) {
            continue;
        }
        const uint8_t* row = sim_table37_row(id);
        for (int k = 0; k < 10; ++k) {
            e[k] += row[11 + k];
        }
    }
    const int sub = p.facility_kind;
    const int sum = sub >= 1 && sub <= 5     ? e[0] + e[1] + e[5]
                    : sub >= 6 && sub <= 10  ? e[0] + e[4] + e[6]
                    : sub >= 11 && sub <= 15 ? e[0] + e[2] + e[3]
                                             : 0;
    // The required gain falls from 5 to 1 within each group of five kinds. Kind 7 needs 4, so with
    // facility_sum 12 the sum e[0] + e[4] + e[6] must reach 16.
    const int step = sub >= 1 && sub <= 15 ? 5 - (sub - 1) % 5 : 0;
    return sum >= p.facility_sum + step;
}

// Kinds 3 and 4 are tested on each step that leaves time over, kinds 6 and 7 only when the time
// runs out. With steps_left at 3, the first group is tested at 2 and 1 and the second at 0. The
// early return keeps a finished promise from counting below 0.
void promiseStep(SquadRecord& squad, int slot) {
    PersonalRecord& r = sim_personal(slot);
    Promise& p = r.promise;
    if (p.kind == 0 || p.steps_left == 0) {
        return;
    }
    --p.steps_left;
    if (p.steps_left > 0) {
        if (p.kind == 3 && sim_squad_lacks_player(squad, p.player_id)) {
            p.fulfilled = 1;
        } else if (p.kind == 4 && squad.manager.staff_id != p.manager_id) {
            p.fulfilled = 1;
        }
        return;
    }
    if ((p.kind == 6 && playingTimeKept(r)) || (p.kind == 7 && facilityKept(p))) {
        p.fulfilled = 1;
    }
}

}  // namespace

int sim_own_squad_form_swings() {
    SquadRecord& squad = sim_state().own.squad;
    for (int slot = 0; slot < kSimSquadSlots; ++slot) {
        if (!sim_member_can_play(squad, slot)) {
            continue;
        }
        SquadMember& m = squad.members[slot];
        PersonalRecord& r = sim_personal(slot);
        uint8_t ratings[6];
        sim_member_ratings(ratings, m, &squad);
        const int q = ratings[3];
        const bool distinguished = (r.distinctions & 1u) != 0;
        if ((m.flags & (kSlump | kPeak)) == 0 && m.age < 29 && distinguished && q <= 60) {
            int c = (r.match_marks & 4u) != 0 ? 2 : 0;
            c += sim_member_level(m) / 2;
            c += (m.flags & kNational) != 0 ? 3 : 0;
            c += q <= 30 ? 3 : q <= 50 ? 1 : 0;
            // The chance is c in 600. A match mark (2), level 6 (3), a national bit (3) and q = 45
            // (1) make c = 9, about 1.5 percent. Only eligible members draw, so a changed
            // condition also shifts the numbers later members get from the stream.
            if (draw16() % 600 < c) {
                // The meter has to be set together with the flag, because the test just below ends
                // a slump whose meter is 0.
                r.slump_meter = 50;
                m.flags |= kSlump;
                r.season_marks |= 8u;
                sim_member_event_bit_set(slot, 33);
            }
        }
        if ((m.flags & kSlump) != 0 && r.slump_meter == 0) {
            m.flags &= ~kSlump;
            sim_member_event_bit_set(slot, 34);
        }
        // This comes after the end of a slump, so a member whose slump has just ended can start a
        // peak in the same call.
        if ((m.flags & (kSlump | kPeak)) == 0 && distinguished &&
            (sim_member_growth_phase(nullptr, m) == 2 || q <= 60)) {
            int c = (r.match_marks & 2u) != 0 ? 2 : 0;
            if (sim_member_condition_class(m) == 1) {
                const int count = LeU16(sim_own_member_stats(slot) + 12);
                c += count < 20 ? 1 : count < 50 ? 3 : 5;
            }
            c += q <= 30 ? 2 : q <= 50 ? 1 : 0;
            if (draw16() % 400 < c) {
                r.peak_meter = 50;
                m.flags |= kPeak;
                r.season_marks |= 4u;
                sim_member_event_bit_set(slot, 31);
            }
        }
        if ((m.flags & kPeak) != 0 && r.peak_meter == 0) {
            m.flags &= ~kPeak;
            sim_member_event_bit_set(slot, 32);
        }
    }
    sim_event_dispatch(23);
    return 0;
}

void sim_own_squad_step_upkeep() {
    SeasonState& s = sim_state();
    OwnClubBlock& o = s.own;
    if (o.attention_bonus > 0) {
        --o.attention_bonus;
    }
    SquadRecord& squad = o.squad;
    for (int slot = 0; slot < kSimSquadSlots; ++slot) {
        SquadMember& m = squad.members[slot];
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        PersonalRecord& r = sim_personal(slot);
        // The flag is cleared only when the counter drops from 1 to 0. A flag whose counter is
        // already 0 stays set.
        if (r.timed_mark_steps > 0 && --r.timed_mark_steps == 0) {
            m.flags &= ~kTimedMark;
        }
    }
    for (int slot = 0; slot < kSimSquadSlots; ++slot) {
        SquadMember& m = squad.members[slot];
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        PersonalRecord& r = sim_personal(slot);
        // The mood is noted before its countdown, so a mood in its last week still leaves its
        // season mark.
        if (m.mood == 1) {
            r.season_marks |= 0x80u;
        } else if (m.mood == 4) {
            r.season_marks |= 0x100u;
        }
        if (m.mood_weeks > 0 && --m.mood_weeks == 0) {
            m.mood = 0;
        }
    }
    sim_own_squad_form_swings();
    o.last_step_notice = o.step_notice;
    o.step_notice = 0;
    // Must come after the form swings, which add to their chances from these marks.
    for (int slot = 0; slot < kSimSquadSlots; ++slot) {
        sim_personal(slot).match_marks = 0;
    }
    std::memset(s.menu_record, 0, sizeof(s.menu_record));
    for (int slot = 0; slot < kSimSquadSlots; ++slot) {
        if (sim_member_can_play(squad, slot)) {
            promiseStep(squad, slot);
        }
    }
}

void sim_own_squad_week_upkeep() {
    const SquadRecord& squad = sim_state().own.squad;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (!sim_is_valid_player_id(squad.members[s].player_id)) {
            continue;
        }
        uint8_t* marks = sim_personal_record(s) + 189;
        for (int k = 0; k < 7; ++k) {
            // Stops at 0, since the byte would otherwise wrap to 255.
            if (marks[k] > 0) {
                --marks[k];
            }
        }
    }
}
