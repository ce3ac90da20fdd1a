/*
 * Maintains a ranking of clubs in the season state, where a club's index is its place and lookups
 * scan the array. sim_club_order_init fills it from a fixed list, and sim_club_order_update later
 * reshapes it by one of two routes. After a regional season the regional clubs are sorted by
 * points into the front places; otherwise the own club and three rivals move halfway towards their
 * achievement value. Both routes start from the existing order, so the table must be initialised
 * first. Init and update both finish by storing the own club's place, which has to follow the last
 * change to the order.
 */
#include "standard/sim/sim_club_order.h"

#include <cstring>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"

namespace {

// Also the answer for a club that is not in the table, one past the last valid place.
constexpr int kPositions = 238;
constexpr int kRegionalClubs = 36;

constexpr int32_t kDefaultOrder[229] = {
    140, 68,  145, 71,  127, 69,  131, 209, 117, 70,  128, 202, 88,  210, 135, 141, 144, 212,
    143, 142, 199, 211, 200, 114, 160, 90,  146, 109, 213, 180, 125, 157, 176, 72,  89,  161,
    76,  110, 201, 175, 181, 73,  167, 112, 78,  139, 162, 148, 225, 156, 182, 189, 196, 116,
    101, 126, 154, 108, 203, 163, 129, 74,  172, 190, 197, 204, 100, 77,  118, 152, 170, 198,
    205, 94,  153, 79,  159, 206, 133, 178, 191, 208, 179, 171, 115, 151, 166, 149, 136, 93,
    75,  113, 173, 188, 207, 150, 165, 177, 84,  102, 147, 104, 80,  121, 184, 111, 95,  83,
    97,  120, 155, 164, 186, 187, 185, 195, 174, 158, 82,  92,  119, 192, 99,  81,  103, 132,
    96,  85,  91,  122, 183, 107, 193, 194, 124, 137, 86,  105, 123, 87,  168, 220, 221, 214,
    130, 138, 215, 98,  134, 169, 216, 222, 219, 106, 223, 217, 218, 49,  64,  44,  48,  2,
    42,  45,  224, 46,  47,  14,  43,  1,   63,  53,  66,  65,  61,  62,  54,  56,  55,  67,
    7,   6,   10,  50,  12,  5,   51,  9,   52,  28,  24,  16,  4,   11,  3,   18,  8,   19,
    13,  25,  60,  31,  15,  40,  57,  59,  41,  58,  21,  20,  26,  27,  17,  23,  22,  32,
    33,  30,  29,  35,  34,  36,  228, 229, 226, 39,  37,  38,  0};

// Serves both as the membership list of the regional clubs and as their order when points are
// equal.
constexpr int32_t kRegionalOrder[kRegionalClubs] = {
    68,  140, 69,  71,  127, 145, 70,  131, 117, 202, 128, 209, 88,  135, 143, 141, 180, 72,
    114, 125, 176, 200, 160, 161, 144, 129, 90,  184, 142, 73,  210, 162, 76,  112, 196, 226};

// Indexed by result slot: 0 to 3 for competition 12, 4 to 7 for 11, 8 for 10, 9 to 12 and 15 to 28
// for the rows of competition 1, 13 and 14 for winning 4 and 5, and 29 to 48 for competition 2.
// Values never fall as the slot rises, so a smaller one is a better result.
constexpr uint8_t kAchievement[49] = {
    40,  50,  60,  70,  70,  80,  90,  100, 110, 110, 120, 125, 130, 130, 130, 135, 138,
    141, 144, 147, 150, 153, 156, 159, 162, 165, 168, 171, 174, 175, 176, 177, 178, 179,
    180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194};

constexpr int16_t kRegionalA[12] = {500, 300, 200, 150, 120, 100, 85, 75, 65, 60, 55, 50};

// The own club can appear under its alias or its real id, and both count as equal. An empty entry
// matches nothing.
bool sameClub(int entry, int club) {
    return entry != 0 && (entry == club || (sim_is_own_club(club) && sim_is_own_club(entry)));
}

// Row of a club in a competition's final league table, -1 when absent.
int finalRow(int id, int club, int rows) {
    const LeagueTable* t = sim_final_league_table(id);
    // The stored table may belong to another competition, and its rows then say nothing about this
    // one.
    if (t->competition != id) {
        return -1;
    }
    for (int i = 0; i < rows; ++i) {
        if (sameClub(t->rows[i].club, club)) {
            return i;
        }
    }
    return -1;
}

// Counts up from first: winner +0, runner-up +1, last four +2, anything else +3. Places stored for
// a different competition also end at +3.
int knockoutSlot(int id, int club, int first) {
    const KnockoutPlaces* p = sim_final_knockout_places(id);
    const int n = sim_competition_club_count(id);
    if (p->competition == id) {
        if (sameClub(sim_knockout_winner(p, n), club)) {
            return first;
        }
        if (sameClub(sim_knockout_runner_up(p, n), club)) {
            return first + 1;
        }
        // The last-four test is asked with the alias as well, because the own club may be listed
        // under either id.
        const int own = sim_is_own_club(club) ? kSimOwnClubAlias : club;
        if (sim_knockout_in_last_four(p, n, club) || sim_knockout_in_last_four(p, n, own)) {
            return first + 2;
        }
    }
    return first + 3;
}

bool wonKnockout(int id, int club) {
    const KnockoutPlaces* p = sim_final_knockout_places(id);
    return p->competition == id &&
           sameClub(sim_knockout_winner(p, sim_competition_club_count(id)), club);
}

void featuredRebuild() {
    ClubOrderTable& t = sim_club_order_table();
    const SeasonState& s = sim_state();
    const int clubs[4] = {kSimOwnClubAlias, s.rival_club_id, s.rival_club_2, s.rival_club_3};
    int target[4];
    for (int k = 0; k < 4; ++k) {
        // The new place lies midway between result and current place: achievement 110 at place 60
        // gives 85. Clamping is needed because both values can be 238.
        target[k] = (sim_club_achievement_value(clubs[k]) + sim_club_order(clubs[k])) / 2;
        sim_clamp_index(target[k], kPositions);
    }
    if (target[1] == target[0]) {
        target[1] = target[1] + 1 > 237 ? 237 : target[1] + 1;
    }
    if (target[2] == target[0] || target[2] == target[1]) {
        target[2] = target[2] + 1 > 237 ? 236 : target[2] + 1;
    }
    if (target[3] == target[0] || target[3] == target[1] || target[3] == target[2]) {
        target[3] = target[3] + 1 > 237 ? 235 : target[3] + 1;
    }
    int32_t kept[kPositions];
    int count = 0;
    for (const int32_t c : t.order) {
        // Empty places are dropped together with the four clubs, leaving the others packed in
        // their old relative order.
        bool moved = c == 0;
        for (int k = 0; k < 4 && !moved; ++k) {
            moved = sameClub(c, clubs[k]);
        }
        if (!moved) {
            kept[count++] = c;
        }
    }
    int next = 0;
    // Each place takes the club aimed at it or else the next kept club; once those run out, the
    // rest become 0.
    for (int p = 0; p < kPositions; ++p) {
        int placed = -1;
        for (int k = 0; k < 4 && placed < 0; ++k) {
            if (target[k] == p) {
                placed = k;
            }
        }
        if (placed >= 0) {
            t.order[p] = clubs[placed];
        } else {
            t.order[p] = next < count ? kept[next++] : 0;
        }
    }
}

void regionalRebuild() {
    ClubOrderTable& t = sim_club_order_table();
    // Last season's points must be moved aside before the loop below writes the new ones over
    // them.
    for (ClubOrderRegionalEntry& e : t.regional_points) {
        e.last_points = e.points;
    }
    for (int kind = 7; kind <= 9; ++kind) {
        const LeagueTable* table = sim_final_league_table(kind);
        if (table->competition != kind) {
            continue;
        }
        for (int row = 0; row < 12; ++row) {
            for (ClubOrderRegionalEntry& e : t.regional_points) {
                if (sameClub(table->rows[row].club, e.club)) {
                    e.points = static_cast<uint16_t>(sim_regional_points(kind, row));
                }
            }
        }
    }
    // Larger totals first; equal totals keep the fixed order.
    ClubOrderRegionalEntry sorted[kRegionalClubs];
    // Insertion sort into a copy. The comparison is strict, so a club stops behind an equal total,
    // and regional_points itself stays in its fixed order for the next season's ties.
    for (int i = 0; i < kRegionalClubs; ++i) {
        const ClubOrderRegionalEntry e = t.regional_points[i];
        int j = i;
        while (j > 0 && sim_compare_points_desc(e, sorted[j - 1])) {
            sorted[j] = sorted[j - 1];
            --j;
        }
        sorted[j] = e;
    }
    int32_t rest[kPositions];
    int count = 0;
    // The remaining clubs keep their relative order and follow from place 36.
    for (const int32_t c : t.order) {
        if (c == 0 || !sim_is_regional_club(c)) {
            rest[count++] = c;
        }
    }
    for (int p = 0; p < kPositions; ++p) {
        t.order[p] = p < kRegionalClubs
                         ? sorted[p].club
                         : (p - kRegionalClubs < count ? rest[p - kRegionalClubs] : 0);
    }
}

}  // namespace

