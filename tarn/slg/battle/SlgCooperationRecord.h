#pragma once
// The cooperation record of the attack in progress: how many units cooperate in it and their
// unit ids (up to three). The attack that gathers cooperating units sets it for its run and
// clears it at its end; the battle interface reads it.
#include <cstdint>

struct SlgCooperationRecord {
    static constexpr int32_t kMaxUnits = 3;

    int32_t count = 0;
    int32_t unitIds[kMaxUnits] = {-1, -1, -1};

    // Entry n (0..2), -1 outside.
    int32_t GetUnitId(int32_t n) const { return n >= 0 && n < kMaxUnits ? unitIds[n] : -1; }

    // The record of the attack in progress, null while none gathers cooperating units. The
    // record stays the caller's.
    static SlgCooperationRecord* GetCurrent();
    static void SetCurrent(SlgCooperationRecord* record);
};
