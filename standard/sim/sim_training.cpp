/*
 * Trains the own squad one half of a week at a time. sim_training_step reads the manager's plan
 * and the category levels, then moves fatigue, the points in param_values and pair familiarity,
 * all held in the season state; the params themselves follow in sim_member_values_normalise.
 * sim_week_rollover moves the rest schedule on, so the step finds the current week in the first
 * two bytes of a row. Both seed random stream 5 from the step index and step seed, so the same
 * step repeats its draws. sim_training_preview works out similar sums without writing to the
 * squad.
 */
#include "standard/sim/sim_training.h"

#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_report.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr int kCategories = 8;
constexpr int kMenus = 8;

SquadRecord& ownSquad() {
    return sim_state().own.squad;
}

// Answers -1 for an invalid id or a player outside the own squad, so the result must be tested
// before it is used as an index.
int ownSlotOf(int player_id) {
    if (!sim_is_valid_player_id(player_id)) {
        return -1;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (ownSquad().members[s].player_id == player_id) {
            return s;
        }
    }
    return -1;
}

bool trainsThisStep(const SquadMember& m) {
    return sim_is_valid_player_id(m.player_id) && sim_member_is_available(m);
}

// The mask keeps the result at 0 or 1, because it indexes the two schedule bytes of the current
// week.
int halfIndex() {
    return sim_state().date.half & 1;
}

// The plan row of the own manager: its main category and eight menu ids.
struct Plan {
    int main_category;
    int menus[kMenus];
};

// The row begins with nine 32-bit words, the category and then the eight menu ids. The category is
// clamped here because it indexes the level array directly.
Plan ownPlan() {
    const ManagerMaster* manager = sim_manager_master(ownSquad().manager.staff_id);
    const uint8_t* row = sim_table55_row(manager->tactic_kind);
    Plan plan{};
    int32_t words[9];
    std::memcpy(words, row, sizeof words);
    plan.main_category = sim_clamped_index(words[0], kCategories);
    for (int k = 0; k < kMenus; ++k) {
        plan.menus[k] = words[1 + k];
    }
    return plan;
}

int threshold(int value) {
    return sim_param_table63(value);
}

uint32_t draw5() {
    return RandomStreams::Next(5);
}

// The kind goes to offset 0, the player to 8, the status to 12 and the weeks to byte 16. Without
// with_status the last two stay 0 and their arguments are ignored.
void postReport(int kind, int player_id, int status, int weeks, bool with_status) {
    uint8_t record[kSimReportSize] = {};
    const int32_t words[3] = {kind, player_id, status};
    std::memcpy(record, &words[0], 4);
    std::memcpy(record + 8, &words[1], 4);
    if (with_status) {
        std::memcpy(record + 12, &words[2], 4);
        record[16] = static_cast<uint8_t>(weeks);
    }
    sim_report_post(record);
}

// Training accident base of a member: fatigue, constitution and the medical facilities.
void accidentBase(const SquadMember& m, int* base, int* limit) {
    // The base is the accident figure, where 0 or less means no accident, and the limit is the
    // draw above which an injury is severe. Fatigue 50 with constitution 0 gives 0 + 2 = 2;
    // fatigue 30 gives -5 + 2 = -3 and so no accident.
    int b;
    if (m.fatigue < 25) {
        b = -10;
    } else if (m.fatigue < 45) {
        b = -5;
    } else if (m.fatigue < 65) {
        b = 0;
    } else if (m.fatigue < 85) {
        b = 1;
    } else if (m.fatigue < 95) {
        b = 2;
    } else {
        b = 4;
    }
    static const int kAdd[4] = {2, 1, 0, -1};
    static const int kLimit[4] = {75, 80, 85, 95};
    const int constitution = sim_player_constitution(m.player_id);
    if (constitution >= 0 && constitution < 4) {
        b += kAdd[constitution];
        *limit = kLimit[constitution];
    } else {
        b -= 3;
        *limit = 99;
    }
    // These deductions add up. The highest figure before them is 4 + 2 = 6, so facility 25 alone,
    // or 21 together with 23, rules accidents out.
    if (sim_facility_ready(21)) {
        b -= 2;
    }
    if (sim_facility_ready(23)) {
        b -= 5;
    }
    if (sim_facility_ready(25)) {
        b -= 9;
    }
    *base = b;
}

}  // namespace

