/*
 * Runs the picture-wide filter, fog and light as one task with a single instance. Phase1Begin
 * takes the load from state 0 to 5, then on each frame blends the filter and fog records towards
 * the current area's and hands changed fog and light to their servers. DrawBegin draws nothing
 * itself: it steps the overlay's palette and queues an entry whose callback finds the canvas by
 * handle and calls RunFilter. The static setters reach the same records through the instance
 * pointer and leave flags for the next Phase1Begin.
 */
#include "tarn/script/text/BmCanvas.h"

#include <cmath>
#include <new>

#include "tarn/framework/BmSystemProcesses.h"
#include "tarn/framework/EnvServer.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdProcess.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/script/text/BmCanvasFilter.h"
#include "tarn/script/text/CanvasParamEditor.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvTextureLookup.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/vok/VokTextBox.h"
#include "tarn/yq/YqTag.h"

namespace {

BmCanvas* g_instance = nullptr;
KdProcessEntry g_entry("BmCanvas", &BmCanvas::Create);

struct InstanceGuard {
    ~InstanceGuard() { g_instance = nullptr; }
} g_guard;

constexpr const char* kDirectory = "/data/resource/system";
constexpr int32_t kClutType = 27;
constexpr uint32_t kFogEnable = 4u;
constexpr float kRefreshRate = 60.0f;
constexpr uint32_t kAllSkips =
    Task::kSkipPhase1 | Task::kSkipPhase2 | Task::kSkipPhase3 | Task::kSkipPhase4 | Task::kSkipDraw;

// The lowest byte comes first: 0xFF000080 gives 128/255 = 0.502, 0, 0 and 1. Four floats are
// written.
void colourFloats(uint32_t c, float* out) {
    for (int i = 0; i < 4; ++i)
        out[i] = float((c >> (8 * i)) & 0xFF) * (1.0f / 255.0f);
}

// The render targets: the display, draw and depth buffers' views and the 128 x 64 glow buffer.
struct TargetDesc {
    uint32_t width, height, identifier;
};
constexpr TargetDesc kTargets[4] = {{512, 512, 0xF1000001u},
                                    {512, 512, 0xF2000001u},
                                    {512, 512, 0xF3000001u},
                                    {128, 64, 0xF6000002u}};

// The canvases the queued callbacks name: a list entry carries a handle, never the object, so
// a callback left in a list after its canvas ended finds nothing.
constexpr uint32_t kFilterSlots = 4;
struct FilterSlot {
    BmCanvas* canvas;
    uint32_t handle;
};
FilterSlot g_filterSlots[kFilterSlots] = {};
uint32_t g_filterSerial = 0;

uint32_t registerFilter(BmCanvas* canvas) {
    for (uint32_t i = 0; i < kFilterSlots; ++i)
        if (!g_filterSlots[i].canvas) {
            // The slot number sits in the low four bits and a 28-bit serial above it: serial 5 in
            // slot 2 gives 0x52. A slot taken again gets a new serial, so a handle from its
            // earlier owner no longer matches.
            g_filterSerial = (g_filterSerial + 1) & 0x0FFFFFFFu;
            g_filterSlots[i] = {canvas, (g_filterSerial << 4) | i};
            return g_filterSlots[i].handle;
        }
    // With all four slots taken the handle is 0, and QueueFilter then queues nothing.
    return 0;
}

void unregisterFilter(uint32_t handle) {
    FilterSlot& s = g_filterSlots[handle & (kFilterSlots - 1)];
    if (handle && s.handle == handle)
        s = {};
}

BmCanvas* filterCanvas(uint32_t handle) {
    const FilterSlot& s = g_filterSlots[handle & (kFilterSlots - 1)];
    // A free slot holds handle 0, so 0 has to be ruled out apart from the comparison.
    return handle && s.handle == handle ? s.canvas : nullptr;
}

int filterStep(SvDrawEntry* entry, SvEnv*, int) {
    if (BmCanvas* c = filterCanvas(uint32_t(reinterpret_cast<uintptr_t>(entry->data))))
        c->RunFilter();
    return 1;
}

const SvTexImage* firstImage(const SvObject* texture) {
    const SvTexImage* image = nullptr;
    const SvClutImage* clut = nullptr;
    return texture && SvTextureLookup(texture, 0, &image, &clut) ? image : nullptr;
}

}  // namespace

// A call from another unit makes the linker keep this object file when it comes from a static
// library; without it g_entry might not be constructed and the process name would stay unknown.
void BmCanvasLink() {
    (void)&g_entry;
}

