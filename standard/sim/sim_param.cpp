/*
 * Turns the 55 parameter bytes of a player into ratings, aptitude answers and growth values, and
 * applies small changes to a squad member's own fields. The data flows from base parameters
 * through the growth curves into current parameters, which the rating functions then average with
 * weights chosen by position, tactic and formation. Most functions are pure reads of a member or a
 * master row. Two touch the shared season state: the condition sum reads its offset, and a gain of
 * experience can raise a game flag there. Learning a style also draws from random stream 1, so an
 * added or dropped call shifts the later draws of that stream.
 */
#include "standard/sim/sim_param.h"

#include <algorithm>
#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"

namespace {

// One parameter's share in sub-rating 0 or 1. w is indexed by position group 0 to 8, and a weight
// of 0 takes the parameter out of that group's rating.
struct WeightRow {
    int rating;
    int param;
    float w[9];
};

// Sub-rating weights by position group.
constexpr WeightRow kRatingWeights[] = {
    {0, 0, {0, 1, 1, 1, 1, 1.1f, 1, 1.2f, 1}},
    {0, 1, {0, 1, 1.1f, 1, 1, 1.2f, 1, 1.2f, 1}},
    {0, 2, {0, 1, 1, 1, 1, 1, 1.1f, 1, 1.4f}},
    {0, 3, {1.1f, 1, 1, 1, 1.2f, 1, 1.3f, 1, 1}},
    {0, 4, {1.1f, 1, 1, 1.2f, 1.2f, 1, 1.1f, 1, 1}},
    {0, 5, {0, 1, 1.1f, 1.2f, 1, 1.3f, 1, 1.2f, 1}},
    {0, 6, {0.8f, 1.05f, 1, 1, 1, 1, 1, 1, 1.1f}},
    {0, 7, {0.8f, 1, 1, 1, 1, 1, 1.1f, 1, 1}},
    {0, 8, {0.8f, 1, 1, 1, 1, 1, 1, 1, 1.1f}},
    {0, 9, {0.8f, 1, 1, 1, 1, 1, 1, 1, 1}},
    {0, 10, {0.8f, 1, 1, 1, 1, 1, 1, 1, 1}},
    {1, 6, {0.8f, 1.05f, 1, 1, 1, 1, 1, 1, 1.1f}},
    {1, 11, {0, 1.05f, 1, 1, 1, 1, 1, 1, 1}},
    {1, 12, {0, 1.05f, 1.05f, 1.05f, 1.05f, 1, 1, 1, 1}},
    {1, 13, {0, 1.05f, 1, 1, 1, 1, 1, 1, 1}},
    {1, 14, {0, 1.05f, 1.05f, 1.05f, 1.05f, 1, 1, 1, 1}},
    {1, 15, {1.05f, 0, 0, 0, 0, 0, 0, 0, 0}},
    {1, 16, {1.05f, 0, 0, 0, 0, 0, 0, 0, 0}},
    {1, 17, {1.05f, 0, 0, 0, 0, 0, 0, 0, 0}},
    {1, 18, {1.05f, 0, 0, 0, 0, 0, 0, 0, 0}},
};

// The weight rows of one rating and group with a positive weight, in table order.
struct GroupWeights {
    // Entries 0 to count - 1 are filled. The capacity of 20 equals the number of rows in
    // kRatingWeights, so even a group that used each row would fit; more rows there need larger
    // arrays here.
    int count;
    int param[20];
    float w[20];
    float capped[20];
};

// Regroups the constant table once by rating and group, so that a rating call walks just the
// parameters that count for it.
struct RatingWeights {
    GroupWeights g[2][9];
    RatingWeights() : g{} {
        for (int rating = 0; rating < 2; ++rating) {
            for (int group = 0; group < 9; ++group) {
                GroupWeights& gw = g[rating][group];
                for (const WeightRow& row : kRatingWeights) {
                    const float w = row.w[group];
                    if (row.rating != rating || w <= 0) {
                        continue;
                    }
                    gw.param[gw.count] = row.param;
                    gw.w[gw.count] = w;
                    // The divisor counts a weight above 1 as 1. A weight such as 1.2 therefore
                    // lifts the rating above a plain mean, while a weight below 1 merely lowers
                    // the parameter's influence.
                    gw.capped[gw.count] = w < 1 ? w : 1;
                    ++gw.count;
                }
            }
        }
    }
};

// Weighted sum divided by the capped weights. For rating 1 in group 0 with the five used
// parameters all at 80, the sum is 80 * (0.8 + 4 * 1.05) = 400 and the divisor 0.8 + 4 = 4.8,
// which gives 83. The group must be 0 to 8, as it is not checked here.
int weightedRating(int rating, const uint8_t* params, int group) {
    // Built on the first call and kept for the rest of the run.
    static const RatingWeights table;
    const GroupWeights& gw = table.g[rating][group];
    float sum = 0;
    float weights = 0;
    for (int i = 0; i < gw.count; ++i) {
        sum += static_cast<float>(params[gw.param[i]]) * gw.w[i];
        weights += gw.capped[i];
    }
    return weights > 0 ? static_cast<int>(sum / weights) : 0;
}

// Parameters averaged for one line, plus the run of neighbouring position aptitudes of which the
// best one joins the average.
struct LineRow {
    int count;
    int params[18];
    int first_aptitude;
    int aptitudes;
};

// The aptitude runs 28, 29 to 31, 32 to 37 and 38 to 40 follow each other without gap or overlap.
// The count must match the listed parameters, because unused places in params hold 0 and would
// read parameter 0.
constexpr LineRow kLineRows[4] = {
    {9, {15, 16, 17, 18, 19, 20, 21, 22, 24}, 28, 1},
    {15, {0, 1, 8, 14, 19, 22, 3, 4, 5, 6, 7, 11, 12, 13, 20}, 29, 3},
    {18, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 13, 19, 22, 23}, 32, 6},
    {15, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 19, 20, 23, 24}, 38, 3},
};