// The season state holds the table as raw storage, so writes through this reference change the
// state directly.
ClubOrderTable& sim_club_order_table() {
    return *reinterpret_cast<ClubOrderTable*>(sim_state().club_order);
}

void sim_club_order_init() {
    ClubOrderTable& t = sim_club_order_table();
    std::memset(&t, 0, sizeof(t));
    const bool existing = sim_state().extra_club_flag != 0;
    const int real = sim_state().own.club_record.club_id;
    int next = 0;
    for (int i = 0; i < 228; ++i) {
        int32_t id = kDefaultOrder[i];
        if (id == 0 || (existing && id == kSimOwnClubAlias) || (!existing && id == 228)) {
            continue;
        }
        // With 68 as the real club, the alias goes to place 1, where 68 stands in the default
        // order.
        if (existing && id == real) {
            id = kSimOwnClubAlias;
        }
        t.order[next++] = id;
    }
    for (int i = 0; i < kRegionalClubs; ++i) {
        t.regional_points[i] = {kRegionalOrder[i], 0, 0};
    }
    sim_state().own.club_order_place = static_cast<uint16_t>(sim_club_order_own());
}

void sim_club_order_update() {
    const SeasonHistoryRecord* record = sim_history_record_ago(0);
    // A result in competition 7, 8 or 9 in the latest history record marks a regional season.
    if (record->results[7][0] != 0 || record->results[8][0] != 0 || record->results[9][0] != 0) {
        regionalRebuild();
    } else {
        featuredRebuild();
    }
    sim_state().own.club_order_place = static_cast<uint16_t>(sim_club_order_own());
}

