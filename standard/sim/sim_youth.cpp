/*
 * Grows the youth squad slot by slot, each member paired with the growth record of the same index.
 * The month update opens and closes growth windows, and the training step reads them to raise the
 * parameter points and experience, then settles spurts and grade-ups and posts their reports. The
 * extra-training flag adds a second training round and better spurt odds. Empty slots are passed
 * over, and the training draws come from random stream 5, seeded anew for every step.
 */
#include "standard/sim/sim_youth.h"

#include <cstdint>
#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_report.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr uint32_t kGradeUp = 1u << 20;

// A youth member's parameter takes part when it is not an aptitude or further parameter, an
// aptitude above 39, or the active tactic's further parameter.
bool takesPart(const SquadMember& m, int j, int tactic_extra) {
    if (sim_is_extra_param(j)) {
        return j == tactic_extra;
    }
    if (sim_is_aptitude_param(j)) {
        return m.params[j] > 39;
    }
    return true;
}

void addGained(YouthGrowthRecord& g, int a) {
    if (a > 0) {
        const int v = g.points_gained + a;
        g.points_gained = static_cast<uint16_t>(v < 0xffff ? v : 0xffff);
    }
}

void report(int kind, int player_id) {
    uint8_t record[kSimReportSize] = {};
    const int32_t k = kind;
    std::memcpy(record, &k, 4);
    std::memcpy(record + 8, &player_id, 4);
    sim_report_post(record);
}

int trunc(float v) {
    return static_cast<int>(v);
}

// Points are not capped here, but a counter from a damaged save must not wrap.
void addPoints(int32_t& points, int a) {
    const int64_t v = static_cast<int64_t>(points) + a;
    points = v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

}  // namespace

void sim_youth_month_update() {
    YouthRecord& youth = sim_state().own.youth_record;
    const int month = sim_state().date.month;
    for (int i = 0; i < kSimYouthMembers; ++i) {
        const SquadMember& m = youth.members[i];
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        YouthGrowthRecord& g = youth.growth[i];
        // A running window is counted down and blocks a new one, also in the month it ends: a
        // window of 3 goes 2, 1, 0 in the next three updates, and another can open from the
        // fourth.
        if (g.window_months != 0) {
            --g.window_months;
            if (g.window_months == 0) {
                g.window_kind = 0;
            }
            continue;
        }
        // The development row: {type A, month A, type B, month B}, the extension's first word.
        uint8_t row[4];
        std::memcpy(row, sim_player_extension(sim_player_master(m.player_id)), 4);
        if (g.development_type == row[0] && month == row[1]) {
            g.window_kind = 1;
            g.window_months = 3;
        } else if (g.development_type == row[2] && month == row[3]) {
            // Kind 0 is both the long window and the idle state, so readers test window_months
            // before the kind.
            g.window_kind = 0;
            g.window_months = 6;
        }
    }
}

