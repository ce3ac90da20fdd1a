/*
 * Turns squad and member ratings into findings, and findings into text ids for the analysis
 * screens. TeamAnalysis::Compute fills a record from the active lineup, runs three team tests over
 * the nine position groups and, when the winning test names a slot, runs PlayerAnalysis::Compute
 * on that member. Both rely on ProjectParameters, which adds the remaining training steps and
 * league rounds to a member's parameters. The comment and advice methods read a filled record, so
 * Compute has to run first. The figures come from live simulation state, so a record describes the
 * moment it was computed.
 */
#include "standard/menu/club/SquadAnalysis.h"

#include <cstdlib>
#include <cstring>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_office.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_training.h"

namespace {

constexpr int32_t kRows = 25;
constexpr int32_t kGroups = 9;
// One past the last group index. AdviceId's range check turns it into group 0 before a table is
// indexed.
constexpr int32_t kNoGroup = 9;
constexpr int32_t kItems = 8;
// ProjectParameters subtracts the current date step from this: at step 90, six training steps are
// left.
constexpr int32_t kSteps = 96;

// Per parameter row 0..24, one bit per position group 0..8 (bit g = group g).
constexpr uint16_t kParamGroups[kRows] = {
    0x1ec, 0x1ec, 0x1f0, 0x0fc, 0x0fc, 0x0ec, 0x152, 0x1f8, 0x1f8, 0x070, 0x070, 0x05c, 0x05c,
    0x05c, 0x05c, 0x001, 0x001, 0x001, 0x001, 0x1ff, 0x1ff, 0x001, 0x1ff, 0x1fe, 0x1ff,
};

// Exclusive upper bounds: a difference of 5 has grade 1 and one of 20 has grade 3. Means of byte
// ratings cannot differ by 10000, so grade 4 stays free for T1 to report a group without a bench.
constexpr int32_t kStepThresholds[4] = {5, 10, 20, 10000};
// Inclusive upper bounds, unlike the step thresholds: a mean of 34 is in band 1 and 34.5 is in
// band 2.
constexpr int32_t kMeanBands[5] = {20, 34, 44, 59, 100};
constexpr int32_t kAgeBands[10] = {18, 21, 24, 27, 30, 33, 36, 39, 42, 45};

// Grade 0..4 of a positive difference by the step thresholds.
int32_t StepGrade(int32_t d) {
    for (int32_t i = 0; i < 4; ++i) {
        if (d < kStepThresholds[i]) {
            return i;
        }
    }
    return 4;
}

// Keeps the direction of the difference: 12 gives 2 and -12 gives -2. Anything closer to zero than
// 5 gives 0, which TeamAnalysis::Compute takes as no finding.
int32_t SignedGrade(int32_t d) {
    if (d > 0) {
        return StepGrade(d);
    }
    return d < 0 ? -StepGrade(-d) : 0;
}

// The mask limits the index to 0 or 1, whatever else the field holds.
const LineupSet& ActiveSet(const SquadRecord& squad) {
    return squad.lineups[squad.active_lineup & 1];
}

// The range test has to come first, because the slot is used as an index afterwards. A lineup
// entry of -1 simply counts as unfilled.
bool Filled(const SquadRecord& squad, int32_t slot) {
    return slot >= 0 && slot < kSimSquadSlots && !sim_squad_slot_empty(squad, slot);
}

int32_t RatingSum(const SquadRecord& squad, int32_t slot) {
    uint8_t r[6];
    sim_member_ratings(r, squad.members[slot], &squad);
    int32_t sum = 0;
    for (uint8_t v : r) {
        sum += v;
    }
    return sum;
}

int32_t GroupOf(const SquadRecord& squad, int32_t slot) {
    return sim_position_group(squad.members[slot].position);
}

// Sum of the six sub-ratings and the count of the filled entries of `slots` in group g; the
// last matching slot in `last`.
struct GroupSum {
    int32_t sum = 0;
    int32_t count = 0;
    // Stays -1 when nothing matches; T2 hands it on as the finding's slot.
    int32_t last = -1;
    // Both divisions truncate: two members with a sum of 725 give 725 / 6 = 120, then 60. An empty
    // group gives 0 instead of dividing by zero.
    int32_t Mean() const { return count > 0 ? sum / 6 / count : 0; }
};

// Unfilled entries and other groups are skipped, so a whole lineup list can be passed. The last
// slot follows list order and says nothing about who is weakest.
GroupSum SumGroup(const SquadRecord& squad, const int32_t* slots, int32_t n, int32_t g) {
    GroupSum s;
    for (int32_t i = 0; i < n; ++i) {
        if (Filled(squad, slots[i]) && GroupOf(squad, slots[i]) == g) {
            s.sum += RatingSum(squad, slots[i]);
            ++s.count;
            s.last = slots[i];
        }
    }
    return s;
}

using TeamPredicate = int32_t (*)(int32_t& out, const TeamAnalysis& record,
                                  const SquadRecord& squad, int32_t group);

// The baseline finding. It answers 1 for whatever group is asked, and since ties keep the first
// group, it yields group 0 without a slot until a later test replaces it.
int32_t T0(int32_t&, const TeamAnalysis&, const SquadRecord&, int32_t) {
    return 1;
}

// Weighs a group's starters against its bench: means of 66 and 58 give 1, the reverse gives -1. No
// starters gives 0 and no bench gives 4. It leaves the slot output alone, so its findings name no
// player.
int32_t T1(int32_t&, const TeamAnalysis&, const SquadRecord& squad, int32_t g) {
    const LineupSet& set = ActiveSet(squad);
    const GroupSum starters = SumGroup(squad, set.starters, kSimStarters, g);
    if (starters.count == 0) {
        return 0;
    }
    const GroupSum bench = SumGroup(squad, set.bench, kSimBenchEntries, g);
    if (bench.count == 0) {
        return 4;
    }
    return SignedGrade(starters.Mean() - bench.Mean());
}

// Reads squadLevel, so the record must hold it before this runs. With level 60 and a group mean of
// 48 the gap of 12 gives grade 2; a group at or above the level gives 0.
int32_t T2(int32_t& out, const TeamAnalysis& record, const SquadRecord& squad, int32_t g) {
    const GroupSum starters = SumGroup(squad, ActiveSet(squad).starters, kSimStarters, g);
    out = starters.last;
    if (starters.count == 0) {
        return 0;
    }
    const int32_t e = starters.Mean();
    return e < record.squadLevel ? StepGrade(record.squadLevel - e) : 0;
}

constexpr TeamPredicate kTeamPredicates[3] = {T0, T1, T2};

using PlayerPredicate = bool (*)(int32_t slot, const SquadRecord& squad, const PlayerAnalysis& a);

bool P0(int32_t, const SquadRecord&, const PlayerAnalysis&) {
    return true;
}
bool P1(int32_t, const SquadRecord&, const PlayerAnalysis& a) {
    return a.growthPhase == 0;
}
bool P2(int32_t, const SquadRecord&, const PlayerAnalysis& a) {
    return a.growthPhase == 2;
}
// Holds for a member with a slot value of 6 or more whose pair level with all other slots is zero.
// One nonzero pair is enough to fail.
bool P3(int32_t slot, const SquadRecord& squad, const PlayerAnalysis& a) {
    if (a.slotValue < 6) {
        return false;
    }
    for (int32_t other = 0; other < kSimSquadSlots; ++other) {
        if (other != slot && sim_member_pair_level(squad, slot, other) != 0) {
            return false;
        }
    }
    return true;
}
bool P4(int32_t slot, const SquadRecord& squad, const PlayerAnalysis&) {
    uint8_t near = 0;
    return sim_member_in_zone(&near, sim_manager_master_of(squad.manager), squad.members[slot]) ==
           0;
}
// The entry with the largest room speaks for the rest: if it has reached its maximum, no counted
// entry can still grow. The index is -1 when no parameter was counted.
bool P5(int32_t, const SquadRecord&, const PlayerAnalysis& a) {
    return a.largestRoom >= 0 && a.entries[a.largestRoom].value >= a.entries[a.largestRoom].max;
}

// The index is both rank and key. TeamAnalysis::Compute tries 5 down to 0, where P0 ends the
// search, and AdviceId looks up its text offset by the same number.
constexpr PlayerPredicate kPlayerPredicates[6] = {P0, P1, P2, P3, P4, P5};

// State predicates S0..S12 on (member, slot); the slot is 0..22 when they are asked.
// A queued event of category 2 whose type's second value is 10 names the player.
bool QueuedEventNames(int32_t player) {
    for (const SimEvent& e : sim_event_state().queue) {
        if (e.type == 0 || e.subject != player || sim_event_category(e.type) != 2) {
            continue;
        }
        const EventTypeMaster* t = sim_event_type_master(e.type);
        // An event type without a master row is passed over and the search goes on.
        if (t != nullptr && t->presentation_kind == 10) {
            return true;
        }
    }
    return false;
}

// The index ranks the states: PlayerAnalysis::Compute asks from 12 down and keeps the first that
// holds. Renumbering a case therefore changes its priority and the text StateCommentId picks.
bool StateHolds(int32_t i, const SquadMember& member, int32_t slot) {
    switch (i) {
        case 0:
            return true;
        case 5:
            return QueuedEventNames(member.player_id);
        case 2:
            return sim_member_state_flag(slot, 6);
        case 3:
            return sim_member_state_flag(slot, 5);
        case 9:
            return sim_member_state_flag(slot, 2);
        case 10:
            return sim_member_state_flag(slot, 1);
        case 11:
            return sim_flags_bit18(member.flags);
        case 12:
            return member.match_bytes[0] != 0 || member.match_bytes[1] != 0 ||
                   sim_member_is_sent_off(member);
        default:
            return false;
    }
}

// Decides which parameters may move in a projection. An extra parameter counts only if it belongs
// to the active formation. An aptitude parameter counts only for a starter, for the position he
// holds and from a value of 40; slot -1 therefore excludes it. The rest count.
bool Counts(const SquadRecord& squad, const SquadMember& member, int32_t slot, int32_t param) {
    if (sim_is_extra_param(param) != 0) {
        return param == sim_extra_param(sim_active_tactic(squad).formation_id);
    }
    if (sim_is_aptitude_param(param) != 0) {
        return slot >= 0 && slot < kSimSquadSlots && sim_is_starter_slot(squad, slot) &&
               param == sim_position_aptitude_param(member.position) && member.params[param] > 39;
    }
    return true;
}

// Of the six values the extreme settings read, the indices holding the smallest when it is 1
// or less; their number.
int32_t ExtremeSettings(const uint8_t* s, int32_t* out6) {
    // Settings 1 and 2 enter twice, as distances from 0 and from 4, so either end can be extreme;
    // settings 4 and 5 are measured from 4 alone. With s[1]=2, s[2]=4, s[4]=1 and s[5]=2 the
    // values are 4, 0, 2, 2, 3, 2, and index 1 is returned.
    const int32_t v[6] = {s[2], 4 - s[2], 4 - s[1], s[1], 4 - s[4], 4 - s[5]};
    int32_t smallest = v[0];
    for (int32_t x : v) {
        smallest = x < smallest ? x : smallest;
    }
    int32_t n = 0;
    // With a smallest value of 2 or more, out6 is not written, so callers must check the count
    // before reading its first entry.
    if (smallest <= 1) {
        for (int32_t j = 0; j < 6; ++j) {
            if (v[j] == smallest) {
                out6[n++] = j;
            }
        }
    }
    return n;
}

// A text family whose ids run from base to base + variants - 1.
struct CommentPair {
    int32_t base;
    int32_t variants;
};
// Rows 0 to 5 follow the order of the six ratings. Row 6 stands for no rating and shares its ids
// with row 5.
constexpr CommentPair kTeamComments[7] = {{100, 1}, {200, 1}, {500, 1}, {600, 1},
                                          {300, 6}, {400, 8}, {400, 8}};
constexpr int32_t kNoneComment = 6;

}  // namespace

