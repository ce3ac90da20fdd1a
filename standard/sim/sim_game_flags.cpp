/*
 * Keeps the own club's bit flags, a few small bounded counters and the list of staff candidates,
 * all inside the season state. The flag setters only add bits, and a test with a mask answers true
 * when at least one of the asked bits is set. Selecting a secretary goes further: it marks the
 * season record, restarts counters and ends by running season events. The candidates are raw bytes
 * viewed as five slots, with their ages in a parallel array under the same index.
 */
#include "standard/sim/sim_game_flags.h"

#include <cstring>

#include "standard/core/ByteOrder.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_personnel.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"

bool sim_game_flag_test(int flag) {
    const int32_t* words = sim_state().own.game_flags;
    if (flag < 0 || flag >= 32 * 6) {
        return false;
    }
    // The upper part of the number picks the word and the low five bits the bit: flag 37 is bit 5
    // of word 1.
    return (static_cast<uint32_t>(words[flag >> 5]) >> (flag & 31) & 1u) != 0;
}

void sim_game_flag_set(int flag) {
    if (flag < 0 || flag >= 32 * 6) {
        return;
    }
    int32_t& word = sim_state().own.game_flags[flag >> 5];
    // Shifted and joined as unsigned, since bit 31 would land in the sign of the stored word.
    word = static_cast<int32_t>(static_cast<uint32_t>(word) | 1u << (flag & 31));
}

bool sim_step_notice_test(int mask) {
    return (static_cast<uint32_t>(sim_state().own.step_notice) & static_cast<uint32_t>(mask)) != 0;
}

bool sim_ending_qualifies(int club, int competition) {
    const bool division =
        (sim_is_default_div1_club(club) && competition == 12) ||
        ((sim_is_default_div2_club(club) || sim_is_own_club(club)) && competition == 11);
    return division && sim_game_flag_test(19) && sim_game_flag_test(20) && !sim_game_flag_test(21);
}

void sim_step_notice_set(int bits) {
    int32_t& word = sim_state().own.step_notice;
    word = static_cast<int32_t>(static_cast<uint32_t>(word) | static_cast<uint32_t>(bits));
}

bool sim_last_step_notice_test(int bits) {
    return (static_cast<uint32_t>(sim_state().own.last_step_notice) &
            static_cast<uint32_t>(bits)) != 0;
}

bool sim_season_flag_test(uint32_t bits, int n) {
    // n is 0 for the running season, so the same bits can be asked of this season or an earlier
    // one.
    return (sim_history_record_ago(n)->flags & bits) != 0;
}

void sim_scout_event_set(uint32_t bits) {
    int32_t& word = sim_state().own.scout_event_word;
    word = static_cast<int32_t>(static_cast<uint32_t>(word) | bits);
}

bool sim_scout_event_test(uint32_t bits) {
    return (static_cast<uint32_t>(sim_state().own.scout_event_word) & bits) != 0;
}

void sim_secretary_add(int index) {
    int32_t& word = sim_state().secretary_word;
    word = static_cast<int32_t>(static_cast<uint32_t>(word) |
                                1u << (static_cast<uint32_t>(index) & 31u));
}

bool sim_secretary_known(int index) {
    return (static_cast<uint32_t>(sim_state().secretary_word) >>
                (static_cast<uint32_t>(index) & 31u) &
            1u) != 0;
}

bool sim_secretary_select(int index) {
    if (index < 0 || index > 5) {
        return false;
    }
    SeasonState& s = sim_state();
    const int32_t old = s.own.secretary_index;
    // Stored before the events run at the end, so that they find the new secretary in place.
    s.own.secretary_index = index;
    sim_history_flag_set(0x20000u);
    // Choosing the current secretary again keeps her seasons count, but still marks the history
    // and runs the events. Going from 0 to 3 can also restart the wait counter; going from 3 to 0
    // cannot.
    if (index != old) {
        s.own.secretary_seasons = 0;
        if (old == 0 && sim_event_flag_test(398) == 0) {
            s.event_state.wait_counters[0].seasons = 0;
        }
    }
    sim_event_dispatch(24);
    return true;
}