int sim_club_order_own() {
    const ClubOrderTable& t = sim_club_order_table();
    for (int i = 0; i < kPositions; ++i) {
        if (t.order[i] == kSimOwnClubAlias) {
            return i;
        }
    }
    return kPositions;
}

int sim_club_order(int club) {
    if (sim_is_own_club(club)) {
        return sim_club_order_own();
    }
    const ClubOrderTable& t = sim_club_order_table();
    for (int i = 0; i < kPositions; ++i) {
        if (t.order[i] == club) {
            return i;
        }
    }
    return kPositions;
}

// Keeps the smallest value among the club's results, so the order of the tests does not matter.
// Row index 5 in competition 1 gives slot 16, value 138; winning competition 4 as well gives slot
// 13 and lowers it to 130.
int sim_club_achievement_value(int club) {
    int value = 238;
    auto lower = [&value](int slot) {
        value = kAchievement[slot] < value ? kAchievement[slot] : value;
    };
    if (sim_competition_has_club(12, club)) {
        lower(knockoutSlot(12, club, 0));
    }
    if (sim_competition_has_club(11, club)) {
        lower(knockoutSlot(11, club, 4));
    }
    if (sim_competition_has_club(10, club)) {
        lower(8);
    }
    if (sim_competition_has_club(1, club)) {
        const int row = finalRow(1, club, 18);
        // The first four rows use slots 9 to 12 and later rows start at 15, leaving 13 and 14 to
        // the knockout winners. A club without a row is rated like the last one, slot 28.
        lower(row < 0 ? 28 : row < 4 ? 9 + row : 15 + row - 4);
    }
    if (sim_competition_has_club(2, club)) {
        const int row = finalRow(2, club, 20);
        lower(row < 0 ? 48 : 29 + row);
    }
    if (wonKnockout(4, club)) {
        lower(13);
    }
    if (wonKnockout(5, club)) {
        lower(14);
    }
    return value;
}

// The kinds do not overlap: 7 ends at 50, 8 runs from 48 to 26 and 9 from 24 to 2, so last place
// in one kind still beats first place in the next.
int sim_regional_points(int kind, int place_index) {
    if (!sim_is_index(place_index, 12)) {
        return 0;
    }
    switch (kind) {
        case 7:
            return kRegionalA[place_index];
        case 8:
            return 48 - 2 * place_index;
        case 9:
            return 24 - 2 * place_index;
        default:
            return 0;
    }
}

bool sim_is_regional_club(int club) {
    for (const int32_t id : kRegionalOrder) {
        if (club != 0 && id == club) {
            return true;
        }
    }
    return false;
}

// The 16-bit points are added as int, so a large two-season total cannot wrap.
bool sim_compare_points_desc(const ClubOrderRegionalEntry& a, const ClubOrderRegionalEntry& b) {
    return a.last_points + a.points > b.last_points + b.points;
}
