#pragma once
// Graphics-system state the draw code reads: the per-frame work memory, the
// render options of the current draw entry, the current 3D and 2D projection matrices, the GE
// light slots, and the viewport refresh after a render-target change.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/system/SvMemorySegment.h"

// Per-frame work: size rounded up to 64; reports (3, 11) and returns null when it would pass
// the capacity (filling it exactly succeeds).
void SvFrameWorkInit(void* start, uint32_t size);
void* SvFrameAlloc(uint32_t size);
void SvFrameWorkReset();
uint32_t SvFrameWorkGetUsed();
uint32_t SvFrameWorkGetCapacity();

struct SvRenderOptions {
    int32_t lightingOverride;
    int32_t lightingValue;
    int32_t biasOverride;
    float bias;
    int32_t filterOverride;
    int32_t filter;
    int32_t blendOverride;
    int32_t blend;
    int32_t primFilter;
    int32_t primWrap;
    int32_t volumeMode;  // -1 none
    int32_t colourModeA, colourModeB;
    float colourA[4], colourB[4];
    int32_t option40, option10;
};
SvRenderOptions& SvGetRenderOptions();

SvMatrix& SvGetProjection3D();
SvMatrix& SvGetProjection2D();
// The 2D projection that maps screen pixels (y down) of a width x height display.
void SvBuildScreenProjection(SvMatrix* out, float width, float height);

// A light object's 20-word record: word 0 kind (low byte 1 directional, 2 positional, 18
// ranged positional), 4-7 position or direction, 8 intensity, 11 range, 12-15 and 16-19 the two
// colours.
constexpr int kSvLightSlots = 11;
struct SvLightSlotRecord {
    uint32_t kind;
    uint32_t reserved[3];
    float position[4];
    float intensity;
    float reserved2[2];
    float range;
    float colourA[4];
    float colourB[4];
};
static_assert(sizeof(SvLightSlotRecord) == 80);
// The one store of light slots 0-10 and their switches, which the state cache's applier and
// the light objects share.
SvLightSlotRecord* SvLightSlotGet(int slot);  // null out of range
int SvLightSlotIsOn(int slot);
void SvLightSlotSetOn(int slot, int on);
void SvLightSlotsClear();

// The light objects' view of slots 1-10: two colours and a direction (w 0) or a position
// (w 1); colour A of slot 1 is the main light's ambient colour. Loading a slot makes its kind
// directional or positional by w.
struct SvGeLightData {
    float colourA[4];
    float colourB[4];
    float direction[4];
};
void SvGeLightEnable(int slot, int on);
void SvGeLightLoad(int slot, const SvGeLightData* data);
// The slot's values (all zero out of range).
SvGeLightData SvGeGetLight(int slot);
int SvGeLightIsEnabled(int slot);

// The library switch of the stencil shadow passes: while set (from library start-up) every
// shadow step leaves the GE state alone.
void SvSetShadowPassDisabled(int flag);
int SvIsShadowPassDisabled();

// Viewport-dependent GE state after a render-target change.
void SvRefreshViewportState();
int SvGetViewportRefreshCount();