int clampedPosition(int position) {
    return sim_clamped_index(position, kSimPositions);
}

// The clamp keeps the shift count valid, so a position out of range yields the bit of a position
// at the edge and not an undefined shift.
uint32_t positionBit(int position) {
    return 1u << clampedPosition(position);
}

// Flags are packed 32 to a word: flag 35 is bit 3 of word 1. The OR is done unsigned because bit
// 31 would otherwise shift into the sign.
void setGameFlag(int flag) {
    int32_t* words = sim_state().own.game_flags;
    words[flag >> 5] =
        static_cast<int32_t>(static_cast<uint32_t>(words[flag >> 5]) | (1u << (flag & 31)));
}

uint32_t rand16() {
    return RandomStreams::Next(1) & 0xffff;
}

// Reads the 32-bit word number word of a style's master row. The copy avoids any demand on the
// row's alignment.
int32_t styleWord(int style, int word) {
    int32_t v;
    std::memcpy(&v, sim_play_style_master(style) + 4 * word, 4);
    return v;
}

}  // namespace

// Computes six sub-ratings and returns their mean, rounded down. The first four depend on the
// parameters and the position; the last two also depend on the squad's active tactic and fall back
// to plain means when squad is null.
int sim_player_ratings(uint8_t* out, const uint8_t* params, int position,
                       const SquadRecord* squad) {
    const int group = sim_position_group(position);
    int r[6];
    r[0] = weightedRating(0, params, group);
    r[1] = weightedRating(1, params, group);
    r[2] =
        (params[0] + params[19] + params[20] + params[21] + params[22] + params[23] + params[24]) /
        7;
    r[3] = params[27];
    const TacticRecord* tactic = squad != nullptr ? &sim_active_tactic(*squad) : nullptr;
    float sum = 0;
    float weights = 0;
    if (tactic != nullptr) {
        for (int p = 41; p <= 46; ++p) {
            int setting = 0;
            int step = 0;
            if (sim_trait_setting_shift(&setting, &step, p) == 0) {
                continue;
            }
            // Setting 2 is neutral and gives weight 0.5 whatever the step. With step 1, setting 4
            // gives 0.8 and setting 0 gives 0.2, so a step of opposite sign favours the parameter
            // at the other end of the setting.
            const float t = static_cast<float>(tactic->settings[setting] - 2) * 0.15f * step + 0.5f;
            sum += static_cast<float>(params[p]) * t;
            weights += t;
        }
    }
    // Also guards the division: without a tactic, or when no parameter is tied to a setting, the
    // weights stay 0 and the plain mean of 41 to 46 is used.
    if (weights > 0) {
        r[4] = static_cast<int>(sum / weights);
    } else {
        int total = 0;
        for (int p = 41; p <= 46; ++p) {
            total += params[p];
        }
        r[4] = total / 6;
    }
    const int aptitude = params[28 + clampedPosition(position)];
    if (tactic != nullptr) {
        const int m = tactic->formation_id;
        // Parameters 47 to 54 belong to formations 0 to 7. Another id counts as formation 0.
        const int main = m >= 0 && m <= 7 ? 47 + m : 47;
        float weighted = 0;
        float wsum = 0;
        for (int p = 47; p <= 54; ++p) {
            // The active formation weighs 0.8 and the other seven share 0.2, which sums to 1; the
            // aptitude adds 0.2 more. With 90 for the active one, 60 for the rest and aptitude 75,
            // the result is (72 + 12 + 15) / 1.2 = 82.5, cut to 82.
            const float w = p == main ? 0.8f : 0.028571429f;
            weighted += w * static_cast<float>(params[p]);
            wsum += w;
        }
        r[5] = static_cast<int>((weighted + 0.2f * static_cast<float>(aptitude)) / (0.2f + wsum));
    } else {
        int total = aptitude;
        for (int p = 47; p <= 54; ++p) {
            total += params[p];
        }
        r[5] = total / 9;
    }
    int total = 0;
    for (int i = 0; i < 6; ++i) {
        // The mean is built from the values after narrowing to a byte, so it agrees with what the
        // caller finds in out.
        const uint8_t b = static_cast<uint8_t>(r[i]);
        if (out != nullptr) {
            out[i] = b;
        }
        total += b;
    }
    return total / 6;
}