TrainingRecord& sim_training_record() {
    return sim_state().own.training;
}

// The scaled value is cut to a whole number before it is doubled: 150 in class 1 gives 112, and
// 224 when doubled, not 225.
int sim_scale_by_class(int value, int cls, bool twice) {
    static const float kFactors[8] = {0.5f, 0.75f, 0.9f, 1.0f, 1.05f, 1.15f, 1.2f, 1.3f};
    const int v = static_cast<int>(static_cast<float>(value) * kFactors[sim_clamped_index(cls, 8)]);
    return twice ? v * 2 : v;
}

// An extra parameter trains only if it belongs to the active formation. An aptitude needs a
// starter, must be the one for the position being played, and must already be 40 or more.
bool sim_param_trainable(const SquadRecord& squad, int slot, int param) {
    const SquadMember& m = sim_squad_member(squad, slot);
    if (sim_is_extra_param(param)) {
        return param == sim_extra_param(sim_active_tactic(squad).formation_id);
    }
    if (sim_is_aptitude_param(param)) {
        return sim_is_starter_slot(squad, slot) &&
               param == sim_position_aptitude_param(m.position) && m.params[param] > 39;
    }
    return true;
}

// Moves each parameter by one step at most per call, so a large change in points takes several
// calls to show.
void sim_member_values_normalise(SquadMember& m) {
    for (int j = 0; j < kSimParams; ++j) {
        const int v = m.params[j];
        if (v < 99 && m.param_values[j] >= threshold(v + 1)) {
            // Aptitudes and extra parameters have no base limit. The others stop at base_params,
            // and their points are held at the threshold of v + 1 so that they cannot pile up
            // beyond the limit.
            if (sim_is_aptitude_param(j) || sim_is_extra_param(j) || v + 1 < m.base_params[j]) {
                m.params[j] = static_cast<uint8_t>(v + 1);
            } else {
                m.params[j] = m.base_params[j];
                m.param_values[j] = threshold(v + 1);
            }
        } else if (v > 1 && m.param_values[j] < threshold(v - 1)) {
            // A value rises at the threshold of v + 1 but falls only below that of v - 1. A 60
            // therefore stays 60 between the thresholds of 59 and 61, which keeps it from
            // flickering around a single border.
            m.params[j] = static_cast<uint8_t>(v - 1);
        }
    }
}

void sim_member_rest_set(int player_id, int week, int half, int value) {
    const int slot = ownSlotOf(player_id);
    if (slot < 0) {
        return;
    }
    // Both are clamped before they form the index: week 2, half 1 is byte 5 of the eight.
    sim_clamp_index(week, 4);
    sim_clamp_index(half, 2);
    sim_training_record().member_rest[slot][week * 2 + half] = static_cast<uint8_t>(value);
}

