// The units' share of a phase start: command points, the move gauges, the effect counters and
// the units' effects; and the map's: its turn and phase messages, the areas' part effects, the
// order manager's phase reset, a unit's action start; and the interception manager that MOVE
// switches.
#include <algorithm>

#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmSlgPlayer.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/core/SlgStates.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/SysStateMove.h"
#include "tarn/slg/map/SlgInterceptManager.h"
#include "tarn/slg/map/SlgMapScene.h"
#include "tarn/slg/map/SlgOrderManager.h"
#include "tarn/slg/unit/SlgAreaPartEffects.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"

namespace {

template <class F>
void forEachUnit(F f) {
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    for (int32_t i = 0; units && i < units->GetCount(); ++i)
        if (SlgUnit* unit = units->GetUnit(i); unit && unit->member)
            f(unit);
}

// The leader's point and a vehicle's parts of the influence's members still in the battle.
int32_t commandPointSum(int32_t influence) {
    int32_t sum = 0;
    forEachUnit([&](SlgUnit* unit) {
        if (unit->GetBattlePhase() == influence && !(unit->GetStatusWord() & kSlgStatusDefeated))
            sum += unit->member->GetHavingCp();
    });
    return sum;
}

void startOfPhase(int32_t influence) {
    forEachUnit([&](SlgUnit* unit) {
        if (unit->GetBattlePhase() == influence)
            unit->member->ClearPotentialCounts();
    });
    // Every unit of the battle starts the phase with its full move gauge.
    forEachUnit([](SlgUnit* unit) {
        BmMember* m = unit->member;
        m->SetRemainingMove(std::clamp(m->GetMoveRange(), 0.0f, m->GetMoveBase()));
    });
    // The timed effects of every member in play run one phase down.
    if (BmSlgGameInfo* slg = BmGetSlgGameInfo()) {
        for (BmSlgPlayer* player : slg->activePlayers) {
            if (!player || !player->IsInUse())
                continue;
            BmMemberList& list = player->GetMemberList();
            for (int32_t i = 0; i < list.GetCapacity(); ++i) {
                BmMember* m = list.GetMember(i);
                if (!m || !m->IsInUse())
                    continue;
                // An effect that runs out leaves the member's values to be computed again.
                for (int32_t k = 0; k < 24; ++k) {
                    if (m->GetEffectDuration(k) <= 0)
                        continue;
                    m->AddEffectDuration(k, -1);
                    if (m->GetEffectDuration(k) == 0)
                        m->ResetHp(false, false, false);
                }
            }
        }
    }
    forEachUnit([](SlgUnit* unit) {
        if (!unit->HasPotentialFlag(7))
            unit->StopUnitEffect();
    });
}

// A leading character (job 0) before a leading vehicle (category 0) before the others; then
// the lower character or vehicle id.
int32_t openingPriority(const BmMember* m) {
    if (m->IsCharacter())
        return (m->GetJobKind() == 0 ? 2000 : 0) + 248 - m->GetCharId();
    return (m->GetCategory() == 0 ? 1000 : 0) + 78 - m->GetVehicleId();
}

int openingFocus(int32_t influence, int32_t area, float* x, float* y, float* z) {
    SlgUnit* best = nullptr;
    int32_t bestPriority = 0;
    forEachUnit([&](SlgUnit* unit) {
        if (unit->GetBattlePhase() != influence || unit->GetHp() <= 0 ||
            unit->member->GetBattleAreaIndex() != area)
            return;
        const int32_t p = openingPriority(unit->member);
        if (!best || p >= bestPriority) {
            best = unit;
            bestPriority = p;
        }
    });
    if (!best)
        return 0;
    const SvVector& at = *best->GetPositionRef();
    *x = at.x;
    *y = at.y;
    *z = at.z;
    return 1;
}

// The local side sees its own units, the fallen and what it has discovered.
int acceptPhase(int32_t influence) {
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    if (!units)
        return 1;
    if (!units->BeginInfluencePhase(influence))
        return 0;
    units->ApplyFogOfWar(SlgGetMyInfluence());
    return 1;
}

void endAllOperations() {
    if (SlgUnitSystem* units = SlgUnitSystem::GetInstance())
        units->EndAllOperations();
}

const SlgPhaseUnitHooks kPhaseUnits = {&commandPointSum, &startOfPhase, &openingFocus, &acceptPhase,
                                       &endAllOperations};

int mapBusy() {
    const SlgMapScene* scene = SlgMapScene::GetInstance();
    return scene && scene->IsBusy();
}

void turnBegin(int32_t turn) {
    if (SlgMapScene* scene = SlgMapScene::GetInstance())
        scene->ExecAtTurnBegin(turn);
}

void phaseBegin(int32_t side) {
    if (SlgMapScene* scene = SlgMapScene::GetInstance())
        scene->ExecAtPhaseBegin(side);
}

void actionBegin() {
    if (SlgMapScene* scene = SlgMapScene::GetInstance())
        scene->ExecAtAmodeBegin();
}

void resetOrders() {
    if (SlgOrderManager* orders = SlgOrderManager::GetInstance())
        orders->ResetPhase();
}

// MOVE switches the interception manager for the acting unit.
SlgInterceptManager* interceptor() {
    return SlgInterceptManager::GetInstance();
}

const SlgMoveInterceptHooks kIntercept = {
    [] { return interceptor() && (interceptor()->flags & SlgInterceptManager::kActive) ? 1 : 0; },
    [] {
        if (interceptor())
            interceptor()->Rebuild();
    },
    [] {
        if (interceptor())
            interceptor()->End(0);
    },
    [] {
        if (interceptor())
            interceptor()->End(1);
    },
};

const SlgPhaseMapHooks kPhaseMap = {
    &mapBusy, &turnBegin, &phaseBegin, &SlgRefreshAreaPartEffects, &resetOrders, &actionBegin};

}  // namespace

void SlgUnitPhaseLink() {
    SlgSetPhaseUnitHooks(&kPhaseUnits);
    SlgSetPhaseMapHooks(&kPhaseMap);
    SlgSetMoveInterceptHooks(&kIntercept);
}
