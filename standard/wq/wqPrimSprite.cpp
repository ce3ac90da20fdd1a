/*
 * Passes the sprite batch's texture modes on to the screen-space primitives and sends filter and
 * scissor commands straight to the sink.
 */
#include "standard/wq/wqPrimSprite.h"

#include "standard/wq/wqFrame.h"
#include "standard/wq/wqPrim.h"

void wqSetPrimTexMode(int32_t function, int32_t mode, int32_t clampU, int32_t clampV) {
    // The GE's wrap word: 0 repeat, 1 clamp, as the sprite quads keep them.
    wqSetPrimTextureMode(function, mode, clampU != 0 ? 1 : 0, clampV != 0 ? 1 : 0);
}

// Binding in wqBeginPrim applies the texture's own filter, so this has to come afterwards.
void wqSetPrimTexFilter(int32_t linear) {
    if (WqGeSink* sink = wqGetGeSink()) {
        const uint32_t f = linear != 0 ? 1u : 0u;
        sink->Command(0xC6, f | f << 8);
    }
}

void wqSetScissor(int32_t x, int32_t y, int32_t width, int32_t height) {
    WqGeSink* sink = wqGetGeSink();
    if (sink == nullptr || width <= 0 || height <= 0) {
        return;
    }
    // Each corner coordinate is a 10-bit field; a larger value would spill into its neighbour.
    auto clampX = [](int32_t v) {
        return static_cast<uint32_t>(v < 0 ? 0 : (v > 1023 ? 1023 : v));
    };
    sink->Command(0xD4, clampX(x) | clampX(y) << 10);
    sink->Command(0xD5, clampX(x + width - 1) | clampX(y + height - 1) << 10);
}

void wqDisableScissor() {
    wqSetScissor(0, 0, 480, 272);
}
