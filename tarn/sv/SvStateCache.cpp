/*
 * Keeps the screen records, draw overrides and light slots and brings the device up to date on
 * demand. A change is normally stored while its validity bit is cleared; an applier returns at
 * once if its bit is set, and otherwise sends the state and sets the bit again. SvStateStartup
 * loads the defaults and leaves these groups pending, and SvStateApplyAll then runs the draw
 * state, viewport and light appliers in that order. Overrides have no applier here: they are
 * stored, and readers fetch them through SvGetOverrides.
 */
#include "tarn/sv/SvStateCache.h"

#include <cmath>
#include <cstring>

#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvGeScreen.h"
#include "tarn/sv/SvProjection.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/system/SvGraphicsState.h"

namespace {

SvOverrides g_over{};
SvMatrix g_lightTransform{};
float g_object[3] = {};
int g_applied[4] = {-1, -1, -1, -1};
uint32_t g_sends = 0;

constexpr int kHardwareLights = 4;
// SvApplyLights starts its searches at this slot, so slots 0 to 2 can be filled and enabled but
// are not sent by it.
constexpr int kFirstSceneSlot = 3;
constexpr int kHardwareDirectional = 3;
constexpr int kHardwarePositional = 4;

void identity(SvMatrix* m) {
    std::memset(m, 0, sizeof *m);
    for (int i = 0; i < 4; ++i)
        m->m[i][i] = 1.0f;
}

// Switches one override flag and leaves the others alone. It invalidates the group even if the
// flag keeps its state, because callers have usually just changed the value behind it.
void setBit(uint32_t bit, bool on) {
    g_over.flags = on ? g_over.flags | bit : g_over.flags & ~bit;
    SvStateInvalidate(kSvStateOverrides);
}

// The slot's words 4-19 form the device's hardware light record; colours scaled for ranged
// lights.
void sendLight(int hw, int type, const float* vector, const SvLightSlotRecord& l, float scale,
               int slot) {
    SvLightRecord r{};
    for (int i = 0; i < 3; ++i)
        r.direction[i] = vector[i];
    r.direction[3] = l.position[3];
    r.reserved[0] = l.intensity;
    r.reserved[3] = l.range;
    // Only red, green and blue are scaled; alpha passes through. With scale 0.2 a colour of (1,
    // 0.5, 0, 1) is sent as (0.2, 0.1, 0, 1).
    for (int i = 0; i < 4; ++i) {
        r.diffuse[i] = i < 3 ? l.colourA[i] * scale : l.colourA[i];
        r.specular[i] = i < 3 ? l.colourB[i] * scale : l.colourB[i];
    }
    if (SvDevice* d = SvGetDevice())
        SvDeviceSetLight(d, hw, type, &r);
    g_applied[hw] = slot;
}

}  // namespace

void SvStateInvalidate(uint32_t bits) {
    SvInvalidateStateGroup(bits);
}

void SvStateMarkValid(uint32_t bits) {
    SvValidateStateGroup(bits);
}

int SvStateIsValid(uint32_t bits) {
    // With several bits in the argument, one valid group is enough for a 1, so test groups one at
    // a time when all of them matter.
    return (SvGetStateValidity() & bits) ? 1 : 0;
}

void SvStateInvalidateAll() {
    SvInvalidateStateGroup(0xFFFFFFFFu);
}

void SvSetScreenDefaults() {
    SvProjection p;
    SvScreen2D s;
    SvViewport v;
    SvProjection::Init(&p);
    SvScreen2D::Init(&s);
    SvViewport::Init(&v);
    SvGeSetProjection(&p);
    SvGeSetScreen2D(&s);
    SvGeSetViewport(&v);
    // Both groups go stale together because one SvGeCommitScreen call serves both appliers.
    SvStateInvalidate(kSvStateViewport | kSvStateProjection);
}

void SvSetScreenProjection(const SvProjection* projection) {
    SvGeSetProjection(projection);
    SvStateInvalidate(kSvStateViewport | kSvStateProjection);
}

void SvSetScreen2D(const SvScreen2D* screen) {
    SvGeSetScreen2D(screen);
    SvStateInvalidate(kSvStateViewport | kSvStateProjection);
}

void SvSetScreenViewport(const SvViewport* viewport) {
    SvGeSetViewport(viewport);
    SvStateInvalidate(kSvStateViewport | kSvStateProjection);
}

void SvResetScreenState() {
    SvSetScreenDefaults();
}

void SvApplyProjection() {
    if (SvStateIsValid(kSvStateProjection))
        return;
    SvGeCommitScreen();
    SvStateMarkValid(kSvStateProjection);
}

