/*
 * Moves a unit on the battle map through a chain of small actions. Start() stores the request and
 * raises the running bit, and Phase2Begin() then steps the actions, with ActionDispatch() choosing
 * one by mode. The chosen action fills target_, targetPos_ and targetRot_ and calls ActionMove(),
 * the one place that writes them to the unit and moves its grid mark. The free functions supply
 * the footprint arithmetic and the mark refresh that pushing other units aside depends on.
 */
#include "tarn/slg/unit/SlgUnitPlaceTask.h"

#include <cstdlib>

#include "tarn/slg/ai/FieldEval.h"
#include "tarn/slg/ai/SlgAiGrid.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"

namespace {

const KdActionRow kPlaceActions[] = {
    {nullptr, 0, KD_ACTION_HANDLER(SlgUnitPlaceTask, ActionDispatch)},
    {nullptr, 1, KD_ACTION_HANDLER(SlgUnitPlaceTask, ActionMove)},
    {nullptr, 2, KD_ACTION_HANDLER(SlgUnitPlaceTask, ActionNearest)},
    {nullptr, 3, KD_ACTION_HANDLER(SlgUnitPlaceTask, ActionPush)},
    {nullptr, 4, KD_ACTION_HANDLER(SlgUnitPlaceTask, ActionExact)},
    {nullptr, -1, nullptr},
};

int32_t unitArea(const SlgUnit* u) {
    return u && u->member ? u->member->GetBattleAreaIndex() : -1;
}

int isVehicle(const SlgUnit* u) {
    return u && u->GetLink() && u->GetLink()->IsVehicle() ? 1 : 0;
}

// Sets the grid's area for the scope and restores it afterwards.
class GridArea {
  public:
    explicit GridArea(int32_t area) : saved_(SlgAiGridGetArea()) { SlgAiGridSetArea(area); }
    ~GridArea() { SlgAiGridSetArea(saved_); }
    // A copy would restore the saved area a second time, so copying is off.
    GridArea(const GridArea&) = delete;
    GridArea& operator=(const GridArea&) = delete;

  private:
    int32_t saved_;
};

}  // namespace

int32_t SlgGetUnitFootprintCells(const SlgUnit* u) {
    const float cell = SlgAiGridCellSize();
    // Written as a negated test so that a NaN cell size is refused along with zero and negative
    // ones before the division.
    if (!u || !(cell > 0.0f))
        return 0;
    // The fraction is cut off: a radius of 1.9 with cells of 0.5 gives 3.8, hence 3 cells.
    return static_cast<int32_t>(u->radius / cell);
}

int SlgFootprintsOverlap(int32_t x0, int32_t z0, int32_t d, int32_t x1, int32_t z1, int32_t c) {
    // Both axes must be within the summed footprints, and touching counts: with c + d = 3, offsets
    // of 3 and 3 overlap, while 4 and 0 do not.
    return std::abs(x0 - x1) <= c + d && std::abs(z0 - z1) <= c + d;
}

void SlgRefreshAllUnitMarks() {
    SlgAiGridRefreshUnitMark(-1, 0, 1);
}

SlgUnitPlaceTask::SlgUnitPlaceTask(Task* parent) : Task(parent) {
    SetActionTable(kPlaceActions);
    ChangeAction(0);
    SetFlags(kSkipPhase1 | kSkipPhase4 | kSkipDraw);
    ClearFlags(kSkipPhase2);
}

void SlgUnitPlaceTask::Start(int32_t mode, SlgUnit* unit, const SvVector* position,
                             const SvRot* rotation) {
    // A request made during a running placement is dropped, so the caller's unit and position are
    // not taken over.
    if (GetStatus() & kRunning)
        return;
    unit_ = unit;
    mode_ = mode;
    wantedPos_ = position ? *position : SvVector{0.0f, 0.0f, 0.0f, 1.0f};
    wantedPos_.w = 1.0f;
    wantedRot_ = rotation ? *rotation : SvRot{0, 0, 0, 0};
    target_ = nullptr;
    scan_ = -1;
    SetStatus((GetStatus() | kRunning) & ~kDone);
}

void SlgUnitPlaceTask::Phase2Begin() {
    GridArea scope(unitArea(unit_));
    Update();
}

