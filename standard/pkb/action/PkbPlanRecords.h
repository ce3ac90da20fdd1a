#pragma once
// The plan records a play record keeps: the plays chosen for each candidate action and the
// players' claims. Header-only, so that the play record holds them without a link.
#include <cstdint>

#include "standard/pkb/action/PkbPairs.h"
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
    static constexpr int32_t kPlans = 20;  // one per candidate action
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

// A candidate action as the plays are planned for it: its decision kind 0..17, where it
// happens, its four participants, its target and the role that receives the ball.
struct PkbCandidateAction {
    uint8_t kind;
    PkbPlacement placement;
    PkbRoleRef refs[4];
    PkbTarget target;
    uint8_t receiverRole;
};
