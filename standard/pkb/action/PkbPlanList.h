#pragma once
// The plans of a step: for each candidate action the plays chosen for it and the players bound
// to its roles. Header-only, so that the player decisions read it without a link back.
#include <cstdint>

#include "standard/pkb/action/PkbPlayRecord.h"
#include "standard/pkb/judge/PkbPlayTargets.h"

// A chosen play: play 0..55 (255 none), its variant (255 none) and where it starts.
struct PkbPlayChoice {
    uint8_t play;
    uint8_t variant;
    uint8_t pad[2];
    PkbPlacement placement;
};

struct PkbPlan {
    int32_t value;  // the candidate's number in the candidate list
    PkbPlayChoice first;
    PkbPlayChoice second;
    PkbRoleRef participants[4];
    PkbTarget target;
    PkbPair receiver;
};
inline constexpr PkbPlayChoice kPkbNoPlayChoice{255, 255, {0, 0}, {{0, 0, 0}, 0, 255}};
inline constexpr PkbPlan kPkbEmptyPlan{0,
                                       kPkbNoPlayChoice,
                                       kPkbNoPlayChoice,
                                       {kPkbNoRole, kPkbNoRole, kPkbNoRole, kPkbNoRole},
                                       kPkbNoTarget,
                                       kPkbNoPair};

// The frame's plans, one per candidate, and the index of the plan in progress.
struct PkbPlanList {
    static constexpr int32_t kPlans = PkbPlayRecord::kCandidates;
    int32_t current;
    int32_t count;
    PkbPlan plans[kPlans];

    // Null for an index outside the list.
    const PkbPlan* At(int32_t i) const {
        return (i >= 0 && i < count && i < kPlans) ? &plans[i] : nullptr;
    }
};

// A player's claim by a plan: claimable flag, plan number (-1 released; 0 the chosen plan),
// role (255 released) and his busy time (once chosen, the frame at which he is free). A player
// who has a part in another plan also names the plan-index entry (side word 0/1) and the
// variant of that part (below 4); -1 none.
struct PkbClaim {
    uint8_t claimable;
    int32_t plan;
    uint8_t role;
    float busy;
    int32_t sideWord = -1;
    int32_t variantWord = -1;
};

// The plan indices listed for each side word: a word, then two plan indices.
struct PkbPlanIndexEntry {
    int32_t word;
    int32_t plans[2];
};

// A candidate action as the plays are planned for it: its decision kind 0..17, where it
// happens, its four participants, its target and the role that receives the ball.
struct PkbCandidateAction {
    uint8_t kind;
    PkbPlacement placement;
    PkbRoleRef refs[4];
    PkbTarget target;
    uint8_t receiverRole;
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
