#pragma once
// Weapons, behaviour and potentials as the units use them: a unit's behaviour object (motion
// requests and their status), its arms object with six weapon models, and the potential manager.
// Uses nothing of the battle.
#include "tarn/slg/battle/CSlgArmsInterface.h"
#include "tarn/slg/battle/SlgAttackRecord.h"
#include "tarn/slg/battle/SlgBehaviour.h"
#include "tarn/slg/battle/SlgPotentialManager.h"