int sim_member_ratings(uint8_t* out, const SquadMember& member, const SquadRecord* squad) {
    return sim_player_ratings(out, member.params, member.position, squad);
}

int sim_member_line_rating(const SquadMember& member, int line) {
    if (line < 0 || line > 3) {
        return 0;
    }
    const LineRow& row = kLineRows[line];
    int sum = 0;
    for (int i = 0; i < row.count; ++i) {
        sum += member.params[row.params[i]];
    }
    int best = 0;
    for (int i = 0; i < row.aptitudes; ++i) {
        const int v = member.params[row.first_aptitude + i];
        best = v > best ? v : best;
    }
    return static_cast<uint8_t>((sum + best) / (row.count + 1));
}

// Works on the base parameters of the master data, not on a member's current ones. The registered
// position fits at once; any other needs an aptitude of at least half the player's best.
bool sim_player_position_fits(const PlayerMaster* master, uint32_t mask) {
    if ((mask & positionBit(master->position)) != 0) {
        return true;
    }
    const PlayerExtension* ext = sim_player_extension(master);
    int best = 0;
    for (int k = 0; k < kSimPositions; ++k) {
        best = ext->base_params[28 + k] > best ? ext->base_params[28 + k] : best;
    }
    // The half is cut down: a best aptitude of 75 sets the bar at 37.
    const int half = static_cast<int>(static_cast<float>(best) * 0.5f);
    for (int k = 0; k < kSimPositions; ++k) {
        if ((mask & (1u << k)) != 0 && ext->base_params[28 + k] >= half) {
            return true;
        }
    }
    return false;
}

// Either given position is enough by itself, without a look at its aptitude. Otherwise a masked
// position needs an aptitude class above 0.
bool sim_player_plays_any(const uint8_t* params, int position, int natural_position,
                          uint32_t mask) {
    if ((mask & (positionBit(position) | positionBit(natural_position))) != 0) {
        return true;
    }
    for (int k = 0; k < kSimPositions; ++k) {
        if ((mask & (1u << k)) != 0 && sim_value_class4(params[28 + k]) > 0) {
            return true;
        }
    }
    return false;
}

// Passes the member's natural position and the master's position. member.position, which the
// ratings use, plays no part here.
bool sim_member_plays_any(const SquadMember& member, uint32_t mask) {
    return sim_player_plays_any(member.params, member.natural_position,
                                sim_player_master(member.player_id)->position, mask);
}

