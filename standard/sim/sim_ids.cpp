/*
 * Sorts club, competition, player, town and area ids into kinds, divisions, regions and classes,
 * and holds small number helpers for levels, rounding and map points. The club tests read the
 * season state at call time, so their answers follow changes to the division lists and rival
 * fields. The own club goes by two ids, its alias and its real id, and sim_is_own_club is where
 * both are recognised. Lookups chain from a club to its country or town and from there to a
 * region. The list functions share two temporary blocks in archive slots 2 and 3, so a begin,
 * build and end sequence has to finish before another one begins.
 */
#include "standard/sim/sim_ids.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sim/sim_work.h"

// The order matters: sim_default_div1_index returns a club's position in this array.
const int32_t kSimDefaultDiv1[18] = {1,  6,  12, 18, 10, 5, 2,  14, 7,
                                     28, 24, 3,  9,  13, 4, 11, 16, 21};
// Ids 226 and 229 at the end belong to the division but are left out of the town search in
// sim_is_default_division_town.
const int32_t kSimDefaultDiv2[20] = {25, 19, 20, 15, 27, 31, 8,  17, 23,  26,
                                     22, 33, 32, 30, 29, 34, 35, 36, 226, 229};
const int32_t kSimDefaultFurtherClubs[3] = {37, 38, 39};
const int32_t kSimDefaultRegional[3][12] = {
    {68, 140, 69, 71, 127, 145, 70, 131, 117, 202, 128, 209},
    {88, 135, 143, 141, 180, 72, 114, 125, 176, 200, 160, 161},
    {144, 129, 90, 184, 142, 73, 210, 162, 76, 112, 196, 101}};

