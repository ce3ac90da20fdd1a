// The national side's four-season cycle: the selection and match steps of the week hub, the
// draws of opponents, the matches decided by strength and the experience rewards.
#include <algorithm>
#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_national.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_report.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr uint8_t kStrength[126] = {
    0,  13, 5,  20, 13, 5,  10, 4,  8,  8,  7,  6,  10, 11, 14, 12, 10, 10, 12, 13, 10,
    10, 10, 10, 28, 30, 28, 30, 30, 30, 13, 16, 14, 14, 14, 18, 23, 22, 16, 20, 17, 12,
    17, 26, 7,  7,  9,  9,  15, 16, 9,  9,  9,  22, 16, 12, 16, 26, 24, 12, 18, 14, 16,
    14, 10, 8,  14, 13, 9,  18, 24, 32, 20, 16, 16, 18, 20, 32, 14, 15, 12, 14, 14, 16,
    20, 6,  6,  20, 6,  6,  6,  20, 10, 10, 10, 8,  6,  18, 16, 16, 18, 6,  8,  16, 14,
    6,  16, 6,  25, 8,  6,  14, 13, 6,  10, 6,  13, 24, 8,  8,  8,  8,  8,  8,  8,  8};

// Bounds the redraw loops and the extra qualification passes, so they end even when too few
// different countries fit; the last country drawn is then kept.
constexpr int kRedraws = 1001;
constexpr uint32_t kAway = 1u << 28;

NationalTeam& team() {
    return sim_national_team();
}

int draw16() {
    return static_cast<int>(RandomStreams::Next(1) & 0xffffu);
}

int year() {
    return sim_state().date.year_index;
}

// Year 1 of a cycle holds the under-23 qualifiers, 2 the under-23 finals, 3 the senior qualifiers
// and 0 the senior finals. The very first year also gives 0 but has no finals, so tests for a
// finals year look at year() too.
int cycle() {
    return year() % 4;
}

bool at(int month, int week, int half) {
    const SeasonDate& d = sim_state().date;
    return d.month == month && d.week == week && d.half == half;
}

bool isOwn(int id) {
    return sim_is_valid_player_id(id) && sim_own_member_ptr(id) != nullptr;
}

int ownSlot(int id) {
    return sim_squad_slot_of_player(sim_state().own.squad, id);
}

int continentOf(int country) {
    return sim_country_master(country)->continent;
}

// Fills a 44-byte record: kind at byte 0, four small values at 8 to 11, words at 12 and 16, the
// rest zero. Kind 19 is a selection, 20 a match, 21 the end of qualifiers or finals.
void report(int kind, uint8_t b8, uint8_t b9, uint8_t b10, uint8_t b11, int32_t w12, int32_t w16) {
    uint8_t r[44] = {};
    const int32_t k = kind;
    std::memcpy(r, &k, 4);
    r[8] = b8;
    r[9] = b9;
    r[10] = b10;
    r[11] = b11;
    std::memcpy(r + 12, &w12, 4);
    std::memcpy(r + 16, &w16, 4);
    sim_report_post(r);
}

uint8_t under23Byte() {
    return sim_national_is_under23() ? 1 : 0;
}

void announce(bool first) {
    int32_t chosen = 0;
    const int n = sim_random_own_listed(&chosen);
    if (n > 0) {
        report(19, under23Byte(), first ? 1 : 0, n > 1 ? 1 : 0, 0, chosen, 0);
    }
}

bool ownFinalsInterest() {
    return team().qualified != 0 || sim_own_foreign_callup_count() > 0;
}

// U: the listed players and the foreign call-ups are back.
void playersBack() {
    sim_national_unmark_away();
}

// E: the national duty of the step ends for everybody.
void dutyEnds() {
    sim_game_event_bit_set(sim_national_is_under23() ? 27 : 26);
    sim_event_dispatch(19);
    // The flags are cleared only after event 19 has been dispatched, for the own squad and each
    // roster, listed or not.
    for (SquadMember& m : sim_state().own.squad.members) {
        m.flags &= ~kAway;
    }
    for (ClubRoster& r : sim_state().rosters) {
        for (RosterEntry& e : r.entries) {
            e.flags &= ~kAway;
        }
    }
}

