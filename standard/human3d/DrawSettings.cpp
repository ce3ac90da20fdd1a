/*
 * Switches a draw pass's settings on before its own draw and off again after it. Setters only
 * store values; Apply sends the ones whose flag is non-zero to the 3D library or as raw GE
 * commands, and returns the mode bits of the colour and alpha overrides. Restore reads the same
 * flags to decide what to undo, so they must not change between the two calls. The screen-region
 * functions work without a settings object, and those that write to the GE sink do nothing while
 * there is none.
 */
#include "standard/human3d/DrawSettings.h"

#include <cstring>

#include "standard/wq/wqFrame.h"
#include "standard/wq/wqLight.h"
#include "standard/wq/wqMaterial.h"
#include "standard/wq/wqPrimSprite.h"

namespace {

constexpr int kScissorTestState = 2;
constexpr int32_t kScreenWidth = 480;
constexpr int32_t kScreenHeight = 272;
constexpr int32_t kScreenCentre = 2048;

// Keeps the top 24 bits of an IEEE float, the argument width of a GE command. 240.0f is 0x43700000
// and becomes 0x437000; the lost low byte is only fine mantissa.
uint32_t GeFloat24(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits >> 8;
}

}  // namespace

// Only the corner is clamped; width and height pass unchanged. With centre 0, 0 and size 480 x 272
// the corner -240, -136 becomes 0, 0, so the defaults from Reset cover the full screen.
void GeScreenSetScissorCentred(int32_t centreX, int32_t centreY, int32_t width, int32_t height) {
    const int32_t x = centreX - width / 2;
    const int32_t y = centreY - height / 2;
    wqSetScissor(x < 0 ? 0 : x, y < 0 ? 0 : y, width, height);
}

void GeScreenSetScissorTest(bool on) {
    if (WqGeSink* sink = wqGetGeSink()) {
        sink->SetState(kScissorTestState, on);
    }
}

void GeScreenSetScreenOffset(int32_t dx, int32_t dy, int32_t width, int32_t height) {
    if (WqGeSink* sink = wqGetGeSink()) {
        const int32_t x = kScreenCentre - width / 2 - dx;
        const int32_t y = kScreenCentre - height / 2 - dy;
        // The offset registers take 12.4 fixed point, hence the shift by 4. For the full screen
        // with dx 0, x is 2048 - 240 = 1808 and 28928 is sent.
        sink->Command(0x4C, static_cast<uint32_t>(x << 4) & 0xFFFF);
        sink->Command(0x4D, static_cast<uint32_t>(y << 4) & 0xFFFF);
    }
}

void GeScreenSetViewportSize(int32_t, int32_t, int32_t width, int32_t height) {
    if (WqGeSink* sink = wqGetGeSink()) {
        // The scale is half the size, and the height is negated because screen y grows downwards:
        // 272 gives -136. The centre stays at 2048, so the place on screen comes from the screen
        // offset alone.
        sink->Command(0x42, GeFloat24(static_cast<float>(width) * 0.5f));
        sink->Command(0x43, GeFloat24(static_cast<float>(-height) * 0.5f));
        sink->Command(0x45, GeFloat24(static_cast<float>(kScreenCentre)));
        sink->Command(0x46, GeFloat24(static_cast<float>(kScreenCentre)));
    }
}

void DrawSettings::Reset() {
    paletteDraw = 0;
    colourOn = 0;
    colour[0] = colour[1] = colour[2] = 1.0f;
    alphaOn = 0;
    alpha = 1.0f;
    fogOn = 0;
    fogColour[0] = fogColour[1] = fogColour[2] = 1.0f;
    fogNear = 24.0f;
    fogFar = 42.0f;
    scissorOn = 0;
    screenOffsetOn = 0;
    viewportOn = 0;
    // The three rectangles share the layout x, y, width, height, though x and y of the scissor are
    // its centre.
    const int16_t full[4] = {0, 0, kScreenWidth, kScreenHeight};
    std::memcpy(scissor, full, sizeof full);
    std::memcpy(screenOffset, full, sizeof full);
    std::memcpy(viewport, full, sizeof full);
    extraMode = 0;
}

void DrawSettings::SetColour(float r, float g, float b) {
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
}

void DrawSettings::SetFogColour(float r, float g, float b) {
    fogColour[0] = r;
    fogColour[1] = g;
    fogColour[2] = b;
}

void DrawSettings::SetFogRange(float nearZ, float farZ) {
    fogNear = nearZ;
    fogFar = farZ;
}

void DrawSettings::SetScissorRect(int16_t cx, int16_t cy, int16_t w, int16_t h) {
    scissor[0] = cx;
    scissor[1] = cy;
    scissor[2] = w;
    scissor[3] = h;
}

void DrawSettings::SetScreenOffsetPos(int16_t x, int16_t y) {
    screenOffset[0] = x;
    screenOffset[1] = y;
    screenOffset[2] = kScreenWidth;
    screenOffset[3] = kScreenHeight;
}

void DrawSettings::SetViewportRect(int16_t x, int16_t y, int16_t w, int16_t h) {
    viewport[0] = x;
    viewport[1] = y;
    viewport[2] = w;
    viewport[3] = h;
}

uint32_t DrawSettings::Apply() const {
    uint32_t mode = 0;
    if (colourOn != 0) {
        wqSetAmbientOverride(1, colour[0], colour[1], colour[2]);
        mode |= kColourOverrideMode;
    }
    if (alphaOn != 0) {
        wqSetAlphaOverride(1, alpha);
        mode |= kAlphaOverrideMode;
    }
    // Sent even when zero, so that the pass does not inherit a fog mode set earlier.
    wqSetFogMode(fogOn);
    if (fogOn != 0) {
        wqSetFogColour(fogColour[0], fogColour[1], fogColour[2]);
        wqSetFogRange(fogNear, fogFar);
    }
    if (scissorOn != 0) {
        // The test first: enabling it re-sends the list's own rectangle.
        GeScreenSetScissorTest(true);
        GeScreenSetScissorCentred(scissor[0], scissor[1], scissor[2], scissor[3]);
    }
    if (screenOffsetOn != 0) {
        // The stored position is where the projection centre lands, while the setter wants a
        // distance from mid-screen: 300, 136 gives dx 60, dy 0.
        GeScreenSetScreenOffset(screenOffset[0] - kScreenWidth / 2,
                                screenOffset[1] - kScreenHeight / 2, screenOffset[2],
                                screenOffset[3]);
    }
    if (viewportOn != 0) {
        GeScreenSetViewportSize(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
    return mode;
}

void DrawSettings::Restore() const {
    // Both overrides are cleared whatever the flags say; the other settings are put back only if
    // Apply had switched them on.
    wqSetAmbientOverride(0, 0.0f, 0.0f, 0.0f);
    wqSetAlphaOverride(0, 0.0f);
    if (fogOn != 0) {
        wqSetFogMode(0);
    }
    if (scissorOn != 0) {
        GeScreenSetScissorTest(false);
    }
    if (screenOffsetOn != 0) {
        GeScreenSetScreenOffset(0, 0, kScreenWidth, kScreenHeight);
    }
    if (viewportOn != 0) {
        GeScreenSetViewportSize(0, 0, kScreenWidth, kScreenHeight);
    }
}
