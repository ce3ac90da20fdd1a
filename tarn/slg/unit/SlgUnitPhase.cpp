// The units' share of a phase start: command points, the move gauges, the effect counters and
// the units' effects.
#include <algorithm>

#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmSlgPlayer.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/core/SlgStates.h"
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
                for (int32_t k = 0; k < 24; ++k)
                    if (m->GetEffectDuration(k) > 0)
                        m->AddEffectDuration(k, -1);
            }
        }
    }
    forEachUnit([](SlgUnit* unit) {
        if (!unit->HasPotentialFlag(7))
            unit->StopUnitEffect();
    });
}

const SlgPhaseUnitHooks kPhaseUnits = {&commandPointSum, &startOfPhase};

}  // namespace

void SlgUnitPhaseLink() {
    SlgSetPhaseUnitHooks(&kPhaseUnits);
}
