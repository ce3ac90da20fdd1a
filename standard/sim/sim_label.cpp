/*
 * Turns a pairing of clubs into a label number and works out the ground, town and crowd basis of a
 * match. The label comes from a chain of tests that runs from fixed club pairs through shared town
 * and shared map point to shared region, with the rival number as the fallback. The venue is built
 * from the two squads' club records and the competition's venue rule. Both halves resolve a club's
 * town through the same helper, and both read the season state.
 */
#include "standard/sim/sim_label.h"

#include <cstring>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_works.h"

namespace {

struct Range {
    int lo, hi, group;
};

// Each range of numbers collapses to one representative. 760 to 775 maps to 703 and so joins 703
// to 705: 704 and 770 are one group. A number outside the ranges stands for itself.
constexpr Range kTownGroups[] = {
    {15, 24, 15},    {196, 200, 196},    {306, 312, 306},    {324, 341, 324},    {362, 371, 362},
    {597, 604, 597}, {703, 705, 703},    {760, 775, 703},    {835, 845, 835},    {866, 889, 866},
    {941, 949, 941}, {1034, 1037, 1034}, {1068, 1075, 1068}, {1190, 1196, 1190},
};

struct Regional {
    int label;
    int points[8];  // 0 ends
};

// Rows may share points, and the first row holding both points wins. Points 26 and 29 give 95, 26
// and 27 give 96, 27 and 29 give 97. Label 94 has two rows, so 21 pairs with 23 or 24 but not with
// 22.
constexpr Regional kRegional[] = {
    {90, {2, 3, 4, 5, 6, 7}},
    {91, {12, 13, 14}},
    {92, {15, 16}},
    {93, {17, 18, 19, 20}},
    {94, {22, 23}},
    {94, {21, 23, 24}},
    {95, {25, 26, 29}},
    {96, {27, 26, 28}},
    {97, {27, 29, 30}},
    {98, {31, 32}},
    {99, {33, 34, 35}},
    {100, {36, 37, 38, 39}},
    {101, {40, 41, 42, 43, 44, 45, 46}},
};

bool inGroup(const Regional& g, int point) {
    for (const int p : g.points) {
        if (p != 0 && p == point) {
            return true;
        }
    }
    return false;
}

// Clubs 228 and 229 keep their town in the season state, which takes precedence over the town_id
// in their record.
int townOf(const ClubRecord* r) {
    if (r->club_id == 228) {
        return sim_state().club228_town;
    }
    if (r->club_id == 229) {
        return sim_state().club229_town;
    }
    return r->town_id;
}

// Gives each of the clubs 1 to 39 its own label after the base. Base 7 yields 8 to 46 and base 48
// yields 49 to 87, so the two blocks and their extra labels for 228 and 229 do not collide.
int byClub(int e, int base, int c228, int c229, int fallback) {
    if (e >= 1 && e <= 39) {
        return base + e;
    }
    if (e == 228) {
        return c228;
    }
    if (e == 229) {
        return c229;
    }
    return fallback;
}

int capacityOf(int stadium) {
    return sim_facility_master(stadium)[6] * 1000;
}

}  // namespace

int sim_town_group(int number) {
    for (const Range& r : kTownGroups) {
        if (number >= r.lo && number <= r.hi) {
            return r.group;
        }
    }
    return number;
}

bool sim_same_town_group(const TownMaster* a, const TownMaster* b) {
    return sim_town_group(a->reserved0) == sim_town_group(b->reserved0);
}

int sim_match_label(int club_a, int club_b, const ClubRecord* a, const ClubRecord* b) {
    (void)club_a;
    (void)club_b;
    const int ida = a->club_id;
    const int idb = b->club_id;
    const SeasonState& s = sim_state();
    const int32_t rivals[4] = {s.rival_club_id, s.rival_club_2, s.rival_club_3, s.rival_club_4};
    int r = 0;
    // The first match wins, so r is 1 to 4 in the order of the rivals array, or 0. Empty rival
    // entries are skipped. This is only the fallback: every later test that finds a label
    // overrides it.
    for (int i = 0; i < 4 && r == 0; ++i) {
        if (rivals[i] != 0 && (ida == rivals[i] || idb == rivals[i])) {
            r = i + 1;
        }
    }
    if (sim_same_pair(ida, idb, 8, 9)) {
        return 5;
    }
    if (sim_same_pair(ida, idb, 19, 9)) {
        return 6;
    }
    if (sim_same_pair(ida, idb, 5, 6)) {
        return 7;
    }
    // The opponent of the own club, whichever side it is on; the per-club labels are numbered by
    // it.
    const int e = sim_is_own_club(ida) ? idb : ida;
    const int ta = townOf(a);
    const int tb = townOf(b);
    if (sim_town_group(ta) == sim_town_group(tb)) {
        return byClub(e, 7, 47, 48, r);
    }
    const int pa = sim_town_master(ta)->map_point_id;
    const int pb = sim_town_master(tb)->map_point_id;
    if (pa != pb) {
        for (const Regional& g : kRegional) {
            if (inGroup(g, pa) && inGroup(g, pb)) {
                return g.label;
            }
        }
        return r;
    }
    return byClub(e, 48, 88, 89, r);
}

int sim_match_label_of(const ClubRecord* a, const ClubRecord* b) {
    return sim_match_label(a->club_id, b->club_id, a, b);
}

int sim_fixture_label(const FixtureRecord* f) {
    // Fixtures name the own club by its alias or by its real id.
    if (!sim_is_own_club(f->home) && !sim_is_own_club(f->away)) {
        return 0;
    }
    return sim_match_label(f->home, f->away, sim_club_record(f->home), sim_club_record(f->away));
}

int sim_own_stadium_capacity() {
    return sim_stadium_capacity();
}

void sim_match_venue(MatchVenue* out, int competition, int final, const void* home_squad,
                     const void* away_squad) {
    std::memset(out, 0, sizeof(*out));
    const ClubRecord* home = sim_club_record_of(home_squad);
    const ClubRecord* away = sim_club_record_of(away_squad);
    int rule = sim_competition_master(competition)->venue_rule;
    if (rule == 4 && final != 0) {
        rule = 0;
    }
    // For the own club, stadium and capacity come from the season state and not from the record
    // passed in. Without a town the population is estimated from popularity: 4 gives 12000.
    auto hostedBy = [&](const ClubRecord* host, int kind_other) {
        const bool own = sim_is_own_club(host->club_id);
        out->stadium = own ? sim_state().own.club_record.stadium_id : host->stadium_id;
        out->capacity = own ? sim_own_stadium_capacity() : capacityOf(host->stadium_id);
        out->town = townOf(host);
        out->population = out->town != 0 ? sim_town_master(out->town)->size_class * 1000
                                         : host->popularity * 3000;
        out->kind = own && kind_other == 3 ? 2 : 3;
        out->own_hosts = own ? 1 : 0;
    };
    switch (rule) {
        case 1:
        case 3:
        case 4:
            hostedBy(home, 3);
            break;
        case 2:
            hostedBy(away, 2);
            // With the away side hosting, kind stays 3 even for the own club; own_hosts carries
            // that fact.
            out->kind = 3;
            break;
        case 0:
            out->kind = 1;
            out->stadium = 10;
            out->capacity = capacityOf(10);
            out->town = 1350;
            // The halving is done in integers before the scaling: popularity 5 and 8 give 6, so
            // 18000.
            out->population = (home->popularity + away->popularity) / 2 * 3000;
            break;
        default:
            // An unknown rule leaves the venue all zero and skips the population floor below.
            return;
    }
    if (out->population <= 0) {
        out->population = 10000;
    }
}
