/*
 * Fills the places of a formation one at a time from the available members, then picks a bench and
 * lists who is left over. sim_lineup_solve builds a Work record of candidates and places and
 * repeats one cycle: rankPlaces orders the open places by scarcity, tryPlace takes the best
 * candidate the nationality limits admit, and fillPlace updates need and table for the next
 * ranking. Who is listed at a position widens from those who play it, to those who play a
 * neighbour, to anyone. The bench follows only once each asked place is filled and matched to its
 * entry.
 */
#include "standard/sim/sim_solver.h"

#include <cstring>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_score.h"

namespace {

// Indexed by position code; higher is filled earlier. The 1000 at code 0 puts the keeper ahead of
// the rest, and the lowest values also decide which place is given up when a keeper is missing.
constexpr int kPriority[kSimPositions] = {1000, 10, 10, 50, 8, 8, 10, 3, 3, 3, 1, 1, 3};
constexpr float kClassFactor[4] = {1.0f, 1.2f, 1.4f, 1.6f};

// Players already charged against each limit. passes raises one counter per admitted player, so a
// copy serves for a trial and the one in Work for the real choice.
struct Quota {
    int foreign;
    int regional;
    int special;
};

// One available member with everything that stays fixed during a solve, plus score and lists,
// which the steps rewrite. Candidates are addressed by their index in Work::cand, which differs
// from slot as soon as an earlier member is unavailable.
struct Candidate {
    int slot;
    const SquadMember* member;
    uint8_t keeper[6];
    uint8_t own[6];
    float factor;
    int natural;
    int master;
    uint32_t can_play;
    bool special;
    bool foreign;
    bool regional;
    int score;
    int best;
    uint16_t lists;  // bit p: in the list of position p
    SimAptitudes apt;
    float quality[kSimPositions];  // best score x the aptitude class factor at each position
};

// An entry to be filled. Its cell can carry weight at several positions, so w spreads the place
// over them while code names the position it is reported under.
struct Place {
    FormationEntry entry;
    int code;
    float w[kSimPositions];
    uint32_t positive;  // bit p: w[p] > 0
    bool alive;
};

// kLists leaves out places for which no listed candidate remains; kAll ranks them too.
enum class Mode { kAll, kLists };
enum class Order { kSupplyFirst, kKeeperFirst, kPriorityFirst };

struct Ranked {
    int place;
    float supply;
    float e;
    int priority;
    bool keeper;
};

// Everything a solve works on; it lives on the caller's stack.
struct Work {
    const SimLineupLimits* limits;
    const float* aw;
    Candidate cand[kSimSquadSlots];
    int count;
    // Indices into cand of those still to be placed, in slot order. Removal closes the gap and
    // keeps that order, which settles ties between equal scores.
    int table[kSimSquadSlots];
    int table_len;
    int list_len[kSimPositions];
    Place place[kSimStarters];
    int n;
    // Summed weights of the places still open, by position. It shrinks as places are filled and
    // decides which positions still get lists.
    float need[kSimPositions];
    Quota quota;
    bool short_solve;
    SimSolvePlace filled[kSimStarters];
    int filled_count;
    // A candidate's score for a place depends on nothing else: kept once computed (-1 = not).
    int place_score[kSimSquadSlots][kSimStarters];
};

// Tries to charge one player to the limits and raises a counter only on success. A special player
// uses a special place first; when those are gone he is treated as foreign and tries a regional
// place, then a foreign one. With max_special 1 and one already used, the next special player
// therefore costs a regional or foreign place, or is refused.
bool passes(const Candidate& c, Quota& q, const SimLineupLimits& l) {
    bool foreign = c.foreign;
    if (c.special) {
        if (q.special < l.max_special) {
            ++q.special;
            return true;
        }
        foreign = true;
    }
    if (!foreign) {
        return true;
    }
    if (c.regional && q.regional < l.max_regional) {
        ++q.regional;
        return true;
    }
    if (q.foreign < l.max_foreign) {
        ++q.foreign;
        return true;
    }
    return false;
}

void recountLists(Work& w) {
    for (int p = 0; p < kSimPositions; ++p) {
        w.list_len[p] = 0;
    }
    for (int t = 0; t < w.table_len; ++t) {
        // Clearing the lowest set bit each round visits just the positions the candidate is listed
        // at.
        for (uint32_t bits = w.cand[w.table[t]].lists; bits != 0; bits &= bits - 1) {
            ++w.list_len[__builtin_ctz(bits)];
        }
    }
}

// Keeps, in order, the candidates who can still be fielded together from the current counters.
void prune(Work& w) {
    // Works on a copy, since nobody is fielded here. With max_foreign 3 and one foreign place
    // used, the first two plain foreigners in the table stay and later ones drop out.
    Quota q = w.quota;
    int kept = 0;
    for (int t = 0; t < w.table_len; ++t) {
        if (passes(w.cand[w.table[t]], q, *w.limits)) {
            w.table[kept++] = w.table[t];
        }
    }
    if (kept != w.table_len) {
        w.table_len = kept;
        recountLists(w);
    }
}

void removeCandidate(Work& w, int idx) {
    int kept = 0;
    for (int t = 0; t < w.table_len; ++t) {
        if (w.table[t] != idx) {
            w.table[kept++] = w.table[t];
        }
    }
    // The counts go down only if the candidate was really in the table; a second removal would
    // otherwise take him off list_len twice.
    if (kept != w.table_len) {
        for (uint32_t bits = w.cand[idx].lists; bits != 0; bits &= bits - 1) {
            --w.list_len[__builtin_ctz(bits)];
        }
    }
    w.table_len = kept;
    w.cand[idx].lists = 0;
}

uint32_t weightMask(const float* v) {
    uint32_t mask = 0;
    for (int p = 0; p < kSimPositions; ++p) {
        if (v[p] > 0) {
            mask |= 1u << p;
        }
    }
    return mask;
}

// The quality of the places, the last key of their order: the position lists' quality sums
// weighted by the place, computed only when the keys before it tie, in the same order of
// additions as a full computation.
class PlaceQuality {
  public:
    // The cached sums hold only while table and lists stand still, so each ranking makes a new
    // object.
    explicit PlaceQuality(const Work& w) : w_(w) {}

