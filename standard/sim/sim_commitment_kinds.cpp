/*
 * Holds the built-in rules of the commitment kinds: when each is offered, with which level, and
 * what grade the season earned. Offers look mostly at last season's record, the club level and the
 * squad, and write the level into the candidate. Once that candidate is stored in the running
 * record, the grade rules read the level and the target ids back from there, so both sides of a
 * kind must agree on the levels in use. Both halves split at kind 45, and the shared tables are
 * indexed by the kind's distance from the start of its group.
 */
#include "standard/sim/sim_commitment_kinds.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_attendance.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_match_money.h"
#include "standard/sim/sim_own_match.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_scouting.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/sim_works.h"
#include "standard/sim/sim_year_record.h"

namespace {

// Each value is a row number in kScales of sim_commitment_scale, so the order here must match the
// rows there.
enum Scale { kScaleA, kScaleB, kScaleC, kScaleD, kScaleE, kScaleF };

// Season figures of a history record: goals scored and conceded, mean possession, the rows.
constexpr int kGoalsFor = 6;
constexpr int kGoalsAgainst = 7;
constexpr int kPossession = 8;
// This and the next two are byte offsets for recordWord, unlike the figures above, which index
// words of a record's header or league row.
constexpr int kMeanCrowd = 936;  // int32 of the history record
constexpr int kGateTotal = 1024;
constexpr int kSecondTotal = 1028;
// Running counters of the season totals record.
constexpr int kStrongerWins = 28;
constexpr int kRivalWins = 29;
constexpr int kRivalLosses = 30;

const SeasonHistoryRecord& ago(int n) {
    return *sim_history_record_ago(n);
}
// Result in competition c for the running season. The rules below take 0 as no result and 1 as the
// best, so a range test such as 1..3 also shuts out a season without a result.
int R(int c) {
    return ago(0).results[c][0];
}
int R1(int c) {
    return ago(1).results[c][0];
}
bool F(uint32_t bits) {
    return (ago(0).flags & bits) != 0;
}
bool F1(uint32_t bits) {
    return (ago(1).flags & bits) != 0;
}
int T(int c) {
    return sim_competition_history_wins(c);
}
int N(int c) {
    return sim_competition_history_entries(c);
}
// Consecutive records from the running one backwards with a final result in c.
int S(int c) {
    int n = 0;
    // The bound is tested first, so no record beyond the ring is asked for.
    while (n < kSimHistoryRecords && ago(n).results[c][0] != 0) {
        ++n;
    }
    return n;
}
int L() {
    return sim_club_level(kSimOwnClubAlias);
}
int recordWord(const SeasonHistoryRecord& r, int at) {
    int32_t v;
    // Copying the bytes reads the word without breaking alignment or aliasing rules.
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&r) + at, 4);
    return v;
}
// Goals scored (kGoalsFor) or conceded in the league row the record's division word names.
int leagueGoals(const SeasonHistoryRecord& r, int which) {
    // Any division other than 1 reads row 1, so callers that care whether the record is a league
    // season at all must test that themselves, as the goal grades do.
    const int row = r.division == 1 ? 0 : 1;
    return r.blocks[row][which];
}
const int32_t* block() {
    return ago(0).season_words;
}
int level() {
    // The level the offer gave, as sim_commitment_set stored it. The grade rules depend on it, so
    // it must not change during the season.
    return block()[1];
}

const SquadRecord& squad() {
    return sim_state().own.squad;
}

// The member of the player who last joined; null when the id is not valid or not in the squad.
const SquadMember* lastJoined() {
    const int id = sim_year_record().last_joined;
    // An invalid id is turned away before the search, so it can't match a squad entry that holds
    // the same invalid id.
    if (!sim_is_valid_player_id(id)) {
        return nullptr;
    }
    for (const SquadMember& m : squad().members) {
        if (m.player_id == id) {
            return &m;
        }
    }
    return nullptr;
}

int styleKind(int style) {
    int32_t v;
    std::memcpy(&v, sim_play_style_master(style), 4);
    return v;
}
int styleLevel(int style) {
    int32_t v;
    std::memcpy(&v, sim_play_style_master(style) + 4, 4);
    return v;
}
// Empty style slots are skipped before the master lookup. The kind must match exactly, while the
// level may be higher than asked.
bool hasStyle(const SquadMember& m, int kind, int least) {
    for (int32_t s : m.play_styles) {
        if (s != 0 && styleKind(s) == kind && styleLevel(s) >= least) {
            return true;
        }
    }
    return false;
}
bool stylePresent(int kind, int least) {
    for (const SquadMember& m : squad().members) {
        if (sim_is_valid_player_id(m.player_id) && hasStyle(m, kind, least)) {
            return true;
        }
    }
    return false;
}

// Members of age `age` or younger (older when `older`) over all members.
double ageShare(int age, bool older) {
    int all = 0;
    int n = 0;
    for (const SquadMember& m : squad().members) {
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        ++all;
        n += (older ? m.age >= age : m.age <= age) ? 1 : 0;
    }
    return all == 0 ? 0.0 : static_cast<double>(n) / all;
}