// Marks own players whose score lies above the floor. Outside the finals a player holding one of
// the six starter bits (52 to 57, under-23 58 to 63) gets no further notice, so endOfQualification
// sets those bits before calling this.
void performanceNotices(bool finals) {
    const NationalTeam& t = team();
    const int floor = sim_national_threshold(280);
    const bool u23 = sim_national_is_under23();
    for (int k = 0; k < kSimNationalSlots; ++k) {
        const int p = sim_national_slot_position(k);
        const NationalEntry* es[3] = {&t.starters[k], &t.substitutes[k], &t.reserves[k]};
        for (int i = 0; i < 3; ++i) {
            const NationalEntry& e = *es[i];
            // In the finals only the first reserve counts, which leaves the same players that
            // sim_national_team_strength adds up.
            if (finals && i == 2 && k != 0) {
                continue;
            }
            if (!isOwn(e.player_id) || sim_national_score(e.player_id, e.age, p) <= floor) {
                continue;
            }
            const int slot = ownSlot(e.player_id);
            if (finals) {
                sim_member_event_bit_set(slot, u23 ? 51 : 50);
                continue;
            }
            bool starter = false;
            for (int b = u23 ? 58 : 52; b <= (u23 ? 63 : 57); ++b) {
                starter = starter || sim_member_event_bit(slot, b) != 0;
            }
            if (!starter) {
                sim_member_event_bit_set(slot, u23 ? 49 : 48);
            }
        }
    }
}

// k runs from 0 to 7, so k % 4 meets each opponent twice: days 1 and 5 share opponent 1. A win (0)
// is worth 3 points, a draw (1) 1 point, a defeat (2) none.
void qualifierMatch(int k) {
    NationalTeam& t = team();
    const int r = sim_national_match(t.qualifier_opponents[k % 4], false);
    t.qualifier_points += r == 0 ? 3 : r == 1 ? 1 : 0;
}

// The order matters: `qualified` and the marks of the qualified countries must be settled before
// the rewards, which read both, and the lists are reordered before captain and roles are read.
void endOfQualification() {
    NationalTeam& t = team();
    // At least 16 of 24 points are needed: five wins and a draw qualify, five wins and three
    // defeats do not.
    t.qualified = t.qualifier_points > 15 ? 1 : 0;
    sim_countries_qualify();
    sim_national_reorder();
    sim_national_rewards(2);
    const int plus = sim_national_is_under23() ? 6 : 0;
    for (const NationalEntry& e : t.starters) {
        if (!isOwn(e.player_id)) {
            continue;
        }
        // The captain's 56 wins over his role; roles 1 to 4 give 52 to 55, other starters 57. The
        // under-23 offset of 6 shifts this to 58 to 63.
        const int bit = e.captain != 0 ? 56 : e.role >= 1 && e.role <= 4 ? 51 + e.role : 57;
        sim_member_event_bit_set(ownSlot(e.player_id), bit + plus);
    }
    performanceNotices(false);
    report(21, under23Byte(), 1, t.qualified, 0, 0, 0);
}

void groupMatch(int g, int knockout_start) {
    NationalTeam& t = team();
    if (t.qualified == 0) {
        return;
    }
    const int r = sim_national_match(t.finals_group_opponents[g], false);
    t.finals_points += r == 0 ? 3 : r == 1 ? 1 : 0;
    if (g == 2) {
        // Five points or more advance and three or fewer do not. Exactly 4 advance with a 60
        // percent chance, when the draw lands in 40 to 99; a random number is taken only in that
        // case.
        const bool advanced = t.finals_points > 4 || (t.finals_points == 4 && draw16() % 100 >= 40);
        t.advanced = advanced ? 1 : 0;
        t.in_knockout = advanced ? 1 : 0;
        if (advanced) {
            t.knockout_round = knockout_start;
        }
    }
}

