#pragma once
// DrawSettings: the per-pass draw settings of a model draw object (colour and alpha overrides,
// fog, scissor, screen offset, viewport size and extra mode flags), switched on for the time of
// the pass's own draw. Also the frame's screen-region setters the settings use.
// Module of the 3D presentation; it uses the 3D library.
#include <cstdint>

#include "standard/core/MemoryManager.h"

// Screen region of the frame being built (the GE frame manager's setters): the scissor from a
// centre and a size (the corner clamped to 0), the screen offset that puts the projection
// centre at (240 + dx, 136 + dy), and the viewport size.
void GeScreenSetScissorCentred(int32_t centreX, int32_t centreY, int32_t width, int32_t height);
void GeScreenSetScissorTest(bool on);
void GeScreenSetScreenOffset(int32_t dx, int32_t dy, int32_t width, int32_t height);
void GeScreenSetViewportSize(int32_t x, int32_t y, int32_t width, int32_t height);

class DrawSettings {
  public:
    DECLARE_HEAP_ALLOCATED
    // Mode flags that Apply adds for the overrides.
    static constexpr uint32_t kColourOverrideMode = 0x200000;
    static constexpr uint32_t kAlphaOverrideMode = 0x800000;

    DrawSettings() { Reset(); }
    virtual ~DrawSettings() = default;
    void Reset();

    void SetColour(float r, float g, float b);
    void SetAlpha(float a) { alpha = a; }
    void SetFogColour(float r, float g, float b);
    void SetFogRange(float nearZ, float farZ);
    void SetScissorRect(int16_t cx, int16_t cy, int16_t w, int16_t h);
    void SetScreenOffsetPos(int16_t x, int16_t y);
    void SetViewportRect(int16_t x, int16_t y, int16_t w, int16_t h);

    // Switches the settings on; gives the mode flags they add.
    uint32_t Apply() const;
    void Restore() const;

    int32_t paletteDraw;
    int32_t colourOn;
    float colour[3];
    int32_t alphaOn;
    float alpha;
    int32_t fogOn;
    float fogColour[3];
    float fogNear;
    float fogFar;
    int32_t scissorOn;
    int32_t screenOffsetOn;
    int32_t viewportOn;
    int16_t scissor[4];
    int16_t screenOffset[4];
    int16_t viewport[4];
    uint32_t extraMode;
};
