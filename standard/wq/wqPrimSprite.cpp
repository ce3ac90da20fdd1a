#include "standard/wq/wqPrimSprite.h"

#include "standard/wq/wqFrame.h"
#include "standard/wq/wqPrim.h"

void wqSetPrimTexMode(int32_t function, int32_t mode, int32_t clampU, int32_t clampV) {
    // The GE's wrap word: 0 repeat, 1 clamp, as the sprite quads keep them.
    wqSetPrimTextureMode(function, mode, clampU != 0 ? 1 : 0, clampV != 0 ? 1 : 0);
}

void wqSetPrimTexFilter(int32_t linear) {
    if (WqGeSink* sink = wqGetGeSink()) {
        const uint32_t f = linear != 0 ? 1u : 0u;
        sink->Command(0xC6, f | f << 8);
    }
}