int sim_member_position_aptitude(const SquadMember& member, int position) {
    return sim_value_class4(member.params[28 + clampedPosition(position)]);
}

// Marks each position group with a usable aptitude and returns the number of positions, not of
// groups. Two positions of the same group set one mark but add 2 to the result.
int sim_member_aptitude_groups(const SquadMember& member, uint8_t* out9) {
    std::memset(out9, 0, 9);
    int n = 0;
    for (int k = 0; k < kSimPositions; ++k) {
        if (sim_member_position_aptitude(member, k) > 0) {
            out9[sim_position_group(k)] = 1;
            ++n;
        }
    }
    return n;
}

// Formation 0 and ids out of range both read parameter 47.
int sim_member_formation_param(const SquadMember& member, int formation) {
    return member.params[formation >= 1 && formation <= 7 ? 47 + formation : 47];
}

int sim_member_formation_skill(const SquadMember& member, int template_id) {
    return sim_member_formation_param(member, sim_template_formation_id(template_id));
}

bool sim_is_strong_aptitude(const SquadMember& member, int param) {
    return param >= 28 && param <= 40 && member.params[param] > 39;
}

// Classes above 2 become 0, since the class serves as an index into three growth curves.
int sim_param_growth_class(int param) {
    sim_clamp_index(param, kSimParams);
    // The table is one class byte per parameter; a short table reads class 0.
    if (sim_master_table_size(101) < 4u + kSimParams) {
        return 0;
    }
    const int c = sim_table101()[param];
    return c <= 2 ? c : 0;
}

void sim_param_growth_classes(uint8_t* out55) {
    const bool present = sim_master_table_size(101) >= 4u + kSimParams;
    const uint8_t* classes = sim_table101();
    for (int p = 0; p < kSimParams; ++p) {
        // The table is read only when it is long enough, so the pointer fetched above stays unused
        // otherwise.
        const int c = present ? classes[p] : 0;
        out55[p] = static_cast<uint8_t>(c <= 2 ? c : 0);
    }
}

// Scales each base value by the curve entry for its class and age. Entries are tenths: entry 8 on
// a base of 77 gives 61.6, stored as 61. Each output depends on the input at the same index, so
// both arrays may be the same.
void sim_current_params(uint8_t* out55, const uint8_t* base55, int curve, int age) {
    sim_clamp_index(age, 46);
    uint8_t classes[kSimParams];
    sim_param_growth_classes(classes);
    const uint8_t* rows[3] = {sim_growth_curve(curve, 0), sim_growth_curve(curve, 1),
                              sim_growth_curve(curve, 2)};
    for (int p = 0; p < kSimParams; ++p) {
        // Position aptitudes do not grow or decline with age and are copied as they are.
        if (p >= 28 && p <= 40) {
            out55[p] = base55[p];
            continue;
        }
        const int f = rows[classes[p]][age];
        out55[p] = static_cast<uint8_t>(
            static_cast<int>(static_cast<float>(f) / 10.0f * static_cast<float>(base55[p])));
    }
}

void sim_master_current_params(uint8_t* out55, int player_id, int age) {
    const PlayerExtension* ext = sim_player_extension(sim_player_master(player_id));
    sim_current_params(out55, ext->base_params, ext->growth_curve, age);
}

// Returns 0 before the peak, 1 near it and 2 after it; out, if given, receives the raw entry in
// tenths. An entry of 9 or more counts as near the peak at any age.
int sim_member_growth_phase(int* out, const SquadMember& member) {
    const uint8_t* row = sim_growth_phase_row(member.growth_curve);
    const int age = sim_clamped_index(member.age, 45);
    // Stands in when the row never reaches 10.
    int peak = 16;
    for (int a = 0; a < 45; ++a) {
        if (row[a] == 10) {
            peak = a;
            break;
        }
    }
    if (out != nullptr) {
        *out = row[age];
    }
    if (row[age] > 8) {
        return 1;
    }
    // A low entry alone does not tell rise from decline. If the first 10 is at age 24, an entry of
    // 7 means phase 0 at age 17 and phase 2 at age 33.
    return age < peak ? 0 : 2;
}

float sim_member_growth_factor(const SquadMember& member) {
    return static_cast<float>(
               sim_growth_phase_row(member.growth_curve)[sim_clamped_index(member.age, 46)]) /
           10.0f;
}

