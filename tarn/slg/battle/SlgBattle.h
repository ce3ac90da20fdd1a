#pragma once
// Weapons, behaviour and potentials as the units use them: a unit's behaviour object (motion
// requests and their status), the behaviour system it plays through, and the potential manager.
// Uses nothing of the battle.
#include "tarn/slg/battle/BmBhvMotUnit.h"
#include "tarn/slg/battle/SlgAttackRecord.h"
#include "tarn/slg/battle/SlgBehaviour.h"
#include "tarn/slg/battle/SlgPotentialManager.h"
