// Sudden growth on the own club's match days and the match-day growth events.
#include <cstring>
#include <initializer_list>
#include <utility>

#include "standard/sim/sim_club.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/sim_zone.h"

namespace {

// Season mark shared by the growth handlers here. They skip a member who carries it and set it
// when they grow one, so a member gets one such growth per season at most. experienceOfYouth and
// strongOpponent give experience instead and neither test nor set it.
constexpr uint32_t kGrowthDone = 0x1;

SquadMember& member(int slot) {
    return sim_event_own_squad().members[slot];
}

bool available(int slot) {
    return sim_member_can_play(sim_event_own_squad(), slot);
}

bool growthDone(int slot) {
    return sim_member_season_mark_test(slot, kGrowthDone);
}

// Parameters in these two ranges may grow to 100 whatever the member's base value. 41 to 46 lie
// between the ranges, so jump holds them to the base, while growthOfTheBody lifts them to 100
// through raiseToHundred.
bool cappedAtHundred(int p) {
    return (p >= 28 && p <= 40) || (p >= 47 && p <= 54);
}

// A growth candidate: fit, not yet grown this season, in top mood.
bool ready(int slot) {
    const SquadMember& m = member(slot);
    return sim_member_is_fit(m) && !growthDone(slot) && m.mood == 4;
}

// The raw parameter and its table63 value must change together, so growth goes through here and
// doesn't write params alone. The value is narrowed to eight bits, which is why callers apply
// their cap first.
void setValue(SquadMember& m, int p, int value) {
    m.params[p] = static_cast<uint8_t>(value);
    m.param_values[p] = sim_param_table63(value);
}

// Adds 10 and stops at the cap: with a base of 90, 75 becomes 85 and 85 becomes 90. A value that
// already stands at or above the cap ends exactly on it.
void jump(int slot, int p) {
    SquadMember& m = member(slot);
    const int cap = cappedAtHundred(p) ? 100 : m.base_params[p];
    const int v = m.params[p] + 10;
    setValue(m, p, v > cap || m.params[p] >= cap ? cap : v);
}

void raiseToHundred(SquadMember& m, int p) {
    const int v = m.params[p] + 10;
    setValue(m, p, v > 100 ? 100 : v);
}

// Finds the parameter furthest below its base value. The strict comparison keeps the lowest index
// among equal gaps. When no parameter is below its base the answer is 0, a valid index, so callers
// need no failure check.
int largestGap(const SquadMember& m) {
    int best = 0;
    int gap = 0;
    for (int p = 0; p < kSimParams; ++p) {
        const int g = m.base_params[p] - m.params[p];
        if (g > gap) {
            gap = g;
            best = p;
        }
    }
    return best;
}

// Growth tied to a facility reports the facility number in word 4 and the growth group in word 5,
// on top of the type and player.
SimEvent growthEvent(int type, int slot, int facility, int group) {
    SimEvent e = sim_event_make(type, member(slot).player_id);
    sim_event_word(e, 4) = facility;
    sim_event_word(e, 5) = group;
    return e;
}

// Derives group and parameter from the event type. Types 23 to 32 give group 0 and parameters 0 to
// 9, 33 to 40 give group 1 and 11 to 18, 41 to 46 give group 2 and 19 to 24. The offset changes
// after 32, so parameter 10 has no type: 32 gives 9 and 33 gives 11.
int32_t growthOfParameter(const EventTypeMaster* record) {
    const int type = record->type_id;
    const int group = type <= 32 ? 0 : type <= 40 ? 1 : 2;
    const int p = type <= 32 ? type - 23 : type - 22;
    return sim_growth_event(record, group, p);
}

// Joins stats bytes 30 and 31 with the low byte first, so the result does not depend on the host's
// byte order. Bytes 4 and 1 give 260.
uint16_t seasonCounter(int slot) {
    const uint8_t* stats = sim_own_member_stats(slot);
    return static_cast<uint16_t>(stats[30] | stats[31] << 8);
}

// Runs on match days from month 4 on and grows one member at most.
int32_t growthOfTheLastSeason(const EventTypeMaster* record) {
    if (!sim_event_match_day() || sim_state().date.month <= 3) {
        return 0;
    }
    const SeasonHistoryRecord* history =
        reinterpret_cast<const SeasonHistoryRecord*>(sim_current_history_record());
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (!available(s)) {
            continue;
        }
        // The history entries are read with the squad slot as index, so entry s is taken to belong
        // to member s. An entry without a valid player id rules the slot out.
        const SeasonHistoryEntry& entry = history->entries[s];
        // The draw stands last, so it is made only for members who pass every other test. The same
        // order is used in the other slot loops.
        if (!sim_is_valid_player_id(entry.player_id) || entry.counts[9] != 0 || !ready(s) ||
            sim_event_draw(100) >= 5) {
            continue;
        }
        sim_event_post(record->type_id, member(s).player_id);
        sim_member_season_mark_set(s, kGrowthDone);
        jump(s, largestGap(member(s)));
        return 1;
    }
    return 0;
}

