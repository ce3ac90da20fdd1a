#pragma once
// Unit draw levels (tag "SUPC"): every frame each deployed unit gets a level from 0 (full
// detail) to 3 by its distance to the camera eye and whether it is on screen; far or off-screen
// units get the low-level mark that lets their idle work pause. One manager exists at a time.
#include <cstdint>

#include "tarn/sv/SvMath.h"

class SlgUnit;
class SvPvsHandle;

// Whether a sphere lies in the main camera's view; the default projects it with the main
// screen and camera. Tests and tools may install their own.
using SlgUnitViewQuery = int (*)(const SvVector* centre, float radius);
void SlgSetUnitViewTest(SlgUnitViewQuery test);
// The camera eye the levels measure from (the main camera's position, else the origin).
using SlgUnitEyeQuery = void (*)(SvVector* out);
void SlgSetUnitEyeQuery(SlgUnitEyeQuery query);
// The eye the levels measure from now.
void SlgGetUnitEye(SvVector* out);
// The visibility set of a battle area's cells (null: the area has none); the area scenes
// install it. Without one an on-screen unit is never culled.
using SlgAreaPvsQuery = const SvPvsHandle* (*)(int32_t area);
void SlgSetAreaPvsQuery(SlgAreaPvsQuery query);

struct SlgUnitLodSettings {
    int32_t actingBudget = 1;
    float lodKeys[3] = {-100.0f, -160.0f, -230.0f};
    float motionSuspendRange = 25600.0f;
    int32_t forceLow = 0;
    // Squared level distances of characters and of vehicles (from the lod keys by default).
    float characterLevels[3] = {10000.0f, 25600.0f, 52900.0f};
    float vehicleLevels[3] = {10000.0f, 25600.0f, 52900.0f};
};
SlgUnitLodSettings& SlgGetUnitLodSettings();

class SlgUnitLodManager {
  public:
    static constexpr int32_t kMaxEntries = 44;
    struct Entry {
        SlgUnit* unit;
        float distance;  // squared
        int32_t onScreen;
    };
    struct QuadVertex {
        float u, v;
        int32_t colour;
        float x, y, z;
    };

    SlgUnitLodManager();
    ~SlgUnitLodManager();
    static SlgUnitLodManager* GetInstance();

    void Update();
    int32_t GetCount() const { return count_; }
    const Entry& GetEntry(int32_t i) const { return entries_[i]; }
    // The unit's distance to the camera eye at the last update; -1 when it had no entry.
    float GetCameraDistance(const SlgUnit* unit) const;
    int32_t GetLevelCount(int32_t level) const { return levelCounts_[level & 3]; }
    const float* GetSquaredKeys() const { return squaredKeys_; }
    const QuadVertex* GetQuad(int32_t i) const { return quads_[i & 1]; }
    int32_t GetToggle() const { return toggle_; }
    int32_t forceLevel1 = 0;
    int32_t cullEnabled = 1;

  private:
    void giveLevel(SlgUnit* unit, int32_t level);

    uint32_t tag_;
    int32_t count_ = 0;
    Entry entries_[kMaxEntries] = {};
    int32_t levelCounts_[4] = {};
    QuadVertex quads_[2][4] = {};
    int32_t toggle_ = 0;
    float squaredKeys_[3] = {};
};
