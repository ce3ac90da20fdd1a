#pragma once
// Weapons, damage, behaviour and potentials as the units use them: a unit's behaviour object
// (motion requests and their status), the behaviour system it plays through, the potential
// manager, the attack server with its attacks and shots, the damage calculation and the damage
// manager, the co-operative attack candidates and the random draw bag. Uses the game tables
// (tarn/gameinfo), the network layer (tarn/slg/core/network) and the scouting (tarn/slg/ai);
// what it needs of the units, the collision server, the effects, the interface and the scripts
// comes through the hooks of SlgDamageUnit.h, SlgLineOfFire.h, SlgAttackServer.h and
// SlgAttackKindHooks.h.
#include "tarn/slg/battle/BmBhvMotUnit.h"
#include "tarn/slg/battle/SlgAttackRecord.h"
#include "tarn/slg/battle/SlgAttackServer.h"
#include "tarn/slg/battle/SlgBehaviour.h"
#include "tarn/slg/battle/SlgDamageManager.h"
#include "tarn/slg/battle/SlgPotentialManager.h"
#include "tarn/slg/battle/SlgRandomBag.h"