int32_t growthInTheZone(const EventTypeMaster* record) {
    if (!sim_event_match_day()) {
        return 0;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        // Needs a season counter below 4 and flag 0x800000 clear. The draw of 200 must hit exactly
        // 1.
        if (!available(s) || seasonCounter(s) >= 4 || !ready(s) ||
            (member(s).flags & 0x800000u) != 0 || sim_event_draw(200) != 1) {
            continue;
        }
        sim_event_post(record->type_id, member(s).player_id);
        sim_member_season_mark_set(s, kGrowthDone);
        // This growth moves the member ten zone steps and leaves the ability parameters to
        // sim_zone_step, so neither jump nor grow is called.
        for (int k = 0; k < 10; ++k) {
            sim_zone_step(true, s);
        }
        return 1;
    }
    return 0;
}

int32_t growthOfTheBody(const EventTypeMaster* record) {
    if (!sim_event_match_day()) {
        return 0;
    }
    // Groups 4 and 5 ignore the parameter argument, hence the 0. Without a ready facility there is
    // no growth, and the result is also the number the event reports.
    const int r = sim_growth_facility(4, 0);
    if (r == 0) {
        return 0;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (!available(s)) {
            continue;
        }
        uint8_t ratings[6];
        sim_member_ratings(ratings, member(s), &sim_event_own_squad());
        // Only members whose rating 4 is below 40 qualify; the first one whose draw of 1000 gives
        // 1 ends the search.
        if (ratings[4] >= 40 || !ready(s) || sim_event_draw(1000) != 1) {
            continue;
        }
        sim_post_event(growthEvent(record->type_id, s, r, 4));
        sim_member_season_mark_set(s, kGrowthDone);
        // All six parameters of the block rise by 10 at once, up to 100 and without regard to the
        // base values.
        for (int p = 41; p <= 46; ++p) {
            raiseToHundred(member(s), p);
        }
        return 1;
    }
    return 0;
}

// Match day: the own club's side of the result block, and the other.
MatchResultBlock* result() {
    return reinterpret_cast<MatchResultBlock*>(sim_match_result_block());
}

// Compares only side 1 with the own club. Side 0 is therefore also the answer when the own club is
// on neither side, so callers should rely on it only when the block holds an own match.
int ownSide() {
    return result()->sides[1].clubId == sim_event_own_squad().club_id ? 1 : 0;
}

int ownLevelClass() {
    return sim_level_class(sim_event_own_squad().club_level);
}

// Serves up to five members, in slot order, whose event bit 0 is set. There is no match-day test
// and no draw here; the event bit alone gives the occasion.
int32_t experienceOfYouth(const EventTypeMaster* record) {
    static const int kLimit[20] = {4,  6,  7,  9,  9,  10, 11, 12, 12, 12,
                                   13, 13, 13, 14, 14, 15, 16, 16, 16, 16};
    // The club's level class is clamped to 0..19 before it indexes the table. Class 0 admits
    // experience grades up to 4, class 5 up to 10, and classes beyond 19 use the last limit, 16.
    const int limit = kLimit[ownLevelClass() < 0 ? 0 : ownLevelClass() > 19 ? 19 : ownLevelClass()];
    int served = 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        const SquadMember& m = member(s);
        if (sim_squad_slot_empty(sim_event_own_squad(), s) || sim_member_event_bit(s, 0) == 0 ||
            sim_member_growth_phase(nullptr, m) == 2 || m.exp_grade > limit) {
            continue;
        }
        // The experience is entered in the event before it is posted, and the follow-up 167 is
        // posted after it, so the two stay in that order for each member.
        SimEvent e = sim_event_make(record->type_id, m.player_id);
        sim_event_add_experience(e, s, 873);
        sim_own_member_add_mood(s, 3, 8);
        sim_post_event(e);
        sim_event_post(167, m.player_id);
        if (++served == 5) {
            return 1;
        }
    }
    return served > 0 ? 1 : 0;
}

