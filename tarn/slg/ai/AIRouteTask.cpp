/*
 * Finds a route between two cells of a grid layer with an A* search spread over several updates.
 * SetEnds takes over the layer's size, tables and end points and must come before Begin, which
 * puts the start cell on the open list. Step then expands nodes until its budget of directions is
 * used up, keeping both lists for the next call. Success leaves a point list in route_ for
 * TakeRoute; a time-out, an exhausted search or Stop leaves the task done with no route.
 */
#include "tarn/slg/ai/AIRouteTask.h"

#include <cmath>

#include "tarn/slg/ai/FieldEval.h"
#include "tarn/yq/YqLog.h"

AIRouteTask::AIRouteTask(Task* parent, FieldEval* grid) : Task(parent), grid_(grid) {
    ClearFlags(kSkipPhase2);
}

AIRouteTask::~AIRouteTask() {
    Reset();
}

void AIRouteTask::freeList(AIRouteNode*& list) {
    while (list) {
        AIRouteNode* n = list->next;
        delete list;
        list = n;
    }
}

void AIRouteTask::Reset() {
    freeList(open_);
    for (AIRouteNode*& b : closed_)
        freeList(b);
    FieldEval::FreeRoute(route_);
    route_ = nullptr;
    openSize_ = 0;
}

void AIRouteTask::SetEnds(const AIGridCell* from, const AIGridCell* to) {
    const AIGridLayer& l = grid_->CurrentLayer();
    rx_ = 0;
    ry_ = 0;
    rx1_ = l.width - 1;
    ry1_ = l.height - 1;
    rw_ = l.width;
    rh_ = l.height;
    table_ = l.table;
    cells_ = l.cells;
    // A null end becomes -1, which Begin and Step treat as outside the layer.
    sx_ = from ? from->x - rx_ : -1;
    sy_ = from ? from->y - ry_ : -1;
    gx_ = to ? to->x - rx_ : -1;
    gy_ = to ? to->y - ry_ : -1;
    origin_ = {l.originX, 0.0f, l.originZ, 1.0f};
}

