/*
 * Turns a squad member's parameters, sub-ratings and condition into one integer score for a
 * position, a formation place or the best of several flagged positions. The member functions
 * gather the ratings, the master position and the condition factor and pass them to the plain
 * functions, which build a play mask, turn it into an aptitude value and multiplier per position,
 * and finish in one shared formula. The _apt forms take those values ready made, so one player can
 * be scored repeatedly without rebuilding them. Nothing here is stored between calls; the weight
 * tables are constants.
 */
#include "standard/sim/sim_score.h"

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"

namespace {

// Layout of the condition tables: entries 0..4 belong to the condition class, 5..9 to mood 0..4,
// and 10 and 11 to status 1 and 2. Each entry is added to 1 to give a factor, so -1.0 brings the
// whole score to zero.
constexpr float kConditionBase[kSimConditionWeights] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -0.5f, -1.0f};
constexpr float kConditionStrong[kSimConditionWeights] = {
    0, -0.3f, -0.15f, 0.15f, 0.3f, 0, -0.15f, -0.05f, 0.05f, 0.15f, -0.5f, -1.0f};
constexpr float kConditionMild[kSimConditionWeights] = {
    0, -0.15f, -0.05f, 0.05f, 0.15f, 0, -0.15f, -0.05f, 0.05f, 0.15f, -0.5f, -1.0f};
// Layout of the aptitude tables: 1..3 are read by aptitude class, 5 for a neighbouring position, 6
// for any other position, and 7..19 hold the share of rating 0 against rating 1 for the 13
// positions.
constexpr float kAptitudeFlat[kSimAptitudeWeights] = {0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0,    -0.2f,
                                                      0,    0.3f, 0.3f, 0.1f, 0.5f, 0.5f, 0.3f,
                                                      0.8f, 0.8f, 0.8f, 1.0f, 1.0f, 1.0f};
constexpr float kAptitudeDefault[kSimAptitudeWeights] = {0,    0.2f, 0.4f, 0.6f, 0.8f, 0,    -0.2f,
                                                         0,    0.3f, 0.3f, 0.1f, 0.5f, 0.5f, 0.3f,
                                                         0.8f, 0.8f, 0.8f, 1.0f, 1.0f, 1.0f};

// A null table means the flat one, not the line-up default, so callers wanting the default must
// pass it.
const float* aptitudeTable(const float* w) {
    return w != nullptr ? w : kAptitudeFlat;
}

// Aptitude value and multiplier of one position.
void aptitudeAt(int* out_value, float* out_multiplier, const uint8_t* params, uint32_t canPlay,
                int p, const float* w) {
    const int a = params[28 + p];
    float m;
    if ((canPlay & (1u << p)) != 0) {
        const int c = a < 40 ? 0 : a < 60 ? 1 : a < 80 ? 2 : 3;  // sim_value_class4
        // Class 0 is reached here only through the natural or master position, and it borrows the
        // weight of class 1. With the default table an aptitude of 85 gives 1.6, and a natural
        // position at 30 gives 1.2.
        m = 1.0f + w[c == 0 ? 1 : c];
    } else if ((canPlay & kSimPositionNeighbours[p]) != 0) {
        m = 1.0f + w[5];
    } else {
        m = 1.0f + w[6];
    }
    *out_value = a;
    *out_multiplier = m;
}

float baseAt(const uint8_t* r, int p, const float* w) {
    const float x = w[7 + p];
    return (2.0f * r[2] + 3.0f * (x * r[0] + (1.0f - x) * r[1]) +
            static_cast<float>(r[3] + r[4] + r[5]) / 3.0f) /
           6.0f;
}

int combine(float base, float aptitude, float factor, float multiplier) {
    const float score = (base + aptitude) * 2.0f * factor * multiplier;
    // The negated test also sends a NaN to 0, which a plain "<= 0" would let through to the
    // integer conversion.
    if (!(score > 0.0f)) {
        return 0;
    }
    // 2147483520 is the largest float below 2^31; converting anything larger to int would be
    // undefined.
    return score >= 2147483520.0f ? 2147483520 : static_cast<int>(score);
}

int masterPosition(const SquadMember& m) {
    return sim_player_master(m.player_id)->position;
}

}  // namespace

const float* sim_condition_weights_base() {
    return kConditionBase;
}

const float* sim_condition_weights_strong() {
    return kConditionStrong;
}

const float* sim_condition_weights_mild() {
    return kConditionMild;
}

const float* sim_aptitude_weights_flat() {
    return kAptitudeFlat;
}

const float* sim_lineup_default_weights() {
    return kAptitudeDefault;
}

uint32_t sim_play_mask(const uint8_t* params, int natural_position, int master_position) {
    // The natural and master positions count whatever their aptitude, so the mask always has at
    // least one bit set.
    uint32_t mask = (1u << sim_clamped_index(natural_position, kSimPositions)) |
                    (1u << sim_clamped_index(master_position, kSimPositions));
    for (int k = 0; k < kSimPositions; ++k) {
        if (params[28 + k] >= 40) {
            mask |= 1u << k;
        }
    }
    return mask;
}

float sim_member_condition_factor(const SquadMember& member, const float* w) {
    if (w == nullptr) {
        w = kConditionBase;
    }
    // The class must stay within 0..4, because the mood weights begin at entry 5.
    const int c = sim_member_condition_class(member);
    const float a = 1.0f + w[c];
    // A mood outside 0..4 is neutral. With the strong table, class 4, mood 4 and status 1 give 1.3
    // * 1.15 * 0.5, about 0.75.
    const float b = member.mood >= 0 && member.mood <= 4 ? 1.0f + w[5 + member.mood] : 1.0f;
    const float s = member.status == 1 ? 1.0f + w[10] : member.status == 2 ? 1.0f + w[11] : 1.0f;
    return a * b * s;
}

