#pragma once
// The GE state cache's validity mask under its group names, the draw overrides block and the
// eleven light slots with their applier, which fills at most four GE lights: directional
// lights first, then ranged lights within reach of the current object (sent as directional
// lights towards it), then positional lights.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/system/SvGraphicsState.h"

constexpr uint32_t kSvStateViewport = 0x8;
constexpr uint32_t kSvStateProjection = 0x10;
constexpr uint32_t kSvStateOverrides = 0x20;
constexpr uint32_t kSvStateGroup40 = 0x40;
constexpr uint32_t kSvStateLights = 0x80;

void SvStateInvalidate(uint32_t bits);
void SvStateMarkValid(uint32_t bits);
// 1 when any of the bits is set.
int SvStateIsValid(uint32_t bits);
void SvStateInvalidateAll();
void SvStateStartup();
void SvStateShutdown();

// The screen state: the projection, 2D screen and viewport records the GE takes. Setters
// invalidate 0x8 and 0x10; the appliers send them when their bit is clear and set it again.
struct SvProjection;
struct SvScreen2D;
struct SvViewport;
// Identity matrices, a perspective projection of pi/3 centred on the display (near -1, far
// -65535), the 2D screen at (0, 0) with aspect (1, 1), the viewport over the whole display.
void SvSetScreenDefaults();
void SvSetScreenProjection(const SvProjection* projection);
void SvSetScreen2D(const SvScreen2D* screen);
void SvSetScreenViewport(const SvViewport* viewport);
void SvResetScreenState();
void SvApplyProjection();
void SvApplyViewport();
// The draw state's group, the viewport, the lights.
void SvStateApplyAll();

// Draw overrides: a flags word and the values behind its bits.
struct SvOverrides {
    uint32_t flags;
    int32_t a, b, c, d, e, f, g, h;
    float i;
    float j[4];
    int32_t lockH, lockHValue;
    int32_t lockI;
    float lockIValue;
    int32_t pair[2];
    float colours[6][8];  // vectors 0-5, each two RGBA colours (replace, multiply, add)
};
const SvOverrides& SvGetOverrides();
void SvResetOverrides();
void SvSetOverrideA(int32_t value);
void SvSetOverrideB(int flag, int32_t value);
void SvSetOverrideC(int flag, int32_t value);
void SvSetOverrideD(int flag, int32_t value);
void SvSetOverrideE(int flag, int32_t value);
void SvSetOverrideF(int flag, int32_t value);
void SvSetOverrideG(int flag, int32_t value);
void SvSetOverrideH(int flag, int32_t value);
void SvSetOverrideI(int flag, float value);
void SvLockOverrideH(int flag, int32_t value);
void SvLockOverrideI(int flag, float value);
void SvSetOverrideJ(int k, int flag, float value);
void SvSetOverrideMask(uint32_t keep, uint32_t set);
void SvSetOverridePair(int32_t a, int32_t b);
// Colour `second` (0 or 1) of override vector 0-5; the flags bits select how it is used.
void SvSetOverrideColour(int vector, int second, const float* rgba);
// D while bit 0x8 is set, else the argument.
int32_t SvGetOverrideD(int32_t fallback);

void SvSetLight(int slot, const SvLightSlotRecord* record);
void SvEnableLight(int slot, int on);
void SvClearLights();
// The light transform of the draw state and the current object's position (the translation of
// its model matrix), read by the applier.
void SvSetLightTransform(const SvMatrix* m);
void SvSetLightObjectPosition(float x, float y, float z);
// Sends the lights when 0x80 is clear; leaves it clear while a ranged light was used.
void SvApplyLights();
// The light system's start and stop inside the graphics start-up and shut-down: every slot
// cleared and the four GE lights switched off. Start returns 1.
int SvLightSystemStart();
void SvLightSystemStop();
// The slot each of the four GE lights took at the last send (-1: off), and the sends made.
int SvGetAppliedLightSlot(int light);
uint32_t SvGetLightSendCount();
