/*
 * Draws which special skills fire for a play and applies a skill to its player. ChooseSkill walks
 * the candidate table, resolves each role to a player through the participant list and side map,
 * weighs him with TriggerChance and returns the winning plan. Run takes a skill id and a role and,
 * by mode, sets a boost, takes it back or hands an effect to component 21. The tables and the
 * effect hook are shared by all instances, while the match views are bound to each one.
 */
#include "standard/pkb/judge/PkbSkillSystem.h"

#include <algorithm>

#include "standard/pkb/core/PkbAppLink.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"

namespace {

// Indexed by skill level; a level above 9 uses the last entry.
constexpr float kLevelFactor[10] = {0.0f,  0.01f, 0.2f,  0.3f,  0.37f,
                                    0.45f, 0.55f, 0.67f, 0.82f, 1.0f};
// Indexed by the player's condition word 0..4: word 0 leaves the level factor as it is, 1 halves
// it, 4 raises it by half.
constexpr float kConditionFactor[5] = {1.0f, 0.5f, 0.8f, 1.2f, 1.5f};
// The skill that is always the secondary one, and the one that runs without a role.
constexpr int32_t kRolelessSkill = 28;

PkbSkillTables& Tables() {
    static PkbSkillTables tables = PkbSkillSystem::ShippedTables();
    return tables;
}

PkbSkillEffectHook& EffectHook() {
    static PkbSkillEffectHook hook = nullptr;
    return hook;
}

// A reference is {side, slot}; side -1 marks an empty role and fails here, before sideMap or the
// team is indexed with it.
bool ValidEntry(const int32_t entry[2]) {
    return (entry[0] == 0 || entry[0] == 1) && entry[1] > -1 && entry[1] < 11;
}

}  // namespace

void PkbSkillSystem::SetTables(const PkbSkillTables& tables) {
    Tables() = tables;
}

PkbSkillTables PkbSkillSystem::ShippedTables() {
    return {PkbSkillTable::Shipped(), PkbEffectTable::Shipped(), PkbBoostTable::Shipped()};
}

void PkbSkillSystem::SetEffectHook(PkbSkillEffectHook hook) {
    EffectHook() = hook;
}

const PkbSkillRow* PkbSkillSystem::GetSkill(int32_t skill) {
    return Tables().skills.At(skill);
}

PkbRandom* PkbSkillSystem::Random() const {
    auto* link = dynamic_cast<PkbAppLink*>(GetComponent(0));
    return link != nullptr ? link->GetRandom() : nullptr;
}

PkbPlayer* PkbSkillSystem::PlayerOf(const int32_t entry[2], const int32_t sideMap[2]) const {
    if (!ValidEntry(entry)) {
        return nullptr;
    }
    PkbTeam* team = views_.Team(sideMap[entry[0]]);
    if (team == nullptr || !team->IsBound()) {
        return nullptr;
    }
    PkbPlayer* player = team->GetPlayerBySlot(entry[1]);
    // An empty slot of a bound team falls back to any of its players, so a valid reference can
    // yield a player from another slot.
    return player != nullptr ? player : team->GetAnyPlayer();
}

float PkbSkillSystem::TriggerChance(const PkbSkillRow* skill, const PkbPlayer& player) {
    const int32_t word = player.GetMemberWordC();
    if (skill == nullptr || word < 0 || word > 4) {
        return -1.0f;
    }
    // Level 4 with word 0 gives 0.37, and 0.57 with flag 27 set. Level 9 with word 4 gives 1.5,
    // which the clamp cuts to 1; level 0 with flag 18 gives -0.3 and ends at 0, so -1 stays free
    // to mean "no row".
    float c = kLevelFactor[std::min<int32_t>(skill->level, 9)] * kConditionFactor[word];
    if (player.GetConditionFlag18()) {
        c -= 0.3f;
    }
    if (player.GetConditionFlag27()) {
        c += 0.2f;
    }
    return std::clamp(c, 0.0f, 1.0f);
}