int sim_score_at_position(const uint8_t* params, int natural_position, int master_position,
                          const uint8_t* ratings, int position, const float* aw, float factor) {
    aw = aptitudeTable(aw);
    const int p = sim_clamped_index(position, kSimPositions);
    int a;
    float m;
    aptitudeAt(&a, &m, params, sim_play_mask(params, natural_position, master_position), p, aw);
    return combine(baseAt(ratings, p, aw), static_cast<float>(a), factor, m);
}

int sim_score_for_place(const uint8_t* params, int natural_position, int master_position,
                        const uint8_t* ratings, int position, const float* v, const float* aw,
                        float factor) {
    SimAptitudes a;
    sim_aptitudes(&a, params, sim_play_mask(params, natural_position, master_position), aw);
    // The mask must agree with the weights: the core sums only the positions whose bit is set.
    uint32_t positive = 0;
    for (int i = 0; i < kSimPositions; ++i) {
        if (v[i] > 0) {
            positive |= 1u << i;
        }
    }
    return sim_score_for_place_apt(a, ratings, position, v, positive, aw, factor);
}

void sim_aptitudes(SimAptitudes* out, const uint8_t* params, uint32_t canPlay, const float* aw) {
    aw = aptitudeTable(aw);
    for (int i = 0; i < kSimPositions; ++i) {
        aptitudeAt(&out->value[i], &out->multiplier[i], params, canPlay, i, aw);
    }
}

int sim_score_for_place_apt(const SimAptitudes& apt, const uint8_t* ratings, int position,
                            const float* v, uint32_t positive, const float* aw, float factor) {
    aw = aptitudeTable(aw);
    const int p = sim_clamped_index(position, kSimPositions);
    const float base = baseAt(ratings, p, aw);
    // A place without weight for its own position scores 0; leaving here also keeps the division
    // by v[p] below from dividing by zero.
    if (v[p] <= 0) {
        return combine(base, 0, factor, 0);
    }
    float aptitude = 0;
    float multiplier = 0;
    // Visits the set bits from the lowest up; bits above the 13 positions are masked off so the
    // array indexes stay in range.
    for (uint32_t bits = positive & ((1u << kSimPositions) - 1); bits != 0; bits &= bits - 1) {
        const int i = __builtin_ctz(bits);
        aptitude += static_cast<float>(apt.value[i]) * v[i];
        // A position's bonus or penalty is scaled by its weight relative to the place's own
        // position, and the largest result wins. A multiplier of 1.6 with weight 0.25 against 0.5
        // gives 0.6 * 0.5 + 1 = 1.3.
        const float mi = (apt.multiplier[i] - 1.0f) * v[i] / v[p] + 1.0f;
        multiplier = mi > multiplier ? mi : multiplier;
    }
    return combine(base, aptitude, factor, multiplier);
}

int sim_score_best_position(const uint8_t* params, int natural_position, int master_position,
                            const uint8_t* ratings, const uint8_t* flags13, const float* aw,
                            float factor) {
    SimAptitudes a;
    sim_aptitudes(&a, params, sim_play_mask(params, natural_position, master_position), aw);
    return sim_score_best_position_apt(a, ratings, flags13, aw, factor);
}

int sim_score_best_position_apt(const SimAptitudes& apt, const uint8_t* ratings,
                                const uint8_t* flags13, const float* aw, float factor) {
    aw = aptitudeTable(aw);
    int best = 0;
    float bestProduct = 0;
    int bestValue = 0;
    float bestMultiplier = 0;
    for (int i = 0; i < kSimPositions; ++i) {
        if (flags13[i] == 0) {
            continue;
        }
        const int a = apt.value[i];
        const float m = apt.multiplier[i];
        // Ranks by aptitude times multiplier, so 70 at 1.6 (112) beats 90 at 1.0. The strict
        // comparison keeps the lower position on ties; with no flag set the multiplier stays 0 and
        // so does the score.
        if (m * static_cast<float>(a) > bestProduct) {
            bestProduct = m * static_cast<float>(a);
            best = i;
            bestValue = a;
            bestMultiplier = m;
        }
    }
    return combine(baseAt(ratings, best, aw), static_cast<float>(bestValue), factor,
                   bestMultiplier);
}

int sim_member_score_at_position(const SquadMember& member, int position, const float* cw,
                                 const float* aw) {
    uint8_t r[6];
    sim_member_ratings(r, member, nullptr);
    return sim_score_at_position(member.params, member.natural_position, masterPosition(member), r,
                                 position, aw, sim_member_condition_factor(member, cw));
}

int sim_member_score_for_place(const SquadMember& member, const FormationEntry& place,
                               const float* cw, const float* aw) {
    float v[kSimPositions];
    // A cell that yields no position weights scores 0 before any rating is worked out.
    if (sim_cell_position_weights(v, place.column, place.row) == 0) {
        return 0;
    }
    uint8_t r[6];
    sim_member_ratings(r, member, nullptr);
    return sim_score_for_place(member.params, member.natural_position, masterPosition(member), r,
                               place.position, v, aw, sim_member_condition_factor(member, cw));
}

int sim_member_score_best_position(const SquadMember& member, const uint8_t* flags13,
                                   const float* cw, const float* aw) {
    uint8_t r[6];
    sim_member_ratings(r, member, nullptr);
    return sim_score_best_position(member.params, member.natural_position, masterPosition(member),
                                   r, flags13, aw, sim_member_condition_factor(member, cw));
}