Task* BmCanvas::Create(Task* parent, const char*, int32_t first, int32_t second) {
    return new BmCanvas(parent, first, second);
}

BmCanvas* BmCanvas::GetInstance() {
    return g_instance;
}

BmCanvas::BmCanvas(Task* parent, int32_t, int32_t) : Task(parent) {
    SetTag(YqMakeTag("CANV"));
    g_instance = this;
    BmCanvasDefaultCanvas(&canvas_);
    BmCanvasDefaultRender(&render_);
    filter_ = filterTo_ = canvas_.filter;
    fog_ = fogTo_ = render_.fog;
    filterHandle_ = registerFilter(this);
    ClearFlags(kSkipPhase1 | kSkipDraw);
}

BmCanvas::~BmCanvas() {
    unregisterFilter(filterHandle_);
    for (int i = 3; i >= 0; --i)
        if (targets_[i]) {
            targets_[i]->Release();
            targets_[i] = nullptr;
        }
    // paletteSet_ was built from data that the clut_ resource holds, so it is released before that
    // resource.
    if (paletteSet_)
        paletteSet_->Release();
    delete plan_;
    ResourceServer* rs = ResourceServer::GetInstance();
    if (rs) {
        if (clut_) {
            if (clutEnabled_)
                rs->DisableResource(clut_);
            rs->DestroyResource(clut_);
        }
        if (texture_) {
            if (textureEnabled_)
                rs->DisableResource(texture_);
            rs->DestroyResource(texture_);
        }
    }
    delete editor_;
    editor_ = nullptr;
    // A newer canvas may already have taken the pointer, and this older one must not clear it.
    if (g_instance == this)
        g_instance = nullptr;
}

// Ends the load for good: with the phases skipped Phase1Begin does not run again, and a state
// short of 5 makes QueueFilter and RunFilter return early.
void BmCanvas::fail() {
    SetStatus(GetStatus() | kStatusError);
    SetFlags(kAllSkips);
}

// The load steps are separate ifs, so one call can pass through several: once both resources are
// loaded, states 2 to 5 go by in a single frame.
void BmCanvas::Phase1Begin() {
    ResourceServer* rs = ResourceServer::GetInstance();
    if (state_ == 0) {
        texture_ = RcsvCreateResource(kRcsvTypeTexture, kDirectory, "canvas_f00.htx");
        clut_ = RcsvCreateResource(kClutType, kDirectory, "canvas_f00_plt.hcl");
        if (!texture_ || !clut_ || !rs)
            return fail();
        textureEnabled_ = RcsvEnableResource(texture_);
        clutEnabled_ = RcsvEnableResource(clut_);
        state_ = 2;
    }
    if (state_ == 2) {
        const int32_t a = rs->GetResourceStatus(texture_), b = rs->GetResourceStatus(clut_);
        if (a == kRcsvStatusFailed || b == kRcsvStatusFailed)
            return fail();
        if (a != kRcsvStatusLoaded || b != kRcsvStatusLoaded)
            return;
        state_ = 3;
    }
    if (state_ == 3) {
        overlay_ = rs->GetResource(texture_);
        palettes_ = rs->GetData(clut_);
        if (!overlay_ || !palettes_ || !makeTargets())
            return fail();
        state_ = 4;
    }
    if (state_ == 4) {
        editor_ = new CanvasParamEditor(this, &canvas_, &render_);
        if (!editor_)
            return fail();
        SetStatus(GetStatus() | kStatusReady);
        state_ = 5;
    }
    frameTime_ = VokFrameTime();
    // Must come before the fog test: while a blend runs it works out fog_ and sets applyFog_.
    updateBlend();
    applyFilter_ = false;  // the filter reads the current record when it draws
    if (applyFog_)
        applyFog();
    if (applyLight_)
        applyLight();
    applyLod_ = false;  // the graphics library keeps no level-of-detail table yet
}

bool BmCanvas::makeTargets() {
    for (int i = 0; i < 4; ++i) {
        const TargetDesc& t = kTargets[i];
        targets_[i] =
            new (std::nothrow) SvTexture(t.width, t.height, int32_t(t.identifier), nullptr, 0);
        if (!targets_[i] || targets_[i]->IsFailed() || !firstImage(targets_[i]))
            return false;
    }
    plan_ = new (std::nothrow) CanvasFilterPlan;
    if (!plan_)
        return false;
    // The overlay's palettes; without them the overlay keeps its own.
    auto* lookup = static_cast<SvChunkHeader*>(const_cast<void*>(palettes_));
    paletteSet_ = new (std::nothrow) SvClut(lookup);
    // An empty set is dropped as well, because RunFilter takes the palette index modulo count.
    if (paletteSet_ && (paletteSet_->IsFailed() || paletteSet_->count <= 0)) {
        paletteSet_->Release();
        paletteSet_ = nullptr;
    }
    return true;
}