// Rounds 1 to 4 are last sixteen, quarter-final, semi-final and final. A defeat leaves
// knockout_round at the round lost, a won final leaves it at 4 with champion set; the rewards and
// the closing report depend on this.
void knockoutMatch() {
    NationalTeam& t = team();
    if (t.qualified == 0 || t.in_knockout == 0) {
        return;
    }
    const int stage = std::clamp(t.knockout_round, 1, 4);
    // Rounds 1 to 3 use entries 0 to 2, but the final's opponent sits in entry 4, because entry 3
    // holds a further country.
    const int opponent = stage <= 3 ? t.knockout_opponents[stage - 1] : t.knockout_opponents[4];
    if (sim_national_match(opponent, true) == 0) {
        if (stage == 4) {
            t.champion = 1;
            t.in_knockout = 0;
        } else {
            t.knockout_round = stage + 1;
        }
    } else {
        t.in_knockout = 0;
    }
}

void recordKeyPlayers() {
    NationalTeam& t = team();
    for (int i = 0; i < 5; ++i) {
        if (t.key_players[i] != 0) {
            continue;
        }
        for (const NationalEntry& e : t.starters) {
            if ((i == 0 && e.captain != 0) || (i > 0 && e.role == i)) {
                t.key_players[i] = e.player_id;
                break;
            }
        }
    }
}

// Plays the final itself, so that champion and knockout_round have their last values before the
// report and the rewards read them. For a team already out knockoutMatch does nothing.
void finalsEnd(bool key_players) {
    NationalTeam& t = team();
    if (t.qualified != 0) {
        knockoutMatch();
        report(21, under23Byte(), 0, 0, t.champion, t.champion != 0 ? 0 : t.knockout_round, 0);
    }
    if (key_players) {
        recordKeyPlayers();
    }
    sim_national_rewards(4);
    performanceNotices(true);
}

int qualifierDay() {
    static constexpr int kDays[8][3] = {{6, 2, 1}, {6, 3, 1}, {7, 1, 0}, {7, 2, 0},
                                        {8, 0, 0}, {8, 1, 0}, {9, 0, 0}, {9, 1, 0}};
    for (int k = 0; k < 8; ++k) {
        if (at(kDays[k][0], kDays[k][1], kDays[k][2])) {
            return k;
        }
    }
    return -1;
}

// An empty pool gives 0, which also avoids a remainder by zero; the redraw loops stop on it.
int drawCandidate(const int* candidates, int n) {
    return n == 0 ? 0 : candidates[draw16() % n];
}

bool tierIn(int country, int lo, int hi) {
    const int t = sim_country_tier(country);
    return t >= lo && t <= hi;
}

}  // namespace

int sim_country_strength(int country) {
    return kStrength[sim_clamped_index(country, 126)];
}

// One point for each three levels above 18, never below 0: level 30 gives 4, level 20 gives 0.
int sim_national_strength_base() {
    const int level = sim_state().own.squad.club_level;
    return std::max(0, static_cast<int>(static_cast<float>(level - 18) / 3.0f));
}

// Tier 0 is the strongest, 5 the rest. The base stands on both sides and cancels while the byte
// sums stay below 256: strength 20 with base 4 gives 24, which misses 32 and 28 but reaches 22,
// hence tier 2.
int sim_country_tier(int country) {
    const int base = sim_national_strength_base();
    const uint8_t s = static_cast<uint8_t>(sim_country_strength(country) + base);
    static constexpr int kBounds[5] = {28, 24, 18, 12, 8};
    for (int t = 0; t < 5; ++t) {
        if (s >= static_cast<uint8_t>(base + kBounds[t])) {
            return t;
        }
    }
    return 5;
}

int sim_country_match_strength(int country) {
    const int s = sim_country_strength(country) + sim_national_strength_base();
    return static_cast<int>(static_cast<float>(s) * 1.3f + 27.0f);
}

// 138 is 23 players times 6 ratings, so the result is the truncated mean rating of starters,
// substitutes and first reserve. Only own players are rated with the own squad passed in.
int sim_national_team_strength() {
    const NationalTeam& t = team();
    int sum = 0;
    const auto add = [&sum](const NationalEntry& e) {
        uint8_t r[6];
        sim_member_ratings(r, *sim_member_of_any_player(e.player_id, e.age),
                           isOwn(e.player_id) ? &sim_state().own.squad : nullptr);
        for (uint8_t v : r) {
            sum += v;
        }
    };
    for (int k = 0; k < kSimNationalSlots; ++k) {
        add(t.starters[k]);
        add(t.substitutes[k]);
    }
    add(t.reserves[0]);
    return sum / 138;
}

