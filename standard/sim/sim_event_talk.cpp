/*
 * Derives the small numbers the talk events work from, out of the season state or a squad passed
 * in. Two spare words of the own club block hold the lasting part: a counter in one, two flag bits
 * in the other, so a writer of one bit must leave its neighbour alone. The line-up readings share
 * one walk over the starters who can play, and give a fixed answer when that walk finds nobody.
 * Growth records are copied out of raw bytes and returned by value.
 */
#include "standard/sim/sim_event_talk.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_national.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_state.h"

namespace {

int32_t& tutorialTalkWord() {
    return sim_state().own.spare_words[0];
}

const TacticRecord& tacticOf(const SquadRecord& squad, int tactic) {
    return sim_active_lineup(squad).tactics[tactic >= 0 && tactic < kSimTactics ? tactic : 0];
}

// Calls f(member, starter position) for every starter who plays.
template <typename F>
int forStarters(const SquadRecord& squad, F f) {
    const LineupSet& set = sim_active_lineup(squad);
    int n = 0;
    for (int k = 0; k < kSimStarters; ++k) {
        // The empty test comes first, so the slot number of an unfilled position is not used to
        // look up a member.
        if (sim_lineup_starter_empty(squad, k) || !sim_member_can_play(squad, set.starters[k])) {
            continue;
        }
        f(squad.members[set.starters[k]], k);
        ++n;
    }
    return n;
}

}  // namespace

int32_t sim_member_remaining_pay(int slot) {
    if (slot < 0 || slot >= kSimSquadSlots) {
        return 0;
    }
    const SquadMember& m = sim_state().own.squad.members[slot];
    if (!sim_is_valid_player_id(m.player_id)) {
        return 0;
    }
    return sim_contract_remaining_value(m);
}

bool sim_talk_answer_flag() {
    return (sim_state().own.spare_words[1] & 1) != 0;
}

void sim_talk_answer_flag_set(bool set) {
    int32_t& w = sim_state().own.spare_words[1];
    // Changes bit 0 alone; bit 1 of the same word is the talk toggle and must survive.
    w = set ? (w | 1) : (w & ~1);
}

bool sim_talk_toggle() {
    return (sim_state().own.spare_words[1] & 2) != 0;
}

void sim_talk_toggle_flip() {
    sim_state().own.spare_words[1] ^= 2;
}

int sim_tutorial_talk_count() {
    return std::clamp(tutorialTalkWord(), 0, kSimTutorialTalkLimit);
}

void sim_tutorial_talk_count_up() {
    // Counts from the clamped reading, so a stored value out of range is repaired here: -3 reads
    // as 0 and is written back as 1.
    tutorialTalkWord() = std::min(sim_tutorial_talk_count() + 1, kSimTutorialTalkLimit);
}

int sim_registered_players(int32_t* out23) {
    return std::clamp(sim_own_national_duty(out23), 0, 23);
}

bool sim_registered_player_in_squad() {
    int32_t ids[23];
    const int n = sim_registered_players(ids);
    const SquadRecord& squad = sim_state().own.squad;
    for (int k = 0; k < n && k < 23; ++k) {
        if (sim_is_valid_player_id(ids[k]) && !sim_squad_lacks_player(squad, ids[k])) {
            return true;
        }
    }
    return false;
}

int sim_talk_team_condition(const SquadRecord& squad) {
    int sum = 0;
    const int n =
        forStarters(squad, [&sum](const SquadMember& m, int) { sum += sim_member_condition(m); });
    if (n == 0) {
        return 1;
    }
    // Integer division drops the fraction: a sum of 384 over 11 starters gives 34, which is still
    // poor, while 385 gives 35, fair.
    const int mean = sum / n;
    return mean < 35 ? 0 : mean < 65 ? 1 : 2;
}

int sim_talk_tactic_fit(const SquadRecord& squad, int tactic) {
    const int formation = tacticOf(squad, tactic).formation_id;
    int lowest = 99;
    const int n = forStarters(squad, [&lowest, formation](const SquadMember& m, int) {
        lowest = std::min(lowest, sim_member_formation_param(m, formation));
    });
    return n == 0 ? 0 : lowest;
}

int sim_talk_tactic_mean(const SquadRecord& squad, int tactic) {
    const int formation = tacticOf(squad, tactic).formation_id;
    int sum = 0;
    const int n = forStarters(squad, [&sum, formation](const SquadMember& m, int) {
        sum += sim_member_formation_param(m, formation);
    });
    return n == 0 ? 0 : sum / n;
}

int sim_talk_best_tactic(const SquadRecord& squad) {
    int best = 0;
    int bestMean = sim_talk_tactic_mean(squad, 0);
    for (int t = 1; t < kSimTactics; ++t) {
        const int mean = sim_talk_tactic_mean(squad, t);
        // Strictly greater, so an equal mean keeps the lower tactic; without starters every mean
        // is 0 and tactic 0 stays.
        if (mean > bestMean) {
            best = t;
            bestMean = mean;
        }
    }
    return best;
}

int sim_talk_match_form(const SquadRecord& squad) {
    int sum = 0;
    const int n = forStarters(squad, [&sum](const SquadMember& m, int) { sum += m.mood; });
    // The sum has the sign of the mean, so no division is needed. Dividing would even change the
    // answer: -1 over 11 starters truncates to 0 and would read as good.
    return n == 0 || sum >= 0 ? 1 : 0;
}

int sim_talk_line_strength(const SquadRecord& squad, int line) {
    int members = 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        const SquadMember& m = squad.members[s];
        if (sim_is_valid_player_id(m.player_id) && sim_position_line(m.natural_position) == line) {
            ++members;
        }
    }
    int placed = 0;
    forStarters(squad, [&placed, line, &squad](const SquadMember&, int k) {
        placed += sim_position_line(sim_starter_position_code(squad, k)) == line ? 1 : 0;
    });
    // Members count by natural position but starters by where they are placed, so the difference
    // can be negative when others fill the line. Six natural defenders with four placed give 2;
    // three with four placed give -1, read as 0.
    return std::clamp(members - placed, 0, 2);
}

// The record is filled by a raw byte copy, so its field offsets and the size of the slot array
// must match the stored layout exactly.
static_assert(offsetof(GrowthRecord, position) == 10);
static_assert(offsetof(GrowthRecord, points_gained) == 14);
static_assert(offsetof(GrowthRecord, club_id) == 56);
static_assert(sizeof(OwnClubBlock::personnel_slots) == kSimSquadSlots * sizeof(GrowthRecord));

GrowthRecord sim_member_growth_record(int slot) {
    GrowthRecord record;
    const int s = std::clamp(slot, 0, kSimSquadSlots - 1);
    std::memcpy(&record, sim_state().own.personnel_slots + s * sizeof(GrowthRecord), sizeof record);
    return record;
}