int32_t strongOpponent(const EventTypeMaster* record) {
    if (!sim_event_match_day()) {
        return 0;
    }
    // The opponent's id is range-checked before its club record is read. The own class must be
    // below 9 and the opponent's above 10, so class 8 against 11 qualifies and 8 against 10 does
    // not.
    const int opponent = result()->sides[1 - ownSide()].clubId;
    if (ownLevelClass() >= 9 || !sim_is_index(opponent, 238) ||
        sim_level_class(sim_club_record(opponent)->level) <= 10) {
        return 0;
    }
    // One draw decides for the whole squad whether the event can occur at all; the draws by age
    // follow only after it passes.
    if (sim_event_draw(100) >= 26) {
        return 0;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (sim_squad_slot_empty(sim_event_own_squad(), s) || sim_member_event_bit(s, 23) == 0) {
            continue;
        }
        const int age = member(s).age;
        // Younger members get the higher limit. A draw equal to the limit still passes, so at age
        // 21 a 12 succeeds, at 22 the limit falls to 8, and from 32 on it is 5.
        const int chance = age < 22 ? 12 : age < 32 ? 8 : 5;
        if (sim_event_draw(100) > chance) {
            continue;
        }
        SimEvent e = sim_event_make(record->type_id, member(s).player_id);
        sim_event_add_experience(e, s, 873);
        sim_event_word(e, 3) = opponent;
        sim_post_event(e);
        return 1;
    }
    return 0;
}

// The own club lost the step's match (outcome 2: side 0 won, 3: side 1 won).
bool ownClubLost() {
    const int outcome = result()->outcome;
    return (outcome == 2 && ownSide() == 1) || (outcome == 3 && ownSide() == 0);
}

// Growth after a match: +10, capped at the base value, or at 100 for the aptitudes and the
// further parameters.
void grow(int slot, int p) {
    SquadMember& m = member(slot);
    const int cap =
        sim_is_aptitude_param(p) != 0 || sim_is_extra_param(p) != 0 ? 100 : m.base_params[p];
    const int v = m.params[p] + 10;
    setValue(m, p, v > cap ? cap : v);
}

// The own side's entry of the slot holds a player and the member is fit.
bool matchEligible(int slot) {
    // The result block's player entries share their index with the squad slots. Both sides are
    // checked because an entry can name a player while the squad slot is empty.
    const MatchResultPlayer& p = result()->sides[ownSide()].players[slot];
    return sim_is_valid_player_id(p.playerId) &&
           !sim_squad_slot_empty(sim_event_own_squad(), slot) && sim_member_is_fit(member(slot));
}

// Picks the lowest-rated eligible own player of a lost match, then makes a single draw for him. If
// that draw fails, nobody else is tried.
int32_t defeatLesson(const EventTypeMaster* record) {
    if (!sim_event_match_day() || !ownClubLost()) {
        return 0;
    }
    int chosen = -1;
    int lowest = 100;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        const MatchResultPlayer& p = result()->sides[ownSide()].players[s];
        // Members with no minutes are left out, so an unused player's rating can't win the search.
        // With ratings 55, 48 and 48 the second player is chosen, since an equal rating doesn't
        // replace him. A rating of 100 or more is not picked.
        if (p.minutes == 0 || !matchEligible(s) || growthDone(s) || member(s).mood != 4 ||
            p.rating >= lowest) {
            continue;
        }
        lowest = p.rating;
        chosen = s;
    }
    if (chosen < 0 || sim_event_draw(100) >= 5) {
        return 0;
    }
    sim_event_post(record->type_id, member(chosen).player_id);
    sim_member_season_mark_set(chosen, kGrowthDone);
    grow(chosen, largestGap(member(chosen)));
    return 1;
}

// The parameter (0..54) of the highest value, the lowest index among equals.
int highestParam(const uint8_t* values) {
    int best = 0;
    for (int p = 1; p < kSimParams; ++p) {
        if (values[p] > values[best]) {
            best = p;
        }
    }
    return best;
}

