/*
 * Derives a player's current match values from the squad member's parameters, stamina,
 * instructions and temporary effects. Bind copies the member's parameters into the record; the
 * setters then change instructions, effect slots, boosts or stamina there without touching the
 * derived values. Recompute folds all of this into curParams and from those fills the motion_
 * table, so it has to run before a change shows in GetParam, GetRunSpeed or the kind factors.
 * Grades, position and condition are read live from the member, the master data and the team.
 */
#include "standard/pkb/model/PkbPlayer.h"

#include <algorithm>
#include <cstring>

#include "standard/core/ByteOrder.h"
#include "standard/pkb/model/PkbKickKind.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_match.h"
#include "standard/sim/sim_name.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_score.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/MessageTexts.h"

namespace {

struct KeyValue {
    int32_t key;
    float value;
};

// Keys descend and the last is 0. Interpolates between the entry at or below x and the one
// before it; x at or above the first key gives the first value.
template <size_t N>
float Interp(const KeyValue (&table)[N], float x) {
    for (size_t i = 0; i < N; ++i) {
        if (static_cast<float>(table[i].key) <= x) {
            if (i == 0) {
                return table[0].value;
            }
            // Keys must strictly descend or this divides by zero. In kStrideTime x 95 falls
            // between 100 (270) and 90 (285), so f is 0.5 and the result 277.5.
            const KeyValue& hi = table[i - 1];
            const KeyValue& lo = table[i];
            const float f = (x - static_cast<float>(lo.key)) / static_cast<float>(hi.key - lo.key);
            return lo.value + (hi.value - lo.value) * f;
        }
    }
    return table[N - 1].value;
}

// The value of the first entry at or below x; 0 when none is.
template <size_t N>
float Step(const KeyValue (&table)[N], float x) {
    // Does not interpolate: in kFatigueFactor 89 gives the value of key 80, 0.99.
    for (const KeyValue& e : table) {
        if (static_cast<float>(e.key) <= x) {
            return e.value;
        }
    }
    return 0.0f;
}

constexpr KeyValue kFatigueFactor[] = {{90, 1.0f},  {80, 0.99f}, {70, 0.98f}, {60, 0.97f},
                                       {50, 0.95f}, {40, 0.92f}, {30, 0.88f}, {20, 0.83f},
                                       {10, 0.77f}, {0, 0.7f}};
constexpr KeyValue kFatigueA[] = {{100, 0}, {50, 3}, {25, 6}, {10, 9}, {5, 12}, {0, 15}};
constexpr KeyValue kFatigueB[] = {{100, 0}, {50, 3}, {25, 6}, {15, 12}, {10, 18}, {5, 24}, {0, 30}};
// Every grade maps to 1, so GetStaminaCost does not vary with the grade while these values stand.
constexpr KeyValue kCostGrade[] = {{4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 1}};
constexpr KeyValue kStrideTime[] = {{100, 270}, {90, 285}, {80, 300}, {70, 315}, {60, 330},
                                    {50, 342},  {40, 351}, {20, 363}, {0, 375}};
constexpr KeyValue kStart0[] = {{100, 0.99f}, {80, 0.95f}, {60, 0.9f},
                                {40, 0.8f},   {20, 0.65f}, {0, 0.5f}};
constexpr KeyValue kStart1[] = {{100, 0.95f}, {80, 0.9f}, {60, 0.8f},
                                {40, 0.65f},  {20, 0.4f}, {0, 0.1f}};
constexpr KeyValue kRamp0[] = {{100, 30}, {80, 60}, {60, 150}, {40, 300}, {20, 600}, {0, 1200}};
constexpr KeyValue kRamp1[] = {{100, 30}, {80, 60}, {60, 90}, {40, 210}, {20, 360}, {0, 600}};
constexpr KeyValue kTurnRate[] = {{100, 1.0f}, {90, 0.99f}, {80, 0.97f}, {70, 0.94f}, {60, 0.91f},
                                  {50, 0.87f}, {40, 0.83f}, {20, 0.79f}, {0, 0.75f}};
constexpr KeyValue kG10a[] = {{4, -3}, {3, -1}, {2, 0}, {1, 1}, {0, 3}};
constexpr KeyValue kG10b[] = {{4, 7}, {3, 6.5f}, {2, 6}, {1, 5}, {0, 3.5f}};
constexpr KeyValue kG9a[] = {{4, 30}, {3, 25}, {2, 20}, {1, 15}, {0, 10}};
constexpr KeyValue kG9b[] = {{4, 40}, {3, 30}, {2, 25}, {1, 20}, {0, 15}};
constexpr KeyValue kG11a[] = {{4, 20}, {3, 14}, {2, 12}, {1, 10}, {0, 8}};
constexpr KeyValue kG11b[] = {{4, 30}, {3, 20}, {2, 15}, {1, 12}, {0, 10}};
constexpr KeyValue kG8a[] = {{4, 30}, {3, 10}, {2, 0}, {1, -5}, {0, -15}};
constexpr KeyValue kG8b[] = {{4, 80}, {3, 65}, {2, 50}, {1, 35}, {0, 20}};
constexpr KeyValue kG7a[] = {{4, 10}, {3, 5}, {2, 0}, {1, 0}, {0, 0}};
constexpr KeyValue kG7b[] = {{4, 50}, {3, 35}, {2, 25}, {1, 20}, {0, 15}};
constexpr KeyValue kG1[] = {{4, 25}, {3, 17}, {2, 10}, {1, 4}, {0, 0}};
constexpr KeyValue kG10c[] = {{4, 3}, {3, 1}, {2, 0}, {1, -1}, {0, -3}};
constexpr KeyValue kG9c[] = {{4, 80}, {3, 60}, {2, 40}, {1, 30}, {0, 20}};
constexpr KeyValue kG9d[] = {{4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}};
constexpr KeyValue kG9e[] = {{4, 5}, {3, 5}, {2, 5}, {1, 7}, {0, 9}};
constexpr KeyValue kG10d[] = {{4, 8}, {3, 10}, {2, 13}, {1, 18}, {0, 25}};
constexpr KeyValue kG8c[] = {{4, 25}, {3, 21}, {2, 17}, {1, 13}, {0, 10}};
constexpr KeyValue kP2[] = {{100, 0}, {75, 0.5f}, {50, 2}, {25, 5}, {0, 10}};
constexpr KeyValue kDrainR[] = {{100, 1300}, {75, 950}, {50, 700}, {25, 500}, {0, 350}};
// Class 0 is the neutral 1.0, not the low end of the scale; it is also what GetConditionClass
// gives for a record with no member.
constexpr KeyValue kCondition[] = {{4, 1.1f}, {3, 1.05f}, {2, 0.95f}, {1, 0.9f}, {0, 1.0f}};
constexpr KeyValue kAptitude[] = {{4, 1.0f}, {3, 1.0f}, {2, 0.95f}, {1, 0.9f}, {0, 0.6f}};

// Parameter number of each affectable index.
constexpr int32_t kAffectableParam[PkbPlayer::kAffectable] = {0,  1,  2,  3,  4,  5,  6,  7,  8,
                                                              9,  10, 11, 12, 13, 14, 15, 16, 17,
                                                              18, 19, 20, 21, 22, 23, 24, 27, 46};

// Parameter 22 is left out although instructions and boosts can change it. Since it sets the drain
// in motion_[35], a tiring player does not drain faster through his own fatigue.
bool FatigueAffected(int32_t i) {
    return i <= 21 || i == 23 || i == 24 || i == 27 || i == 46;
}

// Per instruction row and level, the percentage for each affectable index.
struct InstructionTable {
    int8_t percent[PkbPlayerRecord::kInstructions][7][PkbPlayer::kAffectable] = {};

