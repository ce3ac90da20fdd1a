#pragma once
// The plans of a step: for each candidate action the plays chosen for it and the players bound
// to its roles. Header-only, so that the player decisions read it without a link back.
#include <cstdint>

#include "standard/pkb/action/PkbPlanRecords.h"
#include "standard/pkb/action/PkbPlayRecord.h"
#include "standard/pkb/judge/PkbPlayTargets.h"

// The plan indices listed for each side word: a word, then two plan indices.
struct PkbPlanIndexEntry {
    int32_t word;
    int32_t plans[2];
};

// A facing filter of an option: 0 none (the placement's facing is kept), else the action
// system's filter number + 1.
struct PkbFacingFilter {
    int32_t kind;
    int32_t word;
};

struct PkbPlayOption {
    int32_t priority;
    int32_t play;
    int32_t mask;  // bit v allows variant v
    const PkbRoleRef* partner;
    int32_t noTiming;
    PkbFacingFilter filter;
};

struct PkbPlayList {
    static constexpr int32_t kOptions = 16;
    int32_t count;
    PkbPlayOption options[kOptions];
};