bool in(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// Returns 1 so that an offer rule can hand this result straight back as "offered".
int set(CommitmentCandidate* r, int lvl) {
    r->level = lvl;
    return 1;
}

// Level by bands of L: the first upper bound that holds gives its level, else `rest`.
int band(int v, std::initializer_list<std::pair<int, int>> bands, int rest) {
    for (const auto& [upper, lvl] : bands) {
        if (v <= upper) {
            return lvl;
        }
    }
    return rest;
}

// Rebuild options that may start, with the least cost byte among them (only kinds 4..8 when
// `mid`); false when none may start.
bool rebuildX(bool mid, double* x) {
    int32_t kinds[2];
    int32_t states[2];
    sim_stadium_rebuild_options(kinds, states);
    // -1 means that no option has qualified yet, which keeps a true cost of 0 apart from "none
    // found".
    int m = -1;
    for (int i = 0; i < 2; ++i) {
        if (kinds[i] == 0 || states[i] != 0 || (mid && !in(kinds[i], 4, 8))) {
            continue;
        }
        const int cost = sim_facility_master(kinds[i])[4];
        m = m < 0 || cost < m ? cost : m;
    }
    if (m < 0) {
        return false;
    }
    // x tells how many times the funds, in units of 10000, cover the cheapest option. Funds of
    // 3000000 give 300, and with a least cost of 200 x is 1.5. A cost of 0 gets a huge x instead
    // of a division by zero.
    const int funds = sim_state().own.funds / 10000;
    *x = m == 0 ? 1e9 : static_cast<double>(funds) / m;
    return true;
}
// The tighter the money, the higher the level: 1.5 gives 3. The callers also ask for x of at least
// 0.7, so level 5 covers only 0.7 to 0.8.
int rebuildLevel(double x) {
    return x <= 0.8 ? 5 : x <= 1.0 ? 4 : x <= 2.0 ? 3 : 2;
}

// Slots of a facility list holding a built item completed in the running season.
int completedThisYear(const FacilitySlot* slots) {
    int n = 0;
    for (int i = 0; i < kSimFacilityListSlots; ++i) {
        if (slots[i].item_id == 0 || slots[i].completion_year != sim_year_index()) {
            continue;
        }
        // The completion year and the finished countdown may sit in different slots of the same
        // item, hence the second search. The break keeps one outer slot from counting more than
        // once.
        for (int k = 0; k < kSimFacilityListSlots; ++k) {
            if (slots[k].item_id == slots[i].item_id && slots[k].countdown == 0) {
                ++n;
                break;
            }
        }
    }
    return n;
}

// Kind 41: a club of the own division list at least 3 levels above L (squads built in turn).
bool strongerClubInDivision() {
    const bool first = sim_own_club_division() == 1;
    const int32_t* list = first ? sim_state().div1 : sim_state().div2;
    const int n = first ? 18 : 20;
    // The work squads are marked before use and cleared after it. A hit ends the loop through
    // `found` rather than by a return, so the clearing runs on every path. Squad 0 is overwritten
    // for each club.
    sim_match_squads_mark();
    SquadRecord* work = sim_match_squad(0);
    bool found = false;
    for (int i = 0; i < n && !found; ++i) {
        if (list[i] == 0 || sim_is_own_club(list[i])) {
            continue;
        }
        sim_build_squad(list[i], work);
        found = work->club_level >= L() + 3;
    }
    sim_match_squads_clear();
    return found;
}

// One age kind: the age limit and its side, the band lo..hi of L, the largest share of such
// members at which it is offered, the level it gets, and the exp_grade bounds for grades 4, 3, 2
// and 1.
struct AgeKind {
    int age;
    bool older;
    int lo, hi;
    double share;
    int lvl;
    int bounds[4];
};
// Row k - 46 belongs to kind k. Kind 53 uses row 7: offered for L 13..18 with at most 0.3 of the
// squad aged 25 or less. A last signing aged 24 with exp_grade 11 misses 13, meets the second
// bound and earns grade 3.
constexpr AgeKind kAgeKinds[20] = {
    {25, false, 0, 6, 0.3, 3, {7, 5, 3, 1}},     {25, false, 7, 12, 0.3, 3, {10, 8, 5, 3}},
    {25, false, 13, 18, 0.3, 3, {10, 8, 6, 4}},  {25, false, 19, 25, 0.3, 3, {11, 9, 7, 5}},
    {25, false, 26, 31, 0.3, 3, {14, 12, 9, 7}}, {25, false, 0, 6, 0.3, 5, {10, 8, 5, 3}},
    {25, false, 7, 12, 0.3, 5, {12, 10, 6, 4}},  {25, false, 13, 18, 0.3, 5, {13, 11, 7, 5}},
    {25, false, 19, 25, 0.3, 5, {14, 12, 8, 6}}, {25, false, 26, 31, 0.3, 5, {15, 13, 9, 7}},
    {30, true, 0, 6, 0.1, 5, {10, 8, 5, 3}},     {30, true, 7, 12, 0.1, 5, {12, 10, 6, 4}},
    {30, true, 13, 18, 0.1, 5, {13, 11, 7, 5}},  {30, true, 19, 25, 0.1, 5, {14, 12, 8, 6}},
    {30, true, 26, 31, 0.1, 5, {15, 13, 9, 7}},  {33, true, 0, 6, 0.1, 3, {7, 5, 3, 1}},
    {33, true, 7, 12, 0.1, 3, {10, 8, 5, 3}},    {33, true, 13, 18, 0.1, 3, {10, 8, 6, 4}},
    {33, true, 19, 25, 0.1, 3, {11, 9, 7, 5}},   {33, true, 26, 31, 0.1, 3, {14, 12, 9, 7}},
};

// Kinds 66..77: {figure (0 conceded >= 40, 1 possession <= 50, 2 scored <= 50, 3 conceded >=
// 45), line}; the L band and table follow from the place in the group of three.
constexpr int kLineFigure[4] = {0, 1, 2, 3};
// Line number handed to sim_member_line_rating, one for each group of three kinds.
constexpr int kLineOf[4] = {1, 2, 3, 0};
// One row for each place in the group, rising from the rating needed for grade 1 to that for grade
// 4.
constexpr int kLineTables[3][4] = {{20, 35, 40, 45}, {30, 45, 50, 55}, {40, 55, 60, 65}};

bool lineFigureHolds(int figure) {
    // Judges last season's record, since the running one has no full season yet when offers are
    // drawn.
    const SeasonHistoryRecord& r = ago(1);
    switch (figure) {
        case 0:
            return r.header[kGoalsAgainst] >= 40;
        case 1:
            return r.header[kPossession] <= 50;
        case 2:
            return r.header[kGoalsFor] <= 50;
        default:
            return r.header[kGoalsAgainst] >= 45;
    }
}

// Figure rule of play-style kind k (1..13).
bool styleFigureHolds(int k) {
    const SeasonHistoryRecord& r = ago(1);
    // Each style kind is tied to one weakness of last season: few goals scored for 1, 3 and 9, low
    // possession for 2, 4, 5, 6 and 8, and many goals conceded for the rest.
    if (k == 1 || k == 3 || k == 9) {
        return r.header[kGoalsFor] <= 40;
    }
    if (k == 2 || k == 4 || k == 5 || k == 6 || k == 8) {
        return r.header[kPossession] <= 55;
    }
    return r.header[kGoalsAgainst] >= 50;
}

int reputationLevel() {
    // One level for each 4096 points, capped at 15: 20000 points give level 4.
    const int lvl = sim_state().own.fame_points / 4096;
    return lvl > 15 ? 15 : lvl;
}

// Each case either refuses with 0 or stores a level through set. Where the level comes from bands
// of L, a weaker club gets a higher level for the same task, and the grade rules reward that level
// more generously.
int offer0to45(CommitmentCandidate* r, int k) {
    const int l = L();
    const int d = sim_own_club_division();
    const int kk = sim_own_club_lower_league();
    switch (k) {
        case 1:
            // Refused when the club has entries in competition 1 and its unbroken run of results
            // in competition 2, counted back from the running record, is at most one season.
            return d == 2 && !(N(1) > 0 && S(2) <= 1) ? set(r, band(l, {{2, 5}, {5, 3}}, 1)) : 0;
        case 2:
            return sim_game_flag_test(0) && F(0x10000) ? set(r, band(l, {{6, 3}, {9, 2}}, 1)) : 0;
        case 3:
            return d == 2 && in(R1(2), 1, 9) ? set(r, band(l, {{2, 5}, {5, 3}}, 1)) : 0;
        case 4:
            return d == 1 && in(R1(1), 2, 9) && l >= 6
                       ? set(r, band(l, {{7, 5}, {11, 4}, {13, 3}}, 1))
                       : 0;
        case 5:
            return d == 1 && (F(0x1) || R1(1) >= 10) && (l == 6 || l == 7) ? set(r, 4) : 0;
        case 6:
            return d == 1 && l >= 6 ? set(r, band(l, {{7, 4}, {11, 3}}, 1)) : 0;
        case 7:
            return d == 1 && l >= 6 ? set(r, band(l, {{7, 3}, {11, 2}}, 1)) : 0;
        case 8:
            return d == 2 ? set(r, band(l, {{0, 5}, {1, 4}, {2, 3}, {4, 2}}, 1)) : 0;
        case 9:
        case 10:
            return kk == 0 && d == 1 && !F1(0x80000) && l >= 4
                       ? set(r, band(l, {{7, 4}, {10, 3}, {12, 2}}, 1))
                       : 0;
        case 11:
            return kk == 0 && l >= 3 ? set(r, band(l, {{5, 5}, {8, 4}, {12, 3}, {14, 2}}, 1)) : 0;
        case 12:
            return kk == 0 && F1(0x400000) && l >= 12 ? set(r, band(l, {{12, 5}, {14, 4}}, 3)) : 0;
        case 13:
            // Kinds 13 to 21 form a ladder: each asks for earlier wins and for a win still
            // missing. A win in 21 opens 20 and 19, 20 opens 18, 19 opens 17, 18 opens 16 and 17
            // opens 15. The last two kinds need wins in both 15 and 16.
            return T(21) == 0 ? set(r, band(l, {{1, 5}, {4, 4}, {8, 3}}, 1)) : 0;
        case 14:
            return T(21) > 0 && T(20) == 0 ? set(r, band(l, {{6, 5}, {9, 4}, {12, 3}}, 1)) : 0;
        case 15:
            return T(21) > 0 && T(19) == 0 ? set(r, band(l, {{6, 5}, {9, 4}, {12, 3}}, 1)) : 0;
        case 16:
            return T(20) > 0 && T(18) == 0 ? set(r, band(l, {{7, 5}, {10, 4}, {13, 3}}, 1)) : 0;
        case 17:
            return T(19) > 0 && T(17) == 0 ? set(r, band(l, {{7, 5}, {10, 4}, {13, 3}}, 1)) : 0;
        case 18:
            return T(18) > 0 && T(16) == 0 ? set(r, band(l, {{10, 5}, {14, 4}, {18, 3}}, 1)) : 0;
        case 19:
            return T(17) > 0 && T(15) == 0 ? set(r, band(l, {{10, 5}, {14, 4}, {18, 3}}, 1)) : 0;
        case 20:
            return T(15) > 0 && T(16) > 0 && T(13) == 0
                       ? set(r, band(l, {{15, 5}, {19, 4}, {24, 3}}, 1))
                       : 0;
        case 21:
            return T(15) > 0 && T(16) > 0 && T(14) == 0
                       ? set(r, band(l, {{17, 5}, {21, 4}, {26, 3}}, 1))
                       : 0;
        case 22:
            return F1(0x80000) && kk == 0 ? set(r, band(l, {{10, 5}, {13, 4}, {16, 3}}, 1)) : 0;
        case 23:
            return F1(0x80000) && kk == 0 ? set(r, band(l, {{12, 5}, {15, 4}, {18, 3}}, 1)) : 0;
        case 24:
            return F1(0x80000) && R1(11) == 1 && kk == 0
                       ? set(r, band(l, {{16, 5}, {18, 4}, {20, 3}}, 1))
                       : 0;
        case 25:
            return F1(0x80000) && T(11) > 0 && kk == 0 ? set(r, band(l, {{19, 5}, {24, 3}}, 1)) : 0;
        case 26:
            return F1(0x80000) && T(11) > 0 && kk == 0 ? set(r, band(l, {{23, 5}, {24, 3}}, 1)) : 0;
        case 27:
            return kk == 9 ? set(r, band(l, {{25, 5}, {26, 3}}, 1)) : 0;
        case 28:
            return kk == 8 ? set(r, band(l, {{26, 5}, {27, 3}}, 1)) : 0;
        case 29:
            return kk == 7 ? set(r, band(l, {{28, 5}, {30, 3}}, 1)) : 0;
        case 30:
            return kk == 7 && R1(7) == 1 ? set(r, l >= 30 ? 3 : 5) : 0;
        case 31:
        case 32:
        case 33: {
            // The bands here run over last season's goals, not over L. With 45 goals only kind 32
            // fits; 45 is above 40 but within 50, so its level is 4, and the grade later asks for
            // 60.
            const int g = leagueGoals(ago(1), kGoalsFor);
            if (k == 31) {
                return g < 40 ? set(r, band(g, {{20, 5}, {30, 4}}, 3)) : 0;
            }
            if (k == 32) {
                return g >= 40 && g < 60 ? set(r, band(g, {{40, 5}, {50, 4}}, 3)) : 0;
            }
            return g >= 60 && g < 70 ? set(r, band(g, {{60, 5}, {65, 4}}, 3)) : 0;
        }
        case 34:
        case 35:
        case 36:
        case 37: {
            const int a = leagueGoals(ago(1), kGoalsAgainst);
            static constexpr int kFloor[4] = {70, 60, 40, 20};
            static constexpr int kTop[4] = {80, 70, 60, 40};
            static constexpr int kMid[4] = {76, 66, 46, 26};
            // The floors have no upper limit, so one total can open several kinds. With 72
            // conceded, kind 34 is offered at level 3, as 72 is below its middle mark of 76, and
            // kind 35 at level 5, as 72 is above its top of 70.
            const int i = k - 34;
            if (a < kFloor[i]) {
                return 0;
            }
            return set(r, a > kTop[i] ? 5 : a >= kMid[i] ? 4 : 3);
        }
        case 41:
            // The club search comes last because it builds squads one after another; the cheap
            // division and place tests spare that work in most refusals.
            return ((d == 1 && R1(1) > 15) || (d == 2 && R1(2) > 17)) && strongerClubInDivision()
                       ? set(r, 4)
                       : 0;
        case 42:
            return d == sim_rival_division() ? set(r, 4) : 0;
        case 43: {
            const int rank = ago(1).ranking;
            // A smaller ranking is better, and the grade asks for a gain of three places, so clubs
            // ranked 1 to 4 are left out. Ranking 60 gives level 4.
            return rank > 4 ? set(r, rank < 50 ? 5 : rank < 100 ? 4 : 3) : 0;
        }
        case 45:
            // One member with full traits is enough to withdraw the offer.
            for (const SquadMember& m : squad().members) {
                if (sim_is_valid_player_id(m.player_id) && sim_member_has_full_traits(m)) {
                    return 0;
                }
            }
            return set(r, band(l, {{10, 5}, {19, 3}}, 1));
        default:  // 0, 38, 39, 40 and 44 are never offered
            return 0;
    }
}

int offer46to138(CommitmentCandidate* r, int k) {
    const int l = L();
    if (k <= 65) {
        const AgeKind& a = kAgeKinds[k - 46];
        return in(l, a.lo, a.hi) && ageShare(a.age, a.older) <= a.share ? set(r, a.lvl) : 0;
    }
    if (k <= 77) {
        // Four groups of three kinds, where the place picks the L band. Kind 70 is group 1, place
        // 1: it needs L 10..19 and possession of at most 50, and gets level 4.
        const int group = (k - 66) / 3;
        const int place = (k - 66) % 3;
        const bool inBand = place == 0 ? in(l, 0, 9) : place == 1 ? in(l, 10, 19) : l >= 20;
        return inBand && lineFigureHolds(kLineFigure[group]) ? set(r, 5 - place) : 0;
    }
    if (k <= 116) {
        // Three tiers for each style kind. Kind 82 is style 2, tier 1: L must be 6..19, and either
        // no member has that style at level 2 or last season's possession was at most 55. Tier 2
        // is never offered.
        const int style = (k - 78) / 3 + 1;
        const int tier = (k - 78) % 3;
        if (tier == 0) {
            return in(l, 0, 9) && (!stylePresent(style, 1) || styleFigureHolds(style)) ? set(r, 3)
                                                                                       : 0;
        }
        if (tier == 1) {
            return in(l, 6, 19) && (!stylePresent(style, 2) || styleFigureHolds(style)) ? set(r, 4)
                                                                                        : 0;
        }
        return 0;
    }
    const OwnClubBlock& o = sim_state().own;
    const StaffEntry& manager = o.squad.manager;
    const StaffEntry& scout = o.scout_staff;
    const YearClubRecord& year = sim_year_record();
    switch (k) {
        case 117:
        case 118:
        case 119:
        case 120:
        case 121:
        case 122: {
            const int tier = (k - 117) % 3;
            const bool fits = tier == 0 ? in(l, 0, 9) : tier == 1 ? in(l, 6, 19) : in(l, 14, 31);
            // The L test comes first, so a player is scouted only for a club in the right band.
            // The ids go straight into the record, where the grade later compares the player with
            // the last one who joined.
            if (!fits || sim_scout_random_player(&r->player_id, &r->club_id, k < 120) == 0) {
                return 0;
            }
            return set(r, 5);
        }
        case 123: {
            int slots[kSimSquadSlots];
            int n = 0;
            for (int s = 0; s < kSimSquadSlots; ++s) {
                const SeasonHistoryEntry& e = ago(1).entries[s];
                const SquadMember& m = o.squad.members[s];
                if (sim_is_valid_player_id(e.player_id) && e.counts[4] > 64 &&
                    sim_is_valid_player_id(m.player_id) && m.contract_years_left == 1) {
                    slots[n++] = s;
                }
            }
            // Leaving here with no candidates also protects the remainder below from a zero
            // divisor.
            if (n == 0) {
                return 0;
            }
            // Keeps the low 16 bits and takes the remainder: a draw of 0x12345 becomes 9029, which
            // with three candidates picks entry 2.
            const int pick = static_cast<int>((RandomStreams::Next(1) & 0xffffu) % n);
            r->player_id = o.squad.members[slots[pick]].player_id;
            return set(r, 3);
        }
        case 124: {
            if (manager.contract_years != 1) {
                return 0;
            }
            // The look back is limited by state[5] and never goes beyond two seasons: a value of 2
            // checks only last season, 3 or more checks the last two, and 1 checks none.
            const int seasons = manager.state[5] < 3 ? manager.state[5] : 3;
            for (int n = 1; n <= seasons - 1; ++n) {
                if (sim_season_has_title(n)) {
                    r->manager_id = manager.staff_id;
                    return set(r, 3);
                }
            }
            return 0;
        }
        case 125:
            // Two ways in: both staff members have at least 2 in state[5] and last season's bit
            // 0x40 is clear, or one of three bits is set in the running record. The current ids
            // are stored so that the grade can tell whether both people have been replaced.
            if ((manager.state[5] >= 2 && scout.state[5] >= 2 && !F1(0x40)) ||
                F(0x10000 | 0x1000000 | 0x800000)) {
                r->manager_id = manager.staff_id;
                r->scout_id = scout.staff_id;
                return set(r, 4);
            }
            return 0;
        case 126:
            // Withheld only when both hold: more than five judged and at least one great among
            // them.
            return !(year.kind5_judged > 5 && year.kind5_great >= 1) ? set(r, 3) : 0;
        case 127:
            // L / 2 drops the fraction, so at L 9 the reputation level must be below 4. The three
            // kinds differ only in their L band and level.
            return in(l, 0, 9) && reputationLevel() < l / 2 ? set(r, 3) : 0;
        case 128:
            return in(l, 10, 19) && reputationLevel() < l / 2 ? set(r, 4) : 0;
        case 129:
            return in(l, 20, 31) && reputationLevel() < l / 2 ? set(r, 5) : 0;
        case 130:
            return sim_stadium_facility_built(6) && sim_stadium_facility_built(7) ? set(r, 3) : 0;
        case 131: {
            double x = 0;
            // The order matters: x is filled in only when rebuildX succeeds, so it is tested
            // afterwards. The crowd test is the reverse of the one for kind 134, so the two are
            // never on offer together.
            return rebuildX(false, &x) &&
                           recordWord(ago(1), kMeanCrowd) >= 0.8 * sim_stadium_capacity() &&
                           x >= 0.7
                       ? set(r, rebuildLevel(x))
                       : 0;
        }
        case 132: {
            double x = 0;
            // Offered only while the stadium's kind is outside 4..8, the same range that the grade
            // asks for after the rebuild.
            return !in(sim_stadium_kind(), 4, 8) && rebuildX(true, &x) && x >= 0.7
                       ? set(r, rebuildLevel(x))
                       : 0;
        }
        case 134:
            return recordWord(ago(1), kMeanCrowd) < 0.8 * sim_stadium_capacity() ? set(r, 4) : 0;
        case 135:
            return set(r, 3);
        case 136:
            // The three kinds require room below 200000 for the 300, 1000 or 3000 new supporters
            // that their grades ask for.
            return o.supporter_figure + 300 < 200000 ? set(r, 3) : 0;
        case 137:
            return o.supporter_figure + 1000 < 200000 ? set(r, 4) : 0;
        case 138:
            return o.supporter_figure + 3000 < 200000 ? set(r, 5) : 0;
        default:  // 133 is never offered
            return 0;
    }
}

// Every rule falls back to 0 for a result that misses the target or a level it has no entry for.
int grade0to45(int k) {
    const int lv = level();
    switch (k) {
        case 1: {
            const int p = R(2);
            if (!in(p, 1, 3)) {
                return 0;
            }
            // At level 5 any place from 1 to 3 earns 4. Level 3 gives 4, 4, 3 and level 1 gives 3,
            // 2, 1 for those places.
            return lv == 5 ? 4 : lv == 3 ? (p <= 2 ? 4 : 3) : lv == 1 ? 4 - p : 0;
        }
        case 2: {
            const int p = R(2);
            if (!in(p, 1, 3) || !in(lv, 1, 3)) {
                return 0;
            }
            // Rows are levels 1..3 and columns places 1..3: level 2 with second place gives 3. The
            // range test above keeps both indexes inside the table.
            static constexpr int kG[3][3] = {{3, 2, 1}, {4, 3, 2}, {4, 4, 3}};
            return kG[lv - 1][p - 1];
        }
        case 3:
            return R(2) == 1 ? (lv == 1 ? 2 : lv == 3 ? 3 : lv == 5 ? 4 : 0) : 0;
        case 4:
            return R(1) == 1 ? sim_commitment_scale(kScaleA, lv) : 0;
        case 5:
            return !F(0x10000) ? 4 : 0;
        case 6:
            return in(R(1), 1, 3) ? (lv == 1 ? 1 : lv == 3 ? 2 : lv == 4 ? 3 : 0) : 0;
        case 7: {
            const int p = R(1);
            if (!in(p, 1, 9) || !in(lv, 1, 3)) {
                return 0;
            }
            // Places fall into three columns: first, 2..4 and 5..9. Third place at level 2 reads
            // row 1, column 1 and gives 2.
            const int place = p == 1 ? 0 : p <= 4 ? 1 : 2;
            static constexpr int kG[3][3] = {{2, 1, 1}, {4, 2, 1}, {4, 3, 2}};
            return kG[lv - 1][place];
        }
        case 8: {
            const int p = R(2);
            if (!in(p, 1, 9)) {
                return 0;
            }
            switch (lv) {
                case 1:
                    return p == 1 ? 2 : 1;
                case 2:
                    return p == 1 ? 3 : 2;
                case 3:
                    return p == 1 ? 4 : 3;
                case 4:
                    return p <= 4 ? 4 : 3;
                case 5:
                    return 4;
                default:
                    return 0;
            }
        }
        case 9:
            return R(4) != 0 ? sim_commitment_scale(kScaleB, lv) : 0;
        case 10:
            return R(4) == 1 ? sim_commitment_scale(kScaleB, lv) : 0;
        case 11:
            // Levels 1 to 3 are returned as the grade itself, and levels 4 and 5 both give 4.
            return R(5) == 1 ? (lv >= 4 ? (lv <= 5 ? 4 : 0) : lv < 1 ? 0 : lv) : 0;
        case 12:
            return R(6) == 1 ? sim_commitment_scale(kScaleF, lv) : 0;
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
        case 19: {
            // Competition numbers run down as the kinds go up, in step with the offers: kind 16 is
            // offered while 18 has not been won and is graded on winning it.
            static constexpr int kComp[7] = {21, 20, 19, 18, 17, 16, 15};
            return R(kComp[k - 13]) == 1 ? sim_commitment_scale(kScaleA, lv) : 0;
        }
        case 20:
            return R(14) != 0 ? sim_commitment_scale(kScaleA, lv) : 0;
        case 21:
            return R(14) == 1 ? sim_commitment_scale(kScaleA, lv) : 0;
        case 22:
            return R(11) != 0 ? sim_commitment_scale(kScaleA, lv) : 0;
        case 23:
            return R(11) == 1 ? sim_commitment_scale(kScaleA, lv) : 0;
        case 24:
            return R(11) == 1 && R1(11) == 1 ? sim_commitment_scale(kScaleA, lv) : 0;
        case 25:
            return in(R(12), 1, 4) ? sim_commitment_scale(kScaleE, lv) : 0;
        case 26:
            return R(12) == 1 ? sim_commitment_scale(kScaleE, lv) : 0;
        case 27:
            return in(R(9), 1, 2) ? sim_commitment_scale(kScaleE, lv) : 0;
        case 28:
            return in(R(8), 1, 2) ? sim_commitment_scale(kScaleE, lv) : 0;
        case 29:
            return R(7) == 1 ? sim_commitment_scale(kScaleE, lv) : 0;
        case 30:
            return R(7) == 1 && R1(7) == 1 ? (lv == 3 ? 2 : lv == 5 ? 4 : 0) : 0;
        case 31:
        case 32:
        case 33: {
            static constexpr int kTarget[3] = {40, 60, 70};
            if (!sim_is_league_kind(ago(0).division)) {
                return 0;
            }
            return leagueGoals(ago(0), kGoalsFor) >= kTarget[k - 31]
                       ? sim_commitment_scale(kScaleC, lv)
                       : 0;
        }
        case 34:
        case 35:
        case 36:
        case 37: {
            static constexpr int kTarget[4] = {70, 60, 40, 20};
            if (!sim_is_league_kind(ago(0).division)) {
                // A record outside the league kinds counts as having met the limit on goals
                // conceded, whereas the scoring kinds above give 0 for it.
                return sim_commitment_scale(kScaleC, lv);
            }
            return leagueGoals(ago(0), kGoalsAgainst) <= kTarget[k - 34]
                       ? sim_commitment_scale(kScaleC, lv)
                       : 0;
        }
        case 38:
        case 39:
        case 40: {
            const int p = ago(0).header[kPossession];
            // The bounds differ in kind: 38 is met from 50 and 40 from 80, while 39 needs more
            // than 64.
            const bool met = k == 38 ? p >= 50 : k == 39 ? p > 64 : p >= 80;
            return met ? sim_commitment_scale(kScaleC, lv) : 0;
        }
        case 41:
            return sim_own_match_run_counters()[kStrongerWins] >= 5 ? 4 : 0;
        case 42: {
            const uint8_t* runs = sim_own_match_run_counters();
            // Level counts are not enough; the wins must outnumber the losses.
            return runs[kRivalWins] > runs[kRivalLosses] ? 4 : 0;
        }
        case 43:
            // The casts make this a signed comparison. From ranking 10 last season, 7 or less now
            // meets the target.
            return static_cast<int>(ago(0).ranking) <= static_cast<int>(ago(1).ranking) - 3
                       ? sim_commitment_scale(kScaleC, lv)
                       : 0;
        case 44: {
            const SquadMember* m = lastJoined();
            const int l = L();
            if (m == nullptr || l >= 32) {
                return 0;
            }
            // The level asked of the new player rises with the club's own: at L 10 he needs 10,
            // and from L 26 he needs 13.
            const int bound = l <= 1    ? 6
                              : l <= 5  ? 8
                              : l <= 13 ? 10
                              : l <= 19 ? 11
                              : l <= 25 ? 12
                                        : 13;
            return sim_member_level(*m) >= bound ? 4 : 0;
        }
        case 45: {
            const SquadMember* m = lastJoined();
            return m != nullptr && sim_member_has_full_traits(*m)
                       ? sim_commitment_scale(kScaleE, lv)
                       : 0;
        }
        default:
            return 0;
    }
}

int grade46to138(int k) {
    const int lv = level();
    if (k <= 65) {
        const AgeKind& a = kAgeKinds[k - 46];
        const SquadMember* m = lastJoined();
        // Only the last player to join is judged, and he must be on the same side of the age limit
        // that the offer measured.
        if (m == nullptr || !(a.older ? m->age >= a.age : m->age <= a.age)) {
            return 0;
        }
        for (int i = 0; i < 4; ++i) {
            if (m->exp_grade >= a.bounds[i]) {
                return 4 - i;
            }
        }
        return 0;
    }
    if (k <= 77) {
        const SquadMember* m = lastJoined();
        if (m == nullptr) {
            return 0;
        }
        const int group = (k - 66) / 3;
        const int place = (k - 66) % 3;
        const int* table = kLineTables[place];
        const int r = sim_member_line_rating(*m, kLineOf[group]);
        // Walks from the hardest bound down, so the best grade wins. At place 1 the bounds are 30,
        // 45, 50 and 55, and a rating of 52 stops at the third for grade 3.
        for (int i = 3; i >= 0; --i) {
            if (r >= table[i]) {
                return i + 1;
            }
        }
        return 0;
    }
    if (k <= 116) {
        const int style = (k - 78) / 3 + 1;
        const int tier = (k - 78) % 3;
        const SquadMember* m = lastJoined();
        if (m == nullptr || !hasStyle(*m, style, tier)) {
            return 0;
        }
        static constexpr int kBounds[3][3] = {{7, 5, 3}, {10, 8, 4}, {12, 10, 6}};
        const int c = m->exp_grade;
        // Having the style already secures grade 1; exp_grade only raises it. In tier 1 a value of
        // 9 misses 10, meets 8 and gives 3.
        return c >= kBounds[tier][0]   ? 4
               : c >= kBounds[tier][1] ? 3
               : c >= kBounds[tier][2] ? 2
                                       : 1;
    }
    const OwnClubBlock& o = sim_state().own;
    const YearClubRecord& year = sim_year_record();
    const int32_t* b = block();
    switch (k) {
        case 117:
        case 118:
        case 119:
        case 120:
        case 121:
        case 122:
            // Both ids must be valid before they are compared, as two invalid ones could otherwise
            // be equal and count as success.
            return sim_is_valid_player_id(year.last_joined) && sim_is_valid_player_id(b[3]) &&
                           year.last_joined == b[3]
                       ? 4
                       : 0;
        case 123:
            return sim_is_valid_player_id(year.last_extended) && sim_is_valid_player_id(b[3]) &&
                           year.last_extended == b[3]
                       ? 2
                       : 0;
        case 124:
            // The zero tests keep a season without a renewal from matching a commitment without a
            // manager.
            return year.last_renewed_manager != 0 && b[4] != 0 && year.last_renewed_manager == b[4]
                       ? 2
                       : 0;
        case 125:
            // Both people must differ from the ones stored at the offer, so replacing just one
            // earns nothing.
            return b[4] != 0 && b[5] != 0 && o.squad.manager.staff_id != b[4] &&
                           o.scout_staff.staff_id != b[5] && F(0x40)
                       ? 3
                       : 0;
        case 126: {
            const int g = year.kind5_great;
            // Two give grade 1, and each further one adds a grade up to 4 for five or more.
            return g > 4 ? 4 : g > 3 ? 3 : g > 2 ? 2 : g > 1 ? 1 : 0;
        }
        case 127:
        case 128:
        case 129: {
            // Each row falls from the bound for grade 4 to that for grade 1. For kind 127 the
            // first bound is about a thousand million, which in effect caps it at 3. A gain of
            // 2000 there passes 1427 and gives 2.
            static constexpr int kBounds[3][4] = {
                {1 << 30, 3928, 1427, 812}, {5985, 3430, 2036, 1012}, {11562, 8392, 6219, 3500}};
            const int gained = year.reputation_gain;
            const int* t = kBounds[k - 127];
            for (int i = 0; i < 4; ++i) {
                if (gained >= t[i]) {
                    return 4 - i;
                }
            }
            return 0;
        }
        case 130: {
            // The sums are made in 64 bits, since two large 32-bit totals could overflow.
            const int64_t s =
                int64_t{recordWord(ago(0), kGateTotal)} + recordWord(ago(0), kSecondTotal);
            const int64_t s1 =
                int64_t{recordWord(ago(1), kGateTotal)} + recordWord(ago(1), kSecondTotal);
            // Without income last season there is nothing to compare with, and the division below
            // would fail.
            if (s1 <= 0) {
                return 0;
            }
            const double ratio = static_cast<double>(s) / static_cast<double>(s1);
            return ratio >= 1.8 ? 4 : ratio >= 1.5 ? 3 : ratio >= 1.3 ? 2 : ratio >= 1.1 ? 1 : 0;
        }
        case 131:
            return year.stadium_rebuilt != 0 ? sim_commitment_scale(kScaleD, lv) : 0;
        case 132:
            return year.stadium_rebuilt != 0 && in(sim_stadium_kind(), 4, 8)
                       ? sim_commitment_scale(kScaleD, lv)
                       : 0;
        case 133:
            // The two lists are counted apart: five in one of them are needed, and four in each
            // give 0.
            return completedThisYear(sim_works().stadium) > 4 ||
                           completedThisYear(sim_works().clubhouse) > 4
                       ? 4
                       : 0;
        case 134: {
            const int last = recordWord(ago(1), kMeanCrowd);
            // A mean of 0 last season would make any crowd a success, so it is ruled out first.
            // From 10000 the new mean must reach 13000.
            return last > 0 && sim_season_mean_crowd() >= 1.3 * last ? 4 : 0;
        }
        case 135:
            return year.breakthrough != 0 ? 4 : 0;
        case 136:
            return sim_season_supporter_total() >= 300 ? 2 : 0;
        case 137:
            return sim_season_supporter_total() >= 1000 ? 3 : 0;
        case 138:
            return sim_season_supporter_total() >= 3000 ? 4 : 0;
        default:
            return 0;
    }
}

}  // namespace

