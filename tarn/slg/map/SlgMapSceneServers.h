#pragma once
// The map lightmap, started by the map scene beside its data, collision and entity servers (the
// multi-draw server is in SlgMapMultiDraw.h, the mine manager in SlgMapMineManager.h). A second
// one logs "[WRR] multi create SlgMapLightmap" and replaces the first.
#include <cstdint>

#include "tarn/slg/map/SlgMapMultiDraw.h"
#include "tarn/sv/SvMath.h"
#include "tarn/sv/object/SvLightSet.h"

class KdCollisionActor;

// A light parameter record of the current area's canvas: the light's direction and three
// colour words (ambient, light slot 0, light slot 1).
struct SlgMapCanvasLight {
    SvVector direction;
    uint32_t colours[3];
};
// The canvas the lightmap reads and selects (the script folder's canvas installs it).
struct SlgMapCanvasLights {
    // 0 when the current area has no record i.
    int (*getLightParam)(int32_t i, SlgMapCanvasLight* out) = nullptr;
    void (*selectLight)(int32_t i) = nullptr;
};
void SlgMapSetCanvasLights(const SlgMapCanvasLights* source);

// The map lightmap (tag "MLTM"): eight light sets (an ambient light and two directional lights
// each) and the 4-bit light index of every ground triangle, by which lit map entities pick
// their set; the chosen set goes into the drawing environments once per change.
class SlgMapLightmap {
  public:
    static constexpr uint32_t kApplied = 0x8000;

    SlgMapLightmap();
    virtual ~SlgMapLightmap();
    SlgMapLightmap(const SlgMapLightmap&) = delete;
    SlgMapLightmap& operator=(const SlgMapLightmap&) = delete;
    static SlgMapLightmap* GetInstance();

    // The light index of the ground triangle under (x, z) in an area's height field; -1 without
    // a field, without light data or outside the grid.
    int32_t GetIndexAt(int32_t area, float x, float z) const;
    int32_t GetIndexFor(int32_t area, const float* position) const {
        return position ? GetIndexAt(area, position[0], position[2]) : -1;
    }
    int32_t GetIndexForActor(const KdCollisionActor* actor) const;
    void Select(int32_t index, int apply);
    void Apply();
    const SvLightSet* GetLightSet(int32_t set) const {
        return set >= 0 && set < 8 ? &sets_[set] : nullptr;
    }
    // The sets from the current area's canvas light parameters.
    void Refresh();
    // The canvas light under the battle camera's target.
    void SelectCanvasLightByCamera();
    // The map scene's first phase.
    void Update() { SelectCanvasLightByCamera(); }
    // The start and end of the draw phase: the first lit entity applies its set.
    void ResetDraw() {
        selected_ = -1;
        flags_ &= ~kApplied;
    }
    int32_t GetSelected() const { return selected_; }
    int32_t GetApplyCount() const { return applyCount_; }

  private:
    uint32_t tag_;
    uint32_t flags_ = 0;
    SvLightSet sets_[8];
    SvLight* lights_[24] = {};
    int32_t selected_ = -1;
    int32_t applyCount_ = 0;
};
