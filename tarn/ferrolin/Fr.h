#pragma once
// The entity and effect node library as far as the framework's containers and effects need it:
// its allocator over a heap the game sets, and the native-data object of "FRDA" chunks.
// Module of tarn_psp; it may use tarn/yq and tarn/sv.
#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/ferrolin/FrNativeData.h"