// Out-of-range arguments answer false before the shift. Row 0 has mask 0x1ec, so it counts for
// groups 2, 3, 5, 6, 7 and 8.
bool AnalysisParamCounts(int32_t row, int32_t group) {
    return row >= 0 && row < kRows && group >= 0 && group < kGroups &&
           ((kParamGroups[row] >> group) & 1u) != 0;
}

int32_t AnalysisMeanBand(float m) {
    for (int32_t i = 0; i < 5; ++i) {
        if (static_cast<float>(kMeanBands[i]) >= m) {
            return i;
        }
    }
    return 5;
}

int32_t AnalysisMatchdaysLeft(int32_t club) {
    const int32_t division = sim_own_club_division();
    for (int32_t b = 0; b < kSimLeagueBlocks; ++b) {
        LeagueBlock* block = sim_league_block_at(b);
        if (block == nullptr || block->competition != division) {
            continue;
        }
        bool plays = false;
        for (int32_t id : block->clubs) {
            // An id of 0 is not accepted as a match, so club 0 is treated as not playing.
            plays = plays || (id != 0 && id == club);
        }
        if (!plays) {
            // The first block of the division decides; later blocks are not searched, and the
            // result comes from the division's round count below.
            break;
        }
        const int32_t rounds = sim_league_round_count(block);
        int32_t played = 0;
        for (int32_t r = 0; r < rounds; ++r) {
            for (int32_t k = 0; k < 10; ++k) {
                const FixtureRecord* f = sim_league_fixture(block, r, k);
                if (f != nullptr && f->outcome != 0 && (f->home == club || f->away == club)) {
                    ++played;
                    // One decided fixture marks the round as played, and leaving here keeps a
                    // round from counting twice. With 34 rounds and 20 played, 14 are left.
                    break;
                }
            }
        }
        return rounds - played;
    }
    return sim_league_round_count_of(division);
}

