#pragma once
// The map servers the map scene starts beside the data, collision and entity servers whose
// work comes with their gimmicks: the mine manager (a task under the map scene) and the
// lightmap (the multi-draw server is in SlgMapMultiDraw.h). Each is a singleton; a second one logs
// "[WRR] multi create " and its class name and replaces the first.
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/slg/map/SlgMapMultiDraw.h"

struct SvLightSet;

class SlgMapMineManager : public KdUnit {
  public:
    explicit SlgMapMineManager(Task* parent);
    ~SlgMapMineManager() override;
    static SlgMapMineManager* GetInstance();
    void Kill() override;

    // No mine is laid yet: the database steps and the area placement have nothing to do.
    void CreateMineObjects() {}
    void BeginLoad() {}
    void EndLoad() {}
    void PlaceAreaMines(int32_t) {}
};

class SlgMapLightmap {
  public:
    SlgMapLightmap();
    virtual ~SlgMapLightmap();
    SlgMapLightmap(const SlgMapLightmap&) = delete;
    SlgMapLightmap& operator=(const SlgMapLightmap&) = delete;
    static SlgMapLightmap* GetInstance();

    // Without light data no index is found (-1) and nothing is refreshed.
    void Refresh() {}
    void Update() {}
    void ResetDraw() {}
    int32_t GetIndexFor(int32_t, const float*) const { return -1; }
    // Light set 0..7 of the light data; null without one (no light data is read yet).
    const SvLightSet* GetLightSet(int32_t set) const {
        return set >= 0 && set < 8 ? lightSets_[set] : nullptr;
    }

  private:
    const SvLightSet* lightSets_[8] = {};
};
