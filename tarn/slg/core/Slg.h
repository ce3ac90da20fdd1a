#pragma once
// The battle core: the "Slg Part" process and its battle system (SlgSystem), the system states
// with their factory and requests, the per-player control flags and the BOOT, END_UNIT_ACTION,
// END_PHASE and END_BATTLE states. Uses tarn/gameinfo, tarn/framework, tarn/yq, the text server
// (tarn/script/text, for the battle's text pack) and the debug menu's value type (tarn/vok).
// The units (tarn/slg/unit) install their frame step. The battle
// interface and the battle debug menu sit above it: they link this folder and install
// SlgInterfaceHooks; the script server installs the event-script query the same way.
#include "tarn/slg/core/SlgControl.h"
#include "tarn/slg/core/SlgPartProcess.h"
#include "tarn/slg/core/SlgSysRequest.h"
#include "tarn/slg/core/SlgSysState.h"
#include "tarn/slg/core/SlgSystem.h"

// Registers "Slg Part" and "Slg Part matching" and installs the framework's pre-walk step.
void SlgCoreLink();