    InstructionTable() {
        struct Row {
            std::initializer_list<int32_t> step10;
            std::initializer_list<int32_t> step5;
        };
        // The lists hold parameter numbers, not affectable indices. One that is missing from
        // kAffectableParam is dropped without notice, and one in both lists of a row would keep
        // only the step of 5.
        const Row rows[PkbPlayerRecord::kInstructions] = {
            {{2}, {}},
            {{3}, {}},
            {{1}, {}},
            {{}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 19, 23}},
            {{}, {11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 24, 46}},
            {{15, 16, 17, 18}, {}},
            {{22}, {}},
            {{11}, {}},
            {{12}, {}},
            {{}, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                  14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 27, 46}},
            {{46}, {}},
            {{}, {7, 8, 9, 10}},
            {{5}, {}},
            {{0, 19}, {18, 21}},
            {{27}, {}},
            {{24}, {6, 8, 13, 20, 23}},
            {{4}, {}},
        };
        for (int32_t r = 0; r < PkbPlayerRecord::kInstructions; ++r) {
            auto put = [&](std::initializer_list<int32_t> params, int32_t step) {
                for (int32_t p : params) {
                    for (int32_t k = 0; k < PkbPlayer::kAffectable; ++k) {
                        if (kAffectableParam[k] == p) {
                            for (int32_t level = 0; level < 7; ++level) {
                                // Level 3 is neutral: with a step of 10 level 6 gives +30 and
                                // level 0 gives -30, which fits an int8_t.
                                percent[r][level][k] = static_cast<int8_t>((level - 3) * step);
                            }
                        }
                    }
                }
            };
            put(rows[r].step10, 10);
            put(rows[r].step5, 5);
        }
    }
};

const InstructionTable& Instructions() {
    // Built once, on the first call, and shared by all players.
    static const InstructionTable table;
    return table;
}

int32_t ClampInt(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

bool ValidSlot(int32_t slot) {
    return slot >= 0 && slot < PkbPlayerRecord::kEffectSlots;
}

bool ValidColumn(int32_t column) {
    return column >= 0 && column < PkbPlayerRecord::kInstructions;
}

}  // namespace

int32_t PkbStyleExtraMinutes(int32_t value) {
    return value == 1 ? 5 : (value == 2 ? 10 : 0);
}

