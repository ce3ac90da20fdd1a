/*
 * Turns a raw block of words into at most 50 records with sums, then picks the scale that the bars
 * are measured against. SetRecords decodes the block first and hands the result to ChooseScale, so
 * records, count and scale belong to the same block. ChooseScale and Digits touch no members and
 * can be called on their own.
 */
#include "standard/menu/info/ManagementGraphRecords.h"

#include <cstring>

namespace {

constexpr uint32_t kScalesA[10] = {10000,   100000,  300000,  500000,  1000000,
                                   1500000, 2000000, 3000000, 4000000, 5000000};

// Unsigned subtraction keeps the lowest int32_t defined: -2147483648 gives 2147483648, which a
// signed negation could not hold.
uint32_t Magnitude(int32_t v) {
    return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
}

// The first of the steps that exceeds the value, else the last.
uint32_t Exceeding(uint32_t value, const uint32_t* steps, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        if (steps[i] > value) {
            return steps[i];
        }
    }
    // A value equal to a step moves past it, so 300000 in kScalesA gives 500000; from 5000000
    // upwards the last step stays.
    return steps[n - 1];
}

}  // namespace

uint32_t ManagementGraphRecords::ChooseScale(ManagementGraphKind kind,
                                             const ManagementGraphRecord* records, int32_t count) {
    if (kind == ManagementGraphKind::kC) {
        return 32;
    }
    uint32_t largest = 0;
    for (int32_t i = 0; i < count; ++i) {
        const ManagementGraphRecord& r = records[i];
        uint32_t v = 0;
        switch (kind) {
            // Value 2 counts by its size: -700000 weighs as 700000 and can lead to scale 1000000.
            case ManagementGraphKind::kA: {
                const uint32_t a = static_cast<uint32_t>(r.value1);
                const uint32_t b = Magnitude(r.value2);
                v = a > b ? a : b;
                break;
            }
            case ManagementGraphKind::kB:
                v = static_cast<uint32_t>(r.value1);
                break;
            default:
                v = static_cast<uint32_t>(r.sum);
                break;
        }
        largest = v > largest ? v : largest;
    }
    if (kind == ManagementGraphKind::kA) {
        return Exceeding(largest, kScalesA, 10);
    }
    // Steps of 10000 up to 100000: 25000 gives 30000, and an empty list gives 10000.
    uint32_t steps[10];
    for (int32_t i = 0; i < 10; ++i) {
        steps[i] = 10000u * static_cast<uint32_t>(i + 1);
    }
    return Exceeding(largest, steps, 10);
}

void ManagementGraphRecords::SetRecords(ManagementGraphKind kind, const int32_t* block) {
    kind_ = kind;
    const int32_t words = kind == ManagementGraphKind::kB ? 2 : 3;
    std::memset(records_, 0, sizeof records_);
    // The count sits behind all 50 slots, used or not: word 100 for kB, word 150 for the others.
    int32_t count = block[kMaxRecords * words];
    count_ = count < 0 ? 0 : count > kMaxRecords ? kMaxRecords : count;
    for (int32_t i = 0; i < count_; ++i) {
        const int32_t* w = block + i * words;
        ManagementGraphRecord& r = records_[i];
        r.label = w[0];
        r.value1 = w[1];
        r.value2 = words == 3 ? w[2] : 0;
        // The sum wraps as the 32-bit words do.
        r.sum =
            static_cast<int32_t>(static_cast<uint32_t>(r.value1) + static_cast<uint32_t>(r.value2));
    }
    scale_ = ChooseScale(kind, records_, count_);
}

int32_t ManagementGraphRecords::Digits(uint32_t value, int32_t max, int32_t out[10]) {
    int32_t n = 0;
    // Testing after the body gives 0 its one digit; 1234 with max 3 writes 4, 3, 2.
    do {
        out[n++] = static_cast<int32_t>(value % 10);
        value /= 10;
    } while (value != 0 && n < max && n < 10);
    return n;
}