// The outcome has two codings: the return value is 0 win, 1 draw, 2 defeat, while the posted
// report carries 0 win, 1 defeat, 2 draw. The callers here score by the return value.
int sim_national_match(int country, bool knockout) {
    const int t = sim_national_team_strength();
    // The opponent's figure moves by -10 to +10 and stays at 0 or more. If it ends at 60, a team
    // strength of 61 wins, 58 to 60 draws and 57 loses; in a knockout match 60 loses too.
    const int o = std::max(
        0, sim_national_threshold(sim_country_match_strength(country)) + draw16() % 21 - 10);
    int result;
    int code;
    if (t > o) {
        result = 0;
        code = 0;
    } else if (knockout || t < o - 2) {
        result = 1;
        code = 2;
    } else {
        result = 2;
        code = 1;
    }
    report(20, under23Byte(), 0, 0, 0, country, result);
    return code;
}

// Wipes the whole national record. The low three bits of config are read before the memset,
// because the new value must differ from the old; after 100 equal draws the next value is taken, 7
// wrapping to 0.
void sim_national_new_cycle() {
    NationalTeam& t = team();
    const int previous = t.config & 7;
    std::memset(&t, 0, sizeof t);
    int next = previous;
    for (int i = 0; i < 100 && next == previous; ++i) {
        next = static_cast<int>(RandomStreams::Next(1) & 7u);
    }
    if (next == previous) {
        next = previous == 7 ? 0 : previous + 1;
    }
    t.config = static_cast<uint8_t>(next);
}

// Continent 0 means any continent. Ids 0 and 1 are left out, so at most 124 candidates arise, the
// size of the array.
int sim_draw_country_same_continent(int continent, int lo, int hi) {
    int candidates[124];
    int n = 0;
    for (int c = 2; c < 126; ++c) {
        if ((continent == 0 || continentOf(c) == continent) && tierIn(c, lo, hi)) {
            candidates[n++] = c;
        }
    }
    return drawCandidate(candidates, n);
}

// Countries marked as qualified are preferred; the full pool is used only when none of them fits.
// Continent 0 excludes nothing.
int sim_draw_country_other_continent(int continent, int lo, int hi) {
    int qualified[124];
    int any[124];
    int nq = 0;
    int na = 0;
    for (int c = 2; c < 126; ++c) {
        if ((continent != 0 && continentOf(c) == continent) || !tierIn(c, lo, hi)) {
            continue;
        }
        any[na++] = c;
        if (team().country_qualified[c] != 0) {
            qualified[nq++] = c;
        }
    }
    return nq > 0 ? drawCandidate(qualified, nq) : drawCandidate(any, na);
}

void sim_qualifier_draw() {
    NationalTeam& t = team();
    t.qualified = 0;
    t.qualifier_points = 0;
    std::memset(t.qualifier_opponents, 0, sizeof t.qualifier_opponents);
    for (int k = 0; k < 4; ++k) {
        int c = sim_draw_country_same_continent(1, 0, 4);
        for (int i = 0; i < kRedraws && c != 0 &&
                        std::find(t.qualifier_opponents, t.qualifier_opponents + k, c) !=
                            t.qualifier_opponents + k;
             ++i) {
            c = sim_draw_country_same_continent(1, 0, 4);
        }
        t.qualifier_opponents[k] = c;
    }
}