// Learning from the man of the match: an own player who did not play (type 16) or, after a
// defeat by a stronger club, an own player who played against him (type 17).
int32_t learnFromTheBest(const EventTypeMaster* record) {
    if (!sim_event_match_day()) {
        return 0;
    }
    const MatchResultBlock& r = *result();
    const bool own = record->type_id == 16;
    const int side = ownSide();
    // The index check must come first, since bestIndex later selects a slot and a player entry.
    // Type 16 goes on only when the best player is on the own side, type 17 only when he is on the
    // other.
    if (!sim_is_index(r.bestIndex, kSimSquadSlots) || (r.bestSide == side) != own) {
        return 0;
    }
    int group = 0;
    int bestId = 0;
    uint8_t values[kSimParams] = {};
    if (own) {
        // An own best player is compared by his current parameters, so his slot must still hold a
        // member who can play.
        if (!sim_member_can_play(sim_event_own_squad(), r.bestIndex)) {
            return 0;
        }
        const SquadMember& best = member(r.bestIndex);
        bestId = best.player_id;
        group = sim_position_group(best.natural_position);
        std::memcpy(values, best.params, sizeof values);
    } else {
        const int opponent = r.sides[1 - side].clubId;
        // Type 17 needs a defeat and an opponent of a strictly higher level class; equal classes
        // do not count.
        if (!ownClubLost() || !sim_is_index(opponent, 238) ||
            sim_level_class(sim_club_record(opponent)->level) <= ownLevelClass()) {
            return 0;
        }
        bestId = r.sides[1 - side].players[r.bestIndex].playerId;
        const PlayerMaster* master = sim_player_master(bestId);
        // The extension is looked up only with a master record at hand. An opposing player has no
        // squad entry here, so his base parameters stand in for current ones.
        const PlayerExtension* ext = master != nullptr ? sim_player_extension(master) : nullptr;
        if (master == nullptr || ext == nullptr) {
            return 0;
        }
        group = sim_position_group(master->position);
        std::memcpy(values, ext->base_params, sizeof values);
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        const MatchResultPlayer& p = r.sides[side].players[s];
        const SquadMember& m = member(s);
        // For type 16 the learner must have zero minutes, for type 17 more than zero. He must also
        // be under 26, in top mood and in the best player's position group.
        if ((p.minutes == 0) != own || !matchEligible(s) || growthDone(s) || m.age >= 26 ||
            m.mood != 4 || sim_position_group(m.natural_position) != group ||
            sim_event_draw(100) >= 5) {
            continue;
        }
        SimEvent e = sim_event_make(record->type_id, m.player_id);
        sim_event_word(e, 2) = bestId;
        sim_post_event(e);
        sim_member_season_mark_set(s, kGrowthDone);
        // The parameter is the best player's highest, not the learner's widest gap, but the cap is
        // the learner's own. At 60 with a base of 65 he reaches 65, unless the parameter is one
        // capped at 100.
        grow(s, highestParam(values));
        return 1;
    }
    return 0;
}

// Two strangers who played for each other after a defeat.
int32_t partnersInDefeat(const EventTypeMaster* record) {
    if (!sim_event_match_day() || !ownClubLost()) {
        return 0;
    }
    SquadRecord& squad = sim_event_own_squad();
    for (int i = 0; i < kSimSquadSlots; ++i) {
        if (sim_member_event_bit(i, 24) == 0 || growthDone(i)) {
            continue;
        }
        for (int j = 0; j < kSimSquadSlots; ++j) {
            if (j == i || !sim_member_can_play(squad, i) || !sim_member_can_play(squad, j) ||
                (member(i).position == 0 && member(j).position == 0) ||
                !sim_member_is_fit(member(i)) || sim_member_event_bit(j, 24) == 0 ||
                growthDone(j) || sim_member_pair_distance_level(squad, i, j) <= 1 ||
                sim_member_pair_level(squad, i, j) != 0 || sim_event_draw(100) >= 5) {
                continue;
            }
            SimEvent e = sim_event_make(record->type_id, member(i).player_id);
            sim_event_word(e, 2) = member(j).player_id;
            sim_post_event(e);
            // Both partners use up their growth for the season, which is why growthDone is tested
            // for i and for j.
            sim_member_season_mark_set(i, kGrowthDone);
            sim_member_season_mark_set(j, kGrowthDone);
            // Familiarity is stored per direction, so both entries gain 20, each limited by the
            // distance of its own direction. A familiarity of 90 with a distance of 100 becomes
            // 100, not 110.
            for (const auto& [a, b] : {std::pair{i, j}, std::pair{j, i}}) {
                int32_t& f = squad.pair_familiarity[a][b];
                f += 20;
                if (f > squad.pair_distance[a][b]) {
                    f = squad.pair_distance[a][b];
                }
            }
            return 1;
        }
    }
    return 0;
}