void SvApplyViewport() {
    if (SvStateIsValid(kSvStateViewport))
        return;
    // The commit sends the projection matrix and the scissor rectangle with the matrices.
    SvGeCommitScreen();
    // Marking both bits spares a following SvApplyProjection a second commit.
    SvStateMarkValid(kSvStateViewport | kSvStateProjection);
}

void SvStateApplyAll() {
    SvRenderStateApply();
    SvApplyViewport();
    SvApplyLights();
}

void SvStateStartup() {
    SvSetScreenDefaults();
    identity(&g_lightTransform);
    g_object[0] = g_object[1] = g_object[2] = 0.0f;
    SvResetOverrides();
    SvStateInvalidate(kSvStateGroup40);
    SvClearLights();
    g_sends = 0;
}

void SvStateShutdown() {
    SvStateInvalidate(kSvStateLights | kSvStateGroup40 | kSvStateOverrides);
    SvResetScreenState();
}

const SvOverrides& SvGetOverrides() {
    return g_over;
}

void SvResetOverrides() {
    g_over = SvOverrides{};
    g_over.a = 0x7FFFFFFF;
    g_over.b = 3;
    g_over.d = 2;
    g_over.e = 1;
    g_over.h = 0;
    g_over.flags = 0x8 | 0x80;
    SvStateInvalidate(kSvStateOverrides);
}

void SvSetOverrideA(int32_t value) {
    g_over.a = value;
    // A has no flag argument: the value 0x7FFFFFFF itself means off, and anything else turns bit
    // 0x1 on.
    setBit(0x1, value != 0x7FFFFFFF);
}

void SvSetOverrideB(int flag, int32_t value) {
    g_over.b = value;
    setBit(0x2, flag != 0);
}

void SvSetOverrideC(int flag, int32_t value) {
    // Unlike its neighbours, C is stored as 0 when switched off, so the caller's value is not
    // kept.
    g_over.c = flag ? value : 0;
    setBit(0x4, flag != 0);
}

void SvSetOverrideD(int flag, int32_t value) {
    g_over.d = value;
    setBit(0x8, flag != 0);
}

void SvSetOverrideE(int flag, int32_t value) {
    g_over.e = value;
    setBit(0x10, flag != 0);
}

void SvSetOverrideF(int flag, int32_t value) {
    g_over.f = value;
    setBit(0x20, flag != 0);
}

void SvSetOverrideG(int flag, int32_t value) {
    g_over.g = value;
    setBit(0x40, flag != 0);
}

void SvSetOverrideH(int flag, int32_t value) {
    // While the lock is held both arguments are ignored: the locked value is put back and the flag
    // forced on.
    if (g_over.lockH) {
        g_over.h = g_over.lockHValue;
        return setBit(0x80, true);
    }
    g_over.h = value;
    setBit(0x80, flag != 0);
}

void SvSetOverrideI(int flag, float value) {
    if (g_over.lockI) {
        g_over.i = g_over.lockIValue;
        return setBit(0x100, true);
    }
    g_over.i = value;
    setBit(0x100, flag != 0);
}

// Locking applies the value at once through the setter. Unlocking changes neither the value nor
// the flag; they stay until the next SvSetOverrideH or a reset.
void SvLockOverrideH(int flag, int32_t value) {
    g_over.lockH = flag;
    g_over.lockHValue = value;
    if (flag)
        SvSetOverrideH(1, value);
}

void SvLockOverrideI(int flag, float value) {
    g_over.lockI = flag;
    g_over.lockIValue = value;
    if (flag)
        SvSetOverrideI(1, value);
}

void SvSetOverrideJ(int k, int flag, float value) {
    if (k < 0 || k > 3)
        return;
    g_over.j[k] = value;
    // The four J flags fill the top of the word: k = 0 uses bit 28 and k = 3 uses bit 31.
    setBit(0x10000000u << k, flag != 0);
}

void SvSetOverrideMask(uint32_t keep, uint32_t set) {
    // Bits outside keep are dropped first, then set is added. Flags 0x88 with keep 0x8 and set
    // 0x10 become 0x18. The values behind the flags are untouched.
    g_over.flags = (g_over.flags & keep) | set;
    SvStateInvalidate(kSvStateOverrides);
}

void SvSetOverrideColour(int vector, int second, const float* rgba) {
    if (vector < 0 || vector > 5 || !rgba)
        return;
    // Each row holds two colours back to back, so a nonzero second writes floats 4 to 7 and zero
    // writes 0 to 3. The flags that enable the colour are set separately.
    for (int k = 0; k < 4; ++k)
        g_over.colours[vector][(second ? 4 : 0) + k] = rgba[k];
    SvStateInvalidate(kSvStateOverrides);
}

void SvSetOverridePair(int32_t a, int32_t b) {
    g_over.pair[0] = a;
    g_over.pair[1] = b;
}

