/*
 * Keeps the bracket depth, the counters and the list-open flag in file statics; only the depth and
 * stencil clear issues GE commands.
 */
#include "tarn/sv/system/SvEnvServices.h"

#include "platform/ge/Gu.h"

namespace {
int g_depth = 0;
int g_renders = 0;
int g_clears = 0;
int g_listOpen = 0;
}  // namespace

void SvSetFrameListOpen(int open) {
    g_listOpen = open;
}

int SvIsFrameListOpen() {
    return g_listOpen;
}

void SvEnvBegin() {
    ++g_depth;
    ++g_renders;
}

void SvEnvEnd() {
    if (g_depth > 0)
        --g_depth;
}

void SvClearDepthStencil() {
    // Counted before the check, so a request made with no list open counts too.
    ++g_clears;
    if (!g_listOpen)
        return;
    sceGuClearDepth(0);
    sceGuClearStencil(0);
    sceGuClear(GU_DEPTH_BUFFER_BIT | GU_STENCIL_BUFFER_BIT | GU_FAST_CLEAR_BIT);
}

int SvVolumeSetup(void*, uint32_t, uint32_t, int, int) {
    return 1;
}

int SvGetEnvRenderCount() {
    return g_renders;
}

int SvGetDepthClearCount() {
    return g_clears;
}
