/*
 * Fills two raw tables of the world from small pure functions of promotion, plan and level, so
 * other code can call the same functions to learn what a table entry holds.
 */
#include "tools/simtables/PromotionTables.h"

#include <cstring>
#include <vector>

namespace simtables {

namespace {

void put32(std::vector<uint8_t>& row, size_t at, int32_t v) {
    std::memcpy(row.data() + at, &v, 4);
}

}  // namespace

int samplePromotionCategory(int promotion) {
    return promotion <= 0 ? 0 : 1 + promotion % 5;
}

// Promotion 8 takes entry 2, venue kind 1; multiples of 6 take entry 0, the same 0 as the empty
// row.
int samplePromotionVenue(int promotion) {
    return promotion <= 0 ? 0 : kPromotionVenues[promotion % 6];
}

bool samplePromotionNeedsPlayer(int promotion) {
    return promotion > 0 && promotion % 4 == 1;
}

int samplePlanCost(int plan, int level) {
    return plan <= 0 ? 0 : 10 * plan + 5 * level;
}

// Plan 2 at level 1 stocks promotion 6 (remainder 1) with 2 and promotion 7 (remainder 2) with 0.
// Plan 5 stocks every promotion.
int samplePlanStock(int plan, int level, int promotion) {
    return plan > 0 && promotion > 0 && promotion % 5 < plan ? level + 1 : 0;
}

void addPromotionTables(World& w) {
    RawTable master{56, {}};
    for (int i = 0; i < 65; ++i) {
        std::vector<uint8_t> row(56, 0);
        if (i > 0) {
            put32(row, 0, i);
            put32(row, 4, samplePromotionCategory(i));
            row[8] = 1;
            row[13] = samplePromotionNeedsPlayer(i) ? 1 : 0;
            put32(row, 16, samplePromotionVenue(i));
        }
        master.rows.push_back(row);
    }
    w.raw[38] = master;
    // The table's bytes: its count word, six rows of offsets (72 bytes), then 18 lists of 66
    // bytes; offsets count from the table start.
    constexpr int kLists = 4 + 6 * 12;
    std::vector<uint8_t> bytes(6 * 12, 0);
    for (int p = 0; p < 6; ++p) {
        for (int l = 0; l < 3; ++l) {
            // The buffer leaves out the count word, but the offsets include it: plan 1, level 2
            // stores 76 + 66 * 5 = 406, and its list begins at buffer byte 402.
            put32(bytes, static_cast<size_t>(12 * p + 4 * l), kLists + 66 * (3 * p + l));
        }
    }
    for (int p = 0; p < 6; ++p) {
        for (int l = 0; l < 3; ++l) {
            bytes.push_back(static_cast<uint8_t>(samplePlanCost(p, l)));
            for (int i = 0; i < 65; ++i) {
                bytes.push_back(static_cast<uint8_t>(samplePlanStock(p, l, i)));
            }
        }
    }
    // Rounds up to whole 12-byte rows so the slicing below stays inside the buffer; 72 + 18 * 66 =
    // 1260 bytes already make exactly 105.
    bytes.resize((bytes.size() + 11) / 12 * 12, 0);
    RawTable plans{12, {}};
    for (size_t at = 0; at < bytes.size(); at += 12) {
        plans.rows.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                bytes.begin() + static_cast<std::ptrdiff_t>(at + 12));
    }
    w.raw[92] = plans;
}

}  // namespace simtables
