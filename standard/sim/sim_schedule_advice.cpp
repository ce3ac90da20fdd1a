/*
 * Suggests up to two schedule items for a step and, when there is a match, a code for the advice
 * given. A home match picks a cell by broadcast class and strength gap, then fills its pattern
 * from three preference lists; an away match switches on broadcast class and distance and tries
 * items 58, 59 and 60. In both, the code depends on which places could be filled. The picks rest
 * on the items' current availability and stock, so those have to be up to date before a call.
 */
#include "standard/sim/sim_schedule_advice.h"

#include <cstdint>
#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_label.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_schedule.h"
#include "standard/sim/sim_schedule_conditions.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_works.h"

namespace {

// Each list is in order of preference, since the pickers return the first entry that passes. No
// item is in two lists and 0 is in none, so 0 can stand for an empty place or for "exclude
// nothing".
constexpr int kListA[12] = {2, 1, 12, 13, 14, 7, 9, 8, 10, 11, 5, 6};
constexpr int kListB[12] = {44, 42, 41, 45, 47, 43, 46, 52, 49, 50, 51, 48};
constexpr int kListC[15] = {15, 18, 16, 20, 21, 19, 22, 17, 29, 23, 24, 26, 28, 27, 25};

template <int N>
bool inList(const int (&list)[N], int item) {
    for (int v : list) {
        if (v == item) {
            return true;
        }
    }
    return false;
}

int pickA(int excluded) {
    const int month = sim_state().date.month;
    for (int item : kListA) {
        // Item 14 is passed over outside months 4 to 7, the same months in which great() rates it.
        if (item != excluded && sim_schedule_item_usable(item) &&
            (item != 14 || (month >= 4 && month <= 7))) {
            return item;
        }
    }
    return 0;
}

int pickB(int excluded) {
    for (int item : kListB) {
        if (item != excluded && sim_schedule_item_usable(item)) {
            return item;
        }
    }
    return 0;
}

bool specialFixture(const FixtureRecord* f) {
    if (f == nullptr || !(sim_is_own_club(f->home) || sim_is_own_club(f->away))) {
        return false;
    }
    return sim_match_label(f->home, f->away, sim_club_record(f->home), sim_club_record(f->away)) !=
           0;
}

// Failing one of the extra tests for items 19, 20 and 21 moves the search on to the next entry. In
// month 7 item 20 passes its date test, but 15, 18 and 16 still come first when usable.
int pickC(int excluded, const FixtureRecord* fixture) {
    const SeasonDate& d = sim_state().date;
    for (int item : kListC) {
        if (item == excluded || !sim_schedule_item_usable(item)) {
            continue;
        }
        if (item == 20 && !((d.month == 4 && d.week == 0) || d.month == 7)) {
            continue;
        }
        if (item == 21 && !((d.month == 8 && d.week == 2) || sim_stadium_facility_built(21))) {
            continue;
        }
        if (item == 19 && !specialFixture(fixture)) {
            continue;
        }
        return item;
    }
    return 0;
}

struct Counts {
    int a, b, c;
};
Counts countOf(const int32_t* out) {
    Counts n{0, 0, 0};
    for (int i = 0; i < 2; ++i) {
        n.a += out[i] != 0 && inList(kListA, out[i]) ? 1 : 0;
        n.b += out[i] != 0 && inList(kListB, out[i]) ? 1 : 0;
        n.c += out[i] != 0 && inList(kListC, out[i]) ? 1 : 0;
    }
    return n;
}

int clearBoth(int32_t* out, int code) {
    out[0] = out[1] = 0;
    return code;
}

enum Pattern { kCC, kCA, kCB, kBB };
// Codes by outcome. For kCA and kCB, w means both places filled, x only the C item, y only the A
// or B item, z neither. For kCC and kBB, w is not read: x means two items, y one, z none.
struct Cell {
    Pattern pattern;
    int w, x, y, z;
};
// By broadcast class (rows) and strength gap class (columns).
constexpr Cell kHome[5][5] = {
    {{kCC, 0, 0, 1, 2},
     {kCC, 0, 3, 4, 5},
     {kCA, 10, 11, 12, 13},
     {kCB, 14, 15, 16, 17},
     {kCB, 22, 23, 24, 25}},
    {{kCC, 0, 30, 31, 32},
     {kCC, 0, 33, 34, 35},
     {kCA, 40, 41, 42, 43},
     {kCB, 44, 45, 46, 47},
     {kCB, 48, 49, 50, 51}},
    {{kCC, 0, 52, 53, 54},
     {kCC, 0, 55, 56, 57},
     {kCA, 58, 59, 60, 61},
     {kCB, 62, 63, 64, 65},
     {kBB, 0, 66, 67, 68}},
    {{kCC, 0, 69, 70, 71},
     {kCC, 0, 72, 73, 74},
     {kCB, 75, 76, 77, 78},
     {kBB, 0, 79, 80, 81},
     {kBB, 0, 82, 83, 84}},
    {{kCC, 0, 85, 86, 87},
     {kCB, 88, 89, 90, 91},
     {kBB, 0, 92, 93, 94},
     {kBB, 0, 95, 96, 97},
     {kBB, 0, 98, 99, 100}},
};

// X / Y: `first` into p0 when usable, 60 into the next free place when usable.
int awayPair(int32_t* out, int first, int x, int y, int z) {
    out[0] = out[1] = 0;
    int place = 0;
    if (sim_schedule_item_usable(first)) {
        out[place++] = first;
    }
    const bool withFirst = place == 1;
    bool with60 = false;
    if (sim_schedule_item_usable(60)) {
        out[place] = 60;
        with60 = true;
    }
    if (withFirst && with60) {
        return x;
    }
    if (withFirst) {
        return y;
    }
    // The case of 60 alone takes the code before z, so y and z must leave a gap: 8, 9, 11 gives 10
    // for it.
    return with60 ? z - 1 : z;
}

// Code n means placed and n + 1 means not, so n + 1 must stay free for this use.
int awaySingle(int32_t* out, int item, int n) {
    out[0] = out[1] = 0;
    if (sim_schedule_item_usable(item)) {
        out[0] = item;
        return n;
    }
    return n + 1;
}

}  // namespace