// Turns a level into the grade for a met target. Columns are levels 1..5: scale B at level 3 gives
// 3, while at level 5 it gives 0. A scale or level outside the table also gives 0, so a commitment
// stored without a usable level can't earn a grade here.
int sim_commitment_scale(int scale, int lvl) {
    static constexpr int kScales[6][5] = {{1, 0, 2, 3, 4}, {1, 2, 3, 4, 0}, {0, 0, 2, 3, 4},
                                          {0, 1, 2, 3, 4}, {1, 0, 2, 0, 4}, {0, 0, 1, 2, 3}};
    if (scale < 0 || scale > 5 || lvl < 1 || lvl > 5) {
        return 0;
    }
    return kScales[scale][lvl - 1];
}

// Expects a cleared record that already carries its index, as sim_commitment_offer prepares it;
// the rules write only the level and the target ids.
int sim_commitment_kind_offer(CommitmentCandidate* record, int index) {
    if (index < 0 || index >= kSimCommitmentKinds) {
        return 0;
    }
    return index <= 45 ? offer0to45(record, index) : offer46to138(record, index);
}

int sim_commitment_kind_grade(int index) {
    if (index < 0 || index >= kSimCommitmentKinds) {
        return 0;
    }
    return index <= 45 ? grade0to45(index) : grade46to138(index);
}