// Sums the expected points per parameter in 64 bits, adds them to the stored points and converts
// the total back to a level through the threshold table.
void ProjectParameters(uint8_t* out55, const SquadRecord& squad, const SquadMember& member,
                       int32_t slot) {
    // Parameters whose total does not move keep this copied value.
    std::memcpy(out55, member.params, kSimParams);
    int64_t points[kSimParams] = {};
    const ManagerMaster* manager = sim_manager_master_of(squad.manager);
    const uint8_t* row = sim_table55_row(manager != nullptr ? manager->tactic_kind : 0);
    int32_t words[1 + kItems];
    // The first word selects the training category and the other eight select gain rows. Copying
    // them out avoids reading integers through a byte pointer of unknown alignment.
    std::memcpy(words, row, sizeof words);
    TrainingCategory levels[8];
    sim_training_levels(levels);
    // A category outside 0..7 falls back to the first one.
    const int32_t level = levels[words[0] >= 0 && words[0] < 8 ? words[0] : 0].total;
    const int32_t remaining = kSteps - sim_state().date.step;
    uint8_t classes[kSimParams];
    sim_param_growth_classes(classes);
    float grow[kSimParams];
    float decline[kSimParams];
    sim_member_growth_factors(grow, member, classes);
    sim_member_decline_factors(decline, member, classes);
    bool counts[kSimParams];
    for (int32_t i = 0; i < kSimParams; ++i) {
        counts[i] = Counts(squad, member, slot, i);
    }
    for (int32_t k = 0; k < kItems; ++k) {
        const uint8_t* gains = sim_weights58(words[1 + k]);
        for (int32_t i = 0; i < kSimParams; ++i) {
            if (!counts[i]) {
                continue;
            }
            const int32_t g = gains[i];
            // The larger factor decides the direction, and decline weighs double. A gain of 10
            // with growth 0.5 adds 5; with decline 0.8 above growth it adds -16.
            const int32_t v = decline[i] <= grow[i]
                                  ? static_cast<int32_t>(static_cast<float>(g) * grow[i])
                                  : -2 * static_cast<int32_t>(static_cast<float>(g) * decline[i]);
            // The half gain is truncated before the level multiplies it, so a gain of 5 at level 3
            // adds 6. A gain of 10 with growth 0.5 at level 2 makes 10 + 5 + 10 = 25 per step, or
            // 250 over ten steps.
            points[i] += static_cast<int64_t>(g + v + (g / 2) * level) * remaining;
        }
    }
    // Match experience: the matchdays the own division's league has left, each worth the
    // experience gain of the member's position group.
    const int32_t matchdays = AnalysisMatchdaysLeft(squad.club_id);
    if (matchdays > 0) {
        const uint8_t* experience =
            sim_weights60(sim_clamped_index(sim_position_group(member.position), 9));
        for (int32_t i = 0; i < kSimParams; ++i) {
            if (counts[i]) {
                points[i] += static_cast<int64_t>(matchdays) * experience[i];
            }
        }
    }
    for (int32_t i = 0; i < kSimParams; ++i) {
        const int64_t now = member.param_values[i];
        int64_t p = now + points[i];
        // Limits the total to the largest 16-bit value before it is compared with the thresholds.
        // There is no lower limit, so heavy decline can go below zero.
        p = p > 65535 ? 65535 : p;
        const int32_t v = member.params[i];
        if (p > now) {
            for (int32_t x = v; x <= member.base_params[i]; ++x) {
                if (sim_param_table63(x) > p) {
                    out55[i] = static_cast<uint8_t>(x);
                    break;
                }
            }
        } else if (p < now) {
            for (int32_t x = v; x >= 0; --x) {
                if (sim_param_table63(x) <= p) {
                    out55[i] = static_cast<uint8_t>(x);
                    break;
                }
            }
        }
    }
}

