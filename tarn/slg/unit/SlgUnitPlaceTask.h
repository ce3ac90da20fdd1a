#pragma once
// A short-lived task that puts one unit onto the battle map at a wanted position and rotation:
// at the nearest free spot (mode 0), exactly there while every deployed unit whose grid
// footprint overlaps it is moved to a free spot of its own (mode 1), or exactly there (mode 2).
// The caller starts it, polls done in the status word, kills it and deploys the unit.
#include <cstdint>

#include "tarn/framework/KdAction.h"
#include "tarn/framework/Task.h"
#include "tarn/slg/unit/SlgUnitCellSearch.h"

class SlgUnit;

class SlgUnitPlaceTask : public Task, public KdAction {
  public:
    static constexpr uint32_t kRunning = 1u << 28;
    static constexpr uint32_t kDone = 1u << 27;

    explicit SlgUnitPlaceTask(Task* parent);
    void Start(int32_t mode, SlgUnit* unit, const SvVector* position, const SvRot* rotation);
    void Phase2Begin() override;
    int IsDone() const { return (GetStatus() & kDone) != 0; }

    void ActionDispatch();
    void ActionMove();
    void ActionNearest();
    void ActionPush();
    void ActionExact();

  private:
    // Searches a free spot for `u` from `from` into the target position.
    void searchFrom(SlgUnit* u, const SvVector* from);

    SlgUnitCellSearch search_;
    SlgUnit* unit_ = nullptr;
    int32_t mode_ = 0;
    SvVector wantedPos_ = {0.0f, 0.0f, 0.0f, 1.0f};
    SvRot wantedRot_ = {0, 0, 0, 0};
    SlgUnit* target_ = nullptr;
    int32_t scan_ = -1;
    SvVector targetPos_ = {0.0f, 0.0f, 0.0f, 1.0f};
    SvRot targetRot_ = {0, 0, 0, 0};
};

// A unit's grid footprint radius in cells: its collision radius over the cell size.
int32_t SlgGetUnitFootprintCells(const SlgUnit* unit);
// Whether two units whose cells are (x0, z0) and (x1, z1) with footprints d and c overlap.
int SlgFootprintsOverlap(int32_t x0, int32_t z0, int32_t d, int32_t x1, int32_t z1, int32_t c);
// Puts every deployed unit's mark on the AI grid (the map objects' cell flags refreshed and the
// marks cleared first).
void SlgRefreshAllUnitMarks();