int32_t growthOfTactics(const EventTypeMaster* record) {
    if (!sim_event_match_day()) {
        return 0;
    }
    const int r = sim_growth_facility(5, 0);
    if (r == 0) {
        return 0;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (!available(s) || !sim_member_is_fit(member(s)) || growthDone(s)) {
            continue;
        }
        uint8_t ratings[6];
        sim_member_ratings(ratings, member(s), &sim_event_own_squad());
        if (ratings[5] >= 40 || member(s).mood != 4 || sim_event_draw(1000) != 1) {
            continue;
        }
        sim_post_event(growthEvent(record->type_id, s, r, 5));
        sim_member_season_mark_set(s, kGrowthDone);
        const int word = sim_active_tactic(sim_event_own_squad()).formation_id;
        // Formation ids 1 to 7 select parameters 48 to 54, so id 3 raises 50. Any other id falls
        // back to 47, which keeps the index inside the block.
        raiseToHundred(member(s), word >= 1 && word <= 7 ? 47 + word : 47);
        return 1;
    }
    return 0;
}

}  // namespace

// Returns the number of a ready facility for the growth group, or 0 if none is ready or the group
// has no list, as with group 3. Callers treat 0 as no growth.
int sim_growth_facility(int group, int parameter) {
    static const int kLists[6][4] = {
        {1, 2, 3, 3},  {4, 5, 6, 6},    {13, 14, 12, 15},
        {7, 8, 15, 9}, {10, 11, 9, 12}, {16, 17, 3, 6},
    };
    int list = -1;
    if (group == 0 || group == 1) {
        list = group;
    } else if (group == 2) {
        // Group 2 is the only one where the parameter chooses the list. Parameter 21 uses list 2,
        // 23 uses list 3 and 22 uses list 4; parameters outside 19 to 24 have none.
        list = parameter == 19 || parameter == 21                      ? 2
               : parameter == 20 || parameter == 23 || parameter == 24 ? 3
               : parameter == 22                                       ? 4
                                                                       : -1;
    } else if (group == 4 || group == 5) {
        list = 5;
    }
    if (list < 0) {
        return 0;
    }
    // Searches from the end, so later entries take precedence: with facilities 1 and 2 ready and 3
    // not, group 0 reports 2.
    for (int k = 3; k >= 0; --k) {
        if (sim_facility_ready(kLists[list][k]) != 0) {
            return kLists[list][k];
        }
    }
    return 0;
}

int32_t sim_growth_event(const EventTypeMaster* record, int group, int p) {
    if (!sim_event_match_day()) {
        return 0;
    }
    const int r = sim_growth_facility(group, p);
    if (r == 0) {
        return 0;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        // The member must be at least 30 below his base in this parameter. At 50 with a base of 80
        // he qualifies and rises to 60; at 51 he does not.
        if (!available(s) || !ready(s) || member(s).base_params[p] - member(s).params[p] < 30 ||
            sim_event_draw(1000) != 1) {
            continue;
        }
        sim_post_event(growthEvent(record->type_id, s, r, group));
        sim_member_season_mark_set(s, kGrowthDone);
        jump(s, p);
        return 1;
    }
    return 0;
}

// Fills only its own entries, so the table must reach index 46 at least. Types 16 and 17 share a
// handler that tells them apart by the record's type id.
void sim_event_handlers_fill_growth(SimEventHandler* table) {
    table[1] = experienceOfYouth;
    table[14] = strongOpponent;
    table[15] = defeatLesson;
    table[16] = learnFromTheBest;
    table[17] = learnFromTheBest;
    table[18] = growthOfTheLastSeason;
    table[19] = partnersInDefeat;
    table[20] = growthInTheZone;
    table[21] = growthOfTactics;
    table[22] = growthOfTheBody;
    for (int t = 23; t <= 46; ++t) {
        table[t] = growthOfParameter;
    }
}