void PkbPlayer::Bind(const Link& link) {
    // A missing record or clock leaves any earlier binding as it was; the team may be null.
    if (link.record == nullptr || link.clock == nullptr) {
        return;
    }
    record_ = link.record;
    clock_ = link.clock;
    team_ = link.team;
    if (record_->member != nullptr) {
        // Filling both arrays lets GetParam work before the first Recompute. Later changes to the
        // member's parameters reach the record only through another Bind, though GetGrade sees
        // them at once.
        std::memcpy(record_->baseParams, record_->member->params, PkbPlayerRecord::kParams);
        std::memcpy(record_->curParams, record_->member->params, PkbPlayerRecord::kParams);
    }
}

// Many methods use record_ without a test, so nothing that needs a record may be called until the
// next Bind.
void PkbPlayer::Unbind() {
    record_ = nullptr;
    clock_ = nullptr;
}

void PkbPlayer::PrepareName() {
    if (record_ == nullptr) {
        return;
    }
    // Starts as zeros, so a record without a member gets an empty short name rather than the
    // previous one.
    uint16_t name[5] = {};
    if (record_->member != nullptr) {
        sim_short_name(name, reinterpret_cast<const uint16_t*>(GetName()));
    }
    static_assert(sizeof name == sizeof record_->shortName);
    std::memcpy(record_->shortName, name, sizeof name);
    // Drops any rating computed before, so ComputeRating has to follow this call, not precede it.
    rating_ = 0;
}

const char16_t* PkbPlayer::GetName() const {
    return PersonName(record_->member != nullptr ? record_->member->player_id : 0);
}

const char16_t* PkbPlayer::GetShortName() const {
    return reinterpret_cast<const char16_t*>(record_->shortName);
}

// Rates a player in line-up slot 0 to 10 against his entry in the active tactic, and anyone else,
// or a team without a tactic, against the data passed in. The rating stays 0 without a record or
// member, or when the tactic slot is outside 0 to 10.
void PkbPlayer::ComputeRating(const FormationEntry* data) {
    rating_ = 0;
    if (record_ == nullptr || record_->member == nullptr) {
        return;
    }
    const int32_t slot = team_ != nullptr ? team_->GetLineupSlotOfMember(record_->memberSlot) : -1;
    const TacticRecord* tactic = team_ != nullptr ? team_->GetActiveTactic() : nullptr;
    if (slot >= 0 && slot <= 10 && tactic != nullptr) {
        const int32_t entry = team_->GetTacticSlot(slot);
        if (entry < 0 || entry > 10) {
            return;
        }
        rating_ = sim_member_slot_rating(*record_->member, tactic->entries[entry],
                                         sim_rating_weights(), sim_lineup_default_weights());
        return;
    }
    rating_ = sim_member_data_rating(*record_->member, data, sim_rating_weights(),
                                     sim_lineup_default_weights());
}

void PkbPlayer::Recompute() {
    // Parameters come first because RecomputeMotion reads curParams.
    RecomputeParams();
    RecomputeMotion();
}

void PkbPlayer::RecomputeMotionIf(const uint8_t* flag) {
    if (record_ != nullptr && flag != nullptr && *flag != 0) {
        RecomputeMotion();
    }
}

const PlayerMaster* PkbPlayer::Master() const {
    return sim_player_master(record_->member != nullptr ? record_->member->player_id : 0);
}

const uint8_t* PkbPlayer::Extension() const {
    return reinterpret_cast<const uint8_t*>(sim_player_extension(Master()));
}

// Starts from baseParams each time, so repeated calls do not pile up. The order matters: fatigue
// scales the base, instructions scale that result, the style bonus is added, and boosts close part
// of the remaining gap to 100.
void PkbPlayer::RecomputeParams() {
    PkbPlayerRecord& r = *record_;
    // Fatigue.
    const float s = static_cast<float>(static_cast<int32_t>(GetStaminaRatio() * 100.0f));
    // The ratio was cut to a whole percent, so 89.9 counts as 89 and falls in the step of key 80.
    const float factor = Step(kFatigueFactor, s);
    const float size = static_cast<float>(Master()->height_cm) - 176.0f;
    for (int32_t i = 0; i < PkbPlayerRecord::kParams; ++i) {
        if (!FatigueAffected(i)) {
            r.curParams[i] = r.baseParams[i];
            continue;
        }
        float v = static_cast<float>(r.baseParams[i]) * factor;
        // Parameter 20 also gains or loses a point per centimetre of height from 176, after
        // fatigue. Base 70 at a factor of 0.97 and 186 cm gives 67.9 + 10, cut to 77.
        if (i == 20) {
            v += size;
        }
        r.curParams[i] = static_cast<uint8_t>(ClampInt(static_cast<int32_t>(v), 0, 100));
    }
    // Instructions with the slots' modifiers.
    const InstructionTable& table = Instructions();
    for (int32_t row = 0; row < PkbPlayerRecord::kInstructions; ++row) {
        // The stored level and the modifiers of all slots add up before the clamp, so effects can
        // cancel out or overshoot: 3 + 2 + 2 is 7 and counts as 6.
        int32_t level = r.instruction[row];
        for (int32_t slot = 0; slot < PkbPlayerRecord::kEffectSlots; ++slot) {
            level += r.modifiers[slot][row];
        }
        level = ClampInt(level, 0, 6);
        for (int32_t k = 0; k < kAffectable; ++k) {
            const int32_t pct = table.percent[row][level][k];
            if (pct != 0) {
                uint8_t& p = r.curParams[kAffectableParam[k]];
                // Rows compound, each working on the value the last one left and clamped every
                // time, so their order can change the result. From 70, +30 percent gives 91 and a
                // further +15 percent gives 104, held at 100. The division cuts toward zero.
                p = static_cast<uint8_t>(ClampInt(p + p * pct / 100, 0, 100));
            }
        }
    }
    if (HasStyleCode(28)) {
        r.curParams[46] = static_cast<uint8_t>(std::min(r.curParams[46] + 10, 100));
    }
    // Boosts.
    for (int32_t k = 0; k < kAffectable; ++k) {
        // A boost closes b percent of the gap to 100, so it cannot overshoot: 60 with a boost of
        // 50 becomes 80. Zero and negative boosts do nothing.
        const int32_t b = r.boost[k];
        if (b > 0) {
            uint8_t& p = r.curParams[kAffectableParam[k]];
            p = static_cast<uint8_t>(ClampInt(p + (100 - p) * b / 100, 0, 100));
        }
    }
}