    float of(const Ranked& r) {
        if ((known_ & (1u << r.place)) == 0) {
            const Place& pl = w_.place[r.place];
            float quality = 0;
            for (uint32_t bits = pl.positive; bits != 0; bits &= bits - 1) {
                const int p = __builtin_ctz(bits);
                quality += list(p) * pl.w[p];
            }
            // Divides by the supply only when it is positive; at zero or below the plain sum
            // stands, which avoids a division by zero.
            if (r.supply > 0) {
                quality /= r.supply;
            }
            quality_[r.place] = quality;
            known_ |= 1u << r.place;
        }
        return quality_[r.place];
    }

  private:
    float list(int p) {
        if ((listKnown_ & (1u << p)) == 0) {
            float sum = 0;
            for (int t = 0; t < w_.table_len; ++t) {
                const Candidate& c = w_.cand[w_.table[t]];
                if ((c.lists & (1u << p)) != 0) {
                    sum += c.quality[p];
                }
            }
            list_[p] = sum;
            listKnown_ |= 1u << p;
        }
        return list_[p];
    }

    const Work& w_;
    uint32_t known_ = 0;
    uint32_t listKnown_ = 0;
    float quality_[kSimStarters] = {};
    float list_[kSimPositions] = {};
};

// Strict order of two places: the mode's leading key, then smaller supply, larger own weight,
// higher priority and lower quality. It is false for full ties, so the insertion in rankPlaces
// leaves tied places in formation order.
bool before(const Ranked& a, const Ranked& b, Order order, PlaceQuality& quality) {
    if (order == Order::kKeeperFirst && a.keeper != b.keeper) {
        return a.keeper;
    }
    if (order == Order::kPriorityFirst && a.priority != b.priority) {
        return a.priority > b.priority;
    }
    if (a.supply != b.supply) {
        return a.supply < b.supply;
    }
    if (a.e != b.e) {
        return a.e > b.e;
    }
    if (order != Order::kPriorityFirst && a.priority != b.priority) {
        return a.priority > b.priority;
    }
    return quality.of(a) < quality.of(b);
}

int rankPlaces(const Work& w, Mode mode, Order order, int* out) {
    Ranked ranked[kSimStarters];
    int count = 0;
    PlaceQuality quality(w);
    for (int i = 0; i < w.n; ++i) {
        const Place& pl = w.place[i];
        if (!pl.alive) {
            continue;
        }
        // The weight at the place's own position. It divides the supply below, so a place without
        // such weight is left out of the ranking.
        const float e = pl.w[pl.code];
        if (e <= 0) {
            continue;
        }
        if (mode == Mode::kLists) {
            bool any = false;
            for (uint32_t bits = pl.positive; bits != 0 && !any; bits &= bits - 1) {
                any = w.list_len[__builtin_ctz(bits)] > 0;
            }
            if (!any) {
                continue;
            }
        }
        float supply = 0;
        for (uint32_t bits = pl.positive; bits != 0; bits &= bits - 1) {
            const int p = __builtin_ctz(bits);
            // Listed candidates, scaled by how much the place leans on each position, less what
            // the open places need there. A place with weight 1 at a single position, three listed
            // candidates and a need of 1 gets 3 - 1 = 2; with one candidate it gets 0 and goes
            // first.
            supply += static_cast<float>(w.list_len[p]) * pl.w[p] / e - w.need[p] * pl.w[p];
        }
        // Stable insertion in comparator order.
        Ranked r{i, supply, e, kPriority[pl.code], pl.code == 0};
        int at = count;
        while (at > 0 && before(r, ranked[at - 1], order, quality)) {
            ranked[at] = ranked[at - 1];
            --at;
        }
        ranked[at] = r;
        ++count;
    }
    for (int i = 0; i < count; ++i) {
        out[i] = ranked[i].place;
    }
    return count;
}

// Score order: score, then best score, highest first.
bool ranksBefore(const Candidate& a, const Candidate& b) {
    return a.score > b.score || (a.score == b.score && a.best > b.best);
}

// Records the choice and closes the place. The need must drop by the full weights of the place,
// not only at its code, because that is how it was added. The reference to the candidate stays
// valid through the removal, which edits the table and not cand.
void fillPlace(Work& w, int placeIdx, int candIdx) {
    Place& pl = w.place[placeIdx];
    const Candidate& c = w.cand[candIdx];
    SimSolvePlace& out = w.filled[w.filled_count++];
    out.slot = c.slot;
    out.position = pl.code;
    out.column = pl.entry.column;
    out.row = pl.entry.row;
    pl.alive = false;
    for (int p = 0; p < kSimPositions; ++p) {
        w.need[p] -= pl.w[p];
    }
    removeCandidate(w, candIdx);
}

// Scores the candidates for a place and fills it with the first who passes; false when none.
bool tryPlace(Work& w, int placeIdx, bool fallback) {
    const Place& pl = w.place[placeIdx];
    const uint32_t positive = pl.positive;
    int idx[kSimSquadSlots];
    int count = 0;
    for (int t = 0; t < w.table_len; ++t) {
        Candidate& c = w.cand[w.table[t]];
        c.score = 0;
        // Without a shared position the candidate is no contender here; in the fallback everybody
        // is listed at all needed positions.
        if ((c.lists & positive) == 0) {
            continue;
        }
        int& cached = w.place_score[w.table[t]][placeIdx];
        if (cached < 0) {
            // Keeper places are scored with the keeper ratings, others with the ratings of the
            // member's own position.
            const uint8_t* r = pl.code == 0 ? c.keeper : c.own;
            cached = sim_score_for_place_apt(c.apt, r, pl.code, pl.w, positive, w.aw, c.factor);
        }
        c.score = cached;
        // In the passes a candidate counts under the first listed position that he stands in.
        const uint32_t listed = positive & c.lists;
        // The expression keeps the lowest set bit: listed 0b0110 gives 0b0010. The fallback
        // accepts any position of the place instead.
        const uint32_t playable = fallback ? positive : (listed & (~listed + 1u));
        // For places with keeper weight, a candidate who can play counts a hundredfold, so a score
        // of 70 becomes 7000 and beats an unsuited 90. It is applied after the cache, because it
        // depends on the current lists and on the fallback.
        if (pl.w[0] > 0 && (c.can_play & playable) != 0) {
            c.score *= 100;
        }
        idx[count++] = w.table[t];
    }
    // The first passing candidate in score order (score, then best score, highest first;
    // earlier in the table on ties). Passing does not depend on the order.
    int chosen = -1;
    for (int i = 0; i < count; ++i) {
        // A fresh copy for each trial, so that testing one candidate uses up nothing for the next.
        Quota q = w.quota;
        if (!passes(w.cand[idx[i]], q, *w.limits)) {
            continue;
        }
        if (chosen < 0 || ranksBefore(w.cand[idx[i]], w.cand[chosen])) {
            chosen = idx[i];
        }
    }
    if (chosen < 0) {
        return false;
    }
    // Run again on the real counters, this time to charge the chosen player.
    passes(w.cand[chosen], w.quota, *w.limits);
    fillPlace(w, placeIdx, chosen);
    return true;
}

// Best-position scores over a set of positions; returns the index of the first in score order.
int pickBest(Work& w, const uint8_t* flags, bool keeper) {
    // Scores everyone in the table over the flagged positions and overwrites their score. For a
    // keeper, the best of those who can play position 0 wins over any other, and the plain best is
    // used only if there is none. An empty table gives -1, so callers check table_len first.
    int idx[kSimSquadSlots];
    for (int t = 0; t < w.table_len; ++t) {
        Candidate& c = w.cand[w.table[t]];
        c.score =
            sim_score_best_position_apt(c.apt, keeper ? c.keeper : c.own, flags, w.aw, c.factor);
        if (keeper && (c.can_play & 1u) != 0) {
            c.score *= 100;
        }
        idx[t] = w.table[t];
    }
    int first = -1;
    int firstKeeper = -1;
    for (int t = 0; t < w.table_len; ++t) {
        const Candidate& c = w.cand[idx[t]];
        if (first < 0 || ranksBefore(c, w.cand[first])) {
            first = idx[t];
        }
        // Bit 0 of can_play is the keeper position.
        if ((c.can_play & 1u) != 0 && (firstKeeper < 0 || ranksBefore(c, w.cand[firstKeeper]))) {
            firstKeeper = idx[t];
        }
    }
    return keeper && firstKeeper >= 0 ? firstKeeper : first;
}

void flagsOfMask(uint8_t* flags, uint32_t mask) {
    for (int p = 0; p < kSimPositions; ++p) {
        flags[p] = (mask >> p) & 1;
    }
}

// The club's side of the nationality tests, looked up once per solve.
struct ClubNationality {
    int country;
    bool free_movement;
};

ClubNationality clubNationality(int club_id) {
    const int country = sim_club_record(club_id)->country_id;
    return {country, sim_country_master(country)->free_movement != 0};
}

// The domestic, special-status and regional tests of a candidate (one master lookup).
void nationality(Candidate& c, const PlayerMaster* pm, const ClubNationality& club) {
    const CountryMaster* country = sim_country_master(pm->country_id);
    bool domestic;
    if (pm->country_id == club.country) {
        domestic = true;
    } else if (club.country == 1) {
        domestic = pm->domestic_flag != 0;
    } else {
        domestic = club.free_movement && country->free_movement != 0;
    }
    c.foreign = !domestic;
    c.special = club.country == 1 && pm->country_id != 1 && pm->domestic_flag != 0;
    c.regional = pm->country_id != 1 && (country->region_class == 1 || country->region_class == 2);
}

}  // namespace