void PlayerAnalysis::Compute(PlayerAnalysis& a, const SquadRecord& squad, const SquadMember& member,
                             int32_t slot) {
    // An invalid player id leaves exactly this zeroed record, whose valid of 0 makes
    // StateCommentId return 0. The recorded ratings of a member outside the squad slots stay zero
    // too.
    std::memset(&a, 0, sizeof a);
    if (!sim_is_valid_player_id(member.player_id)) {
        return;
    }
    const bool inSquad = slot >= 0 && slot < kSimSquadSlots;
    a.valid = 1;
    a.position = member.position;
    a.type = sim_player_type(member.player_id);
    a.age = member.age;
    a.growthPhase = sim_member_growth_phase(nullptr, member);
    a.slotValue = inSquad ? sim_member_slot_value(slot) : 0;
    // Marks "no entry", since 0 is a real index into entries. These index the entries array, not
    // the parameter rows.
    a.best = a.secondBest = a.lowest = a.secondLowest = a.largestRoom = -1;
    const int32_t group = sim_position_group(member.position);
    int32_t sum = 0;
    for (int32_t r = 0; r < kRows; ++r) {
        if (!AnalysisParamCounts(r, group)) {
            continue;
        }
        const int32_t n = a.entryCount++;
        PlayerAnalysisEntry& e = a.entries[n];
        e = {r, member.params[r], member.base_params[r]};
        sum += e.value;
        // A beaten best moves down to second place, and an equal value also lands there. That is
        // how BestComment sees a tie: 60, 70, 70 ends with both places at 70. The lowest pair
        // below works the same way.
        if (a.best < 0 || e.value > a.entries[a.best].value) {
            a.secondBest = a.best;
            a.best = n;
        } else if (a.secondBest < 0 || e.value > a.entries[a.secondBest].value) {
            a.secondBest = n;
        }
        if (a.lowest < 0 || e.value < a.entries[a.lowest].value) {
            a.secondLowest = a.lowest;
            a.lowest = n;
        } else if (a.secondLowest < 0 || e.value < a.entries[a.secondLowest].value) {
            a.secondLowest = n;
        }
        if (a.largestRoom < 0 ||
            e.max - e.value > a.entries[a.largestRoom].max - a.entries[a.largestRoom].value) {
            a.largestRoom = n;
        }
    }
    a.mean = a.entryCount > 0 ? static_cast<float>(sum) / static_cast<float>(a.entryCount) : 0.0f;
    sim_member_ratings(a.current, member, &squad);
    if (inSquad) {
        sim_member_recorded_ratings(slot, a.recorded);
    }
    uint8_t projected[kSimParams];
    ProjectParameters(projected, squad, member, slot);
    a.projectedMean = sim_player_ratings(a.projected, projected, member.position, &squad);
    if (inSquad) {
        // Index 0 is not asked, because the zeroed field already means that no state holds.
        for (int32_t i = 12; i > 0; --i) {
            if (StateHolds(i, member, slot)) {
                a.stateFinding = i;
                break;
            }
        }
    }
}

