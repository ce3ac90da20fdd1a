#pragma once
// The screen the GE benchmarks draw to: a fresh arena and GE, and the list commands that aim a
// frame at the 480 x 272 screen (colour buffer at the start of VRAM, a depth buffer, the
// centred offset and viewport, the far-to-near depth range and the screen's scissor).
#include <cstdint>

#include "platform/ge/Ge.h"
#include "platform/ge/Gu.h"
#include "platform/mem/GuestMemory.h"

namespace gebench {

// An empty arena, a reset GE and the GU library started.
inline void freshGe() {
    guest::clearArena();
    host::resetGe();
    sceGuInit();
}

// The colour buffer in `pixelFormat` at VRAM's start and the depth buffer at `depthBuffer`
// (a VRAM offset), both 512 pixels a line.
inline void screenBuffers(int pixelFormat = GU_PSM_8888, uintptr_t depthBuffer = 0x110000) {
    sceGuDrawBuffer(pixelFormat, nullptr, 512);
    sceGuDepthBuffer(reinterpret_cast<void*>(depthBuffer), 512);
    sceGuOffset(2048 - 240, 2048 - 136);
    sceGuViewport(2048, 2048, 480, 272);
    sceGuDepthRange(65535, 0);
    sceGuScissor(0, 0, 480, 272);
    sceGuEnable(GU_SCISSOR_TEST);
}

// The screen's buffers, the nearer-or-equal depth test on, colour and depth cleared.
inline void clearedDepthScreen(uint32_t colour) {
    screenBuffers();
    sceGuDepthFunc(GU_GEQUAL);
    sceGuEnable(GU_DEPTH_TEST);
    sceGuClearColor(colour);
    sceGuClearDepth(0);
    sceGuClear(GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT);
}

}  // namespace gebench