// Gives a factor for all 55 parameters, the aptitudes included, unlike sim_current_params. The
// classes must already be reduced to valid values, as sim_param_growth_classes does.
void sim_member_growth_factors(float* out55, const SquadMember& member, const uint8_t* classes) {
    const int age = sim_clamped_index(member.age, 46);
    for (int p = 0; p < kSimParams; ++p) {
        out55[p] =
            static_cast<float>(sim_age_curve_a(member.growth_curve, classes[p])[age]) / 10.0f;
    }
}

void sim_member_decline_factors(float* out55, const SquadMember& member, const uint8_t* classes) {
    const int age = sim_clamped_index(member.age, 46);
    for (int p = 0; p < kSimParams; ++p) {
        out55[p] =
            static_cast<float>(sim_age_curve_b(member.growth_curve, classes[p])[age]) / 10.0f;
    }
}

bool sim_player_has_trait(const PlayerMaster* master, int code) {
    const PlayerExtension* ext = sim_player_extension(master);
    for (int32_t c : ext->trait_codes) {
        if (c == code) {
            return true;
        }
    }
    return false;
}

bool sim_player_has_full_traits(const PlayerMaster* master) {
    return sim_extension_has_full_traits(sim_player_extension(master));
}

// Code 5 alone is enough, in whichever slot it stands. Without it, exactly five nonzero codes are
// needed: 1, 2, 3, 4, 6 qualifies, 1, 2, 3, 4, 0 does not.
bool sim_extension_has_full_traits(const PlayerExtension* ext) {
    int filled = 0;
    for (int32_t c : ext->trait_codes) {
        if (c == 5) {
            return true;
        }
        filled += c != 0 ? 1 : 0;
    }
    return filled == 5;
}

bool sim_member_has_full_traits(const SquadMember& member) {
    return sim_player_has_full_traits(sim_player_master(member.player_id));
}

int sim_full_traits_level_points(const PlayerMaster* master) {
    return sim_player_has_full_traits(master) ? 20475 : 0;
}

// Kind 0 accepts a style of any kind, and level is a minimum. Both conditions must hold for the
// same style.
bool sim_member_has_style(const SquadMember& member, int kind, int level) {
    for (int32_t style : member.play_styles) {
        if ((kind == 0 || styleWord(style, 0) == kind) && styleWord(style, 1) >= level) {
            return true;
        }
    }
    return false;
}

bool sim_member_knows_style(const SquadMember& member, int style) {
    for (int32_t s : member.play_styles) {
        if (s == style) {
            return true;
        }
    }
    return false;
}

// Upgrades known styles and reports a style that may be new. The result is 0 both when the draw
// fails and when the style was already known, so upgrades must be read from before5 and after5. A
// new style is returned but not stored in a slot here.
int sim_member_learn_style(SquadMember& member, int32_t* before5, int32_t* after5, int type,
                           int bonus) {
    std::memset(before5, 0, 5 * sizeof(int32_t));
    std::memset(after5, 0, 5 * sizeof(int32_t));
    // The chance is bonus + 10 percent: bonus 15 succeeds for draws 0 to 24, and 90 or more
    // succeeds every time. Both arrays are cleared before this exit, so a failed draw reports no
    // upgrades.
    if (!(static_cast<int>(rand16() % 100) < bonus + 10)) {
        return 0;
    }
    // Types outside 2 to 13 report style 1, while the upgrade search below still compares with the
    // type as given.
    const int s = type >= 2 && type <= 13 ? type : 1;
    // Must be asked before the loop, which can overwrite the very slot that holds s.
    const bool known = sim_member_knows_style(member, s);
    for (int i = 0; i < 5; ++i) {
        const int style = member.play_styles[i];
        // Words 3 and 4 name the possible successors, 0 meaning none. The first one whose word 5
        // equals type is taken, and the break limits a slot to one step per call.
        for (int w = 3; w <= 4; ++w) {
            const int next = styleWord(style, w);
            if (next != 0 && styleWord(next, 5) == type) {
                before5[i] = style;
                after5[i] = next;
                member.play_styles[i] = next;
                break;
            }
        }
    }
    return known ? 0 : s;
}

