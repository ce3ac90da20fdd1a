#pragma once
// Where the 22 line-up slots and the ball are, for the in-match interface: one entry per pitch
// end and line-up slot, so the picture keeps its orientation when the ends change.
#include <cstdint>

#include "standard/pkb/model/PkbMatchRecords.h"

class PkbPitch;

class PkbPositionSnapshot {
  public:
    struct Entry {
        uint8_t active;
        uint8_t pad[3];
        float position[3];
        int32_t facing;
        float bodyValue;
        int32_t state;
    };

    PkbPositionSnapshot() = default;
    virtual ~PkbPositionSnapshot() = default;

    // ref = {end 0..1, slot 0..10}; null outside.
    Entry* GetEntry(const int32_t ref[2]) {
        if ((ref[0] != 0 && ref[0] != 1) || ref[1] < 0 || ref[1] > 10) {
            return nullptr;
        }
        return &entries[ref[0]][ref[1]];
    }
    void BindHook() {}
    void ResetHook() {}
    void StartHook(const PkbPitch* pitch) { (void)pitch; }
    void EndHook() {}

    int32_t word = 0;
    Entry entries[2][11] = {};
    float ballPosition[3] = {};
    float ballVelocity[3] = {};
    int32_t ballBlock[PkbBallRecord::kBlockWords] = {};
};