// Fills motion_ from the current parameters, grades, position, condition and style codes. It has
// to run again when one of these changes, for instance when the player moves to another line-up
// slot.
void PkbPlayer::RecomputeMotion() {
    auto P = [this](int32_t n) { return static_cast<float>(record_->curParams[n]); };
    auto G = [this](int32_t g) { return static_cast<float>(GetGrade(g)); };
    float* m = motion_;
    const float t = Interp(kStrideTime, P(19));
    // Top speed is 60 / t: parameter 19 at 100 gives t 270 and about 0.222, at 0 it gives t 375
    // and 0.16. GetRunSpeed scales this value.
    m[0] = 0.6f * 100.0f / t;
    motionInt1_ = 273;
    m[1] = 273.0f;
    // Entries 2 and 3 are the share of top speed at the start, 4 and 5 the time to reach all of
    // it, one pair per GetRunSpeed profile. The shares move in steps, the times are interpolated.
    m[2] = Step(kStart0, P(25));
    m[3] = Step(kStart1, P(26));
    m[4] = Interp(kRamp0, P(25));
    m[5] = Interp(kRamp1, P(26));
    m[6] = m[0] * 0.25f;
    m[7] = (420.0f / t) * Step(kTurnRate, P(0));
    const int32_t code = GetPositionCode();
    // The base depends on the position code, and 5 also covers codes outside the ranges below.
    // Grade 9 then scales it from 0.7 to 1.1: code 3 with grade 2 gives 12 * 0.9 = 10.8.
    float c = 5.0f;
    if ((code >= 0 && code <= 2) || (code >= 4 && code <= 6)) {
        c = 10.0f;
    } else if (code == 3) {
        c = 12.0f;
    } else if (code >= 7 && code <= 9) {
        c = 7.5f;
    }
    m[8] = c * std::clamp(0.7f + 0.1f * G(9), 0.7f, 1.1f);
    m[9] = Interp(kG10a, G(10));
    m[10] = Interp(kG10b, G(10));
    m[11] = 1.5f;
    m[12] = Interp(kG9a, G(9));
    m[13] = 1.5f;
    m[14] = Interp(kG9b, G(9));
    m[15] = 2.0f;
    m[16] = Interp(kG11a, G(11));
    m[17] = Interp(kG11b, G(11));
    // Rises with parameter 23 between 30 (0.7) and 90 (1.1) and is flat outside that span; 60
    // gives 0.9. The three copies are read separately by GetKindFactorA and GetKindFactorB.
    const float reach = std::clamp(0.5f + P(23) / 150.0f, 0.7f, 1.1f);
    m[18] = reach;
    m[19] = reach;
    m[20] = reach;
    m[21] = Interp(kG8a, G(8));
    m[22] = Interp(kG8b, G(8));
    m[23] = Interp(kG7a, G(7));
    m[24] = Interp(kG7b, G(7));
    m[25] = Interp(kG1, G(1));
    m[26] = Interp(kG8b, G(8));
    m[27] = Interp(kG10c, G(10));
    m[28] = Interp(kG9c, G(9));
    m[29] = Interp(kG9d, G(9));
    m[30] = Interp(kG9e, G(9));
    m[31] = Interp(kG10d, G(10));
    m[32] = Interp(kG8c, G(8));
    m[33] = m[32];
    // Falls in a straight line from 2 at parameter 0 to 0 at 100; 80 gives 0.4.
    missSpread_ = 2.0f * (100.0f - std::clamp(P(2), 0.0f, 100.0f)) / 100.0f;
    m[34] = Interp(kP2, P(2));
    const float rr = Interp(kDrainR, P(22));
    const float gg = Step(kCondition, static_cast<float>(GetConditionClass()));
    const float hh = Step(kAptitude, static_cast<float>(GetCurrentAptitudeClass()));
    // The tables hold only positive values, so the divisor cannot be zero. Parameter 22 at 50,
    // condition class 2 and aptitude class 1 give 700 * 0.95 * 0.9 = 598.5; a larger divisor means
    // a smaller result.
    m[35] = kFullStamina / (rr * gg * hh);
    if (HasStyleCode(33)) {
        m[35] *= 0.8f;
    }
    // Depends on condition and aptitude but not on parameter 22, and the cut for style code 33
    // does not apply to it.
    m[36] = (0.01f * kFullStamina / 30.0f) / (gg * hh);
}

