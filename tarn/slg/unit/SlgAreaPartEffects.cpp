/*
 * Refreshes the flags of the five battle areas for the current turn, then lets the custom parts of
 * living vehicles clear some of them. It only ever writes zeros, so several vehicles with the same
 * parts have the same effect as one.
 */
#include "tarn/slg/unit/SlgAreaPartEffects.h"

#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmVehicleParts.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"

void SlgRefreshAreaPartEffects() {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    const BmSlgSave* save = slg ? slg->GetSlice() : nullptr;
    const int32_t turn = save ? save->turnNumber : 0;
    // Runs before the unit loop, so that the clears land on top of the updated flags.
    for (int8_t a = 0; a < 5; ++a)
        if (BmBattleArea* area = BmGetBattleArea(a))
            area->UpdateFlags(turn);
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    for (int32_t i = 0; units && i < units->GetCount(); ++i) {
        SlgUnit* u = units->GetUnit(i);
        const BmUnitLink* link = u ? u->GetLink() : nullptr;
        if (!link || !link->IsVehicle() || !u->member || u->GetHp() <= 0 ||
            !(u->member->GetSaveStatus() & 1u) || !u->member->IsVehicle())
            continue;
        const BmVehicleBuild* build = u->member->Vehicle().GetCustom();
        BmBattleArea* area = BmGetBattleArea(u->member->GetBattleAreaIndex());
        const int32_t own = u->GetBattlePhase();
        if (!build || !area || own < 0 || own > 1)
            continue;
        // The parts' value names the flag; the area holds eight, one copy per influence.
        const int32_t v = build->GetCustomValue();
        if (v < 0 || v > 7)
            continue;
        // Value 7 clears both sides' copies, 4 the other side's and the rest the unit's own: in
        // phase 0, value 4 clears flags[4][1] and value 2 clears flags[2][0].
        if (v == 7) {
            area->flags[v][0] = area->flags[v][1] = 0;
        } else {
            area->flags[v][v == 4 ? 1 - own : own] = 0;
        }
    }
}