float AIRouteTask::heuristic(int32_t x, int32_t y) const {
    const double dx = x - gx_, dy = y - gy_;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

void AIRouteTask::Begin(int32_t vehicle) {
    Reset();
    startH_ = heuristic(sx_, sy_);
    const int inside = sx_ >= 0 && sy_ >= 0 && sx_ < rw_ && sy_ < rh_ && table_;
    AIGridCell* start =
        inside && table_[sy_ * rw_ + sx_] >= 0 ? &cells_[table_[sy_ * rw_ + sx_]] : nullptr;
    // Without a valid start cell the open list stays empty, and the next Step reports that no
    // route was found.
    if (start) {
        // Direction -1 means no incoming direction, so the first vehicle step pays no turning
        // cost.
        open_ = new AIRouteNode{nullptr,
                                nullptr,
                                startH_,
                                0.0f,
                                -1,
                                0,
                                static_cast<int16_t>(sx_),
                                static_cast<int16_t>(sy_),
                                start};
        openSize_ = 1;
        peakOpen_ = 1;
    }
    vehicle_ = vehicle > 0 ? 1 : 0;
    frames_ = 0;
    state_ = (state_ | kSearching) & ~kDone;
}

void AIRouteTask::finish() {
    state_ = (state_ & ~kSearching) | kDone;
}

void AIRouteTask::found(AIRouteNode* goal) {
    int32_t count = 0;
    // A parent chain never holds more nodes than the layer has cells.
    for (AIRouteNode* n = goal; n && count < rw_ * rh_; n = n->parent) {
        const int first = n->parent == nullptr;
        // The walk runs from goal to start and puts each point in front, so the finished list
        // reads from start to goal.
        route_ = new AIRoutePoint{static_cast<int16_t>(n->x + rx_),
                                  static_cast<int16_t>(n->y + ry_),
                                  static_cast<float>(n->cell->height),
                                  first ? 0.0f : n->cost,
                                  first ? 0 : n->direction,
                                  n->cell->evaluation,
                                  route_};
        ++count;
    }
    YqPrintWarning("[MakeRoute] Total Cost = %f, Total Grid = %d\n", static_cast<double>(goal->f),
                   count);
    // The goal node is still linked in the open list, so its cost has to be logged before this
    // frees it.
    freeList(open_);
    for (AIRouteNode*& b : closed_)
        freeList(b);
    openSize_ = 0;
}

void AIRouteTask::Step() {
    if (!(state_ & kSearching))
        return;
    if (++frames_ >= kTimeOutFrame) {
        YqPrintWarning("[MakeRoute] Cannot Detect route by Time Out.(%d, %d) -> (%d, %d)\n", sx_,
                       sy_, gx_, gy_);
        Reset();
        finish();
        return;
    }
    // With an unusable goal this is null and matches no node, so the search runs until the open
    // list is empty or time is up.
    const AIGridCell* goal =
        gx_ >= 0 && gy_ >= 0 && gx_ < rw_ && gy_ < rh_ && table_[gy_ * rw_ + gx_] >= 0
            ? &cells_[table_[gy_ * rw_ + gx_]]
            : nullptr;
    int32_t examined = 0;
    sliceExpanded_ = 0;
    float lastF = 0.0f;
    while (open_) {
        // Smallest f; among equals the one nearest the head (the latest pushed).
        AIRouteNode** bestLink = &open_;
        for (AIRouteNode** l = &open_->next; *l; l = &(*l)->next)
            if ((*l)->f < (*bestLink)->f)
                bestLink = l;
        AIRouteNode* cur = *bestLink;
        lastF = cur->f;
        if (cur->cell == goal) {
            found(cur);
            finish();
            return;
        }
        *bestLink = cur->next;
        --openSize_;
        // Buckets go by cell index, x + y * width: cell (3, 2) in a layer 10 wide is 23. The
        // lookup below must use the same formula.
        AIRouteNode*& bucket = closed_[(cur->x + cur->y * rw_) % kBuckets];
        cur->next = bucket;
        bucket = cur;
        ++sliceExpanded_;
        const float curH = heuristic(cur->x, cur->y);
        for (int32_t n = 0; n <= 8; ++n) {
            // The ninth round only counts, so an expanded node uses 9 of the budget even when
            // directions are skipped.
            ++examined;
            if (n == 8)
                break;
            const int32_t nx = cur->x + kAIDirStep[n][0], ny = cur->y + kAIDirStep[n][1];
            if (nx < 0 || ny < 0 || nx >= rw_ || ny >= rh_)
                continue;
            const int32_t ci = table_[ny * rw_ + nx];
            if (ci < 0)
                continue;
            AIGridCell* cell = &cells_[ci];
            // costlyRun counts costly cells in a row. After two of them a third is refused, while
            // a cell that is not costly starts again at 0.
            if ((cell->flags & (kAICellNoEval2 | kAICellUnusable)) ||
                (cur->cell->edges[n] & kAIEdgeClosed) || !cell->evaluation ||
                (cur->costlyRun >= 2 && (cell->flags & kAICellCostly)))
                continue;
            float step = 1.0f;
            if (n == 0 || n == 2 || n == 5 || n == 7) {
                if (!grid_->TestLine(cur->cell, cell, 3, 0, 0.0f, 0.0f))
                    continue;
                step = 1.4142135f;
            }
            if (vehicle_) {
                // Turning scales the step: a turn value of 2 gives 1.8, and the 0.75 below makes
                // that 1.35, or 3.6 on a cell with the vehicle cost flag.
                if (cur->direction >= 0)
                    step *= 1.0f + 0.4f * static_cast<float>(kAITurn[cur->direction][n]);
                step *= (cell->flags & kAICellVehicleCost) ? 2.0f : 0.75f;
            }
            step *= AIStepCostFactor(cell->evaluation);
            stepCost_ = step;
            // Removing the old estimate from f leaves the cost so far. With f 10, estimate 6, step
            // 1 and a new estimate of 5, the result is 10.
            const float newF = cur->f - curH + step + heuristic(nx, ny);
            const int costly = (cell->flags & kAICellCostly) != 0;
            AIRouteNode* hit = nullptr;
            for (AIRouteNode* o = open_; o && !hit; o = o->next)
                if (o->cell == cell)
                    hit = o;
            AIRouteNode** closedLink = nullptr;
            if (!hit) {
                AIRouteNode** l = &closed_[(nx + ny * rw_) % kBuckets];
                for (; *l; l = &(*l)->next)
                    if ((*l)->cell == cell) {
                        closedLink = l;
                        hit = *l;
                        break;
                    }
            }
            if (hit) {
                // A known node changes only for a strictly lower f. The parent is excluded because
                // linking it back to its own child would close a loop.
                if (!(hit->f > newF) || hit == cur->parent)
                    continue;
                hit->parent = cur;
                hit->f = newF;
                hit->cost = step;
                hit->direction = n;
                if (costly)
                    hit->costlyRun = cur->costlyRun + 1;
                // A closed node that became cheaper returns to the open list, so its neighbours
                // are examined again from the lower cost.
                if (closedLink) {
                    *closedLink = hit->next;
                    hit->next = open_;
                    open_ = hit;
                    ++openSize_;
                }
            } else {
                open_ = new AIRouteNode{open_,
                                        cur,
                                        newF,
                                        step,
                                        n,
                                        costly ? cur->costlyRun + 1 : 0u,
                                        static_cast<int16_t>(nx),
                                        static_cast<int16_t>(ny),
                                        cell};
                ++openSize_;
            }
        }
        if (openSize_ > peakOpen_)
            peakOpen_ = openSize_;
        // The budget is checked between nodes, so a call may overshoot it but never leaves a node
        // half expanded.
        if (examined >= kDirectionsPerFrame) {
            sliceDirections_ = examined;
            return;
        }
    }
    sliceDirections_ = examined;
    for (AIRouteNode*& b : closed_)
        freeList(b);
    YqPrintWarning("[MakeRoute] Cannot Detect route. Final Cost = %f, Heuristic Cost = %f\n",
                   static_cast<double>(lastF), static_cast<double>(startH_));
    Reset();
    finish();
}

// With keep set, the route still belongs to this task and is freed by the next Reset; otherwise
// the caller takes it over.
AIRoutePoint* AIRouteTask::TakeRoute(int keep) {
    AIRoutePoint* r = route_;
    if (!keep)
        route_ = nullptr;
    return r;
}

void AIRouteTask::Stop() {
    Reset();
    finish();
}
