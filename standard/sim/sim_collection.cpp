#include "standard/sim/sim_collection.h"

#include "standard/sim/sim_event.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_types.h"

namespace {

bool isBit(int n) {
    return sim_is_index(n, 32);
}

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