int32_t SvGetOverrideD(int32_t fallback) {
    return (g_over.flags & 0x8) ? g_over.d : fallback;
}

void SvSetLight(int slot, const SvLightSlotRecord* record) {
    if (slot < 0 || slot >= kSvLightSlots || !record)
        return;
    *SvLightSlotGet(slot) = *record;
    SvStateInvalidate(kSvStateLights);
}

void SvEnableLight(int slot, int on) {
    if (slot < 0 || slot >= kSvLightSlots)
        return;
    SvLightSlotSetOn(slot, on);
    SvStateInvalidate(kSvStateLights);
}

void SvClearLights() {
    SvLightSlotsClear();
    for (int& a : g_applied)
        a = -1;
    SvStateInvalidate(kSvStateLights);
}

void SvSetLightTransform(const SvMatrix* m) {
    if (m)
        g_lightTransform = *m;
    SvStateInvalidate(kSvStateLights);
}

void SvSetLightObjectPosition(float x, float y, float z) {
    g_object[0] = x;
    g_object[1] = y;
    g_object[2] = z;
}

void SvApplyLights() {
    if (SvStateIsValid(kSvStateLights))
        return;
    // hw counts the hardware lights filled so far across the three passes, so earlier passes win
    // when more than four lights qualify, and within a pass lower slots win.
    int hw = 0;
    bool ranged = false;
    for (int s = kFirstSceneSlot; s < kSvLightSlots && hw < kHardwareLights; ++s) {
        const SvLightSlotRecord& l = *SvLightSlotGet(s);
        if (!SvLightSlotIsOn(s) || (l.kind & 0xFF) != 1)
            continue;
        // A directional light's position field holds a direction. It is renormalised after the
        // transform because a scale in the matrix would change its length.
        SvVector in{l.position[0], l.position[1], l.position[2], 0.0f}, out{};
        SvMtxTransformVector(&out, &g_lightTransform, &in);
        SvVec3Normalize(&out, &out);
        sendLight(hw++, kHardwareDirectional, &out.x, l, 1.0f, s);
    }
    for (int s = kFirstSceneSlot; s < kSvLightSlots && hw < kHardwareLights; ++s) {
        const SvLightSlotRecord& l = *SvLightSlotGet(s);
        if (!SvLightSlotIsOn(s) || (l.kind & 0xFF) != 18)
            continue;
        const float dx = l.position[0] - g_object[0], dy = l.position[1] - g_object[1],
                    dz = l.position[2] - g_object[2];
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        // The negated comparison also rejects a NaN distance, and the zero test prevents the
        // divisions by d below.
        if (!(d < l.range) || d <= 0.0f)
            continue;
        const float towards[3] = {dx / d, dy / d, dz / d};
        // Brightness falls with the square of the distance and is capped at 1. An intensity of 5
        // at distance 5 gives 5 / 25 = 0.2; an intensity of 50 would give 2 and is sent as 1.
        const float scale = l.intensity / (d * d);
        sendLight(hw++, kHardwareDirectional, towards, l, scale < 1.0f ? scale : 1.0f, s);
        ranged = true;
    }
    for (int s = kFirstSceneSlot; s < kSvLightSlots && hw < kHardwareLights; ++s) {
        const SvLightSlotRecord& l = *SvLightSlotGet(s);
        if (!SvLightSlotIsOn(s) || (l.kind & 0xFF) != 2)
            continue;
        SvVector in{l.position[0], l.position[1], l.position[2], 1.0f}, out{};
        SvMtxTransformPoint(&out, &g_lightTransform, &in);
        sendLight(hw++, kHardwarePositional, &out.x, l, 1.0f, s);
    }
    // Hardware lights left over are switched off explicitly, otherwise they would keep shining
    // with what an earlier send gave them.
    for (; hw < kHardwareLights; ++hw) {
        if (SvDevice* d = SvGetDevice())
            SvDeviceSetLight(d, hw, 0, nullptr);
        g_applied[hw] = -1;
    }
    // Counts passes that reached the device stage, not individual lights; calls that returned
    // early are not included.
    ++g_sends;
    // A ranged light's direction and scale were worked out from g_object and suit that position
    // only, so the bit stays clear and the next call computes them again.
    if (!ranged)
        SvStateMarkValid(kSvStateLights);
}

int SvLightSystemStart() {
    SvClearLights();
    if (SvDevice* d = SvGetDevice())
        for (int hw = 0; hw < kHardwareLights; ++hw)
            SvDeviceSetLight(d, hw, 0, nullptr);
    return 1;
}

void SvLightSystemStop() {
    SvClearLights();
}

int SvGetAppliedLightSlot(int light) {
    return light >= 0 && light < kHardwareLights ? g_applied[light] : -1;
}

uint32_t SvGetLightSendCount() {
    return g_sends;
}