void sim_youth_training_step() {
    SeasonState& state = sim_state();
    // The seed depends on the step's index and seed alone, so repeating a step gives the same
    // draws. Members share the stream in slot order, and an added or moved draw changes the
    // results of everything after it.
    RandomStreams::Seed(5, static_cast<uint32_t>(sim_step_index()) + sim_step_seed());
    YouthRecord& youth = state.own.youth_record;
    const int tacticExtra = sim_extra_param(sim_active_tactic(state.own.squad).formation_id);
    const bool s32 = sim_facility_ready(32) != 0;
    const bool s33 = sim_facility_ready(33) != 0;
    for (int i = 0; i < kSimYouthMembers; ++i) {
        SquadMember& m = youth.members[i];
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        YouthGrowthRecord& g = youth.growth[i];
        const uint8_t* gain = sim_weights71(sim_position_group(m.natural_position));
        const float f = sim_member_growth_factor(m);
        const int d = 10 + static_cast<int>(RandomStreams::Next(5) % 10u);
        const bool window = g.window_months != 0;
        const bool shortWindow = g.window_kind == 1;
        const bool extra = g.extra_training != 0;

        float factor = 1.0f;
        bool spurt = false;
        // The counter gains 0 to 2 a step, or up to 3 with extra training, so from 0 a spurt roll
        // needs at least 50 steps, or 34 with extra training. It restarts whether the roll
        // succeeds or not.
        if (g.spurt_counter >= 100) {
            if (static_cast<int>(RandomStreams::Next(5) % 100u) < (extra ? 30 : 10)) {
                factor = 24.0f;
                spurt = true;
            }
            g.spurt_counter = 0;
        }
        g.points_gained = 0;

        for (int j = 0; j < kSimParams; ++j) {
            if (!takesPart(m, j, tacticExtra)) {
                continue;
            }
            const int G = gain[j];
            // Each share is truncated by itself. With G 10, f 1 and facility 32 ready, a short
            // window gives 10 + 2 + 2 = 14, a long one 10 + 10 + 2 = 22; a spurt makes them 336
            // and 528.
            const int u = !window ? 0 : shortWindow ? trunc(G * 0.2f * f) : trunc(G * f);
            const int t = s32 ? trunc(G * 0.2f) : 0;
            const int a = trunc(static_cast<float>(G + u + t) * factor);
            addGained(g, a);
            addPoints(m.param_values[j], a);
        }
        const int e = !window ? 0 : shortWindow ? trunc(f * d * 0.2f) : trunc(f * d);
        sim_member_add_experience(m, e + 20, true);
        g.spurt_counter += static_cast<int32_t>(RandomStreams::Next(5) % 3u);

        if (extra) {
            const uint8_t* gain2 = sim_weights72(sim_position_line(m.natural_position));
            for (int j = 0; j < kSimParams; ++j) {
                if (!takesPart(m, j, tacticExtra)) {
                    continue;
                }
                const int G2 = gain2[j];
                const int u = !window       ? 0
                              : shortWindow ? trunc(G2 * 0.5f * f)
                                            : trunc(G2 * 1.5f * f);
                const int t = (s32 ? trunc(G2 * 0.2f) : 0) + (s33 ? trunc(G2 * 0.2f) : 0);
                const int a = G2 + u + t;
                addGained(g, a);
                addPoints(m.param_values[j], a);
            }
            const int e2 = !window ? e : shortWindow ? trunc(d * 0.5f * f) : trunc(d * 1.5f * f);
            sim_member_add_experience(m, e2 + 20, true);
            g.spurt_counter += static_cast<int32_t>(RandomStreams::Next(5) % 2u);
        }

        if ((m.flags & kGradeUp) != 0) {
            const int c = extra ? 2 : 1;
            // The base values must rise first because they cap the parameters below: at 60 of 60
            // the base becomes 64 and the parameter 61, or 62 with extra training, while the old
            // base would hold it at 60.
            for (int j = 0; j < kSimParams; ++j) {
                m.base_params[j] =
                    static_cast<uint8_t>(m.base_params[j] + 4 < 100 ? m.base_params[j] + 4 : 100);
            }
            for (int j = 0; j < kSimParams; ++j) {
                if (takesPart(m, j, tacticExtra)) {
                    const int v = m.params[j] + c;
                    m.params[j] = static_cast<uint8_t>(v < m.base_params[j] ? v : m.base_params[j]);
                }
            }
            for (int j = 0; j < kSimParams; ++j) {
                // The points are rewritten to match the new parameters, replacing what the
                // training above added in this step.
                m.param_values[j] = sim_param_table63(m.params[j]);
            }
            m.exp_grade = static_cast<uint8_t>(m.exp_grade + 1 < 15 ? m.exp_grade + 1 : 15);
            m.flags &= ~kGradeUp;
            if (m.exp_grade == 15) {
                m.exp_points = sim_exp_grade_value(14);
            }
            report(23, m.player_id);
        }
        if (spurt) {
            report(24, m.player_id);
        }
    }
}

void sim_youth_extra_training_set(int youth_index, int value) {
    // The index is clamped to a slot in range, not refused, and an empty slot keeps its flag
    // unchanged.
    sim_clamp_index(youth_index, kSimYouthMembers);
    YouthRecord& youth = sim_state().own.youth_record;
    if (sim_is_valid_player_id(youth.members[youth_index].player_id)) {
        youth.growth[youth_index].extra_training = static_cast<uint8_t>(value);
    }
}