// Works out each category's level from the manager's specialties and the facilities. Category 0
// gets nothing from either source, so its total is 0.
void sim_training_levels(TrainingCategory* out) {
    uint8_t coach[kCategories] = {};
    const ManagerMaster* manager = sim_manager_master(ownSquad().manager.staff_id);
    const int coaching = sim_manager_coaching_value(manager);
    // Each matching specialty adds a third of the coaching value, 3 at most: a value of 7 adds 2.
    // Specialty 6 serves categories 4 to 6 together.
    const int m = coaching / 3 < 3 ? coaching / 3 : 3;
    int32_t specialties[8];
    sim_manager_specialties(manager, specialties);
    for (int32_t s : specialties) {
        switch (s) {
            case 2:
                coach[7] = static_cast<uint8_t>(coach[7] + m);
                break;
            case 3:
                coach[1] = static_cast<uint8_t>(coach[1] + m);
                break;
            case 4:
                coach[2] = static_cast<uint8_t>(coach[2] + m);
                break;
            case 5:
                coach[3] = static_cast<uint8_t>(coach[3] + m);
                break;
            case 6:
                for (int c = 4; c <= 6; ++c) {
                    coach[c] = static_cast<uint8_t>(coach[c] + m);
                }
                break;
            default:
                break;
        }
    }
    int facility[kCategories] = {};
    for (int slot = 0; slot < kSimFacilitySlots; ++slot) {
        const int id = sim_facility_slot_id(slot);
        if (id == 0) {
            continue;
        }
        const uint8_t* row = sim_table37_row(id);
        for (int c = 1; c < kCategories; ++c) {
            facility[c] += row[10 + c];
        }
    }
    for (int c = 0; c < kCategories; ++c) {
        const int co = coach[c] < 3 ? coach[c] : 3;
        const int f = facility[c] < 3 ? facility[c] : 3;
        // Coach and facility are each capped at 3, and the coach's share is kept whole when the
        // sum passes 3. Coach 2 and facility 3 give a facility share of 1, a total of 3 and an
        // overflow of 2.
        if (co + f > 3) {
            out[c] = {static_cast<uint8_t>(co), static_cast<uint8_t>(3 - co), 3,
                      static_cast<uint8_t>(co + f - 3)};
        } else {
            out[c] = {static_cast<uint8_t>(co), static_cast<uint8_t>(f),
                      static_cast<uint8_t>(co + f), 0};
        }
    }
}