// Draws opponents for all rounds whether or not the team qualified, and leaves `qualified` alone
// because the matches test it. The draws prefer the countries sim_countries_qualify marked at the
// end of the qualifiers.
void sim_finals_draw() {
    NationalTeam& t = team();
    t.advanced = 0;
    t.in_knockout = 0;
    t.champion = 0;
    t.knockout_round = 0;
    t.finals_points = 0;
    std::memset(t.finals_group_opponents, 0, sizeof t.finals_group_opponents);
    std::memset(t.knockout_opponents, 0, sizeof t.knockout_opponents);
    int32_t* g = t.finals_group_opponents;
    g[0] = sim_draw_country_other_continent(1, 3, 4);
    g[1] = sim_draw_country_other_continent(1, 0, 3);
    // A clash is redrawn from any continent, so continent 1 becomes possible here.
    for (int i = 0; i < kRedraws && g[1] != 0 && g[1] == g[0]; ++i) {
        g[1] = sim_draw_country_other_continent(0, 0, 3);
    }
    g[2] = sim_draw_country_other_continent(1, 0, 1);
    for (int i = 0; i < kRedraws && g[2] != 0 && (g[2] == g[0] || g[2] == g[1]); ++i) {
        g[2] = sim_draw_country_other_continent(0, 0, 1);
    }
    // Final, a further country, semi-final, a further country, quarter-final, last sixteen.
    static constexpr int kOrder[6][3] = {{4, 0, 0}, {5, 0, 0}, {2, 0, 2},
                                         {3, 0, 2}, {1, 0, 3}, {0, 0, 4}};
    int32_t* k = t.knockout_opponents;
    for (int i = 0; i < 6; ++i) {
        // Compares with the entries filled earlier in kOrder, not with lower indexes. Group
        // opponents are not compared, so one of them can come up again.
        const auto drawn = [&](int c) {
            for (int j = 0; j < i; ++j) {
                if (k[kOrder[j][0]] == c) {
                    return true;
                }
            }
            return false;
        };
        int c = sim_draw_country_other_continent(0, kOrder[i][1], kOrder[i][2]);
        for (int r = 0; r < kRedraws && c != 0 && drawn(c); ++r) {
            c = sim_draw_country_other_continent(0, kOrder[i][1], kOrder[i][2]);
        }
        k[kOrder[i][0]] = c;
    }
}

void sim_countries_qualify() {
    NationalTeam& t = team();
    std::memset(t.country_qualified, 0, sizeof t.country_qualified);
    static constexpr int kBelow[6] = {90, 70, 50, 30, 15, 1};
    int strong = 0;
    for (int c = 0; c < 126; ++c) {
        const int tier = sim_country_tier(c);
        if (draw16() % 100 < kBelow[tier]) {
            t.country_qualified[c] = 1;
            strong += tier <= 2 ? 1 : 0;
        }
    }
    // Extra passes retry only unmarked countries of tiers 0 to 2 until 10 are marked. A pass runs
    // to its end, so more than 10 can result; it stops early when no candidate is left.
    for (int pass = 0; pass < kRedraws && strong < 10; ++pass) {
        bool any = false;
        for (int c = 0; c < 126; ++c) {
            const int tier = sim_country_tier(c);
            if (tier > 2 || t.country_qualified[c] != 0) {
                continue;
            }
            any = true;
            if (draw16() % 100 < kBelow[tier]) {
                t.country_qualified[c] = 1;
                ++strong;
            }
        }
        if (!any) {
            break;
        }
    }
}

// A captain with role 1 has 15 points: 600 for kinds 0 and 1, and (15 + 5) * 40 = 800 for kind 2
// after qualifying. Kinds 3 and 4 pay nothing without qualification.
int sim_national_reward_points(int role, bool captain, int kind) {
    const NationalTeam& t = team();
    int points = role >= 1 && role <= 4 ? 10
                 : role == 5            ? 8
                 : role == 6            ? 6
                 : role == 7            ? 4
                 : role == 8            ? 3
                 : role == 9            ? 1
                                        : 0;
    points += captain ? 5 : 0;
    switch (kind) {
        case 0:
        case 1:
            return points * 40;
        case 2:
            return (points + (t.qualified != 0 ? 5 : 0)) * 40;
        case 3:
            return t.qualified != 0 ? points * 40 : 0;
        case 4: {
            if (t.qualified == 0) {
                return 0;
            }
            static constexpr int kStage[4] = {1, 3, 5, 7};
            // Round 0, out in the group, adds 1; rounds 1 to 3 add 3, 5 and 7; a lost final adds
            // 10, a won one 15. Role 5 beaten in the semi-final gets (8 + 7) * 40 = 600.
            const int stage = std::clamp(t.knockout_round, 0, 4);
            const int bonus = stage < 4 ? kStage[stage] : t.champion != 0 ? 15 : 10;
            return (points + bonus) * 40;
        }
        default:
            return 0;
    }
}