// Names the best parameter if it stands alone, else comments on the mean. Row 4 gives 500 and the
// last row, 24, gives 2500, which leaves 2600 to 2605 for the mean bands.
int32_t PlayerAnalysis::BestComment() const {
    if (best >= 0 && (secondBest < 0 || entries[best].value > entries[secondBest].value)) {
        return 100 * (entries[best].param + 1);
    }
    return 2600 + AnalysisMeanBand(mean);
}

// Here 2600 means that nothing can grow further; otherwise the id names the parameter with the
// most room. A record without entries gets 100.
int32_t PlayerAnalysis::RoomComment() const {
    if (largestRoom >= 0 && entries[largestRoom].value >= entries[largestRoom].max) {
        return 2600;
    }
    return largestRoom >= 0 ? 100 * (entries[largestRoom].param + 1) : 100;
}

int32_t PlayerAnalysis::WeakComment() const {
    if (lowest >= 0 && (secondLowest < 0 || entries[lowest].value < entries[secondLowest].value)) {
        return 100 * (entries[lowest].param + 1);
    }
    return 2600 + AnalysisMeanBand(mean);
}

int32_t PlayerAnalysis::StateCommentId() const {
    if (valid == 0) {
        return 0;
    }
    switch (stateFinding) {
        case 0: {
            if (type < 0 || type > 7) {
                return 0;
            }
            // The start value 10 means older than the last bound and is limited to 9 below. Type 2
            // at age 20 falls under the bound 21, band 1, and gives 301; at age 50 it gives 309.
            int32_t band = 10;
            for (int32_t i = 0; i < 10; ++i) {
                if (kAgeBands[i] >= age) {
                    band = i;
                    break;
                }
            }
            return (type + 1) * 100 + (band < 9 ? band : 9);
        }
        case 1:
            return 10000;
        case 2:
            return 3000;
        case 3:
            return 9000;
        case 4:
            return 8000;
        case 5:
            return 6000;
        case 6:
            return 6001;
        case 7:
            return 6002;
        case 8:
            return 6003;
        case 9:
            return growthPhase > 1 ? 2001 : 2000;
        case 10:
            return growthPhase <= 0 ? 1000 : (growthPhase == 1 ? 1001 : 1002);
        case 11:
            return 4000;
        default:
            return 3001;
    }
}

