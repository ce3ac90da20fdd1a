#pragma once
// Aiming and attack of the battle: the trajectory manager (muzzle, lob distance and ballistic
// record, the confirmed aim), the aim geometry every aiming user shares, the aim controller,
// targeting and line of fire, the ATTACK state and the unit-action states around it. Sits
// above the battle core and the units (tarn/slg/core, tarn/slg/unit) and uses the map, effect
// and battle folders through their calls.
#include "tarn/slg/core/aim/SlgAimControl.h"
#include "tarn/slg/core/aim/SlgAimGeometry.h"
#include "tarn/slg/core/aim/SlgAimTargeting.h"
#include "tarn/slg/core/aim/SlgSysStateAttack.h"
#include "tarn/slg/core/aim/SlgSysStateInterceptCamera.h"
#include "tarn/slg/core/aim/SlgSysStateSide.h"
#include "tarn/slg/core/aim/SlgTrajectoryManager.h"

// Installs the aim servers into the battle BOOT.
void SlgAimLink();