void BmCanvas::updateBlend() {
    if (area_ != appliedArea_) {
        appliedArea_ = area_;
        // The blend starts from the record in use, so a change of area halfway through another
        // blend goes on from that mix without a jump.
        filterFrom_ = filter_;
        filterTo_ = BmCanvasSelectFilter(canvas_, area_);
        fogFrom_ = fog_;
        fogTo_ = BmCanvasSelectFog(render_, area_);
        blend_ = 0.0f;
    }
    if (blend_ < 1.0f) {
        filter_ = BmCanvasLerpFilter(filterFrom_, filterTo_, blend_);
        fog_ = BmCanvasLerpFog(fogFrom_, fogTo_, blend_);
        applyFilter_ = applyFog_ = true;
        // The step is added after mixing, so the first frame of a blend still shows the old
        // records. At a frame time of 2 each frame adds 2/60, and the blend takes about 30 frames.
        blend_ += frameTime_ / kRefreshRate;
        if (blend_ >= 1.0f) {  // the blend ends on the area's records
            filter_ = filterTo_;
            fog_ = fogTo_;
        }
    }
}

void BmCanvas::applyFog() {
    for (int i = 0; i < 2; ++i) {
        SvEnv* env = g_pEnvServer ? g_pEnvServer->GetRoot(i) : nullptr;
        SvRenderAttr* a = env ? SvEnv::GetWritableAttr(env) : nullptr;
        if (!a)
            continue;
        a->flags = render_.fogOn ? (a->flags | kFogEnable) : (a->flags & ~kFogEnable);
        a->fogNear = fog_.nearDistance;
        a->fogFar = fog_.farDistance;
        a->fogColour = fog_.colour;
    }
    applyFog_ = false;
}

void BmCanvas::applyLight() {
    BmLightServer* lights = BmLightServer::GetInstance();
    if (lights) {
        const LightRecord& l = render_.light;
        colourFloats(l.ambient, lights->ambient.colour);
        colourFloats(l.key, lights->directional[0].colour);
        colourFloats(l.back, lights->directional[1].colour);
        for (int i = 0; i < 3; ++i) {
            lights->directional[0].direction[i] = l.direction[i];
            // The back light has no direction of its own; it takes the key light's reversed, so 0,
            // -1, 0 becomes 0, 1, 0.
            lights->directional[1].direction[i] = -l.direction[i];
        }
    }
    applyLight_ = false;
}

void BmCanvas::DrawBegin() {
    if (state_ != 5 || !active_)
        return;
    if (canvas_.frameMode != 0 && canvas_.frameStep > 0.0f) {
        overlayTime_ += VokFrameTime() / canvas_.frameStep;
        // With a step of 4 and a frame time of 1 the time grows by 0.25, so the palette changes
        // every fourth frame. The loop lets exactly 16.0 through, and the % 16 below turns that
        // into 0.
        while (overlayTime_ > 16.0f)
            overlayTime_ -= 16.0f;
        palette_ = int32_t(overlayTime_) % 16;
    }
    QueueFilter(g_pEnvServer ? g_pEnvServer->GetRoot(1) : nullptr);
}

int BmCanvas::QueueFilter(SvEnv* env) {
    if (state_ != 5 || !env || !filterHandle_)
        return 0;
    SvDrawEntry* e = SvEnv::AllocDrawEntry(env, 15, 15);
    if (!e)
        return 0;
    e->groupKey = 0xFFFFFFFFu;
    // Once a frame: in the scene's whole or near pass, not in its far one.
    e->layerMask = 0x80000000u;
    // The pass bits are cleared first so that the entry belongs to no pass but what AddPass gives
    // it.
    e->flags &= ~kSvPassBits;
    SvDrawEntry::AddPass(e, 2);
    e->step = &filterStep;
    e->data = reinterpret_cast<void*>(uintptr_t(filterHandle_));
    return 1;
}

