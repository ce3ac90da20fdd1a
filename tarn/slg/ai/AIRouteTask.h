#pragma once
// The time-sliced route search over the current layer of the AI grid: A* over the 8-connected
// cells, at most 800 examined directions a frame and 240 frames a search.
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/sv/SvMath.h"

class FieldEval;
struct AIGridCell;

struct AIRouteNode {
    AIRouteNode* next;
    AIRouteNode* parent;
    float f;
    float cost;
    int32_t direction;
    uint32_t costlyRun;
    int16_t x;
    int16_t y;
    AIGridCell* cell;
};

struct AIRoutePoint {
    int16_t x;
    int16_t y;
    float height;
    float cost;
    int32_t direction;
    int32_t evaluation;
    AIRoutePoint* next;
};

class AIRouteTask : public Task {
  public:
    static constexpr uint32_t kSearching = 0x80000000u;
    static constexpr uint32_t kDone = 0x08000000u;
    static constexpr int32_t kBuckets = 101;
    static constexpr int32_t kDirectionsPerFrame = 800;
    static constexpr int32_t kTimeOutFrame = 241;

    AIRouteTask(Task* parent, FieldEval* grid);
    ~AIRouteTask() override;

    void Phase2Begin() override { Step(); }
    void SetEnds(const AIGridCell* from, const AIGridCell* to);
    // `vehicle`: the unit moves as a vehicle (-1: no unit).
    void Begin(int32_t vehicle);
    void Step();
    AIRoutePoint* TakeRoute(int keep);
    void Stop();
    void Reset();

    uint32_t GetState() const { return state_; }
    int32_t GetFrames() const { return frames_; }
    // Nodes expanded and directions examined in the last slice, and the largest open list.
    int32_t GetSliceExpanded() const { return sliceExpanded_; }
    int32_t GetSliceDirections() const { return sliceDirections_; }
    int32_t GetPeakOpen() const { return peakOpen_; }
    int32_t GetOpenSize() const { return openSize_; }

  private:
    void finish();
    void found(AIRouteNode* goal);
    float heuristic(int32_t x, int32_t y) const;
    static void freeList(AIRouteNode*& list);

    FieldEval* grid_;
    uint32_t state_ = 0;
    int32_t rx_ = 0, ry_ = 0, rx1_ = -1, ry1_ = -1, rw_ = 0, rh_ = 0;
    int32_t sx_ = 0, sy_ = 0, gx_ = 0, gy_ = 0;
    const int32_t* table_ = nullptr;
    AIGridCell* cells_ = nullptr;
    AIRoutePoint* route_ = nullptr;
    float stepCost_ = 0.0f;
    int32_t vehicle_ = 0;
    AIRouteNode* closed_[kBuckets] = {};
    AIRouteNode* open_ = nullptr;
    SvVector origin_{0, 0, 0, 1};
    SvVector spare_[3] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
    float startH_ = 0.0f;
    int32_t frames_ = 0;
    int32_t sliceExpanded_ = 0;
    int32_t sliceDirections_ = 0;
    int32_t openSize_ = 0;
    int32_t peakOpen_ = 0;
};
