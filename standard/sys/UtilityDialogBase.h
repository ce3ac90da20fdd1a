#pragma once
// The common block the game fills for every system utility it starts: the parameter block's
// size, language 0, the enter button and the priorities of the utility's own threads.
#include <cstdint>

#include "platform/utility/UtilityCommon.h"

inline void UtilityDialogBase(pspUtilityDialogCommon& base, uint32_t size, int32_t buttonSwap = 0) {
    base.size = size;
    base.language = 0;
    base.buttonSwap = buttonSwap;
    base.graphicsThread = 17;
    base.accessThread = 19;
    base.fontThread = 18;
    base.soundThread = 16;
}