void BmCanvas::RunFilter() {
    if (state_ != 5 || !plan_)
        return;
    SvTexImage a, b;
    const SvTexImage* glow = firstImage(targets_[3]);
    if (!glow || !BmCanvasWorkSurfaces(*glow, &a, &b))
        return;
    // The plan is rebuilt from filter_ on every run, so a blend shows up here without an apply
    // step.
    BmCanvasPlanFilter(filter_, canvas_, plan_);
    CanvasFilterSurfaces s{};
    s.frame = firstImage(targets_[1]);
    s.workA = &a;
    s.workB = &b;
    s.glow = glow;
    s.overlay = firstImage(overlay_);
    // Palette index 5 in a set of 3 picks 5 % 3 = 2; without a set the pointer stays null from the
    // s{} above.
    if (paletteSet_)
        s.palette = paletteSet_->images[palette_ % paletteSet_->count];
    BmCanvasRunFilter(*plan_, s);
}

void BmCanvas::Activate() {
    if (g_instance)
        g_instance->active_ = 1;
}

void BmCanvas::ResetState() {
    if (g_instance)
        g_instance->active_ = 0;
}

void BmCanvas::SetActive(int32_t active) {
    if (g_instance)
        g_instance->active_ = active;
}

int32_t BmCanvas::IsActive() {
    return g_instance ? g_instance->active_ : 0;
}

int BmCanvas::SetCanvasData(const SvChunkHeader* chunk, size_t size) {
    BmCanvas* c = g_instance;
    if (!c)
        return 0;
    if (!BmCanvasReadCanvas(chunk, size, &c->canvas_)) {
        ErrorDialogPrintf(kBmCanvasErrorBadData, "BAD CANVAS DATA");
        return 0;
    }
    c->filter_ = c->filterTo_ = c->canvas_.filter;
    // Ends a running blend, which would otherwise write its mix over the new filter on the next
    // frame.
    c->blend_ = 1.0f;
    c->applyFilter_ = true;
    return 1;
}

int BmCanvas::SetRenderData(const SvChunkHeader* chunk, size_t size) {
    BmCanvas* c = g_instance;
    if (!c)
        return 0;
    if (!BmCanvasReadRender(chunk, size, &c->render_)) {
        ErrorDialogPrintf(kBmCanvasErrorBadData, "BAD RENDER DATA");
        return 0;
    }
    c->fog_ = c->fogTo_ = c->render_.fog;
    c->applyLight_ = c->applyFog_ = c->applyLod_ = true;
    return 1;
}

bool BmCanvas::IsRenderUpdatePending() {
    BmCanvas* c = g_instance;
    return c && (c->applyLight_ || c->applyFog_ || c->applyLod_);
}

void BmCanvas::RequestApplyAll() {
    if (BmCanvas* c = g_instance)
        c->applyFilter_ = c->applyLight_ = c->applyFog_ = c->applyLod_ = true;
}

int BmCanvas::SetArea(int32_t area) {
    BmCanvas* c = g_instance;
    if (!c)
        return 0;
    if (area < 0 || area >= kBmCanvasAreaCount) {
        ErrorDialogPrintf(kBmCanvasErrorBadArea, "BAD AREA NUMBER");
        return 0;
    }
    // The area is just stored here; updateBlend starts the blend when area_ differs from
    // appliedArea_, so setting the current area again starts nothing.
    c->area_ = area;
    return 1;
}

const LightRecord* BmCanvas::GetLightRecord(int32_t area) {
    BmCanvas* c = g_instance;
    if (!c)
        return nullptr;
    if (area < -1 || area >= kBmCanvasAreaCount)
        ErrorDialogPrintf(kBmCanvasErrorBadArea, "BAD AREA NUMBER");
    return &BmCanvasSelectLight(c->render_, area);
}

int BmCanvasBlurTaps(float level, float share, uint8_t* weights) {
    // r is held to 0..16, so weights needs room for up to 32 bytes. A level under 1 gives r = 0,
    // hence no taps and no division by level.
    const int r = level < 0.0f ? 0 : level > 16.0f ? 16 : int(level);
    int n = 0;
    for (int i = -r; i < r; ++i) {
        const float x = float(i < 0 ? -i : i) / level;
        // Level 2 at a share of 1 gives taps -2, -1, 0 and 1 the weights 0, 0.75, 1 and 0.75,
        // stored as 0, 191, 255 and 191.
        const float w = (1.0f - x * x) * share;
        weights[n++] = uint8_t(int((w < 0.0f ? 0.0f : w > 1.0f ? 1.0f : w) * 255.0f));
    }
    return n;
}