// Pays own players only, first those on the three national lists, then those called up by foreign
// countries. Kinds 0 and 1 are the two early duties of a qualifying year, 2 the end of the
// qualifiers, 3 the first duty of a finals year, 4 the end of the finals.
void sim_national_rewards(int kind) {
    NationalTeam& t = team();
    SquadRecord& squad = sim_state().own.squad;
    // The slot indexes both squad and duty records, so callers check isOwn first. The duty record
    // keeps the points sim_member_add_experience returned, not those asked for.
    const auto give = [&](int id, int points) {
        const int slot = ownSlot(id);
        SquadMember& m = squad.members[slot];
        const int added = sim_member_add_experience(m, points, false);
        NationalDutyRecord& duty = sim_state().own.national_duty[slot];
        duty.player_id = id;
        duty.points = added;
        return slot;
    };
    for (NationalEntry* list : {t.starters, t.substitutes, t.reserves}) {
        for (int k = 0; k < kSimNationalSlots; ++k) {
            const NationalEntry& e = list[k];
            if (!isOwn(e.player_id)) {
                continue;
            }
            const int points = sim_national_reward_points(e.role, e.captain != 0, kind);
            const int slot = give(e.player_id, points);
            if (kind == 1 || kind == 3) {
                // 240 is 6 points times 40: roles 1 to 6 reach it, and captains in roles 7 to 9 do
                // so through their 5 extra points.
                sim_member_event_bit_set(slot, points >= 240 ? 75 : 76);
            }
        }
    }
    const int final_opponent = t.knockout_opponents[4];
    for (int32_t id : t.foreign_callups) {
        if (!isOwn(id)) {
            continue;
        }
        const int country = sim_player_master(id)->country_id;
        const bool in_finals = t.country_qualified[sim_clamped_index(country, 126)] != 0;
        int b = 0;
        int c = 0;
        // The payment is c + 8 * b: 160 + 40 = 200 here, 64 + 16 = 80 for a country that missed
        // the finals.
        if (kind <= 1 || (kind == 3 && in_finals) || (kind == 2 && in_finals)) {
            c = 160;
            b = 5;
        } else if (kind == 2) {
            c = 64;
            b = 2;
        } else if (kind == 4 && in_finals) {
            // The player's country is compared with the drawn final opponent. As c is 32 * b, 15
            // pays 600, 10 pays 400 and 5 pays 200; the opponent gets 10 only when the national
            // team became champion.
            const bool opponent = country == final_opponent;
            if (t.champion != 0) {
                b = opponent ? 10 : 0;
            } else if (t.knockout_round == 4) {
                b = opponent ? 15 : 0;
            } else {
                b = opponent ? 15 : 5;
            }
            if (opponent) {
                sim_member_event_bit_set(ownSlot(id), sim_national_is_under23() ? 73 : 72);
            }
            c = 32 * b;
        }
        if (c + 8 * b > 0) {
            give(id, c + 8 * b);
        }
    }
}

bool sim_national_qualified() {
    return team().qualified != 0;
}

bool sim_national_in_knockout() {
    return team().in_knockout != 0;
}

bool sim_national_advanced() {
    return team().qualified != 0 && team().advanced != 0;
}

int sim_national_knockout_stage() {
    return team().qualified != 0 ? team().knockout_round : 0;
}

bool sim_national_programme_active() {
    return cycle() == 1 || cycle() == 3 || team().qualified != 0;
}

bool sim_national_finals_year() {
    return cycle() == 2 || (cycle() == 0 && year() != 0);
}

// From year 4 on the team is missing from month 8 of a senior finals year, when
// sim_national_new_cycle wipes it, until the selection in month 1 of the next year. The first team
// appears in month 1 of year 1.
bool sim_national_team_exists() {
    const int y = year();
    const int month = sim_state().date.month;
    if (y > 3) {
        return !((y % 4 == 0 && month > 7) || (y % 4 == 1 && month == 0));
    }
    if (y == 0) {
        return false;
    }
    return y != 1 || month >= 1;
}

