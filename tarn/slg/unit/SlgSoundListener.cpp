/*
 * Chooses between a manual sound listener position and the default one, from the acting unit, the
 * battle state and the camera.
 */
#include "tarn/slg/unit/SlgSoundListener.h"

#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/slg/core/SlgSysState.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitLod.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/sv/layers/WjSound.h"

void SlgPlaceSoundListener() {
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    SlgUnit* acting = g_pSlgSystem && units ? units->GetActingUnit() : nullptr;
    const SlgUnitLodManager* view = SlgUnitLodManager::GetInstance();
    // The -1 stands for no acting unit or no view, and sends the code to the clearing branch
    // below.
    const float distance = acting && view ? view->GetCameraDistance(acting) : -1.0f;
    if (!acting || g_pSlgSystem->GetCurrentNumber() != kSlgStateMove ||
        BmGetActiveBattlePhase() == SlgGetMyInfluence() || distance < 0.0f) {
        WjSoundListener::ClearManualPosition();
        return;
    }
    const SvVector* unit = acting->GetPositionRef();
    SvVector eye;
    SlgGetUnitEye(&eye);
    SvVector toward{eye.x - unit->x, eye.y - unit->y, eye.z - unit->z, 0.0f};
    SvVec3Normalize(&toward, &toward);
    // The eye gives only the direction; the length comes from `distance`, so 40 puts the listener
    // 20 from the unit.
    const float half = distance * 0.5f;
    const SvVector at{unit->x + toward.x * half, unit->y + toward.y * half,
                      unit->z + toward.z * half, 1.0f};
    WjSoundListener::SetManualPosition(&at);
}