void TeamAnalysis::Compute(TeamAnalysis& t, const SquadRecord& squad) {
    std::memset(&t, 0, sizeof t);
    t.valid = 1;
    sim_lineup_mean_ratings(t.current, squad);
    std::memcpy(t.seasonStart, sim_state().own.year_start_ratings, 6);
    const LineupSet& set = ActiveSet(squad);
    int32_t projected[6] = {};
    int32_t potential[6] = {};
    for (int32_t p = 0; p < kSimStarters; ++p) {
        const int32_t slot = set.starters[p];
        if (!Filled(squad, slot)) {
            continue;
        }
        // Counted before the check on whether he can play. An unavailable starter thus still
        // enters the squadLevel divisor, but adds nothing to projected or potential.
        ++t.filledStarters;
        if (!sim_member_can_play(squad, slot)) {
            continue;
        }
        const SquadMember& m = squad.members[slot];
        uint8_t params[kSimParams];
        uint8_t r[6];
        ProjectParameters(params, squad, m, slot);
        sim_player_ratings(r, params, m.position, &squad);
        for (int32_t k = 0; k < 6; ++k) {
            projected[k] += r[k];
        }
        sim_player_ratings(r, m.base_params, m.position, &squad);
        for (int32_t k = 0; k < 6; ++k) {
            potential[k] += r[k];
        }
    }
    for (int32_t k = 0; k < 6; ++k) {
        // The divisor is the full number of starters, so gaps and unavailable starters pull these
        // means down. A sum of that many bytes divided by the same number fits a byte again.
        t.projected[k] = static_cast<uint8_t>(projected[k] / kSimStarters);
        t.potential[k] = static_cast<uint8_t>(potential[k] / kSimStarters);
    }
    const TacticRecord& tactic = sim_active_tactic(squad);
    t.tacticId = tactic.formation_id;
    std::memcpy(t.settings, tactic.settings, 6);
    int32_t sum = 0;
    for (uint8_t v : t.current) {
        sum += v;
    }
    // No filled starter: level 0 (the formula would divide by zero).
    t.squadLevel = t.filledStarters > 0 ? sum * 11 / t.filledStarters / 6 : 0;
    t.findingGroup = kNoGroup;
    t.findingSlot = -1;
    // A later test overwrites an earlier finding, so T2 outranks T1 and T1 outranks T0, however
    // high the grades are.
    for (int32_t k = 0; k < 3; ++k) {
        int32_t bestGrade = 0;
        int32_t bestGroup = 0;
        int32_t bestSlot = -1;
        for (int32_t g = 0; g < kGroups; ++g) {
            int32_t out = -1;
            const int32_t grade = kTeamPredicates[k](out, t, squad, g);
            // Strength is compared without sign, so -3 beats 2. On equal strength the lower group
            // stays.
            if (g == 0 || std::abs(grade) > std::abs(bestGrade)) {
                bestGrade = grade;
                bestGroup = g;
                bestSlot = out;
            }
        }
        if (std::abs(bestGrade) > 0) {
            t.findingKind = k;
            t.findingGroup = bestGroup;
            t.findingGrade = bestGrade;
            t.findingSlot = bestSlot;
        }
    }
    // T2 is the one test that supplies a slot, so this part runs for finding kind 2.
    if (t.findingSlot >= 0 && t.findingSlot < kSimSquadSlots) {
        PlayerAnalysis::Compute(t.findingPlayer, squad, squad.members[t.findingSlot],
                                t.findingSlot);
        t.playerFinding = 1;
        for (int32_t j = 5; j >= 0; --j) {
            if (kPlayerPredicates[j](t.findingSlot, squad, t.findingPlayer)) {
                t.playerFinding = j;
                break;
            }
        }
    }
}