// A non-zero add builds on the stored modifier, otherwise value replaces it. Either way the result
// is held to -3..3, so 2 plus 2 stores 3. Bad slots or columns are ignored.
void PkbPlayer::SetSlotModifier(int32_t slot, int32_t column, int32_t value, int32_t add) {
    if (!ValidSlot(slot) || !ValidColumn(column)) {
        return;
    }
    int32_t& m = record_->modifiers[slot][column];
    m = ClampInt(add != 0 ? m + value : value, -3, 3);
}

// Removes a bonus from the slot but keeps a penalty; FloorSlotModifier does the reverse.
void PkbPlayer::CapSlotModifier(int32_t slot, int32_t column) {
    if (ValidSlot(slot) && ValidColumn(column)) {
        record_->modifiers[slot][column] = std::min(record_->modifiers[slot][column], 0);
    }
}

void PkbPlayer::FloorSlotModifier(int32_t slot, int32_t column) {
    if (ValidSlot(slot) && ValidColumn(column)) {
        record_->modifiers[slot][column] = std::max(record_->modifiers[slot][column], 0);
    }
}

void PkbPlayer::ClearSlotModifiers(int32_t slot) {
    if (ValidSlot(slot)) {
        std::memset(record_->modifiers[slot], 0, sizeof record_->modifiers[slot]);
    }
}

void PkbPlayer::ClearSlotInts(int32_t slot) {
    if (ValidSlot(slot)) {
        std::memset(record_->slotInts[slot], 0, sizeof record_->slotInts[slot]);
    }
}

void PkbPlayer::ClearSlotWord(int32_t slot) {
    if (ValidSlot(slot)) {
        record_->slotWord[slot] = 0;
    }
}

void PkbPlayer::SetSlotAdjust(int32_t slot, const int8_t* bytes33) {
    if (ValidSlot(slot) && bytes33 != nullptr) {
        // Copies a whole row, so the source must hold at least as many bytes as one slot's adjust
        // row.
        std::memcpy(record_->adjust[slot], bytes33, sizeof record_->adjust[slot]);
    }
}

void PkbPlayer::ClearSlotAdjust(int32_t slot) {
    if (ValidSlot(slot)) {
        std::memset(record_->adjust[slot], 0, sizeof record_->adjust[slot]);
    }
}

int16_t PkbPlayer::SumSlotAdjust(int32_t column) const {
    if (column < 0 || column >= 33) {
        return 0;
    }
    // Summed in 32 bits so that the int8_t entries of several slots cannot wrap.
    int32_t sum = 0;
    for (int32_t slot = 0; slot < PkbPlayerRecord::kEffectSlots; ++slot) {
        sum += record_->adjust[slot][column];
    }
    return static_cast<int16_t>(sum);
}

void PkbPlayer::SetSlotGrades(int32_t slot, const PkbPlayerRecord::Grade& entry) {
    if (ValidSlot(slot)) {
        record_->grades[slot] = entry;
    }
}

void PkbPlayer::ClearSlotGrades(int32_t slot) {
    if (ValidSlot(slot)) {
        // Id 255 marks the slot as empty, as InitForMatch does, and the zero modifiers drop it out
        // of the sum in GetGrade.
        record_->grades[slot] = PkbPlayerRecord::Grade{255, {}, 0};
    }
}

// Wipes all five kinds of data a slot holds. Values already folded into curParams and motion_ stay
// until the next Recompute.
void PkbPlayer::ClearEffectSlot(int32_t slot) {
    ClearSlotModifiers(slot);
    ClearSlotInts(slot);
    ClearSlotWord(slot);
    ClearSlotAdjust(slot);
    ClearSlotGrades(slot);
}

// Leaves the instruction levels and boosts alone, as they do not belong to a slot.
void PkbPlayer::ClearAllEffects() {
    for (int32_t slot = 0; slot < PkbPlayerRecord::kEffectSlots; ++slot) {
        ClearEffectSlot(slot);
    }
    ClearStatus();
}

void PkbPlayer::AddInstruction(int32_t i, int32_t delta) {
    if (ValidColumn(i)) {
        // Levels run from 0 to 6, the range of the percentage table, with 3 neutral.
        record_->instruction[i] = ClampInt(record_->instruction[i] + delta, 0, 6);
    }
}

void PkbPlayer::CapInstruction(int32_t i) {
    if (ValidColumn(i)) {
        // Takes a raised level back to the neutral 3 and leaves a lowered one; FloorInstruction
        // works the other way round.
        record_->instruction[i] = std::min(record_->instruction[i], 3);
    }
}