void sim_club_fame_add(int amount) {
    uint16_t& fame = sim_state().own.fame_points;
    // Summed in 64 bits and limited before narrowing, so the 16-bit value cannot wrap: 65530 plus
    // 10 gives 65534, and 5 minus 10 gives 0.
    const int64_t v = static_cast<int64_t>(fame) + amount;
    fame = static_cast<uint16_t>(v < 0 ? 0 : v > 65534 ? 65534 : v);
}

void sim_club_attention_add(int amount) {
    uint8_t& bonus = sim_state().own.attention_bonus;
    const int64_t v = static_cast<int64_t>(bonus) + amount;
    bonus = static_cast<uint8_t>(v < 0 ? 0 : v > 15 ? 15 : v);
}

bool sim_own_club_in_lower_league() {
    return sim_own_club_lower_league() != 0;
}

bool sim_player_joined_in_year(int player_id, int year) {
    const SquadRecord& squad = sim_state().own.squad;
    // Membership is checked first because the slot found below is used directly to reach the
    // member's record.
    if (sim_squad_lacks_player(squad, player_id)) {
        return false;
    }
    return LeU16(sim_own_member_stats(sim_squad_slot_of_player(squad, player_id)) + 4) == year;
}

namespace {

struct CandidateSlot {
    int32_t manager_id;
    uint8_t kind;
    uint8_t reserved[3];
    int32_t salary;
};
// The struct is laid over raw bytes of the own-club block, so a change in its size would shift the
// slots after the first.
static_assert(sizeof(CandidateSlot) == 12);

CandidateSlot* candidateSlots() {
    return reinterpret_cast<CandidateSlot*>(sim_state().own.staff_candidates);
}

int freeCandidateSlot() {
    for (int j = 0; j < 5; ++j) {
        const int id = candidateSlots()[j].manager_id;
        // An id outside 1..678 marks a free slot, which is why zeroing the list is enough to empty
        // it.
        if (id < 1 || id > 678) {
            return j;
        }
    }
    return -1;
}

// The manager id of the first of table 94's first 54 rows that names the player; 0 when none.
int candidateManager(int player_id) {
    if (!sim_is_valid_player_id(player_id)) {
        return 0;
    }
    for (int r = 0; r < 54; ++r) {
        const uint8_t* row = sim_table94_row(r);
        if (LeI32(row) == player_id) {
            return LeI32(row + 4);
        }
    }
    return 0;
}

}  // namespace

bool sim_staff_candidate_possible(int player_id, int age) {
    return candidateManager(player_id) != 0 && freeCandidateSlot() >= 0 && age < 43;
}

int sim_staff_candidate_add(int player_id, int age) {
    // The same test also guarantees a free slot and a manager id, so neither lookup below needs
    // its own failure check.
    if (!sim_staff_candidate_possible(player_id, age)) {
        return 0;
    }
    const int j = freeCandidateSlot();
    CandidateSlot& slot = candidateSlots()[j];
    slot.manager_id = candidateManager(player_id);
    StaffEntry staff;
    // The salary is worked out from an entry built from the manager id, so the id has to be found
    // first.
    sim_make_manager_entry(staff, slot.manager_id);
    slot.salary = sim_manager_salary(staff, 0);
    // Gives a kind from 1 to 3; a draw of 8 leaves 2 and becomes 3. It also advances random stream
    // 1.
    slot.kind = static_cast<uint8_t>((RandomStreams::Next(1) & 0xffffu) % 3u + 1u);
    sim_state().own.staff_candidate_ages[j] = age;
    return 1;
}

void sim_staff_candidates_clear() {
    // Slots and ages are cleared together because they share their index.
    std::memset(sim_state().own.staff_candidates, 0, sizeof(sim_state().own.staff_candidates));
    std::memset(sim_state().own.staff_candidate_ages, 0,
                sizeof(sim_state().own.staff_candidate_ages));
}
