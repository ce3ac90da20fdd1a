#pragma once
// The Tavira framework runtime of tarn_psp: the run loop, the task tree and its phase walks,
// the system heap and boot process table, units and messages, processes and the process
// manager, the game pad, the HSL data cursor, the collision geometry helpers, the environment
// server and the debug draw helpers. Module of tarn_psp; it may use tarn/yq (with its sound
// layer), tarn/sv (with its object layer) and the host layer.
#include "tarn/framework/BmPad.h"
#include "tarn/framework/Framework.h"
#include "tarn/framework/HslCursor.h"
#include "tarn/framework/KdCollisionGeometry.h"
#include "tarn/framework/KdMessage.h"
#include "tarn/framework/KdProcess.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/KdUnit.h"
#include "tarn/framework/MessageServer.h"
#include "tarn/framework/Task.h"
#include "tarn/framework/TaskSystem.h"