namespace {

int32_t TeamCommentId(const TeamAnalysis& t, int32_t i, int32_t firstExtreme) {
    const CommentPair& pair = kTeamComments[i];
    int32_t offset = 0;
    if (i == 5 || i == kNoneComment) {
        offset = t.tacticId;
    } else if (i == 4) {
        offset = firstExtreme;
    }
    // Limits the offset to the family's range: tactic 9 with eight variants gives 407, and a
    // negative tactic gives 400.
    offset = offset < 0 ? 0 : (offset >= pair.variants ? pair.variants - 1 : offset);
    return pair.base + offset;
}

}  // namespace

int32_t TeamAnalysis::StrongComment() const {
    int32_t extremes[6];
    const int32_t n = ExtremeSettings(settings, extremes);
    int32_t best = -1;
    for (int32_t i = 0; i < 6; ++i) {
        // Rating 4 takes part only when a setting is extreme, since its text is chosen by that
        // setting. Ties keep the earlier rating.
        if ((i != 4 || n > 0) && (best < 0 || current[i] > current[best])) {
            best = i;
        }
    }
    return TeamCommentId(*this, best, n > 0 ? extremes[0] : 0);
}

int32_t TeamAnalysis::GrowthComment() const {
    int32_t extremes[6];
    const int32_t n = ExtremeSettings(settings, extremes);
    // Remains if no eligible rating has a potential at or above its current value. A difference of
    // 0 is still accepted.
    int32_t best = kNoneComment;
    int32_t most = -1;
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t d = potential[i] - current[i];
        if ((i != 4 || n > 0) && d >= 0 && d > most) {
            most = d;
            best = i;
        }
    }
    return TeamCommentId(*this, best, n > 0 ? extremes[0] : 0);
}