void SlgUnitPlaceTask::searchFrom(SlgUnit* u, const SvVector* from) {
    // The unit's own cells are left free for its search.
    SlgAiGridRefreshUnitMark(u->unitId, 1, 1);
    search_.unit = u;
    search_.mode = 0;
    search_.Search(from);
    targetPos_ = search_.resultPos;
}

void SlgUnitPlaceTask::ActionDispatch() {
    int32_t& s = Step();
    if (s == 0) {
        if (!(GetStatus() & kRunning))
            return;
        // A mode outside 0 to 2 calls no action, yet the next step still reports done, with the
        // unit left where it was.
        if (mode_ >= 0 && mode_ <= 2)
            CallAction(mode_ == 0 ? 2 : mode_ == 1 ? 3 : 4);
        s = 1;
    } else if (s == 1 || s == 2) {
        s = 0;
        SetStatus((GetStatus() & ~kRunning) | kDone);
    }
}

void SlgUnitPlaceTask::ActionMove() {
    int32_t& s = Step();
    if (s == 0 && !target_) {
        s = 3;
        return;
    }
    if (s >= 3) {
        EndAction();
        return;
    }
    *target_->GetPositionRef() = targetPos_;
    *target_->GetRotationRef() = targetRot_;
    // The new position and rotation reach the world matrix here, in the same step that moves the
    // grid mark, so the two agree.
    target_->MarkMatrixDirty();
    target_->UpdateWorldMatrix();
    SlgAiGridMoveUnitMark(target_->unitId, &targetPos_, 1);
    s = 3;
    EndAction();
}

void SlgUnitPlaceTask::ActionNearest() {
    int32_t& s = Step();
    if (s <= 1) {
        if (!unit_) {
            s = 3;
            EndAction();
            return;
        }
        target_ = unit_;
        targetRot_ = wantedRot_;
        searchFrom(unit_, &wantedPos_);
        CallAction(1);
        s = 2;
    } else {
        s = 3;
        EndAction();
    }
}

void SlgUnitPlaceTask::ActionPush() {
    int32_t& s = Step();
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    if (s == 0) {
        scan_ = 0;
        s = 1;
    }
    if (s == 1) {
        // The new unit goes down first, even onto occupied cells; the units in its way are moved
        // in the later steps.
        target_ = unit_;
        targetPos_ = wantedPos_;
        targetRot_ = wantedRot_;
        CallAction(1);
        s = 2;
        return;
    }
    if (s == 2) {
        SlgRefreshAllUnitMarks();
        s = 3;
    }
    if (s == 3) {
        const int32_t count = units ? units->GetCount() : 0;
        const AIGridCell* c0 = SlgAiGridCellAt(&wantedPos_);
        if (scan_ >= count || !c0) {
            s = 5;
        } else {
            // A vehicle counts one cell more than its radius gives, which keeps a margin around
            // it.
            const int32_t d = SlgGetUnitFootprintCells(unit_) + isVehicle(unit_);
            // Stands if the loop finds no overlap, so the action then ends within this same call.
            s = 5;
            for (int32_t i = scan_; i < count; ++i) {
                SlgUnit* u = units->GetUnit(i);
                if (u == unit_)
                    continue;
                const AIGridCell* c1 = SlgAiGridCellAt(u->GetPositionRef());
                const int32_t c = SlgGetUnitFootprintCells(u) + isVehicle(u);
                if (!c1 || !SlgFootprintsOverlap(c0->x, c0->y, d, c1->x, c1->y, c))
                    continue;
                target_ = u;
                // Remembers where the scan stopped; step 4 goes on from the next index, so a unit
                // already moved is not looked at again.
                scan_ = i;
                targetRot_ = *u->GetRotationRef();
                searchFrom(u, u->GetPositionRef());
                CallAction(1);
                s = 4;
                return;
            }
        }
    }
    if (s == 4) {
        ++scan_;
        s = 3;
        return;
    }
    if (s == 5)
        EndAction();
}

void SlgUnitPlaceTask::ActionExact() {
    int32_t& s = Step();
    if (s <= 1) {
        target_ = unit_;
        targetPos_ = wantedPos_;
        targetRot_ = wantedRot_;
        CallAction(1);
        s = 2;
    } else {
        s = 3;
        EndAction();
    }
}