void PkbPlayer::FloorInstruction(int32_t i) {
    if (ValidColumn(i)) {
        record_->instruction[i] = std::max(record_->instruction[i], 3);
    }
}

// k is an index into kAffectableParam, not a parameter number: 25 boosts parameter 27 and 26
// boosts parameter 46.
void PkbPlayer::SetBoost(int32_t k, int8_t value) {
    if (k >= 0 && k < kAffectable) {
        record_->boost[k] = value;
    }
}

void PkbPlayer::ClearBoosts() {
    std::memset(record_->boost, 0, sizeof record_->boost);
}

void PkbPlayer::AddStamina(float delta) {
    float s = record_->stamina + delta;
    // Written as a negated comparison so that a value that is not a number also ends up at full
    // stamina instead of being stored.
    if (!(s < kFullStamina)) {
        s = kFullStamina;
    } else if (s < 0.0f) {
        s = 0.0f;
    }
    record_->stamina = s;
}

void PkbPlayer::ChargeAction(float cost) {
    ++record_->actionCount;
    // Counts the full cost even when less stamina was left, so the total can exceed what was
    // really taken off.
    record_->staminaSpent += cost;
    AddStamina(-cost);
}

float PkbPlayer::GetFatigueA() const {
    // Uses whole percents like RecomputeParams but interpolates: 37 lies between 50 (3) and 25 (6)
    // and gives 4.56.
    return Interp(kFatigueA, static_cast<float>(static_cast<int32_t>(GetStaminaRatio() * 100.0f)));
}

float PkbPlayer::GetFatigueB() const {
    return Interp(kFatigueB, static_cast<float>(static_cast<int32_t>(GetStaminaRatio() * 100.0f)));
}

float PkbPlayer::GetStaminaCost(int32_t kind) const {
    // Percent of full stamina for kinds 0, 1 and 2; other kinds cost nothing.
    const float k = kind == 0 ? 10.0f : kind == 1 ? 5.0f : kind == 2 ? 2.0f : 0.0f;
    const float f = Step(kCostGrade, static_cast<float>(GetGrade(0)));
    return k * 0.01f * f * kFullStamina;
}

// Kind 0 replaces any running status. Kind 1 with code 6 or 7 ends a status of 3 to 5 by zeroing
// its end time only; the status code itself stays until ClearStatus or a new event.
void PkbPlayer::ApplyStatusEvent(const StatusEvent& event, int32_t minutes) {
    if (event.kind == 0) {
        record_->status = event.code;
        // 1800 time units count as one minute, so 10 minutes plus 5 extra end at 27000.
        record_->statusEnd = static_cast<float>((event.minutes + minutes) * 1800);
    } else if (event.kind == 1 && (event.code == 6 || event.code == 7)) {
        if (record_->status >= 3 && record_->status <= 5) {
            record_->statusEnd = 0.0f;
        }
    }
}

void PkbPlayer::ClearStatus() {
    record_->status = -1;
    record_->statusEnd = 0.0f;
}

int32_t PkbPlayer::GetParam(int32_t i) const {
    // An index out of range reads the nearest parameter instead of failing.
    return record_->curParams[ClampInt(i, 0, PkbPlayerRecord::kParams - 1)];
}

int32_t PkbPlayer::GetAptitude(int32_t position) const {
    // Positions 0 to 12 map to parameters 28 to 40, which fatigue, instructions and boosts leave
    // untouched.
    return (position >= 0 && position <= 12) ? GetParam(28 + position) : 0;
}

int32_t PkbPlayer::GetAptitudeClass(int32_t position) const {
    return sim_value_class4(GetAptitude(position));
}

int32_t PkbPlayer::GetCurrentAptitudeClass() const {
    return GetAptitudeClass(GetPositionCode());
}

// Grades run from 0 to 4. Grade 0 comes from the member alone, while 1 to 11 start from the master
// extension or the member and add the modifiers of every effect slot before the clamp. An unknown
// number gives 0.
int32_t PkbPlayer::GetGrade(int32_t g) const {
    const SquadMember* member = record_->member;
    auto seasonGrade = [member](int32_t param) {
        // Reads the member's own parameters, not curParams, so fatigue and boosts do not move the
        // grade. 79 gives 3; 100 would give 5 and is held at 4.
        return member != nullptr ? std::min(member->params[param] / 20, 4) : 0;
    };
    if (g == 0) {
        return seasonGrade(22);
    }
    if (g < 1 || g > 11) {
        return 0;
    }
    int32_t base = 0;
    if (g <= 7) {
        base = Extension()[16 + g - 1];
    } else if (g == 8) {
        base = seasonGrade(25);
    } else if (g == 9) {
        base = seasonGrade(26);
    } else {
        base = Extension()[23 + g - 10];
    }
    for (const PkbPlayerRecord::Grade& entry : record_->grades) {
        // Modifiers start at grade 1, hence g - 1; grade 0 has none and returned earlier.
        base += entry.modifiers[g - 1];
    }
    return ClampInt(base, 0, 4);
}

int32_t PkbPlayer::GetMasterGrade12() const {
    return Extension()[12];
}

