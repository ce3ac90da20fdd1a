#pragma once
// The battle's units: the unit-state base and its thirteen states, the battle unit with its
// messages, links, contacts, checks, parameter overlay and screen projection, and the unit
// table the battle finds units in. Uses the battle core, map, AI, effects and the weapons and
// behaviour folder; the battle core does not use it.
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitClasses.h"
#include "tarn/slg/unit/SlgUnitHooks.h"
#include "tarn/slg/unit/SlgUnitInitialPlacement.h"
#include "tarn/slg/unit/SlgUnitLod.h"
#include "tarn/slg/unit/SlgUnitMessage.h"
#include "tarn/slg/unit/SlgUnitParamDisplay.h"
#include "tarn/slg/unit/SlgUnitState.h"
#include "tarn/slg/unit/SlgUnitStates.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/slg/unit/SvProjectToScreen.h"
