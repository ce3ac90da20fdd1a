#pragma once
// Component 18, the special skills: draws which of the listed skill candidates fire for the
// ball holder's play, and applies a fired skill to its player: a parameter boost (taken back by
// the clear mode) in effect slot 8, or an effect handed to the player effect service
// (component 21) through a hook the engine root installs. Reads the skill, effect and boost
// tables; uses the match model's views and the application's random interface.
#include <cstdint>

#include "standard/pkb/core/PkbComponent.h"
#include "standard/pkb/core/PkbRecords.h"
#include "standard/pkb/judge/PkbMatchTables.h"
#include "standard/pkb/judge/PkbPlayTargets.h"
#include "standard/pkb/model/PkbMatchViews.h"

class PkbPlayer;
class PkbRandom;

// A skill candidate's plan: the motion choice of the skill's play (its motion first).
using PkbSkillPlan = PkbMotionChoice;

struct PkbSkillCandidate {
    uint8_t used = 0;
    int32_t skill = -1;
    int8_t role = -1;  // into the action's participant list
    PkbSkillPlan plan{-1, 0, 0, {0, 0, 0}, 0, 255, {0, 0, 0}, 0, {0, 0, 0}, 0.0f};
};

// What ChooseSkill is given: the motion, the participant list, the side-to-team map and the
// candidate table (two sides of five).
struct PkbSkillChoiceRequest {
    int16_t motion = -1;
    const int32_t (*list)[2] = nullptr;
    int32_t sideMap[2] = {0, 1};
    const PkbSkillCandidate (*candidates)[5] = nullptr;
};

// What the three modes of a skill are given.
struct PkbSkillRequest {
    int32_t skill = -1;
    int8_t role = -1;
    const int32_t (*list)[2] = nullptr;  // 8 references {side, slot} by role
    int16_t motion = -1;
    int8_t variant = -1;
    int32_t sideMap[2] = {0, 1};
};

// The tables the skills read; the shipped ones unless a test installs others.
struct PkbSkillTables {
    PkbTableHeader<PkbSkillRow> skills;
    PkbTableHeader<PkbEffectRow> effects;
    PkbTableHeader<PkbBoostRow> boosts;
};

// Hands an effect to component 21 for the players an action request selects.
using PkbSkillEffectHook = void (*)(PkbComponent* effectService, int32_t code, int32_t slot,
                                    const int32_t sides[2], const PkbActionRequest& request);

class PkbSkillSystem : public PkbComponent {
  public:
    static constexpr int32_t kId = 18;
    static constexpr int32_t kSkillSlot = 8;
    // The skill that is only ever the secondary one and is not applied.
    static constexpr int32_t kSecondarySkill = 18;

    static void SetTables(const PkbSkillTables& tables);
    static PkbSkillTables ShippedTables();
    static void SetEffectHook(PkbSkillEffectHook hook);

    void BindMatch(const PkbMatchViews& views) { views_ = views; }

    // The skill's row; null for a skill id outside the table.
    static const PkbSkillRow* GetSkill(int32_t skill);
    // The plan of the chosen candidate (null when none fired or the request is incomplete),
    // with the primary and secondary skill ids and roles (-1 none).
    const PkbSkillPlan* ChooseSkill(int32_t* outPrimary, int32_t* outPrimaryRole,
                                    int32_t* outSecondary, int32_t* outSecondaryRole,
                                    const PkbSkillChoiceRequest& request, int32_t actingSide);
    // 1 when the skill ran, 0 when the request is refused.
    int32_t ApplySkill(const PkbSkillRequest& request) { return Run(0, request); }
    int32_t ClearSkill(const PkbSkillRequest& request) { return Run(1, request); }
    int32_t ApplySkillEffect(const PkbSkillRequest& request) { return Run(2, request); }
    // The trigger chance of a skill for a player, 0..1; -1 when the skill or the player's
    // condition word has no row.
    static float TriggerChance(const PkbSkillRow* skill, const PkbPlayer& player);
    void OnTeamStep() {}
    // A player handed over at match set-up; nothing is kept.
    void AddPlayer(PkbPlayer* player) { (void)player; }

  private:
    int32_t Run(int32_t mode, const PkbSkillRequest& request);
    PkbPlayer* PlayerOf(const int32_t entry[2], const int32_t sideMap[2]) const;
    PkbRandom* Random() const;

    PkbMatchViews views_;
};
