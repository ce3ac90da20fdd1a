#pragma once
// The entity and effect node library as far as the framework's containers and effects need it:
// its allocator over a heap the game sets, the native-data object of "FRDA" chunks, effect data
// and effect nodes. Module of tarn_psp; it may use tarn/yq and tarn/sv.
#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/ferrolin/FrEffectData.h"
#include "tarn/ferrolin/FrEffectNode.h"
#include "tarn/ferrolin/FrNativeData.h"