// The mask covers bits 17 and 28.
bool sim_member_is_available(const SquadMember& member) {
    return member.status != 2 && (member.flags & 0x10020000u) == 0;
}

// Stricter than sim_member_is_available: bits 18 and 27 and the lowest mood, 1, rule the member
// out as well.
bool sim_member_is_fit(const SquadMember& member) {
    return member.status != 2 && (member.flags & (0x10020000u | (1u << 18) | (1u << 27))) == 0 &&
           member.mood != 1;
}

bool sim_member_has_status(const SquadMember& member) {
    return member.status != 0;
}

bool sim_member_status_is_1(const SquadMember& member) {
    return member.status == 1;
}

bool sim_member_is_sent_off(const SquadMember& member) {
    return member.status == 2;
}

void sim_member_set_status(SquadMember& member, int value) {
    member.status = value;
}

// Bit 18 forces 0. Otherwise the sum is centred on 50 and not clamped: bonus 20, offset 0 and
// fatigue 35 give 35, while high fatigue can take it below 0.
int sim_member_condition(const SquadMember& member) {
    if ((member.flags & (1u << 18)) != 0) {
        return 0;
    }
    return member.condition_bonus + sim_state().own.condition_offset - member.fatigue + 50;
}

// The class numbers do not rise with the condition. From worst to best they run 1, 2, 0, 3, 4, so
// compare them for equality and not by size.
int sim_condition_class(int c) {
    if (c >= 90) {
        return 4;
    }
    if (c >= 65) {
        return 3;
    }
    if (c >= 35) {
        return 0;
    }
    return c >= 10 ? 2 : 1;
}

int sim_member_condition_class(const SquadMember& member) {
    return sim_condition_class(sim_member_condition(member));
}

bool sim_member_is_tired(const SquadMember& member) {
    return member.fatigue > 74;
}

// The sum is clamped as an int before it is narrowed, so a large negative delta cannot wrap the
// byte round to a high fatigue.
void sim_member_fatigue_add(SquadMember& member, int delta) {
    member.fatigue = static_cast<uint8_t>(sim_clamped_range(member.fatigue + delta, 0, 101));
}

void sim_member_rest_add(SquadMember& member, int delta) {
    member.condition_bonus =
        static_cast<uint8_t>(sim_clamped_range(member.condition_bonus + delta, 0, 51));
}

bool sim_flags_bit18(uint32_t flags) {
    return (flags & (1u << 18)) != 0;
}

bool sim_flags_bit27(uint32_t flags) {
    return (flags & (1u << 27)) != 0;
}

bool sim_flags_bit18_or_27(uint32_t flags) {
    return sim_flags_bit18(flags) || sim_flags_bit27(flags);
}

bool sim_flags_bit20(uint32_t flags) {
    return (flags & (1u << 20)) != 0;
}

bool sim_flags_bit30(uint32_t flags) {
    return (flags & (1u << 30)) != 0;
}

// Tests bits 7, 8, 9, 11, 13, 14 and 17, and also bit 28, which the name leaves out.
bool sim_flags_clear_26b80(uint32_t flags) {
    return (flags & 0x10026b80u) == 0;
}

// Same bits as sim_flags_clear_26b80 plus 15 and 16.
bool sim_flags_clear_3eb80(uint32_t flags) {
    return (flags & 0x1003eb80u) == 0;
}

bool sim_flags_clear_07800(uint32_t flags) {
    return (flags & 0x10007800u) == 0;
}

// Covers the whole run of bits 7 to 17, but unlike the three tests above it ignores bit 28.
bool sim_flags_clear_3ff80_below_43(uint32_t flags, int second) {
    return (flags & 0x3ff80u) == 0 && second < 43;
}

// Bit 4 outranks the rest, then the lowest of bits 1 to 3 decides: 0x12 gives 4 and 0x0c gives 2.
int sim_flags_decode1(uint32_t f) {
    if (f & 0x10)
        return 4;
    if (f & 2)
        return 1;
    if (f & 4)
        return 2;
    if (f & 8)
        return 3;
    return 0;
}

int sim_flags_decode2(uint32_t f) {
    if (f & 0x20)
        return 1;
    if (f & 0x40)
        return 2;
    return 0;
}

