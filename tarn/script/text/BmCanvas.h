#pragma once
// The canvas, process "BmCanvas" (boot level 10): the picture-wide look of the game. It holds
// the canvas data (glow filter, overlay frame, dithering) and the render data (fog, key and
// back light, level-of-detail distances), each with a default and eight area records, blends
// the filter and fog records to the current area's over one second, and applies fog, light and
// level of detail when they change. Its overlay frame comes from "canvas_f00.htx" and
// "canvas_f00_plt.hcl" under "/data/resource/system"; the parameter editor is its child.
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/script/text/BmCanvasData.h"

class CanvasParamEditor;
class SvClut;
class SvEnv;
class SvObject;
class SvTexture;
struct CanvasFilterPlan;

// Error codes of the canvas.
constexpr int32_t kBmCanvasErrorBadData = 804;
constexpr int32_t kBmCanvasErrorBadArea = 805;

class BmCanvas : public Task {
  public:
    BmCanvas(Task* parent, int32_t first, int32_t second);
    ~BmCanvas() override;
    BmCanvas(const BmCanvas&) = delete;
    BmCanvas& operator=(const BmCanvas&) = delete;

    static Task* Create(Task* parent, const char* name, int32_t first, int32_t second);
    static BmCanvas* GetInstance();

    // Accessors: each does nothing (or answers 0) without the process.
    static void Activate();
    static void ResetState();
    static void SetActive(int32_t active);
    static int32_t IsActive();
    // 1 when the chunk's block was taken (else 804 and the old block stays).
    static int SetCanvasData(const SvChunkHeader* chunk, size_t size);
    static int SetRenderData(const SvChunkHeader* chunk, size_t size);
    static bool IsRenderUpdatePending();
    static void RequestApplyAll();
    // 1 for an area 0..7 (else 805 and the area stays).
    static int SetArea(int32_t area);
    // The default light record for -1, an area's when in use; null without the process.
    static const LightRecord* GetLightRecord(int32_t area);

    void Phase1Begin() override;
    // Once ready and active: the overlay's palette step, then the filter queued last into
    // scene environment 1.
    void DrawBegin() override;
    // Appends the filter's callback to an environment's list, after everything else it draws;
    // 0 when the canvas is not ready or the list is full.
    int QueueFilter(SvEnv* env);
    // The glow, drawn into the open frame list (the queued callback's work).
    void RunFilter();

    int32_t LoadState() const { return state_; }
    const CanvasData& Canvas() const { return canvas_; }
    const RenderData& Render() const { return render_; }
    CanvasData& EditCanvas() { return canvas_; }
    RenderData& EditRender() { return render_; }
    const FilterRecord& CurrentFilter() const { return filter_; }
    const FogRecord& CurrentFog() const { return fog_; }
    float BlendFactor() const { return blend_; }
    int32_t CurrentArea() const { return area_; }
    int32_t PaletteIndex() const { return palette_; }
    CanvasParamEditor* Editor() const { return editor_; }
    // Render targets 0-3 (the display, draw and depth buffers' views, the 128 x 64 glow buffer).
    SvTexture* Target(int i) const { return i >= 0 && i < 4 ? targets_[i] : nullptr; }
    const CanvasFilterPlan* FilterPlan() const { return plan_; }

  private:
    void fail();
    bool makeTargets();
    void updateBlend();
    void applyFog();
    void applyLight();

    int32_t state_ = 0;
    uint64_t texture_ = 0;
    uint64_t clut_ = 0;
    int32_t textureEnabled_ = 0;
    int32_t clutEnabled_ = 0;
    SvObject* overlay_ = nullptr;
    const void* palettes_ = nullptr;
    SvClut* paletteSet_ = nullptr;  // made from the colour lookup, owned
    SvTexture* targets_[4] = {};
    CanvasFilterPlan* plan_ = nullptr;
    uint32_t filterHandle_ = 0;
    CanvasParamEditor* editor_ = nullptr;
    int32_t active_ = 0;
    CanvasData canvas_{};
    RenderData render_{};
    FilterRecord filter_{}, filterFrom_{}, filterTo_{};
    FogRecord fog_{}, fogFrom_{}, fogTo_{};
    float blend_ = 1.0f;
    bool applyFilter_ = true, applyLight_ = true, applyFog_ = true, applyLod_ = true;
    float frameTime_ = 0.0f;
    float overlayTime_ = 0.0f;
    int32_t palette_ = 0;
    int32_t area_ = 0;
    int32_t appliedArea_ = 0;
};

// The weights of the glow's blur taps -r..r-1 for a level (radius) and the share of a partial
// pass: grey bytes of (1 - (|i| / level)^2) x share; the tap count (2r, at most 32).
int BmCanvasBlurTaps(float level, float share, uint8_t* weights);

void BmCanvasLink();