// Order matters here: fatigue and accidents first, then event 7, then gains and familiarity, and
// decline last. A rest step goes straight from fatigue to decline.
void sim_training_step(bool first_month) {
    SeasonState& state = sim_state();
    SquadRecord& squad = state.own.squad;
    TrainingRecord& tr = state.own.training;
    RandomStreams::Seed(5, static_cast<uint32_t>(sim_step_index()) + sim_step_seed());

    TrainingCategory levels[kCategories];
    sim_training_levels(levels);
    std::memset(tr.gains, 0, sizeof tr.gains);
    // Negative because it is added to fatigue: -4 without the two facilities, -10 with both.
    const int rest = -(4 + (sim_facility_ready(18) ? 2 : 0) + (sim_facility_ready(19) ? 4 : 0));
    const int half = halfIndex();
    const Plan plan = ownPlan();
    const int level0 = levels[plan.main_category].total;

    // The whole squad rests, so there are no accidents, gains or familiarity, and tr.gains keeps
    // the zeros written above.
    if (tr.squad_rest[half] != 0 || first_month) {
        for (int s = 0; s < kSimSquadSlots; ++s) {
            SquadMember& m = squad.members[s];
            if (trainsThisStep(m)) {
                sim_member_fatigue_add(m, rest);
                tr.rested_mask |= 1u << s;
            }
        }
    } else {
        bool accident = false;
        for (int s = 0; s < kSimSquadSlots; ++s) {
            SquadMember& m = squad.members[s];
            if (!trainsThisStep(m)) {
                continue;
            }
            // Fatigue changes before the accident test, so the test already sees this step's load.
            sim_member_fatigue_add(m, tr.member_rest[s][half] != 0 ? rest : 2);
            // At most one accident happens per step, and none in a step where own_club_plays is
            // set. The loop still goes on, as the remaining members need their fatigue change.
            if (state.own_club_plays != 0 || accident) {
                continue;
            }
            int base = 0;
            int limit = 99;
            accidentBase(m, &base, &limit);
            // Draws from 0 up to the base hit, so a base of 2 hits on 3 draws in 100. A member
            // with base 0 or less takes no draw, which leaves the stream where it was for the next
            // one.
            if (base <= 0 || static_cast<int>(draw5() % 100u) > base) {
                continue;
            }
            accident = true;
            // With limit 75 the draws 76 to 99 are severe; limit 99 can never be passed.
            const int severity = static_cast<int>(draw5() % 100u) > limit ? 2 : 1;
            sim_member_injure(m.status, m.status_weeks, severity);
            uint8_t* stats = sim_own_member_stats(s);
            uint16_t count;
            // The counter is copied out and back because it lies inside a byte array, and it stops
            // at 65535 instead of wrapping to 0.
            std::memcpy(&count, stats + 28, 2);
            if (count < 0xffff) {
                ++count;
            }
            std::memcpy(stats + 28, &count, 2);
            sim_member_event_bit_set(s, 29);
            // A severe injury also takes the player out of special training and study.
            if (severity == 2) {
                sim_special_training_remove(m.player_id);
                sim_study_remove(m.player_id);
            }
            int weeks = m.status_weeks;
            // In half 1 the report gives one week less, so an injury of one week is not reported
            // at all.
            if (half == 1) {
                --weeks;
            }
            if (weeks > 0) {
                postReport(1, m.player_id, m.status, weeks, true);
            }
        }
        // Runs after the accidents and before the gains; the availability tests below are made
        // afresh and so see its effects.
        sim_event_dispatch(7);

        uint8_t classes[kSimParams];
        sim_param_growth_classes(classes);
        const float facilityFactor =
            (sim_facility_ready(28) ? 1.2f : 1.0f) + (sim_facility_ready(29) ? 0.2f : 0.0f);
        for (int k = 0; k < kMenus; ++k) {
            const uint8_t* gains = sim_weights58(plan.menus[k]);
            for (int i = 0; i < kSimSquadSlots; ++i) {
                SquadMember& m = squad.members[i];
                if (!trainsThisStep(m)) {
                    continue;
                }
                if (tr.member_rest[i][half] != 0) {
                    tr.rested_mask |= 1u << i;
                    continue;
                }
                float g[kSimParams];
                sim_member_growth_factors(g, m, classes);
                int sum = 0;
                for (int j = 0; j < kSimParams; ++j) {
                    if (!sim_param_trainable(squad, i, j)) {
                        continue;
                    }
                    const int t = gains[j];
                    // A table gain of 10 with growth factor 0.5 and level 2 gives 10 + 5 + 5 * 2 =
                    // 25 points. Odd gains lose their half in t / 2.
                    const int w =
                        t + static_cast<int>(static_cast<float>(t) * g[j]) + (t / 2) * level0;
                    int64_t v = static_cast<int64_t>(m.param_values[j]) + w;
                    if (v > 65535) {
                        v = 65535;
                    }
                    m.param_values[j] = static_cast<int32_t>(v);
                    sum += w;
                }
                // The sum is divided and cut to a whole number for each menu on its own, so a menu
                // that brings 54 points adds nothing to the recorded gain.
                if (sum / 55 > 0) {
                    const int total = tr.gains[i] + sum / 55;
                    tr.gains[i] = static_cast<uint16_t>(total < 0xffff ? total : 0xffff);
                }
                const uint8_t* personality = sim_table91_row(sim_player_personality(m.player_id));
                for (int d = 0; d < kSimSquadSlots; ++d) {
                    const SquadMember& partner = squad.members[d];
                    if (!trainsThisStep(partner) || tr.member_rest[d][half] != 0) {
                        continue;
                    }
                    // Familiarity is directional: the row belongs to member i's personality and
                    // the cell to [i][d]. This runs once per menu, so a pair gains up to eight
                    // times in a step.
                    const int cls = personality[sim_clamped_index(
                        sim_player_personality(partner.player_id), 25)];
                    const int f = static_cast<int>(
                        static_cast<float>(sim_scale_by_class(150, cls, false)) * facilityFactor);
                    int32_t& cell = squad.pair_familiarity[i][d];
                    cell += f;
                    // pair_distance is the ceiling of the pair's familiarity.
                    if (cell > squad.pair_distance[i][d]) {
                        cell = squad.pair_distance[i][d];
                    }
                }
            }
        }
    }

    // Decline, rest steps included.
    uint8_t classes[kSimParams];
    // The earlier classes belong to the training branch only, and decline must run on rest steps
    // too.
    sim_param_growth_classes(classes);
    for (int k = 0; k < kMenus; ++k) {
        const uint8_t* gains = sim_weights58(plan.menus[k]);
        for (int i = 0; i < kSimSquadSlots; ++i) {
            SquadMember& m = squad.members[i];
            if (!trainsThisStep(m)) {
                continue;
            }
            float decline[kSimParams];
            sim_member_decline_factors(decline, m, classes);
            for (int j = 0; j < kSimParams; ++j) {
                if (decline[j] <= 0.0f || !sim_param_trainable(squad, i, j)) {
                    continue;
                }
                const int t = gains[j];
                // The gain table and level drive the loss as well: 10 with decline 0.5 and level 2
                // loses 5 * 2 + 10 + 10 = 30 points. Parameters with a factor of 0 or less were
                // skipped above.
                const int loss =
                    static_cast<int>(static_cast<float>(t) * decline[j]) * 2 + t + (t / 2) * level0;
                const int64_t v = static_cast<int64_t>(m.param_values[j]) - loss;
                m.param_values[j] = v > 0 ? static_cast<int32_t>(v) : 0;
            }
        }
    }
}