// The income is cut into steps of 4096, limited to 0..15, and the steps are grouped. 30,000 is
// step 7, so class 2; 8,191 is step 1, so class 4, while 8,192 is already class 3.
int sim_broadcast_class(int income) {
    int l = income / 4096;
    l = l < 0 ? 0 : l > 15 ? 15 : l;
    return l > 13 ? 0 : l > 9 ? 1 : l > 4 ? 2 : l < 2 ? 4 : 3;
}

int sim_strength_gap_class(const SquadRecord& own, const SquadRecord& other) {
    uint8_t a[6];
    uint8_t b[6];
    sim_lineup_mean_ratings(a, own);
    sim_lineup_mean_ratings(b, other);
    int sa = 0;
    int sb = 0;
    for (int i = 0; i < 6; ++i) {
        sa += a[i];
        sb += b[i];
    }
    // Both means are cut to whole numbers before the subtraction: sums 400 and 340 give 66 - 56 =
    // 10, class 1. The limits are not symmetrical, as a deficit of 10 is still class 2.
    const int d = sa / 6 - sb / 6;
    return d >= 30 ? 0 : d >= 10 ? 1 : d >= -10 ? 2 : d >= -30 ? 3 : 4;
}

int sim_opponent_distance_class(int opponent) {
    if (!(sim_is_default_division_club(opponent) || opponent == 228 || opponent == 229 ||
          sim_is_club_37_to_39(opponent))) {
        return 3;
    }
    return sim_town_distance_class(sim_state().own.club_record.town_id,
                                   sim_club_record(opponent)->town_id);
}

