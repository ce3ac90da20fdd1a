/*
 * Runs the season's event state: a queue of events, several bit sets, the story records and the
 * wait counters, all reached through sim_event_state(). A queue slot is free when its type is 0,
 * so posting fills the first free slot and purging zeroes slots in place. Member and game bits are
 * collected during a step, then sim_step_end_events moves them to the previous sets and empties
 * the current ones. Stories run from begin through advance to finish or abort, which keep the
 * steps taken in story_done after the record itself is cleared. The month and season ticks age the
 * stories and counters.
 */
#include "standard/sim/sim_event.h"

#include <cstdint>
#include <cstring>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"

namespace {

// Bit n of a set of `bits` bits; a number outside the set reads 0 and writes nothing, so a
// stray number cannot reach a neighbouring set.
uint32_t bitOf(const uint32_t* words, int n, int bits) {
    if (!sim_is_index(n, bits)) {
        return 0;
    }
    // The word is n / 32 and the bit n % 32: n = 37 tests bit 5 of word 1 and answers 32, not 1,
    // so callers compare with 0.
    return words[n >> 5] & (1u << (n & 31));
}

void setBit(uint32_t* words, int n, int bits) {
    if (sim_is_index(n, bits)) {
        words[n >> 5] |= 1u << (n & 31);
    }
}

constexpr int kMemberBits = kSimMemberBitWords * 32;
constexpr int kGameBits = 6 * 32;
constexpr int kTypeFlags = 640;

// Own slot of a player, or -1 when he is not in the own squad.
int ownSlotOf(int player_id) {
    if (!sim_is_valid_player_id(player_id)) {
        return -1;
    }
    const SquadRecord& squad = sim_state().own.squad;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (squad.members[s].player_id == player_id) {
            return s;
        }
    }
    return -1;
}

int readSlotOf(int player_id) {
    const int slot = ownSlotOf(player_id);
    return slot < 0 ? 0 : slot;
}

// The sets of all slots lie in one flat array, kSimMemberBitWords words per slot. The slot is
// clamped first, so the pointer stays inside the array.
uint32_t* memberWords(uint32_t* bits, int slot) {
    return bits + sim_clamped_index(slot, kSimSquadSlots) * kSimMemberBitWords;
}

// Zeroing frees a slot without moving the others, so the queue can have holes. A later event may
// take a hole in front of older ones, which means slot order is not posting order. The type is
// tested first because a free slot has no category to look up.
void purgeIf(bool (*pick)(int category)) {
    for (SimEvent& e : sim_event_state().queue) {
        if (e.type != 0 && pick(sim_event_category(e.type))) {
            std::memset(&e, 0, sizeof e);
        }
    }
}

SimStoryRecord& story(int k) {
    return sim_event_state().stories[sim_clamped_index(k, kSimStories)];
}

uint32_t& storyDone(int k) {
    return sim_event_state().story_done[sim_clamped_index(k, kSimStories)];
}

// The mask keeps the shift defined for any n: 32 gives bit 0 and -1 gives bit 31.
uint32_t stepBit(int n) {
    return 1u << (static_cast<uint32_t>(n) & 31);
}

// Month counts of a story; one from a damaged save stops at the top instead of wrapping.
void countMonth(int32_t& months) {
    if (months < INT32_MAX) {
        ++months;
    }
}

void tick99(uint8_t& counter) {
    if (counter < 99) {
        ++counter;
    }
}

}  // namespace

SimEventState& sim_event_state() {
    return sim_state().event_state;
}

int sim_event_category(int type) {
    return sim_event_type_master(type)->category;
}

void sim_post_event(const SimEvent& event) {
    if (event.type == 0) {
        return;
    }
    for (SimEvent& slot : sim_event_state().queue) {
        if (slot.type == 0) {
            slot = event;
            return;
        }
    }
}

// The buffer needs room for the full kSimEventSlots records even when few events match, because
// all of it is cleared first. The queue itself is left unchanged.
void sim_collect_events(int32_t* count, SimEvent* buffer, int category) {
    std::memset(buffer, 0, kSimEventSlots * sizeof(SimEvent));
    int32_t n = 0;
    for (const SimEvent& e : sim_event_state().queue) {
        if (e.type == 0 || sim_event_category(e.type) != category) {
            continue;
        }
        buffer[n++] = e;
        if (category == 6 && n == 16) {
            break;
        }
    }
    // A caller that does not need the number may pass null.
    if (count != nullptr) {
        *count = n;
    }
}

void sim_purge_events_cat6() {
    purgeIf([](int c) { return c == 6; });
}

void sim_purge_events_cat1_9() {
    purgeIf([](int c) { return c == 1 || c == 9; });
}

// The copies must come before the clears, or the previous sets would end up empty. The squad word
// and the type flags are not touched here, so they outlive the step. Categories 1, 6 and 9 also
// stay queued until their own purge functions run.
void sim_step_end_events() {
    SimEventState& s = sim_event_state();
    std::memcpy(s.prev_member_bits, s.member_bits, sizeof s.prev_member_bits);
    std::memcpy(s.prev_game_bits, s.game_bits, sizeof s.prev_game_bits);
    std::memset(s.member_bits, 0, sizeof s.member_bits);
    std::memset(s.game_bits, 0, sizeof s.game_bits);
    std::memset(s.step_scratch, 0, sizeof s.step_scratch);
    purgeIf([](int c) { return (c >= 2 && c <= 5) || c == 7 || c == 8; });
}

void sim_member_event_bit_set(int slot, int n) {
    setBit(memberWords(sim_event_state().member_bits, slot), n, kMemberBits);
}

