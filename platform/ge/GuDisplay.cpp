// Display and buffer swaps of the command-list library (the calls that reach the display).
#include "platform/display/Display.h"
#include "platform/ge/GeCommands.h"
#include "platform/ge/Gu.h"
#include "platform/ge/GuInternal.h"
#include "platform/mem/GuestMemory.h"

using namespace ge;

namespace {
// Passes the display buffer on as a host address built from its VRAM offset. With the display off
// it passes null instead, but the stride and pixel format still go along.
void showDisplayBuffer() {
    gu::Context& c = gu::ctx();
    void* top = c.displayOn ? guest::toHost(guest::kVramBase + c.dispBuffer) : nullptr;
    sceDisplaySetFrameBuf(top, c.dispStride, c.psm, PSP_DISPLAY_SETBUF_NEXTFRAME);
}
}  // namespace

void sceGuDispBuffer(int width, int height, const void* dispbp, int dispbw) {
    gu::Context& c = gu::ctx();
    c.dispWidth = width;
    c.dispHeight = height;
    c.drawWidth = width;
    c.drawHeight = height;
    c.dispBuffer = gu::vramOffset(dispbp);
    c.dispStride = dispbw;
    c.dispBufferSet = true;
    // Opens the scissor to the whole new screen. Corners are inclusive, so 480 x 272 puts 271 <<
    // 10 | 479 in the second word.
    put(word(SCISSOR1, 0));
    put(word(SCISSOR2, uint32_t((height - 1) << 10) | uint32_t(width - 1)));
    if (c.displayOn)
        showDisplayBuffer();
}

int sceGuDisplay(int state) {
    gu::Context& c = gu::ctx();
    c.displayOn = state != 0;
    showDisplayBuffer();
    return state;
}

void* sceGuSwapBuffers() {
    gu::Context& c = gu::ctx();
    // Only the two offsets in the context trade places; no command word goes into the list here.
    uint32_t t = c.drawBuffer;
    c.drawBuffer = c.dispBuffer;
    c.dispBuffer = t;
    showDisplayBuffer();
    return reinterpret_cast<void*>(uintptr_t(c.drawBuffer));
}
