#pragma once
// The Tavira framework runtime of tarn_psp: the task tree and its phase walks, the HSL data
// cursor, and the collision geometry helpers.
// Module of tarn_psp; it may use tarn/yq, tarn/sv and the host layer.
#include "tarn/framework/HslCursor.h"
#include "tarn/framework/KdCollisionGeometry.h"
#include "tarn/framework/Task.h"
#include "tarn/framework/TaskSystem.h"
