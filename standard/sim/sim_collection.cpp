/*
 * Keeps the season events' small bit sets in the shared event state and answers questions about
 * story chains through the sim_story calls. The bit and series functions check their index first,
 * so one out of range changes nothing and reads as false. Meeting a person runs from kind and id
 * to a character number, and from there to the met bit.
 */
#include "standard/sim/sim_collection.h"

#include "standard/sim/sim_event.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_types.h"

namespace {

bool isBit(int n) {
    return sim_is_index(n, 32);
}

// Characters 1..15: the secretaries by id, then the recurring people by person kind.
constexpr int32_t kCharacterSecretaries[6] = {0, 5, 4, 2, 3, 1};
constexpr int32_t kCharacterKinds[9] = {12, 13, 4, 8, 15, 9, 10, 6, 5};
constexpr int32_t kSecretaryKind = 0;

bool isSeries(int i) {
    return sim_is_index(i, kSimEventSeries);
}

}  // namespace

void sim_character_flag_set(int n) {
    if (isBit(n)) {
        sim_event_state().character_met |= 1u << n;
    }
}

bool sim_character_flag_test(int n) {
    return isBit(n) && (sim_event_state().character_met & (1u << n)) != 0;
}

bool sim_character_person(int n, int32_t& kind, int32_t& id) {
    kind = kSecretaryKind;
    id = 0;
    if (n >= 1 && n <= 6) {
        id = kCharacterSecretaries[n - 1];
        return true;
    }
    if (n >= 7 && n <= 15) {
        kind = kCharacterKinds[n - 7];
        return true;
    }
    return false;
}

// Searches by running sim_character_person forwards, so both directions share one pair of tables.
// The id counts only for kind 0: kind 0 with id 4 gives character 3, while kind 4 gives 9 whatever
// the id.
int sim_character_of_person(int32_t kind, int32_t id) {
    for (int n = 1; n <= 15; ++n) {
        int32_t k = 0;
        int32_t i = 0;
        sim_character_person(n, k, i);
        if (k == kind && (kind != kSecretaryKind || i == id)) {
            return n;
        }
    }
    return 0;
}

void sim_character_meet(int32_t kind, int32_t id) {
    const int n = sim_character_of_person(kind, id);
    if (n != 0) {
        sim_character_flag_set(n);
    }
}

bool sim_event_series_done(int i) {
    return isSeries(i) && sim_story_active(i);
}

bool sim_event_series_end_bit(int i, int j) {
    return isSeries(i) && isBit(j) && sim_story_step_done(i, j);
}

bool sim_event_series_started(int i) {
    return isSeries(i) && sim_story_has_steps(i);
}

bool sim_event_series_step_seen(int i, int j) {
    return isSeries(i) && isBit(j) && sim_story_step_done_ever(i, j);
}

void sim_voice_once_set(int n) {
    if (sim_is_index(n, 96)) {
        // The set spans three 32-bit words: n = 70 is bit 6 of word 2.
        sim_event_state().voice_once[n >> 5] |= 1u << (n & 31);
    }
}

bool sim_voice_once_test(int n) {
    return sim_is_index(n, 96) && (sim_event_state().voice_once[n >> 5] & (1u << (n & 31))) != 0;
}

void sim_voice_keep(int id) {
    SimEventState& e = sim_event_state();
    e.voice_kept = id;
    e.voice_kept_flag = 1;
}

int sim_voice_kept() {
    const SimEventState& e = sim_event_state();
    return e.voice_kept_flag != 0 ? e.voice_kept : -1;
}
