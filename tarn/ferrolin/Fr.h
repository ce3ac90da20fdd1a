#pragma once
// The entity and effect node library as far as the framework's containers and effects need it:
// its allocator over a heap the game sets, the native-data object of "FRDA" chunks, effect data,
// effect nodes, and the node base, node factory and class catalog. Module of tarn_psp; it may
// use tarn/yq, tarn/sv and platform/mem.
#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/ferrolin/FrEffectData.h"
#include "tarn/ferrolin/FrEffectNode.h"
#include "tarn/ferrolin/FrNativeData.h"
#include "tarn/ferrolin/FrNode.h"