namespace {

constexpr int kLeagueBlocks = 5;
// Block sizes are byte strides: sim_competition_is_live steps through raw state bytes with them,
// so they must match the layout of the state.
constexpr int kLeagueBlockSize = 16552;
constexpr int kCupBlocks = 4;
constexpr int kCupBlockSize = 4028;
constexpr int kKnockoutBlocks = 8;
constexpr int kKnockoutBlockSize = 6220;
constexpr int kAreas = 48;

// Region of each area index 0..47.
int areaRegion(int area) {
    // The upper bounds are inclusive and tested in rising order, so area 8 is the first of region
    // 2 and everything above 39 falls into region 6.
    if (area <= 7)
        return 1;
    if (area <= 14)
        return 2;
    if (area <= 23)
        return 3;
    if (area <= 30)
        return 4;
    if (area <= 39)
        return 5;
    return 6;
}

// The array length is deduced from the reference, so the search cannot run past the list; -1 means
// not found.
template <size_t N>
int indexIn(const int32_t (&list)[N], int id) {
    for (size_t i = 0; i < N; ++i) {
        if (list[i] == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool inList(const int32_t* list, int count, int id) {
    for (int i = 0; i < count; ++i) {
        if (list[i] == id) {
            return true;
        }
    }
    return false;
}

// The real id as stored in the club record, as opposed to kSimOwnClubAlias.
int ownRealId() {
    return sim_state().own.club_record.club_id;
}

const RegionMaster* regionOfTown(int town) {
    return sim_region_master(sim_town_master(town)->map_point_id);
}

// Temporary id lists: two blocks in archive slots 2 and 3.
void listBegin(int words) {
    // Slot 2 will hold the id list and slot 3 one mark byte per id. A failed allocation is stored
    // as null, which listBuild later takes as a reason to do nothing. Beginning again without
    // listEnd would overwrite the slots and lose the earlier blocks.
    for (int slot = 2; slot <= 3; ++slot) {
        void* block = sim_temp_alloc();
        sim_set_archive_slot(slot, block);
        if (block != nullptr) {
            std::memset(block, 0, static_cast<size_t>(words) * 4);
        }
    }
}

// Frees in reverse order of allocation and clears the slots, so a later listBuild without a new
// begin finds null and returns. Lists handed out before are invalid from here on.
void listEnd() {
    sim_temp_free(sim_archive_slot(3));
    sim_temp_free(sim_archive_slot(2));
    sim_set_archive_slot(3, nullptr);
    sim_set_archive_slot(2, nullptr);
}

// Collects the ids 0..ids-1 that pass `accept`, in rising order. The result points into the slot 2
// block, so the next build overwrites it. On the early return neither output is written, so
// callers should set count and list beforehand. `ids` must not exceed the count given to
// listBegin.
template <typename Accept>
void listBuild(int* out_count, int32_t** out_list, int ids, Accept accept) {
    int32_t* list = static_cast<int32_t*>(sim_archive_slot(2));
    uint8_t* marks = static_cast<uint8_t*>(sim_archive_slot(3));
    if (out_list == nullptr || list == nullptr || marks == nullptr) {
        return;
    }
    std::memset(list, 0, static_cast<size_t>(ids) * 4);
    std::memset(marks, 0, static_cast<size_t>(ids));
    int count = 0;
    for (int id = 0; id < ids; ++id) {
        if (marks[id] == 0 && accept(id)) {
            list[count++] = id;
            marks[id] = 1;
        }
    }
    if (out_count != nullptr) {
        *out_count = count;
    }
    *out_list = list;
}

}  // namespace

// The zero test comes first so that an unset id never matches, even while the club record's own id
// is still 0.
bool sim_is_own_club(int id) {
    return id != 0 && (id == kSimOwnClubAlias || id == ownRealId());
}

// Rules out the own club under both ids, the versus ids 230..237 and 227. The set-up clubs 228 and
// 229 still pass, and there is no range check, so an id outside the tables passes too.
bool sim_is_other_club(int id) {
    return id != 0 && id != ownRealId() && id != kSimOwnClubAlias && !sim_is_versus_club(id) &&
           id != 227;
}

bool sim_is_regular_club(int id) {
    return sim_is_other_club(id);
}

bool sim_is_set_up_club(int id) {
    return id == 228 || id == 229;
}

bool sim_is_versus_club(int id) {
    return id >= 230 && id <= 237;
}

// Any id but 231 yields side 0, including 232..237, so test with sim_is_versus_club first where
// that matters.
int sim_versus_side_of_club(int id) {
    return id == 231 ? 1 : 0;
}

int sim_versus_club_of_side(int side) {
    return side == 1 ? 231 : 230;
}

// While a versus block exists, a versus id counts as own when its side is the block's own side:
// with own_side 1, 231 is own and 230 is not. Other ids, and all ids without a block, go through
// the ordinary own club test.
bool sim_is_own_club_in_match(int id) {
    const VersusBlock* block = sim_vsmatch_block();
    if (block != nullptr && sim_is_versus_club(id)) {
        return sim_versus_side_of_club(id) == block->own_side;
    }
    return sim_is_own_club(id);
}

int sim_tracked_club_id() {
    return sim_state().rival_club_id;
}

bool sim_is_rival_club(int id) {
    const SeasonState& s = sim_state();
    // Without the zero test, an empty rival field would make id 0 a rival.
    return id != 0 && (id == s.rival_club_id || id == s.rival_club_2 || id == s.rival_club_3 ||
                       id == s.rival_club_4);
}

bool sim_is_special_club(int id) {
    return sim_is_rival_club(id);
}

bool sim_is_default_div1_club(int id) {
    return indexIn(kSimDefaultDiv1, id) >= 0;
}

bool sim_is_default_div2_club(int id) {
    return indexIn(kSimDefaultDiv2, id) >= 0;
}

// An unknown id gives 0, the same as club 1 at the head of the list; id 12 gives 2. Check
// sim_is_default_div1_club first when the difference counts.
int sim_default_div1_index(int id) {
    const int i = indexIn(kSimDefaultDiv1, id);
    return i < 0 ? 0 : i;
}

int sim_default_div2_index(int id) {
    const int i = indexIn(kSimDefaultDiv2, id);
    return i < 0 ? 0 : i;
}

bool sim_is_default_division_club(int id) {
    return sim_is_default_div1_club(id) || sim_is_default_div2_club(id);
}

bool sim_is_club_37_to_39(int id) {
    return id >= 37 && id <= 39;
}

bool sim_in_first_division(int id) {
    return inList(sim_state().div1, 18, id);
}

bool sim_in_second_division(int id) {
    return inList(sim_state().div2, 20, id);
}

bool sim_is_default_division_town(int town) {
    for (const int32_t id : kSimDefaultDiv1) {
        if (sim_club_record(id)->town_id == town) {
            return true;
        }
    }
    for (const int32_t id : kSimDefaultDiv2) {
        if (id != 226 && id != 229 && sim_club_record(id)->town_id == town) {
            return true;
        }
    }
    return false;
}

// The own club's level lives in its squad, not in the rosters, so both of its ids must be caught
// before the roster lookup.
int sim_club_level(int id) {
    if (sim_is_own_club(id)) {
        return sim_state().own.squad.club_level;
    }
    return sim_state().rosters[sim_clamped_range(id, 0, kSimClubIds)].club_level;
}

int sim_club_continent(int id) {
    return sim_country_master(sim_club_record(id)->country_id)->continent;
}

int sim_club_country_group(int id) {
    return sim_country_master(sim_club_record(id)->country_id)->group_id;
}

// The byte's top two bits as a count 0..3: 130 / 64 gives 2. Ids outside 0..237 give 0 instead of
// reading past the array.
int sim_club_mark_count(int id) {
    if (id < 0 || id >= 238) {
        return 0;
    }
    const int v = sim_state().own.club_bytes[id];
    return (v > 255 ? 255 : v) / 64;
}

bool sim_club_country_is_regional(int id) {
    const int c = sim_country_master(sim_club_record(id)->country_id)->region_class;
    return c == 1 || c == 2;
}

// Returns 2 also when the club is in neither list, so a 2 alone does not prove second division
// membership; sim_own_club_lower_league tells whether it plays in a regional league.
int sim_own_club_division() {
    const SeasonState& s = sim_state();
    for (const int32_t id : s.div2) {
        if (sim_is_own_club(id))
            return 2;
    }
    for (const int32_t id : s.div1) {
        if (sim_is_own_club(id))
            return 1;
    }
    return 2;
}

// Has the same fallback as the own club's division: a rival found in neither list is reported as
// 2.
int sim_rival_division() {
    const int rival = sim_state().rival_club_id;
    if (sim_in_second_division(rival)) {
        return 2;
    }
    return sim_in_first_division(rival) ? 1 : 2;
}

namespace {

// Returns the league kind 9, 8 or 7 of the first regional list that passes the test, or 0 when
// none does. The test is a plain function pointer, so the lambdas passed in cannot capture and
// must read the season state themselves.
int lowerLeagueOf(bool (*test)(const int32_t*, int)) {
    const SeasonState& s = sim_state();
    if (test(s.regional_c, 12))
        return 9;
    if (test(s.regional_b, 12))
        return 8;
    if (test(s.regional_a, 12))
        return 7;
    return 0;
}

}  // namespace

int sim_own_club_lower_league() {
    return lowerLeagueOf([](const int32_t* list, int n) {
        for (int i = 0; i < n; ++i) {
            if (sim_is_own_club(list[i])) {
                return true;
            }
        }
        return false;
    });
}

int sim_fourth_rival_regional_league() {
    return lowerLeagueOf(
        [](const int32_t* list, int n) { return inList(list, n, sim_state().rival_club_4); });
}

bool sim_is_league_kind(int kind) {
    return kind == 1 || kind == 2 || kind == 7 || kind == 8 || kind == 9;
}

// Packs the league kinds 1, 2, 7, 8, 9 into 0..4. Other kinds also give 0, so use
// sim_is_league_kind beforehand.
int sim_league_kind_index(int kind) {
    switch (kind) {
        case 2:
            return 1;
        case 7:
            return 2;
        case 8:
            return 3;
        case 9:
            return 4;
        default:
            return 0;
    }
}

bool sim_competition_kind_is_1(int id) {
    return sim_competition_master(id)->category == 1;
}

// Searches the 612-byte rows of table 17 by the little-endian id at their start. An unknown id
// yields row 0, so the result may describe a different club; compare its first word when that
// matters.
const uint8_t* sim_club_start_record(int id) {
    const int rows = sim_master_count(17);
    for (int r = 0; r < rows; ++r) {
        const uint8_t* row = sim_master_row(17, r, 612);
        if (LeI32(row) == id) {
            return row;
        }
    }
    return sim_master_row(17, 0, 612);
}

const uint8_t* sim_club_start_contracts(int club) {
    return sim_club_start_record(club);
}

// The first word of a league, cup group or knockout block is its competition id. Id 0 would match
// a block whose first word is zero, so ask for real ids.
bool sim_competition_is_live(int id) {
    const SeasonState& s = sim_state();
    for (int i = 0; i < kLeagueBlocks; ++i) {
        if (LeI32(s.league_blocks + i * kLeagueBlockSize) == id)
            return true;
    }
    for (int i = 0; i < kCupBlocks; ++i) {
        if (LeI32(s.cup_group_blocks + i * kCupBlockSize) == id)
            return true;
    }
    for (int i = 0; i < kKnockoutBlocks; ++i) {
        if (LeI32(s.knockout_blocks + i * kKnockoutBlockSize) == id)
            return true;
    }
    return false;
}

bool sim_is_edit_player_id(int id) {
    return id >= 0xfffd && id <= 0xffff;
}

bool sim_is_edit_player_with_face_id(int id) {
    return id >= 55532 && id <= 55535;
}

bool sim_is_valid_player_id(int id) {
    return sim_in_open_range(id, 0, kSimPlayerRows) || sim_is_edit_player_id(id) ||
           sim_is_edit_player_with_face_id(id);
}

// Returns 1 when it cleared something, so callers can add up the corrections. An id of 0 means
// empty and is not counted.
int sim_clear_invalid_player_id(int32_t& id) {
    if (id != 0 && !sim_is_valid_player_id(id)) {
        id = 0;
        return 1;
    }
    return 0;
}

// Side 1 owns 55533 and 0xfffd; any other id gives 0. The two functions below go the other way,
// and the ids they return lead back to the same side.
int sim_edit_player_side(int id) {
    return (id == 55533 || id == 0xfffd) ? 1 : 0;
}

int sim_edit_player_id_of_side(int side) {
    return side == 1 ? 0xfffd : 0xfffe;
}

int sim_edit_player_with_face_id_of_side(int side) {
    return side == 1 ? 55533 : 55534;
}

// Same country settles it at once. For a club of country 1 the player's own flag decides and free
// movement is not consulted; for other clubs both countries must have free movement.
bool sim_player_is_domestic(int player, int club) {
    const PlayerMaster* p = sim_player_master(player);
    const ClubRecord* c = sim_club_record(club);
    if (p->country_id == c->country_id) {
        return true;
    }
    if (c->country_id == 1) {
        return p->domestic_flag != 0;
    }
    return sim_country_master(c->country_id)->free_movement != 0 &&
           sim_country_master(p->country_id)->free_movement != 0;
}

bool sim_player_in_month_list(int player) {
    if (!sim_is_valid_player_id(player)) {
        return false;
    }
    // Ten entries of 48 bytes follow a 4-byte head, each starting with the player id.
    const uint8_t* entries = sim_state().own.personnel_month + 4;
    for (int i = 0; i < 10; ++i) {
        if (LeI32(entries + i * 48) == player) {
            return true;
        }
    }
    return false;
}

// The limits are 22 and 32: age 21 gives 0, 31 gives 1 and 32 gives 2.
int sim_age_class(int age) {
    sim_clamp_range(age, 16, 46);
    return age < 22 ? 0 : age < 32 ? 1 : 2;
}

int sim_value_class4(int value) {
    return value < 40 ? 0 : value < 60 ? 1 : value < 80 ? 2 : 3;
}

int sim_quarter_class(int value) {
    return (value < 255 ? value : 255) / 64;
}

int sim_quarter_class_b(int value) {
    return sim_quarter_class(value);
}

float sim_tenths(int value) {
    sim_clamp_range(value, 0, 101);
    return static_cast<float>(value) / 10.0f;
}

// Two levels share a class below 24, then each level has its own: 23 gives 11, 24 gives 12 and 25
// gives 13, so the scale has no gap at the switch.
int sim_level_class(int level) {
    sim_clamp_index(level, 32);
    return level < 24 ? level / 2 : level - 12;
}

// Adds flag bonuses of 5, 3, 2 and 1 times 4095 to the points and takes the sum in steps of 4096.
// For example 10000 points alone give level 2, and with bit 0x40 22285 gives 5. A bonus is
// slightly less than full steps, so bit 26 with 0 points still gives 0.
int sim_member_level(const SquadMember& member) {
    int sum = member.level_points;
    if (member.flags & 0x20)
        sum += 20475;
    if (member.flags & 0x40)
        sum += 12285;
    if (member.flags & (1u << 25))
        sum += 8190;
    if (member.flags & (1u << 26))
        sum += 4095;
    // The cap keeps the sum within 16 bits, so the shift yields at most 15.
    if (sum >= 0xffff) {
        sum = 0xfffe;
    }
    return sim_clamped_range(sum >> 12, 0, 16);
}

int sim_level16(int value) {
    return sim_clamped_range(value / 4096, 0, 16);
}

int sim_level16_b(int value) {
    return sim_level16(value);
}

int sim_camp_duration(int camp) {
    return sim_camp_master(camp)->domestic == 1 ? 4 : 6;
}

// Returns the row of table 5 that contains the value; 0 means either the first row or not found.
int sim_area_group(int value) {
    for (int row = 0; row < 5; ++row) {
        const uint8_t* r = sim_master_row(5, row, 8);
        for (int b = 0; b < 8; ++b) {
            if (r[b] == value) {
                return row;
            }
        }
    }
    return 0;
}

int sim_areas_of_region(int32_t* out, int region) {
    if (out == nullptr) {
        return 0;
    }
    // Clears all 48 entries, so `out` must have room for that many whatever the region; the unused
    // tail stays 0.
    std::memset(out, 0, kAreas * sizeof(int32_t));
    int n = 0;
    // Starts at 1 because 0 marks an unused entry, though areaRegion would put area 0 into region
    // 1. Region 1 therefore gives the 7 areas 1..7.
    for (int area = 1; area < kAreas; ++area) {
        if (areaRegion(area) == region) {
            out[n++] = area;
        }
    }
    return n;
}

// Maps a cell of a 5 by 5 grid to a point spaced 0x3fff apart: cell 13 is column 3, row 2, giving
// x 49149 and y 32766. Just the low byte counts, and cells from 25 up stay in the last row.
void sim_zone_point(int* out_x, int* out_y, int cell) {
    const int c = cell & 0xff;
    const int row = c / 5 < 4 ? c / 5 : 4;
    if (out_x != nullptr)
        *out_x = (c % 5) * 0x3fff;
    if (out_y != nullptr)
        *out_y = row * 0x3fff;
}

void sim_zone_point_jittered(int* out_x, int* out_y, int cell, int n) {
    int x = 0;
    int y = 0;
    sim_zone_point(&x, &y, cell);
    // Splits r into two steps of -5..5, one per axis, and scales them to at most 8191, half a
    // cell. n = 60 gives no shift, n = 0 the full negative shift on both axes. A negative n would
    // exceed these steps.
    const int r = n % 120;
    const int dx = static_cast<int>(static_cast<float>(r / 11 - 5) / 5.0f * 8191.0f);
    const int dy = static_cast<int>(static_cast<float>(r % 11 - 5) / 5.0f * 8191.0f);
    // An offset that would leave 0..0xffff is dropped, not clamped, and each axis is judged
    // separately, so a border point may move along one axis alone.
    if (x + dx >= 0 && x + dx <= 0xffff)
        x += dx;
    if (y + dy >= 0 && y + dy <= 0xffff)
        y += dy;
    if (out_x != nullptr)
        *out_x = x;
    if (out_y != nullptr)
        *out_y = y;
}

// Distance is the sum of the x and y differences of the two towns' regions: 3 and 4 make 7, class
// 1. A town that is not on the map gives the farthest class.
int sim_town_distance_class(int town_a, int town_b) {
    sim_clamp_range(town_a, 0, kSimTowns);
    sim_clamp_range(town_b, 0, kSimTowns);
    if (sim_town_master(town_a)->on_map == 0 || sim_town_master(town_b)->on_map == 0) {
        return 2;
    }
    const RegionMaster* a = regionOfTown(town_a);
    const RegionMaster* b = regionOfTown(town_b);
    const int d = std::abs(a->x - b->x) + std::abs(a->y - b->y);
    return d < 5 ? 0 : d < 10 ? 1 : 2;
}

// Compares squared distances, which order the same way as real ones without a root. Ties keep the
// earlier club in the list, and region 1 is returned when no club lies away from `from`. Any kind
// other than 1 searches the second division.
int sim_farthest_division_region(int kind, int region) {
    const SeasonState& s = sim_state();
    const int32_t* list = kind == 1 ? s.div1 : s.div2;
    const int count = kind == 1 ? 18 : 20;
    const RegionMaster* from = sim_region_master(region);
    int best = 1;
    int bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        const int id = list[i];
        // Skips empty or out-of-range entries and the set-up clubs before their records are read.
        if (id < 1 || id > 237 || id == 228 || id == 229) {
            continue;
        }
        const int point = sim_town_master(sim_club_record(id)->town_id)->map_point_id;
        const RegionMaster* to = sim_region_master(point);
        const int dx = to->x - from->x;
        const int dy = to->y - from->y;
        const int d2 = dx * dx + dy * dy;
        if (d2 > bestDistance) {
            bestDistance = d2;
            best = point;
        }
    }
    return best;
}

// A place of 0 or less means no place and fails here and in sim_place_beyond, so the two are not
// opposites of each other.
bool sim_place_within(int place, int limit, bool inclusive) {
    return place > 0 && (inclusive ? place <= limit : place < limit);
}

bool sim_place_beyond(int place, int limit, bool inclusive) {
    return place > 0 && (inclusive ? place >= limit : place > limit);
}

// Whole ten thousands rounded down, but any positive amount counts as at least 1: 500 gives 1 and
// 25000 gives 2.
int sim_in_ten_thousands(int value) {
    if (value <= 0)
        return 0;
    if (value < 10000)
        return 1;
    return value / 10000;
}

int sim_round_to(int value, int step) {
    if (value <= 0)
        return 0;
    if (step == 0)
        return value;
    // Adding half a step first rounds to the nearest multiple, halves upward: with step 10, 44
    // gives 40 and 45 gives 50.
    return step * ((value + step / 2) / step);
}

int sim_round_to_ten(int value) {
    return value < 0 ? 0 : sim_round_to(value, 10);
}

// Both divisions truncate: total 23 makes a fifth of 4, so value 10 gives 2. Totals under 5 give
// 0, and the result can exceed 5, as total 9 with value 9 gives 9.
int sim_per_fifth(int total, int value) {
    const int fifth = total / 5;
    return fifth <= 0 ? 0 : value / fifth;
}

// Index and value are clamped, not rejected, so a bad index changes an existing option.
void sim_option_set(int index, int value) {
    sim_clamp_index(index, kSimOptions);
    sim_clamp_index(value, 3);
    sim_state().options[index] = value;
}

int sim_option_get(int index) {
    sim_clamp_index(index, kSimOptions);
    return sim_state().options[index];
}

int32_t OptionPreset = 0;

// The cast keeps the low 8 bits, so 256 would become 0; pass 0..255.
void sim_music_volume_set(int v) {
    sim_state().music_volume = static_cast<uint8_t>(v);
}

void sim_effects_volume_set(int v) {
    sim_state().effects_volume = static_cast<uint8_t>(v);
}

// Returns true when the counter was already full: the step from 24 to 25 still returns false,
// although sim_capped_counter_full is true from then on.
bool sim_capped_counter_add() {
    uint8_t& c = sim_state().capped_counter;
    const int next = c + 1;
    if (next > 25) {
        c = 25;
        return true;
    }
    c = static_cast<uint8_t>(next);
    return false;
}

int sim_capped_counter() {
    return sim_state().capped_counter;
}

bool sim_capped_counter_full() {
    return sim_state().capped_counter >= 25;
}

bool sim_own_manager_is_621() {
    return sim_state().own.squad.manager.staff_id == 621;
}

bool sim_own_manager_is_622() {
    return sim_state().own.squad.manager.staff_id == 622;
}

void sim_club_list_begin() {
    listBegin(kSimClubIds);
}

void sim_club_list_of_country_group(int* out_count, int32_t** out_list, int group) {
    const bool extra = sim_state().extra_club_flag != 0;
    listBuild(out_count, out_list, kSimClubIds, [&](int id) {
        // The other-club test runs first, so id 0 and the own club never reach the country lookup.
        // Club 228 is listed only while the extra club flag is set.
        return sim_is_other_club(id) && sim_club_country_group(id) == group && (id != 228 || extra);
    });
}

// The region is taken as a country group, and this list uses the same sim_club_list_begin and
// sim_club_list_end pair.
void sim_clubs_of_region(int* out_count, int32_t** out_list, int region) {
    sim_club_list_of_country_group(out_count, out_list, region);
}

void sim_club_list_end() {
    listEnd();
}

void sim_country_list_begin() {
    listBegin(kSimCountries);
}

void sim_country_list_of_group(int* out_count, int32_t** out_list, int group) {
    // Countries beyond the table's own rows would repeat its last row: they are not listed.
    const int rows = sim_master_count(4);
    listBuild(out_count, out_list, kSimCountries,
              [&](int id) { return id < rows && sim_country_master(id)->group_id == group; });
}

void sim_country_list_end() {
    listEnd();
}

void sim_town_list_begin() {
    listBegin(kSimTowns);
}

// Matches the town's map point id, the same key that regionOfTown uses. Call it between
// sim_town_list_begin and sim_town_list_end and copy what is needed before the end.
void sim_town_list_of_region(int* out_count, int32_t** out_list, int region) {
    listBuild(out_count, out_list, kSimTowns,
              [&](int id) { return sim_town_master(id)->map_point_id == region; });
}

void sim_town_list_end() {
    listEnd();
}