const PkbSkillPlan* PkbSkillSystem::ChooseSkill(int32_t* outPrimary, int32_t* outPrimaryRole,
                                                int32_t* outSecondary, int32_t* outSecondaryRole,
                                                const PkbSkillChoiceRequest& request,
                                                int32_t actingSide) {
    *outPrimary = -1;
    *outPrimaryRole = -1;
    *outSecondary = -1;
    *outSecondaryRole = -1;
    PkbRandom* random = Random();
    if (request.motion < 0 || request.motion >= 1148 || request.list == nullptr ||
        request.candidates == nullptr || random == nullptr) {
        return nullptr;
    }
    int32_t best = 0;
    int32_t chosenSide = -1;
    const PkbSkillPlan* chosen = nullptr;
    for (int32_t block = 0; block < 2; ++block) {
        for (int32_t e = 0; e < 5; ++e) {
            const PkbSkillCandidate& entry = request.candidates[block][e];
            if (entry.used == 0 || entry.role < 0 || entry.role > 7) {
                continue;
            }
            PkbPlayer* player = PlayerOf(request.list[entry.role], request.sideMap);
            if (player == nullptr) {
                continue;
            }
            // A skill id or condition word without a row is no skill.
            const float c = TriggerChance(GetSkill(entry.skill), *player);
            if (c < 0.0f) {
                continue;
            }
            const float w = c * 100.0f;
            // The draw is in hundredths of a percent and the limit is inclusive: at a chance of
            // 0.37 a draw of 3700 fires and 3701 does not.
            const float d = static_cast<float>(random->RandA(10000)) / 100.0f;
            if (!(d <= w)) {
                continue;
            }
            // Ranks the fired candidates by a draw starting at 1, so the first one beats the
            // initial best of 0; on a tie the earlier one stays.
            const int32_t k = static_cast<int32_t>(random->RandA(100)) + 1;
            if (entry.skill == kSecondarySkill) {
                *outSecondary = entry.skill;
                *outSecondaryRole = entry.role;
                // This skill skips the ranking but still supplies the plan, until a later primary
                // replaces it.
                chosen = &entry.plan;
                continue;
            }
            if (k <= best) {
                continue;
            }
            // A primary of the acting side can be replaced by a higher draw of either block. A
            // primary of the other side stays: if it drew 40, later draws of 70 and 50 both land
            // in the secondary, the last one remaining, and best and the plan do not change.
            if (chosenSide == -1 || chosenSide == actingSide) {
                *outPrimary = entry.skill;
                *outPrimaryRole = entry.role;
                best = k;
                chosenSide = block;
                chosen = &entry.plan;
            } else {
                *outSecondary = entry.skill;
                *outSecondaryRole = entry.role;
            }
        }
    }
    // Points into the request's candidate table, so it is valid only as long as that table.
    return chosen;
}

int32_t PkbSkillSystem::Run(int32_t mode, const PkbSkillRequest& request) {
    if (request.list == nullptr || request.motion < 0 || request.motion >= 1148 ||
        request.variant < 0 || request.variant >= 4) {
        return 0;
    }
    if (request.role == -1) {
        return request.skill == kRolelessSkill ? 1 : 0;
    }
    PkbPlayer* player = (request.role >= 0 && request.role <= 7)
                            ? PlayerOf(request.list[request.role], request.sideMap)
                            : nullptr;
    const PkbSkillRow* skill = GetSkill(request.skill);
    // The request counts as run even when there is nobody or nothing to apply it to; 0 is kept for
    // malformed requests.
    if (player == nullptr || skill == nullptr) {
        return 1;
    }
    const PkbSkillTables& t = Tables();
    for (int32_t i = 0; i < skill->effectCount && i < 4; ++i) {
        const PkbEffectRow* effect = t.effects.At(skill->effects[i]);
        if (effect == nullptr || effect->enable == -1 || effect->boostRow == -1) {
            continue;
        }
        const PkbBoostRow* boost = t.boosts.At(effect->boostRow);
        if (mode == 0 && boost != nullptr && boost->boostIndex != -1) {
            // Slot 8 is emptied before the boost is set, so applying a skill again does not start
            // from the slot's earlier modifiers.
            player->ClearSlotModifiers(kSkillSlot);
            player->RecomputeParams();
            player->SetBoost(boost->boostIndex, static_cast<int8_t>(boost->boostPercent));
            player->RecomputeParams();
        } else if (mode == 1 && boost != nullptr && boost->boostIndex != -1) {
            player->ClearSlotModifiers(kSkillSlot);
            player->ClearBoosts();
            player->RecomputeParams();
        } else if (mode == 2) {
            PkbActionRequest action;
            // The action borrows the caller's list and lives for this pass only; a hook that needs
            // either later must copy it.
            action.participants = request.list;
            action.actingIndex = request.role;
            action.motionIds[0] = request.motion;
            action.variants[0] = static_cast<uint8_t>(request.variant);
            PkbComponent* service = GetComponent(21);
            // Without a hook or component 21 the effect is skipped, but the parameters are still
            // recomputed.
            if (EffectHook() != nullptr && service != nullptr) {
                EffectHook()(service, effect->code, kSkillSlot, request.sideMap, action);
            }
            player->RecomputeParams();
        }
    }
    return 1;
}
