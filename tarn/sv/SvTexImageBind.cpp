/*
 * Turns a texture record and an optional palette into the GE commands that make it current, and
 * clears the frame's buffers. SvTexImageBind picks the palette, sends mode and levels, then
 * palette, filter and wrap state, and ends with a texture flush. Buffer addresses and the depth
 * mirror offset are taken from the device at bind time, so a view follows the device's current
 * buffers.
 */
#include "tarn/sv/SvTexImageBind.h"

#include "platform/ge/GeCommands.h"
#include "platform/ge/Gu.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/system/SvEnvServices.h"

namespace {

constexpr int kLevelModeSlope = 2;

void sendLevel(int i, const SvTexLevel& l, uint32_t address, int bufferWidth) {
    // The GE takes the address in two commands: the low 24 bits and the top byte beside the
    // buffer width.
    sceGuSendCommandi(ge::TEXADDR0 + i, int(address & 0xFFFFFF));
    // For address 0x08A12340 and width 512 the first command carries 0xA12340 and this one
    // 0x080200.
    sceGuSendCommandi(ge::TEXBUFWIDTH0 + i,
                      int(((address >> 8) & 0xFF0000) | uint32_t(bufferWidth)));
    int wl = 0, hl = 0;
    // Sizes are sent as exponents, at most 10: 512 by 256 becomes (8 << 8) | 9.
    while ((1 << wl) < l.width && wl < 10)
        ++wl;
    while ((1 << hl) < l.height && hl < 10)
        ++hl;
    sceGuSendCommandi(ge::TEXSIZE0 + i, (hl << 8) | wl);
}

}  // namespace

int SvTexImageColourComponent(const SvTexImage* image) {
    return image && (image->flags & (kSvTexDrawView | kSvTexDisplayView)) ? GU_TCC_RGB
                                                                          : GU_TCC_RGBA;
}

int SvTexImageBind(const void*, const SvTexImage* image, const SvClutImage* clut) {
    if (!image || !(image->flags & kSvTexCreated))
        return 0;
    const SvTexDesc& d = image->desc;
    const SvClutDesc* c = clut ? &clut->desc : d.clut;
    // A palette passed in but not created switches the lookup off; the texture's own is not used
    // in its place.
    if (clut && !(clut->flags & kSvClutCreated))
        c = nullptr;
    if (c && !c->data)
        c = nullptr;
    const int levels = d.levelCount > 0 ? d.levelCount : 1;
    sceGuTexMode(d.psm, levels - 1, 0, d.swizzled);
    const bool frameBuffer = (image->flags & (kSvTexDrawView | kSvTexDisplayView)) != 0;
    const SvDevice* dev = SvGetDevice();
    for (int i = 0; i < levels; ++i) {
        const SvTexLevel& l = d.levels[i];
        uint32_t address = l.pixels.address();
        if (i == 0 && frameBuffer && dev)
            address = (image->flags & kSvTexDrawView) ? dev->drawBuffer : dev->displayBuffer;
        // A depth target is sampled through the depth mirror, like the depth buffer's view.
        if (i == 0 && (image->flags & kSvTexDepthTarget) && dev)
            address += dev->bitsPerPixel == 32 ? 0x400000 : 0x200000;
        const int bw = l.bufferWidth > d.minBufferWidth ? l.bufferWidth : d.minBufferWidth;
        sendLevel(i, l, address, bw);
    }
    if (c) {
        sceGuClutMode(c->mode, c->shift, c->mask, c->start);
        // The load counts blocks of 32 bytes: 256 entries of 32 bits make 32 blocks, and a palette
        // under 32 bytes still loads one.
        const uint32_t blocks = uint32_t(c->count) * c->bits / 8 / 32;
        sceGuClutLoad(int(blocks ? blocks : 1), c->data.get());
    }
    if (levels >= 2)
        sceGuTexLevelMode(kLevelModeSlope, 0.0f);
    sceGuTexFunc(GU_TFX_MODULATE, SvTexImageColourComponent(image));
    sceGuTexFilter(levels >= 2 ? GU_LINEAR_MIPMAP_LINEAR : GU_LINEAR, GU_LINEAR);
    sceGuTexWrap(GU_REPEAT, GU_REPEAT);
    sceGuTexMapMode(0, 0, 0);
    sceGuTexFlush();
    return 1;
}

// Does nothing unless a frame list is open, since the clear is recorded as commands in that list.
void SvClearAll() {
    if (!SvIsFrameListOpen())
        return;
    sceGuClearColor(SvGetClearColor());
    sceGuClearDepth(0);
    sceGuClearStencil(0);
    sceGuClear(GU_COLOR_BUFFER_BIT | GU_STENCIL_BUFFER_BIT | GU_DEPTH_BUFFER_BIT |
               GU_FAST_CLEAR_BIT);
}