int32_t PkbPlayer::GetMasterGrade13() const {
    return Extension()[13];
}

float PkbPlayer::GetBlendA() const {
    return 0.3f * GetParam(6) + 0.4f * GetParam(20) + 0.3f * GetParam(24);
}

float PkbPlayer::GetBlendB() const {
    return 0.2f * GetParam(13) + 0.4f * GetParam(20) + 0.4f * GetParam(24);
}

const uint8_t* PkbPlayer::PlayStyleRecord() const {
    const int32_t style = GetPlayStyle();
    return style >= 0 ? sim_play_style_master(style) : nullptr;
}

int32_t PkbPlayer::GetPlayStyle() const {
    const SquadMember* member = record_->member;
    // The member has five style places; an index above 4 means no style, and the callers then get
    // a null style record.
    if (member == nullptr || member->play_style_index > 4) {
        return -1;
    }
    return member->play_styles[member->play_style_index];
}

int32_t PkbPlayer::GetPlayStyleWord0() const {
    const uint8_t* style = PlayStyleRecord();
    return style != nullptr ? LeI32(style) : 0;
}

int32_t PkbPlayer::GetPlayStyleWord1() const {
    const uint8_t* style = PlayStyleRecord();
    return style != nullptr ? LeI32(style + 4) : 0;
}

int32_t PkbPlayer::GetStyleCode(int32_t i) const {
    const uint8_t* style = PlayStyleRecord();
    if (style == nullptr) {
        return 0;
    }
    if (i < 0 || i > 4) {
        i = 0;
    }
    // The style record is read as little-endian words: two at the start and five codes from byte
    // 24. An index outside 0 to 4 has been turned into 0 by now.
    return LeI32(style + 24 + 4 * i);
}

bool PkbPlayer::HasStyleCode(int32_t code) const {
    const uint8_t* style = PlayStyleRecord();
    if (style == nullptr) {
        return false;
    }
    for (int32_t i = 0; i < 5; ++i) {
        if (LeI32(style + 24 + 4 * i) == code) {
            return true;
        }
    }
    return false;
}

// Packs the non-zero codes to the front in their stored order and returns how many there are; the
// places after them in out are not written.
int32_t PkbPlayer::ListStyleCodes(int32_t out[5]) const {
    int32_t n = 0;
    const uint8_t* style = PlayStyleRecord();
    for (int32_t i = 0; style != nullptr && i < 5; ++i) {
        const int32_t code = LeI32(style + 24 + 4 * i);
        if (code != 0) {
            out[n++] = code;
        }
    }
    return n;
}

bool PkbPlayer::HasTrait(int32_t code) const {
    return sim_player_has_trait(Master(), code);
}

bool PkbPlayer::HasFullTraits() const {
    return record_->member != nullptr && sim_member_has_full_traits(*record_->member);
}

int32_t PkbPlayer::GetSideCodeFlag() const {
    const int32_t side = LeI32(reinterpret_cast<const uint8_t*>(Master()) + 20);
    return (side == 1 || side == 3) ? 1 : 0;
}

// Kinds 49 to 51 are scaled only here, while 18 to 23 and 26 to 29 are scaled only in
// GetKindFactorB. Any other kind outside the lists gets 1. Needs RecomputeMotion to have run.
float PkbPlayer::GetKindFactorA(int8_t kind) const {
    if ((kind >= 5 && kind <= 12) || kind == 16 || (kind >= 30 && kind <= 32) ||
        (kind >= 49 && kind <= 51)) {
        return motion_[20];
    }
    return 1.0f;
}

void PkbPlayer::ApplyKindFactor(float* outNear, float* outFar, int8_t kind) const {
    if (outNear != nullptr && outFar != nullptr) {
        PkbKickKind::DistanceRange(outNear, outFar, kind, GetKindFactorA(kind));
    }
}

float PkbPlayer::GetKindFactorB(int8_t kind) const {
    if ((kind >= 5 && kind <= 12) || kind == 16 || (kind >= 30 && kind <= 32)) {
        return motion_[19];
    }
    if ((kind >= 18 && kind <= 23) || (kind >= 26 && kind <= 29)) {
        return motion_[18];
    }
    return 1.0f;
}

int32_t PkbPlayer::GetMemberRatings(uint8_t out[6]) const {
    const SquadRecord* squad = team_ != nullptr ? team_->GetSquad() : nullptr;
    return record_->member != nullptr ? sim_member_ratings(out, *record_->member, squad) : 0;
}

// Rates the current parameters at the position now played, so fatigue and effects count;
// GetMemberRatings works from the squad member instead.
int32_t PkbPlayer::GetCurrentRatings(uint8_t out[6]) const {
    const SquadRecord* squad = team_ != nullptr ? team_->GetSquad() : nullptr;
    return sim_player_ratings(out, record_->curParams, GetPositionCode(), squad);
}

void PkbPlayer::GetAbilityChart(uint8_t out[6]) const {
    // Zeroed first so that the chart is defined when there is no record or no member to rate.
    for (int32_t k = 0; k < 6; ++k) {
        out[k] = 0;
    }
    if (record_ != nullptr) {
        GetMemberRatings(out);
    }
}

