/*
 * Turns slider bytes, ages and positions into small indices and codes through constant tables, and
 * reduces the line-up rules to one result number. Preset numbers, positions and kinds are
 * range-checked before they index a table. No state is kept between calls.
 */
#include "standard/sys/PresetLookups.h"

#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_types.h"

namespace {

const uint8_t kListA[7][3] = {{0xFE, 0xFE, 0xFE}, {1, 2, 4}, {2, 3, 3}, {2, 1, 2},
                              {3, 2, 0},          {2, 3, 1}, {4, 2, 2}};
const uint8_t kListB[7][3] = {{0xFE, 0xFE, 0xFE}, {3, 4, 3}, {2, 2, 3}, {2, 2, 4},
                              {1, 2, 1},          {3, 1, 1}, {1, 0, 0}};
const int32_t kAgeThresholds[10] = {18, 21, 24, 27, 30, 33, 36, 39, 42, 45};
const int32_t kPositionBase[16] = {100, 200, 300, 300, 400, 400, 500, 500,
                                   600, 600, 700, 700, 800, 800, 900, 1000};
const int32_t kKindBase[8] = {2000, 2100, 2200, 2300, 2400, 2500, 2600, 2700};

// Entry 0 is a marker that never matches a setting.
int32_t Find(const uint8_t (&list)[7][3], uint8_t a, uint8_t b, uint8_t c) {
    for (int32_t i = 1; i < 7; ++i) {
        if (list[i][0] == a && list[i][1] == b && list[i][2] == c) {
            return i;
        }
    }
    return 0;
}

}  // namespace

int32_t PresetIndexA(uint8_t b0, uint8_t b1, uint8_t b2) {
    return Find(kListA, b0, b1, b2);
}

// The first list column is compared with byte 4, not byte 3: bytes 3, 4, 5 holding 4, 3, 3 are
// looked up as (3, 4, 3) and give entry 1.
int32_t PresetIndexB(const uint8_t* record) {
    return record != nullptr ? Find(kListB, record[4], record[3], record[5]) : 0;
}

int32_t TacticPresetIndexA(const uint8_t* sliders6) {
    return sliders6 != nullptr ? PresetIndexA(sliders6[0], sliders6[1], sliders6[2]) : 0;
}

int32_t TacticPresetIndexB(const uint8_t* sliders6) {
    return PresetIndexB(sliders6);
}

// Group B values come back in list order, so they belong to slider bytes 4, 3, 5.
const uint8_t* TacticPresetValues(bool groupB, int32_t preset) {
    if (preset < 0 || preset > 6) {
        return nullptr;
    }
    return groupB ? kListB[preset] : kListA[preset];
}

// A threshold belongs to its own band: age 21 gives 1, age 22 gives 2.
int32_t AgeBand(int32_t age) {
    for (int32_t i = 0; i < 10; ++i) {
        if (kAgeThresholds[i] >= age) {
            return i;
        }
    }
    return 10;
}

// Values end at 12, well below the step of 100 between bases, so different bases never share a
// code. Positions 2 and 3 have the same base: value 5 gives 305 for both.
int32_t PositionCode(int32_t position, int32_t value) {
    if (position < 0 || position > 15 || value < 0 || value > 12) {
        return 99999;
    }
    return kPositionBase[position] + value;
}

// The age limit of 44 keeps the band within 0..9. Kind 2 at age 22 gives 2200 + 2 = 2202.
int32_t KindAgeCode(int32_t kind, int32_t age) {
    if (kind < 0 || kind > 7 || age < 16 || age > 44) {
        return 99999;
    }
    return kKindBase[kind] + AgeBand(age);
}

int32_t LineupCheck(const SquadRecord* squad, const uint8_t* optionBytes, const SquadRecord* other,
                    int32_t limit, bool strict) {
    if (squad == nullptr) {
        return 1;
    }
    SimLineupLimits options;
    sim_lineup_options_init(&options, 1);
    if (optionBytes != nullptr) {
        // Must follow the init call, which sets up the whole option record.
        options.bench_size = optionBytes[0];
        options.max_foreign = optionBytes[1];
    }
    if (strict && !sim_lineup_complete(*squad, options)) {
        return 4;
    }
    if (!sim_lineup_keeper_ready(*squad)) {
        return 2;
    }
    if (!sim_lineup_within_foreign_limits(*squad, options)) {
        return 3;
    }
    if (other != nullptr) {
        int32_t outA[11];
        int32_t outB[11];
        if (sim_lineup_changes(outA, outB, *other, *squad) > limit) {
            return 5;
        }
    }
    return 0;
}