void sim_national_selection_step() {
    const int c = cycle();
    bool ran = false;
    bool phase = false;
    if (c == 1 || c == 3) {
        const int age = c == 1 ? 22 : 45;
        if (at(1, 0, 0)) {
            team().team_kind = c == 1 ? 0 : 1;
            sim_national_select_new(age);
            announce(true);
            sim_game_event_bit_set(c == 1 ? 32 : 37);
            ran = true;
        } else if ((c == 1 && at(6, 1, 0)) || (c == 3 && at(6, 0, 0))) {
            sim_national_reselect(age, nullptr);
            announce(true);
            sim_game_event_bit_set(c == 1 ? 33 : 38);
            ran = true;
        } else if (at(6, 2, 1)) {
            // This half-week is also day 0 of qualifierDay, so this step has to draw the opponents
            // before sim_national_match_step plays the first match.
            sim_national_reselect(age, nullptr);
            if (c == 1) {
                int32_t ids[33];
                sim_national_list33(ids);
                for (int32_t id : ids) {
                    if (isOwn(id)) {
                        sim_member_event_bit_set(ownSlot(id), 43);
                    }
                }
            }
            sim_qualifier_draw();
            announce(true);
            announce(false);
            sim_game_event_bit_set(c == 1 ? 34 : 39);
            ran = true;
        }
        if (qualifierDay() >= 0) {
            sim_national_clear_unavailable();
        }
        phase = ran;
    } else if (c == 2 || (c == 0 && year() > 0)) {
        const int age = c == 2 ? 23 : 45;
        if (at(1, 0, 0)) {
            sim_national_reselect_finals(age, nullptr);
            announce(true);
            if (ownFinalsInterest()) {
                sim_game_event_bit_set(c == 2 ? 35 : 40);
            }
            ran = true;
        } else if (at(6, 0, 0)) {
            sim_national_final_squad(age);
            sim_finals_draw();
            announce(false);
            if (ownFinalsInterest()) {
                sim_game_event_bit_set(c == 2 ? 36 : 41);
            }
            ran = true;
        }
        phase = ran && ownFinalsInterest();
    }
    // The year is not tested, so the very first year gets its config here too.
    if (c == 0 && at(8, 0, 0)) {
        sim_national_new_cycle();
    }
    if (phase) {
        sim_event_dispatch(20);
    }
}

void sim_national_match_step() {
    const int c = cycle();
    if (c == 1 || c == 3) {
        // `row` marks a half-week with national duty, after which the players return; `ends`
        // closes the duty, for the qualifiers only after day 7.
        bool row = true;
        bool ends = false;
        const int day = qualifierDay();
        if (at(1, 1, 1)) {
            sim_national_reorder();
            sim_national_rewards(0);
            ends = true;
        } else if (at(6, 1, 1)) {
            sim_national_reorder();
            sim_national_rewards(1);
            performanceNotices(false);
            ends = true;
        } else if (day >= 0) {
            qualifierMatch(day);
            if (day == 7) {
                endOfQualification();
                sim_game_event_bit_set(c == 3 ? 28 : 29);
                ends = true;
            }
        } else {
            row = false;
        }
        if (row) {
            playersBack();
        }
        if (ends) {
            dutyEnds();
        }
        return;
    }
    if (c != 2 && !(c == 0 && year() > 0)) {
        return;
    }
    // The senior group starts at (6, 0, 1) and leads into four knockout rounds. The under-23 start
    // one half-week later and enter at round 2, so both play the final at (6, 3, 1).
    const bool senior = c == 0;
    if (at(1, 1, 1)) {
        sim_national_reorder();
        sim_national_rewards(3);
        performanceNotices(false);
        playersBack();
        dutyEnds();
    } else if (senior ? at(6, 0, 1) : at(6, 1, 0)) {
        groupMatch(0, senior ? 1 : 2);
    } else if (senior ? at(6, 1, 0) : at(6, 1, 1)) {
        groupMatch(1, senior ? 1 : 2);
    } else if (senior ? at(6, 1, 1) : at(6, 2, 0)) {
        groupMatch(2, senior ? 1 : 2);
    } else if ((senior && at(6, 2, 0)) || at(6, 2, 1) || at(6, 3, 0)) {
        knockoutMatch();
    } else if (at(6, 3, 1)) {
        finalsEnd(!senior);
        playersBack();
        dutyEnds();
    }
}