uint32_t sim_member_event_bit(int slot, int n) {
    return bitOf(memberWords(sim_event_state().member_bits, slot), n, kMemberBits);
}

void sim_member_event_bit_set_of_player(int player_id, int n) {
    const int slot = ownSlotOf(player_id);
    if (slot >= 0) {
        sim_member_event_bit_set(slot, n);
    }
}

uint32_t sim_member_event_bit_of_player(int player_id, int n) {
    return sim_member_event_bit(readSlotOf(player_id), n);
}

uint32_t sim_prev_member_event_bit(int slot, int n) {
    return bitOf(memberWords(sim_event_state().prev_member_bits, slot), n, kMemberBits);
}

uint32_t sim_prev_member_event_bit_of_player(int player_id, int n) {
    return sim_prev_member_event_bit(readSlotOf(player_id), n);
}

void sim_game_event_bit_set(int n) {
    setBit(sim_event_state().game_bits, n, kGameBits);
}

uint32_t sim_game_event_bit(int n) {
    return bitOf(sim_event_state().game_bits, n, kGameBits);
}

uint32_t sim_prev_game_event_bit(int n) {
    return bitOf(sim_event_state().prev_game_bits, n, kGameBits);
}

// The squad set is one 32-bit word without a previous copy, so n runs from 0 to 31.
void sim_squad_event_bit_set(int n) {
    setBit(&sim_event_state().squad_word, n, 32);
}

uint32_t sim_squad_event_bit(int n) {
    return bitOf(&sim_event_state().squad_word, n, 32);
}

void sim_event_flag_set(int type) {
    setBit(sim_event_state().type_flags, type, kTypeFlags);
}

uint32_t sim_event_flag_test(int type) {
    return bitOf(sim_event_state().type_flags, type, kTypeFlags);
}

void sim_event_flag_clear(int type) {
    if (sim_is_index(type, kTypeFlags)) {
        sim_event_state().type_flags[type >> 5] &= ~(1u << (type & 31));
    }
}

// The pointer leads into the live state, so writes through it change the story directly.
SimStoryRecord* sim_story_record(int k) {
    return &story(k);
}

bool sim_story_active(int k) {
    return story(k).step != 0;
}

bool sim_story_has_steps(int k) {
    return static_cast<int32_t>(story(k).steps_done) > 0;
}

bool sim_story_step_done(int k, int n) {
    return (story(k).steps_done & stepBit(n)) != 0;
}

bool sim_story_step_done_ever(int k, int n) {
    return (storyDone(k) & stepBit(n)) != 0;
}

// Starting drops whatever an earlier run left in the record but leaves story_done alone. n should
// not be 0, because step 0 is what marks a story as inactive.
void sim_story_begin(int k, int n) {
    SimStoryRecord& r = story(k);
    std::memset(&r, 0, sizeof r);
    r.step = n;
    r.steps_done = stepBit(n);
}

void sim_story_advance(int k, int n) {
    SimStoryRecord& r = story(k);
    // Repeating the current step changes nothing, so months_since_step keeps counting from the
    // first time the step was reached. months_running is not reset by an advance either.
    if (r.step == n) {
        return;
    }
    r.step = n;
    r.steps_done |= stepBit(n);
    storyDone(k) |= stepBit(n);
    r.months_since_step = 0;
}

void sim_story_finish(int k, int n) {
    SimStoryRecord& r = story(k);
    // This replaces the stored set instead of adding to it, and must run before the record is
    // cleared. A story that went through steps 1 and 3 and finishes with 4 leaves bits 1, 3 and 4,
    // the value 26.
    storyDone(k) = r.steps_done | stepBit(n);
    std::memset(&r, 0, sizeof r);
}

// Works like finish but adds no closing step: only the steps already taken are kept.
void sim_story_abort(int k) {
    SimStoryRecord& r = story(k);
    storyDone(k) = r.steps_done;
    std::memset(&r, 0, sizeof r);
}

void sim_story_month_tick() {
    SimEventState& s = sim_event_state();
    // Month counts advance for stories 0 to 17 and only while they are active. The wait counters
    // below advance whether or not a story runs.
    for (int k = 0; k < 18; ++k) {
        if (s.stories[k].step != 0) {
            countMonth(s.stories[k].months_since_step);
            countMonth(s.stories[k].months_running);
        }
    }
    for (SimWaitCounter& w : s.wait_counters) {
        tick99(w.months);
    }
}

void sim_story_season_tick() {
    SimEventState& s = sim_event_state();
    for (SimWaitCounter& w : s.wait_counters) {
        tick99(w.seasons);
    }
    // The fame handlers read these words: word 3 for type 117, words 5 and 6 for type 47. Zeroing
    // them keeps a tally from carrying over into the next season.
    s.handler_words[3] = 0;
    s.handler_words[5] = 0;
    s.handler_words[6] = 0;
}

// Works on the state passed in, not on the current one, so it can run before the state is taken
// over. The stories' month counts are not clamped here; countMonth deals with extreme values when
// it counts.
int sim_event_state_validate(SimEventState& events) {
    int changed = 0;
    for (SimEvent& e : events.queue) {
        changed += sim_clamp_field(e.type, 0, kSimEventTypes);
    }
    for (SimStoryRecord& r : events.stories) {
        changed += sim_clamp_field(r.step, 0, 32);
    }
    for (SimWaitCounter& w : events.wait_counters) {
        changed += sim_clamp_field(w.seasons, 0, 100);
        changed += sim_clamp_field(w.months, 0, 100);
    }
    changed += sim_clamp_field(events.pair_situation, 0, 35);
    return changed;
}