int sim_schedule_advice_home(int32_t* out, int broadcast_income, const SquadRecord& own,
                             const SquadRecord& other, const FixtureRecord* fixture) {
    const Cell& cell =
        kHome[sim_broadcast_class(broadcast_income)][sim_strength_gap_class(own, other)];
    // Both picks use one list, so the second finds nothing if the first did not, and a single item
    // is in out[0].
    if (cell.pattern == kBB) {
        out[0] = pickB(0);
        out[1] = pickB(out[0]);
        const Counts n = countOf(out);
        return n.b == 2 ? cell.x : n.b == 1 ? cell.y : clearBoth(out, cell.z);
    }
    out[0] = pickC(0, fixture);
    if (cell.pattern == kCC) {
        out[1] = pickC(out[0], fixture);
        const Counts n = countOf(out);
        return n.c == 2 ? cell.x : n.c == 1 && n.a + n.b == 0 ? cell.y : clearBoth(out, cell.z);
    }
    // Here the second pick can succeed alone, leaving out[0] at 0 and the item in out[1].
    out[1] = cell.pattern == kCA ? pickA(out[0]) : pickB(out[0]);
    const Counts n = countOf(out);
    const int other2 = cell.pattern == kCA ? n.a : n.b;
    if (n.c == 1 && other2 == 1) {
        return cell.w;
    }
    if (n.c == 1 && other2 == 0) {
        return cell.x;
    }
    if (n.c == 0 && other2 == 1) {
        return cell.y;
    }
    return clearBoth(out, cell.z);
}

int sim_schedule_advice_away(int32_t* out, int broadcast_income, const SquadRecord& own,
                             const SquadRecord& other) {
    (void)own;
    const int cls = sim_broadcast_class(broadcast_income);
    const int distance = sim_opponent_distance_class(other.club_id);
    // Classes 0 to 3 fill keys 0..15, four distances each. Class 1 at distance 2 is key 6: items
    // 59 and 60 with codes 18 to 21.
    switch (cls * 4 + distance) {
        case 0:
            return awaySingle(out, 58, 12);
        case 1:
            return awayPair(out, 58, 8, 9, 11);
        case 2:
            return awayPair(out, 59, 4, 5, 7);
        case 3:
            return awayPair(out, 59, 0, 1, 3);
        case 4:
            return awaySingle(out, 58, 26);
        case 5:
            return awayPair(out, 58, 22, 23, 25);
        case 6:
            return awayPair(out, 59, 18, 19, 21);
        case 7:
            return awayPair(out, 59, 14, 15, 17);
        case 8:
            return clearBoth(out, 36);
        case 9:
            return awaySingle(out, 58, 34);
        case 10:
            return awaySingle(out, 59, 32);
        case 11:
            return awayPair(out, 59, 28, 29, 31);
        case 12:
            return clearBoth(out, 42);
        case 13:
            return awaySingle(out, 58, 40);
        case 14:
            return clearBoth(out, 39);
        case 15:
            return awaySingle(out, 59, 37);
        default:
            // Class 4 gets no items; the code runs from 46 down to 43 for distances 0 to 3.
            return clearBoth(out, 46 - distance);
    }
}

int sim_schedule_random_pair(int32_t* out) {
    bool marked[kSimScheduleItems] = {};
    int count = 0;
    for (int item = 0; item < kSimScheduleItems; ++item) {
        int32_t never;
        const uint8_t* row = sim_master38_entry(item);
        std::memcpy(&never, row + 16, 4);
        if (never != 0 || !sim_schedule_item_usable(item)) {
            continue;
        }
        // Preview 1 keeps this check from booking the item in the year's counters.
        if (row[13] != 0 || sim_schedule_item_condition(item, 1) >= 1) {
            marked[item] = true;
            ++count;
        }
    }
    // The reseed happens even when no pair can be drawn. In that case out is left as it was, so a
    // caller that reads it must clear it first.
    sim_reseed_step_stream();
    if (count < 2) {
        return 0;
    }
    int written = 0;
    // Draws that hit an unmarked item are thrown away; the limit ends the loop however few items
    // are marked.
    for (int draw = 0; draw < 1000 && written < 2; ++draw) {
        const int index = static_cast<int>(RandomStreams::Next(5) % kSimScheduleItems);
        if (marked[index]) {
            out[written++] = index;
            marked[index] = false;
        }
    }
    return written;
}