void sim_week_rollover() {
    TrainingRecord& tr = sim_training_record();
    auto shift = [](uint8_t* bytes) {
        // Weeks 1 to 3 move down to 0 to 2 and the last week starts without rest. The ranges
        // overlap, so memmove is required.
        std::memmove(bytes, bytes + 2, 6);
        bytes[6] = 0;
        bytes[7] = 0;
    };
    shift(tr.squad_rest);
    for (auto& member : tr.member_rest) {
        shift(member);
    }
    RandomStreams::Seed(5, static_cast<uint32_t>(sim_step_index()) + sim_step_seed());
    SquadRecord& squad = ownSquad();
    for (int s = 0; s < kSimSquadSlots; ++s) {
        SquadMember& m = squad.members[s];
        if (!sim_is_valid_player_id(m.player_id) || m.status == 0) {
            continue;
        }
        // status_weeks must be at least 1 for a member with a status, because the count is taken
        // down as a byte and 0 would become 255.
        const uint8_t weeks = static_cast<uint8_t>(static_cast<uint8_t>(m.status_weeks) - 1);
        m.status_weeks = weeks;
        if (weeks != 0) {
            continue;
        }
        const int was = m.status;
        m.status = 0;
        m.status_weeks = 0;
        // Status 2 does not end at once but turns into status 1 for another 2 to 4 weeks.
        if (was == 2) {
            m.status = 1;
            m.status_weeks = 2 + static_cast<int32_t>(draw5() % 3u);
        }
        sim_member_event_bit_set(s, 30);
        sim_member_mark_byte_set(s, 6, 4);
        postReport(2, m.player_id, 0, 0, false);
    }
    sim_event_dispatch(36);
}

// levels8 gets the level of each menu's own category, while the sums use the main category's
// level, as the step does. Growth factors and the trainable test are left out, so the averages
// hold for the plan and not for a member.
void sim_training_preview(TrainingCategory* levels8, int32_t* averages6) {
    TrainingCategory levels[kCategories];
    sim_training_levels(levels);
    const Plan plan = ownPlan();
    const int level0 = levels[plan.main_category].total;
    int sums[kSimParams] = {};
    for (int k = 0; k < kMenus; ++k) {
        levels8[k] = levels[sim_clamped_index(sim_table56_value(plan.menus[k]), kCategories)];
        const uint8_t* gains = sim_weights58(plan.menus[k]);
        for (int j = 0; j < kSimParams; ++j) {
            sums[j] += gains[j] + (gains[j] / 2) * level0;
        }
    }
    // Each list must end in -1: unused places are filled with 0, which is a valid parameter. No
    // list is empty, so the division below always has a count of at least 1.
    static const int8_t kGroups[6][15] = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 25, -1},
        {6, 11, 12, 13, 14, 26, 15, 16, 17, 18, -1},
        {0, 19, 20, 21, 22, 23, 24, -1},
        {25, 26, 27, -1},
        {41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, -1},
        {1, 3, 7, 8, 9, 10, -1},
    };
    for (int g = 0; g < 6; ++g) {
        int total = 0;
        int n = 0;
        for (; kGroups[g][n] >= 0; ++n) {
            total += sums[kGroups[g][n]];
        }
        averages6[g] = total / n;
    }
}