int32_t TeamAnalysis::WeakComment() const {
    int32_t extremes[6];
    const int32_t n = ExtremeSettings(settings, extremes);
    int32_t weak = -1;
    for (int32_t i = 0; i < 6; ++i) {
        // Ratings above 100 are left out. If none remains, row 5 is used, which picks its text by
        // tactic.
        if ((i != 4 || n > 0) && current[i] < 101 && (weak < 0 || current[i] < current[weak])) {
            weak = i;
        }
    }
    return TeamCommentId(*this, weak < 0 ? 5 : weak, n > 0 ? extremes[0] : 0);
}

int32_t TeamAnalysis::AdviceId() const {
    int32_t sum = 0;
    for (uint8_t v : current) {
        sum += v;
    }
    const int32_t group = findingGroup >= 0 && findingGroup < kGroups ? findingGroup : 0;
    if (findingKind == 1) {
        // The bases do not rise with the group index: group 1 uses 22000 and group 2 uses 21000.
        // The table for kind 2 has the same swap.
        static constexpr int32_t kBase[kGroups] = {20000, 22000, 21000, 23000, 24000,
                                                   25000, 26000, 27000, 28000};
        switch (findingGrade) {
            case 1:
                return kBase[group] + 1;
            case 2:
            case 3:
                return kBase[group];
            case 4:
                return kBase[group] + 4;
            case -1:
                return kBase[group] + 2;
            case -2:
            case -3:
                return kBase[group] + 3;
            default:
                // Whole-number division here, unlike the last return: a sum of 267 gives 44 and
                // band 2, whereas 44.5 there falls in band 3.
                return kBase[group] + AnalysisMeanBand(static_cast<float>(sum / 6));
        }
    }
    if (findingKind == 2) {
        static constexpr int32_t kBase[kGroups] = {10000, 12000, 11000, 13000, 14000,
                                                   15000, 16000, 17000, 18000};
        int32_t id = kBase[group];
        switch (findingGrade) {
            case 1:
                id += 10;
                break;
            case 2:
                id += 5;
                break;
            case 3:
                break;
            default:
                return id + AnalysisMeanBand(static_cast<float>(sum / 6));
        }
        // Grades 3, 2 and 1 start at offsets 0, 5 and 10, and the player finding adds 0 to 4
        // within those five ids. Group 3 at grade 2 with finding 3 gives 13000 + 5 + 4 = 13009.
        static constexpr int32_t kByFinding[6] = {0, 0, 1, 4, 3, 2};
        return id + (playerFinding >= 0 && playerFinding < 6 ? kByFinding[playerFinding] : 0);
    }
    return 30000 + AnalysisMeanBand(static_cast<float>(sum) / 6.0f);
}
