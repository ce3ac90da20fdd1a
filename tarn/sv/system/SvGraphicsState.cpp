/*
 * Keeps drawing state in file statics that callers share through accessors. Frame work memory is a
 * bump allocator whose reset only rewinds an offset. The render options and both projections are
 * handed out as references, so a caller's write is seen by all later readers. Two sets of light
 * functions work on the same slot arrays, one taking slots 0 to 10 and the other only 1 to 10.
 */
#include "tarn/sv/system/SvGraphicsState.h"

#include <cstring>

namespace {

struct FrameWork {
    uint8_t* start;
    uint32_t size;
    uint32_t used;
};
FrameWork g_work{};
SvRenderOptions g_options{};
SvMatrix g_proj3d, g_proj2d;
bool g_projInit = false;
SvLightSlotRecord g_slots[kSvLightSlots];
int g_slotOn[kSvLightSlots];
int g_viewportRefreshes = 0;
bool g_shadowsDisabled = true;

void identity(SvMatrix* m) {
    std::memset(m, 0, sizeof *m);
    for (int i = 0; i < 4; ++i)
        m->m[i][i] = 1.0f;
}

// Runs on first access only, so matrices that callers have since changed are not overwritten.
void initProjections() {
    if (g_projInit)
        return;
    g_projInit = true;
    identity(&g_proj3d);
    SvBuildScreenProjection(&g_proj2d, 480.0f, 272.0f);
}

}  // namespace

void SvFrameWorkInit(void* start, uint32_t size) {
    // A null start gets capacity 0, and allocations then fail with a report.
    g_work = {static_cast<uint8_t*>(start), start ? size : 0, 0};
}

void* SvFrameAlloc(uint32_t size) {
    // Rounded in 64 bits, so a size near the 32-bit limit can't wrap to a small one. A request for
    // 100 takes 128.
    const uint64_t rounded = (uint64_t(size) + 63) & ~uint64_t(63);
    if (!g_work.start || g_work.used + rounded > g_work.size) {
        SvSystemReportObject(3, 11);
        return nullptr;
    }
    void* p = g_work.start + g_work.used;
    g_work.used += uint32_t(rounded);
    return p;
}

// The memory is not cleared, and the next allocations reuse it, so pointers from before the reset
// must no longer be used.
void SvFrameWorkReset() {
    g_work.used = 0;
}

uint32_t SvFrameWorkGetUsed() {
    return g_work.used;
}

uint32_t SvFrameWorkGetCapacity() {
    return g_work.size;
}

SvRenderOptions& SvGetRenderOptions() {
    return g_options;
}

SvMatrix& SvGetProjection3D() {
    initProjections();
    return g_proj3d;
}

SvMatrix& SvGetProjection2D() {
    initProjections();
    return g_proj2d;
}

void SvBuildScreenProjection(SvMatrix* out, float width, float height) {
    identity(out);
    // Scale is in the diagonal and translation in row 3. At 480 by 272, x 0 maps to -1 and x 480
    // to 1, while y 0 maps to 1 and y 272 to -1. Depth is flattened to 0.
    out->m[0][0] = 2.0f / width;
    out->m[1][1] = -2.0f / height;
    out->m[2][2] = 0.0f;
    out->m[3][0] = -1.0f;
    out->m[3][1] = 1.0f;
}

SvLightSlotRecord* SvLightSlotGet(int slot) {
    return slot >= 0 && slot < kSvLightSlots ? &g_slots[slot] : nullptr;
}

int SvLightSlotIsOn(int slot) {
    return slot >= 0 && slot < kSvLightSlots ? g_slotOn[slot] : 0;
}

void SvLightSlotSetOn(int slot, int on) {
    if (slot >= 0 && slot < kSvLightSlots)
        g_slotOn[slot] = on;
}

void SvLightSlotsClear() {
    std::memset(g_slots, 0, sizeof g_slots);
    std::memset(g_slotOn, 0, sizeof g_slotOn);
}

void SvGeLightEnable(int slot, int on) {
    if (slot >= 1 && slot <= 10)
        g_slotOn[slot] = on ? 1 : 0;
}

void SvGeLightLoad(int slot, const SvGeLightData* data) {
    if (slot < 1 || slot > 10 || !data)
        return;
    SvLightSlotRecord& r = g_slots[slot];
    // The fourth component, w, picks the kind: 0 is directional, anything else positional.
    // Intensity, range and the slot's switch keep their earlier values.
    r.kind = data->direction[3] != 0.0f ? 2 : 1;
    std::memcpy(r.position, data->direction, sizeof r.position);
    std::memcpy(r.colourA, data->colourA, sizeof r.colourA);
    std::memcpy(r.colourB, data->colourB, sizeof r.colourB);
}

SvGeLightData SvGeGetLight(int slot) {
    SvGeLightData d{};
    if (slot >= 1 && slot <= 10) {
        const SvLightSlotRecord& r = g_slots[slot];
        std::memcpy(d.colourA, r.colourA, sizeof d.colourA);
        std::memcpy(d.colourB, r.colourB, sizeof d.colourB);
        std::memcpy(d.direction, r.position, sizeof d.direction);
    }
    return d;
}

int SvGeLightIsEnabled(int slot) {
    return slot >= 1 && slot <= 10 ? g_slotOn[slot] : 0;
}

void SvRefreshViewportState() {
    ++g_viewportRefreshes;
}

int SvGetViewportRefreshCount() {
    return g_viewportRefreshes;
}

void SvSetShadowPassDisabled(int flag) {
    g_shadowsDisabled = flag != 0;
}

int SvIsShadowPassDisabled() {
    return g_shadowsDisabled ? 1 : 0;
}