int32_t PkbPlayer::GetPositionLevel(int32_t position) const {
    return record_ != nullptr && position >= 0 && position <= 12 ? GetAptitudeClass(position) : 0;
}

int32_t PkbPlayer::GetAge() const {
    // Needs a member, as do the other plain member getters below that do not test for one.
    return record_->member->age;
}

int32_t PkbPlayer::GetAgeClass() const {
    return sim_age_class(GetAge());
}

int32_t PkbPlayer::GetMemberByteA() const {
    return record_->member->exp_grade;
}

int32_t PkbPlayer::GetMemberByteB() const {
    return record_->member->shirt_number;
}

int32_t PkbPlayer::GetMemberWordC() const {
    return record_->member->mood;
}

int32_t PkbPlayer::GetConditionClass() const {
    return record_->member != nullptr ? sim_member_condition_class(*record_->member) : 0;
}

int32_t PkbPlayer::GetRegisteredPosition() const {
    return record_->member != nullptr ? record_->member->natural_position : 0;
}

int32_t PkbPlayer::GetRegisteredLine() const {
    return sim_position_line(GetRegisteredPosition());
}

// In the line-up the code comes from the slot, so it follows a change of formation; a player
// outside slots 0 to 10 falls back to his registered position.
int32_t PkbPlayer::GetPositionCode() const {
    if (team_ != nullptr && record_ != nullptr) {
        const int32_t slot = team_->GetLineupSlotOfMember(record_->memberSlot);
        if (slot >= 0 && slot <= 10) {
            return team_->GetSlotPositionCode(slot);
        }
    }
    return GetRegisteredPosition();
}

int32_t PkbPlayer::GetLine() const {
    return sim_position_line(GetPositionCode());
}

int32_t PkbPlayer::GetFlank() const {
    switch (GetPositionCode()) {
        case 0:
        case 3:
        case 6:
        case 9:
        case 12:
            return 1;
        case 2:
        case 5:
        case 8:
        case 11:
            return 2;
        // Catches codes 1, 4, 7 and 10 as well as any code out of range.
        default:
            return 0;
    }
}

int32_t PkbPlayer::GetMatchState() const {
    // Without a member the state is 3, which both readiness checks below reject, so they never
    // reach the counter of a missing record.
    return (record_ != nullptr && record_->member != nullptr) ? record_->member->match_state : 3;
}

void PkbPlayer::SetMatchState(int32_t value) {
    // Written to the squad member itself, not to the match record, so it outlives Unbind.
    record_->member->match_state = value;
}

int32_t PkbPlayer::GetInjuryState() const {
    return record_->member->status;
}

void PkbPlayer::SetInjuryState(int32_t value) {
    record_->member->status = value;
}

int32_t PkbPlayer::GetBookings() const {
    return record_->member->match_bytes[0];
}

bool PkbPlayer::IsSentOff() const {
    return record_->member->match_bytes[1] != 0;
}

// A player already sent off takes no more bookings. The count is read after the new booking is
// added, so the second one marks him as sent off in the same call.
void PkbPlayer::Book() {
    if (IsSentOff()) {
        return;
    }
    sim_member_add_booking(*record_->member);
    if (GetBookings() >= 2) {
        record_->member->match_bytes[1] = 1;
    }
}

void PkbPlayer::SendOff() {
    // The test keeps sim_member_set_sent_off from running again for a player who is already off.
    if (!IsSentOff()) {
        sim_member_set_sent_off(*record_->member);
    }
}

bool PkbPlayer::IsOnPitchReady() const {
    const int32_t state = GetMatchState();
    return (state == 2 || state == 4) && record_->counter <= 0;
}

bool PkbPlayer::IsBenchReady() const {
    return GetMatchState() == 1 && record_->counter <= 0;
}

void PkbPlayer::SetMark(uint8_t byte, int32_t word) {
    record_->markWord = word;
    record_->markByte = byte;
}

bool PkbPlayer::GetConditionFlag18() const {
    return sim_flags_bit18(record_->member->flags);
}

bool PkbPlayer::GetConditionFlag27() const {
    return sim_flags_bit27(record_->member->flags);
}

float PkbPlayer::GetRunSpeed(int32_t profile, float t) const {
    // Profile 0 takes the first start and ramp pair, any other value the second.
    const float b = profile == 0 ? motion_[2] : motion_[3];
    const float a = profile == 0 ? motion_[4] : motion_[5];
    // Without a time to reach it (0 or less) the speed is there at once; 0 / 0 at the start
    // of a play would make every position of the play not a number.
    if (a <= 0.0f)
        return motion_[0];
    // Grows in a straight line from the share b at time 0 to full speed at time a, and the clamp
    // holds it there afterwards. With parameter 25 at 80, b is 0.95 and a is 60, so t 30 gives
    // 0.975. The min and max keep the clamp bounds in order whatever b is.
    const float x = std::clamp(b + (1.0f - b) * t / a, std::min(b, 1.0f), std::max(b, 1.0f));
    return motion_[0] * x;
}