// The first match in table order wins, and that order follows neither the bits nor the values.
// 0x14 gives 3 because bit 2 stands before bit 4, though sim_flags_decode1 gives 4 for the same
// word.
int sim_flags_decode3(uint32_t f) {
    constexpr struct {
        uint32_t bit;
        int value;
    } kOrder[] = {{0x10000, 9}, {0x80, 7}, {0x40, 8}, {0x20, 6}, {8, 5},
                  {4, 3},       {0x10, 4}, {1, 1},    {2, 2}};
    for (const auto& e : kOrder) {
        if (f & e.bit) {
            return e.value;
        }
    }
    return 0;
}

bool sim_member_flags_clear_for_event(const SquadMember& member) {
    return sim_flags_clear_3eb80(member.flags) && member.status != 2;
}

// The bar is 10 when first is 0 and 7 otherwise.
bool sim_count_class(int first, int second) {
    return first == 0 ? second > 9 : second >= 7;
}

// Adds points up to the threshold of the next grade and returns the change. Reaching it sets bit
// 20, which blocks further points until it is cleared elsewhere; exp_grade itself is not raised
// here. With threshold 1000, adding 80 to 950 stores 1000 and returns 50.
int sim_member_add_experience(SquadMember& member, int points, bool quiet) {
    if (sim_flags_bit20(member.flags)) {
        return 0;
    }
    const int grade = member.exp_grade + 1 < 15 ? member.exp_grade + 1 : 15;
    const int threshold = sim_exp_grade_value(grade);
    int value = member.exp_points + points;
    // A loss larger than the stock empties it and reports 0, not the points lost.
    if (value < 0) {
        member.exp_points = 0;
        return 0;
    }
    // exp_points holds 16 bits, so the value is capped before it is stored.
    value = std::min(value, 0xffff);
    if (value >= threshold) {
        value = threshold;
        member.flags |= 1u << 20;
        if (!quiet) {
            setGameFlag(35);
        }
    }
    // What the points really added, once held at the grade's threshold.
    const int added = value - member.exp_points;
    member.exp_points = static_cast<uint16_t>(value);
    return added;
}

int sim_mood_delta(int mood) {
    switch (mood) {
        case 1:
            return -2;
        case 2:
            return -1;
        case 3:
            return 1;
        case 4:
            return 2;
        default:
            return 0;
    }
}

// Adds the old mood and the step on the scale of sim_mood_delta and maps the sum back to a code.
// Mood 3 (+1) with step 1 (-2) gives -1, which is mood 2. The weeks replace the old count, even
// when the mood returns to 0.
void sim_member_add_mood(SquadMember& member, int step, int weeks) {
    const int d = sim_mood_delta(member.mood) + sim_mood_delta(step);
    member.mood = d <= -2 ? 1 : d == -1 ? 2 : d == 0 ? 0 : d == 1 ? 3 : 4;
    member.mood_weeks = static_cast<uint8_t>(weeks);
}

// Counts up to 2 and then stays there.
void sim_member_add_booking(SquadMember& member) {
    if (member.match_bytes[0] < 2) {
        ++member.match_bytes[0];
    }
}

// Marks the match byte and leaves status alone, so sim_member_is_sent_off, which tests status,
// does not change.
void sim_member_set_sent_off(SquadMember& member) {
    if (member.match_bytes[1] == 0) {
        member.match_bytes[1] = 1;
    }
}

bool sim_member_is_foreign(const SquadMember& member, int club) {
    return !sim_player_is_domestic(member.player_id, club);
}

bool sim_player_is_foreign(int player, int club) {
    return !sim_player_is_domestic(player, club);
}

bool sim_master_is_regional(const PlayerMaster* master) {
    const int rc = sim_country_master(master->country_id)->region_class;
    return rc == 1 || rc == 2;
}

bool sim_player_is_regional_foreigner(const SquadMember& member) {
    const PlayerMaster* m = sim_player_master(member.player_id);
    return m->country_id != 1 && sim_master_is_regional(m);
}

// Needs a club of country 1 and a player of another country whose domestic flag is set.
bool sim_player_is_special_status(const SquadMember& member, int club) {
    const PlayerMaster* m = sim_player_master(member.player_id);
    return sim_club_record(club)->country_id == 1 && m->country_id != 1 && m->domestic_flag != 0;
}
