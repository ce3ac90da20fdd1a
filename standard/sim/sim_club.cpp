/*
 * Reads kit colours and trait codes from the master records and keeps the rival clubs' levels in
 * step with the own club. A kit lookup picks the colour and then maps it to a family, while both
 * trait counters run through countCategories with their own offset and table. The rival switches
 * change a bit in rival_boost_flags and then reapply that rival's limits to club_level in its
 * roster. sim_rival_levels_apply does the same for the four rivals from the bits already stored.
 */
#include "standard/sim/sim_club.h"

#include <cstring>

#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"

namespace {

// Reads eight 32-bit codes from the record's raw bytes, skipping 0. The code is clamped before the
// table lookup and the category before the count, so bound must not exceed the five counters.
void countCategories(int32_t* counts5, const void* record, int offset, int codes, int bound,
                     int32_t (*category)(int)) {
    for (int i = 0; i < 5; ++i) {
        counts5[i] = 0;
    }
    for (int i = 0; i < 8; ++i) {
        int code = LeI32(record, offset + 4 * i);
        if (code == 0) {
            continue;
        }
        sim_clamp_index(code, codes);
        const int c = category(code);
        counts5[sim_clamped_index(c, bound)] += 1;
    }
}

// The ceiling is applied last and wins over the floor: with floor 17 and ceiling 13 the level
// becomes 13. A level already above the ceiling is lowered to it.
void raiseRival(int32_t club, int floor, int ceiling) {
    if (!sim_is_index(club, kSimClubIds)) {
        return;
    }
    uint8_t& level = sim_state().rosters[club].club_level;
    int v = level;
    v = v < floor ? floor : v;
    v = v > ceiling ? ceiling : v;
    level = static_cast<uint8_t>(v);
}

void setBoost(uint32_t bit, bool on) {
    int32_t& flags = sim_state().rival_boost_flags;
    const uint32_t v = static_cast<uint32_t>(flags);
    flags = static_cast<int32_t>(on ? (v | bit) : (v & ~bit));
}

uint32_t boosts() {
    return static_cast<uint32_t>(sim_state().rival_boost_flags);
}

int ownLevel() {
    return sim_state().own.squad.club_level;
}

// Unlike the other rivals, this one is adjusted even with no bit set. Bit 2 is tested first, so
// stage 1 called after stage 2 leaves the ceiling at 31.
void applyRival1() {
    const uint32_t f = boosts();
    raiseRival(sim_state().rival_club_id, ownLevel() + 2, (f & 2) ? 31 : (f & 1) ? 22 : 13);
}

void applyRival2() {
    if (boosts() & 4) {
        raiseRival(sim_state().rival_club_2, ownLevel() + 2, 22);
    }
}

void applyRival3() {
    if (boosts() & 8) {
        raiseRival(sim_state().rival_club_3, ownLevel() + 2, 22);
    }
}

// Equal floor and ceiling set the level to exactly 31, whatever the own level is.
void applyRival4() {
    if (boosts() & 0x10) {
        raiseRival(sim_state().rival_club_4, 31, 31);
    }
}

}  // namespace

int sim_club_kit_color(int club_id, int index) {
    return sim_club_record(club_id)->kit1_colours[sim_clamped_index(index, 2)];
}

int sim_club_kit2_color(int club_id, int index) {
    return sim_club_record(club_id)->kit2_colours[sim_clamped_index(index, 2)];
}

int sim_club_kit_color_of(int club_id, int index, int kit) {
    return kit == 1 ? sim_club_kit2_color(club_id, index) : sim_club_kit_color(club_id, index);
}

int sim_club_kit_family(int club_id, int index) {
    return sim_color_family(sim_club_kit_color(club_id, index));
}

int sim_club_kit_family_of(int club_id, int index, int kit) {
    return sim_color_family(sim_club_kit_color_of(club_id, index, kit));
}

// Seven neighbouring colours share a family, so colour 20 gives 2. Colours 79 to 83 would also
// divide to 11, hence the separate cases that spread them over 12 and 13.
int sim_color_family(int colour) {
    if (colour == 77 || colour == 78) {
        return 11;
    }
    if (colour >= 79 && colour <= 81) {
        return 12;
    }
    if (colour == 82 || colour == 83) {
        return 13;
    }
    return sim_clamped_index(colour, 84) / 7;
}

int sim_club_record_word0(int club_id) {
    return sim_club_record(sim_clamped_range(club_id, 0, kSimClubIds))->club_id;
}

void sim_manager_trait_categories(int32_t* counts5, const ManagerMaster* manager) {
    countCategories(counts5, manager, 44, 47, 5, sim_table32_value);
}

void sim_scout_trait_categories(int32_t* counts5, const ScoutMaster* scout) {
    countCategories(counts5, scout, 28, 30, 5, sim_table33_value);
}

int sim_scout_has_trait(const ScoutMaster* scout, int code) {
    for (int32_t c : scout->codes) {
        if (c == code) {
            return 1;
        }
    }
    return 0;
}

// Pairs bytes 9 to 23 with their indices 0 to 14 and returns the indices of the four largest; a
// value of 0 yields 0.
void sim_top_four_of_fifteen(int32_t* out4, const uint8_t* record) {
    SimValuePair pairs[15];
    for (int i = 0; i < 15; ++i) {
        pairs[i] = {i, record[9 + i]};
    }
    sim_sort_pairs_descending(pairs, 15);
    for (int i = 0; i < 4; ++i) {
        out4[i] = pairs[i].key > 0 ? pairs[i].id : 0;
    }
}

void sim_rival_levels_apply() {
    applyRival1();
    applyRival2();
    applyRival3();
    applyRival4();
}

void sim_rival1_stage1() {
    setBoost(1, true);
    applyRival1();
}

void sim_rival1_stage2() {
    setBoost(2, true);
    applyRival1();
}

void sim_rival2_on() {
    setBoost(4, true);
    applyRival2();
}

// Clearing the bit stops later raises; a level already raised stays in the roster.
void sim_rival2_off() {
    setBoost(4, false);
    applyRival2();
}

void sim_rival3_on() {
    setBoost(8, true);
    applyRival3();
}

void sim_rival3_off() {
    setBoost(8, false);
    applyRival3();
}

void sim_rival4_top() {
    setBoost(0x10, true);
    applyRival4();
}