// Writes all eleven entries whatever the number of players; counts13 may be null when the caller
// has no use for the position counts.
void sim_template_entries(FormationEntry* out11, int32_t* counts13, int template_id, int players) {
    int32_t counts[kSimPositions];
    SimFormationEntry entries[kSimFormationEntries];
    sim_formation_template(counts, entries, template_id, players);
    for (int i = 0; i < kSimStarters; ++i) {
        out11[i] = FormationEntry{};
        out11[i].position = entries[i].code;
        out11[i].column = static_cast<uint8_t>(entries[i].column);
        out11[i].row = static_cast<uint8_t>(entries[i].row);
    }
    if (counts13 != nullptr) {
        std::memcpy(counts13, counts, sizeof counts);
    }
}

void sim_lineup_solve(SimSolveResult* result, const SquadMember* members,
                      const uint8_t* availability, const float* condition_weights,
                      const float* aptitude_weights, const FormationEntry* entries, int club_id,
                      const SimLineupLimits& limits, int n) {
    std::memset(result, 0, sizeof *result);
    // Slot 0 is a real member, so the zeroed result needs -1 to mark empty places, bench and rest
    // entries.
    for (SimSolvePlace& p : result->places) {
        p.slot = -1;
    }
    for (int i = 0; i < kSimBenchEntries; ++i) {
        result->bench[i] = -1;
        result->rest[i] = -1;
    }
    Work w{};
    // All bytes 0xff make each int -1, the mark for a score not yet computed.
    std::memset(w.place_score, 0xff, sizeof w.place_score);
    w.limits = &limits;
    w.aw = aptitude_weights;
    // The upper bound is exclusive, hence the + 1 that lets a full eleven through.
    w.n = sim_clamped_range(n, 0, kSimStarters + 1);

    for (int i = 0; i < w.n; ++i) {
        Place& pl = w.place[i];
        pl.entry = entries[i];
        pl.code = sim_clamped_index(entries[i].position, kSimPositions);
        pl.alive = true;
        sim_cell_position_weights(pl.w, entries[i].column, entries[i].row);
        pl.positive = weightMask(pl.w);
        for (int p = 0; p < kSimPositions; ++p) {
            w.need[p] += pl.w[p];
        }
    }
    float need0[kSimPositions];
    // fillPlace uses up w.need, but the bench later asks which positions the whole formation had.
    std::memcpy(need0, w.need, sizeof need0);

    const ClubNationality club = clubNationality(club_id);
    uint8_t needFlags[kSimPositions];
    for (int p = 0; p < kSimPositions; ++p) {
        needFlags[p] = w.need[p] > 0 ? 1 : 0;
    }
    for (int slot = 0; slot < kSimSquadSlots; ++slot) {
        const SquadMember& m = members[slot];
        if (availability[slot] == 0 || !sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        Candidate& c = w.cand[w.count];
        c.slot = slot;
        c.member = &m;
        sim_player_ratings(c.keeper, m.params, 0, nullptr);
        // A member standing at position 0 is rated as position 3 here, so that his own ratings are
        // outfield ones; his keeper ratings are kept separately above.
        sim_player_ratings(c.own, m.params, m.position == 0 ? 3 : m.position, nullptr);
        c.factor = sim_member_condition_factor(m, condition_weights);
        c.natural = sim_clamped_index(m.natural_position, kSimPositions);
        const PlayerMaster* pm = sim_player_master(m.player_id);
        c.master = sim_clamped_index(pm->position, kSimPositions);
        c.can_play = sim_play_mask(m.params, c.natural, c.master);
        nationality(c, pm, club);
        sim_aptitudes(&c.apt, m.params, c.can_play, aptitude_weights);
        c.best = sim_score_best_position_apt(c.apt, m.position == 0 ? c.keeper : c.own, needFlags,
                                             aptitude_weights, c.factor);
        for (int p = 0; p < kSimPositions; ++p) {
            const int a = m.params[28 + p];
            int cls = a < 40 ? 0 : a < 60 ? 1 : a < 80 ? 2 : 3;  // sim_value_class4
            // The natural and the master position count at least as class 1: an aptitude of 35
            // there gives the factor 1.2 instead of 1.0, so a best score of 500 becomes 600.
            if (cls == 0 && (p == c.natural || p == c.master)) {
                cls = 1;
            }
            c.quality[p] = static_cast<float>(c.best) * kClassFactor[cls];
        }
        result->candidate_ids[w.count] = m.player_id;
        w.table[w.table_len++] = w.count;
        ++w.count;
    }
    // With fewer candidates than places some must stay empty, so the solve orders by priority and
    // serves the most important places first.
    w.short_solve = w.count < w.n;

    // Exact lists: who can play each needed position.
    for (int t = 0; t < w.table_len; ++t) {
        Candidate& c = w.cand[w.table[t]];
        for (int p = 0; p < kSimPositions; ++p) {
            if (w.need[p] > 0 && (c.can_play & (1u << p)) != 0) {
                c.lists = static_cast<uint16_t>(c.lists | (1u << p));
            }
        }
    }
    recountLists(w);

    // Position order, for callers.
    {
        int ranked[kSimStarters];
        const int count = rankPlaces(
            w, Mode::kAll, w.short_solve ? Order::kPriorityFirst : Order::kSupplyFirst, ranked);
        uint32_t listed = 0;
        int len = 0;
        for (int i = 0; i < count; ++i) {
            const int code = w.place[ranked[i]].code;
            // Each position enters once, which keeps the length within the 13 entries. The codes
            // of the ranked places come first; the loop after it appends their remaining weighted
            // positions, heaviest first.
            if ((listed & (1u << code)) == 0) {
                listed |= 1u << code;
                result->order[len++] = code;
            }
        }
        for (int i = 0; i < count; ++i) {
            const Place& pl = w.place[ranked[i]];
            for (;;) {
                int best = -1;
                for (int p = 0; p < kSimPositions; ++p) {
                    if ((listed & (1u << p)) == 0 && pl.w[p] > 0 &&
                        (best < 0 || pl.w[p] > pl.w[best])) {
                        best = p;
                    }
                }
                if (best < 0) {
                    break;
                }
                listed |= 1u << best;
                result->order[len++] = best;
            }
        }
        result->order_length = len;
    }

    const Order passOrder = w.short_solve ? Order::kPriorityFirst : Order::kKeeperFirst;
    // The first pass uses the exact lists, the second the neighbour lists built at the end of the
    // first.
    for (int pass = 0; pass < 2; ++pass) {
        // One place per round, then a new ranking, because each fill changes both the supply and
        // the need of the others. It ends when no ranked place finds a candidate.
        for (;;) {
            int ranked[kSimStarters];
            const int count = rankPlaces(w, Mode::kLists, passOrder, ranked);
            bool filled = false;
            for (int i = 0; i < count && !filled; ++i) {
                filled = tryPlace(w, ranked[i], false);
            }
            if (!filled) {
                break;
            }
        }
        if (w.filled_count == kSimStarters) {
            break;
        }
        // Must come before the new lists, so that players who no longer fit the limits do not
        // count as supply.
        prune(w);
        for (int t = 0; t < w.table_len; ++t) {
            Candidate& c = w.cand[w.table[t]];
            c.lists = 0;
            for (int p = 0; p < kSimPositions; ++p) {
                // Listed at p if he can play any position in the neighbour mask of p.
                if (w.need[p] > 0 && (c.can_play & kSimPositionNeighbours[p]) != 0) {
                    c.lists = static_cast<uint16_t>(c.lists | (1u << p));
                }
            }
        }
        recountLists(w);
    }

    // Fallback: anyone may fill any place that is still needed.
    while (w.filled_count < w.n) {
        prune(w);
        uint16_t all = 0;
        for (int p = 0; p < kSimPositions; ++p) {
            if (w.need[p] > 0) {
                all = static_cast<uint16_t>(all | (1u << p));
            }
        }
        // With the same list for everyone, any candidate the limits admit can be chosen; the score
        // alone separates them.
        for (int t = 0; t < w.table_len; ++t) {
            w.cand[w.table[t]].lists = all;
        }
        recountLists(w);
        int ranked[kSimStarters];
        const int count = rankPlaces(w, Mode::kAll, passOrder, ranked);
        bool filled = false;
        for (int i = 0; i < count && !filled; ++i) {
            filled = tryPlace(w, ranked[i], true);
        }
        if (!filled) {
            break;
        }
    }

    // A filled line-up always has a keeper.
    if (w.filled_count > 0) {
        bool keeper = false;
        int lowest = -1;
        for (int i = 0; i < w.filled_count; ++i) {
            keeper = keeper || w.filled[i].position == 0;
            // The <= lets the later of two equal priorities win, so among places of the lowest
            // priority the last one filled becomes the keeper.
            if (lowest < 0 ||
                kPriority[w.filled[i].position] <= kPriority[w.filled[lowest].position]) {
                lowest = i;
            }
        }
        if (!keeper) {
            const uint8_t* cell = sim_position_cell(0);
            w.filled[lowest].position = 0;
            w.filled[lowest].column = cell[0];
            w.filled[lowest].row = cell[1];
        }
    }
    result->places_filled = static_cast<uint8_t>(w.filled_count);

    // Places go back in formation-entry order.
    bool taken[kSimStarters] = {};
    int at[kSimStarters];
    for (int i = 0; i < w.filled_count; ++i) {
        const SimSolvePlace& f = w.filled[i];
        at[i] = -1;
        for (int e = 0; e < w.n && at[i] < 0; ++e) {
            // taken lets two entries with the same position and cell be matched once each.
            if (!taken[e] && entries[e].position == f.position && entries[e].column == f.column &&
                entries[e].row == f.row) {
                at[i] = e;
                taken[e] = true;
            }
        }
        // A place moved to the keeper cell may match no entry. The places are then returned in
        // filling order, and bench and rest stay empty.
        if (at[i] < 0) {
            for (int k = 0; k < w.filled_count; ++k) {
                result->places[k] = w.filled[k];
            }
            return;
        }
    }
    for (int i = 0; i < w.filled_count; ++i) {
        result->places[at[i]] = w.filled[i];
    }
    // An incomplete line-up gets no bench and no rest list.
    if (w.filled_count < w.n) {
        return;
    }

    // Bench: a keeper, one player of each line, then the open positions.
    bool chosen[kSimSquadSlots] = {};
    int bench[kSimSquadSlots];
    int benchCount = 0;
    const int benchSize = limits.bench_size;
    // Leaves only those who fit the limits together with the starters; the bench is drawn from
    // them.
    prune(w);
    if (w.table_len > 0) {
        uint32_t open = 0;
        // Starts at 1, as the keeper is taken separately.
        for (int p = 1; p < kSimPositions; ++p) {
            if (need0[p] > 0) {
                open |= 1u << p;
            }
        }
        // Moves a candidate to the bench and returns the positions he can play, so the caller can
        // strike them from the open ones.
        auto take = [&](int idx) {
            bench[benchCount++] = w.cand[idx].slot;
            chosen[w.cand[idx].slot] = true;
            const uint32_t played = w.cand[idx].can_play;
            removeCandidate(w, idx);
            prune(w);
            return played;
        };
        uint8_t flags[kSimPositions];
        flagsOfMask(flags, 1u);
        take(pickBest(w, flags, true));
        for (int line = 1; line <= 3 && w.table_len > 0; ++line) {
            for (int p = 0; p < kSimPositions; ++p) {
                flags[p] = kSimLineSets[line][p];
            }
            // One substitute may cover several positions: all he can play are struck, not just
            // those of this line.
            open &= ~take(pickBest(w, flags, false));
            if (benchCount >= benchSize) {
                break;
            }
        }
        while (w.table_len > 0 && benchCount < benchSize && benchCount < kSimBenchEntries) {
            // Once nothing is open, the first in the table, which is the lowest slot, is taken. A
            // pick who covers no open position leaves open as it was, but the loop still ends
            // because the table shrinks each time.
            int idx = w.table[0];
            if (open != 0) {
                flagsOfMask(flags, open);
                idx = pickBest(w, flags, false);
            }
            open &= ~take(idx);
        }
    }
    int kept = benchCount < benchSize ? benchCount : benchSize;
    kept = kept < 0 ? 0 : kept > kSimBenchEntries ? kSimBenchEntries : kept;
    // Stable by natural position, lowest first.
    for (int i = 1; i < kept; ++i) {
        const int v = bench[i];
        int j = i;
        while (j > 0 && members[v].natural_position < members[bench[j - 1]].natural_position) {
            bench[j] = bench[j - 1];
            --j;
        }
        bench[j] = v;
    }
    for (int i = 0; i < kept; ++i) {
        result->bench[i] = bench[i];
    }
    result->bench_filled = static_cast<uint8_t>(kept);

    bool placed[kSimSquadSlots] = {};
    for (int i = 0; i < w.filled_count; ++i) {
        placed[w.filled[i].slot] = true;
    }
    int rest = 0;
    // Goes through the members again rather than the table, since prune has dropped players who
    // still belong to the rest. The list stops at kSimBenchEntries, lowest slots first.
    for (int slot = 0; slot < kSimSquadSlots && rest < kSimBenchEntries; ++slot) {
        if (availability[slot] != 0 && sim_is_valid_player_id(members[slot].player_id) &&
            !placed[slot] && !chosen[slot]) {
            result->rest[rest++] = slot;
        }
    }
    result->rest_count = static_cast<uint8_t>(rest);
}

void sim_lineup_solve_template(SimSolveResult* result, const SquadMember* members,
                               const uint8_t* availability, const float* condition_weights,
                               const float* aptitude_weights, int template_id, int club_id,
                               const SimLineupLimits& limits, int n) {
    FormationEntry entries[kSimStarters];
    sim_template_entries(entries, nullptr, template_id, n);
    sim_lineup_solve(result, members, availability, condition_weights, aptitude_weights, entries,
                     club_id, limits, n);
}
