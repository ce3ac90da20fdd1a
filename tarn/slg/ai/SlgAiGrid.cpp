/*
 * Forwards grid queries from units and battle states to the AI system, or to the field grid it
 * owns, and turns a missing system, grid or cell into a neutral answer. The helpers build on each
 * other: the path search steps through cells by coordinates and applies the stand test to each one
 * it enters, and the height and coordinate queries start from the cell under a position. Nothing
 * is cached here, so results follow the grid's current area at the time of the call; only the line
 * of sight names its own area.
 */
#include "tarn/slg/ai/SlgAiGrid.h"

#include <vector>

#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/FieldEval.h"
#include "tarn/sv/SvMath.h"

namespace {

// Null both without an AI system and when the system has no grid, so a caller that gets a grid may
// rely on the AI system too.
FieldEval* grid() {
    AISystem* ai = AISystem::GetInstance();
    return ai ? ai->GetGrid() : nullptr;
}

}  // namespace

AIGridCell* SlgAiGridCellAt(const SvVector* position) {
    AISystem* ai = AISystem::GetInstance();
    return ai ? ai->GetCell(position) : nullptr;
}

AIGridCell* SlgAiGridCellXY(int32_t x, int32_t y) {
    AISystem* ai = AISystem::GetInstance();
    return ai ? ai->GetCellAt(x, y) : nullptr;
}

void SlgAiGridCellPosition(const AIGridCell* cell, SvVector* out) {
    if (AISystem* ai = AISystem::GetInstance())
        ai->GetCellPosition(cell, out);
}

float SlgAiGridCellSize() {
    const FieldEval* g = grid();
    return g ? g->GetCellSize() : 0.0f;
}

int SlgAiGridHasCells() {
    const FieldEval* g = grid();
    return g && g->HasCells() ? 1 : 0;
}

int32_t SlgAiGridGetArea() {
    const FieldEval* g = grid();
    return g ? g->GetArea() : 0;
}

void SlgAiGridSetArea(int32_t area) {
    if (AISystem* ai = AISystem::GetInstance())
        ai->SetGridArea(area);
}

int SlgAiGridIsCellOpenTo(const AIGridCell* cell, int32_t unitId, int32_t sizeClass) {
    FieldEval* g = grid();
    if (!g || !cell || !g->HasCells())
        return 0;
    // The radius is at least one cell: size classes 0 and 1 both test radius 1, size class 3 tests
    // radius 3.
    return g->CanStandAt(cell, unitId, sizeClass > 1 ? sizeClass : 1, 0, 0);
}

int SlgAiGridHasPathWithin(const AIGridCell* from, const AIGridCell* to, int32_t steps,
                           int32_t unitId, int32_t sizeClass) {
    if (!from || !to || steps < 0)
        return 0;
    // Succeeds before any stand test, so a unit already on the target has a path even if the cell
    // is closed to it.
    if (from == to)
        return 1;
    // Breadth first inside the square `steps` cells around the start.
    const int32_t side = 2 * steps + 1;
    // Depth per cell of the square, -1 for not yet reached. With steps = 2 the side is 5 and the
    // start lands in slot 2 * 5 + 2 = 12.
    std::vector<int32_t> depth(static_cast<size_t>(side) * side, -1);
    std::vector<const AIGridCell*> queue{from};
    const auto slot = [&](const AIGridCell* c) {
        return (c->y - from->y + steps) * side + (c->x - from->x + steps);
    };
    depth[static_cast<size_t>(slot(from))] = 0;
    for (size_t head = 0; head < queue.size(); ++head) {
        const AIGridCell* c = queue[head];
        const int32_t d = depth[static_cast<size_t>(slot(c))];
        // Cells at the limit are not expanded. This also keeps slot() inside the table, as no
        // neighbour further than `steps` columns or rows from the start is looked up.
        if (d >= steps)
            continue;
        for (int32_t dir = 0; dir < 8; ++dir) {
            if (c->edges[dir] & kAIEdgeClosed)
                continue;
            const AIGridCell* n =
                SlgAiGridCellXY(c->x + kAIDirStep[dir][0], c->y + kAIDirStep[dir][1]);
            // The depth is tested before the costlier stand test. The target must pass the stand
            // test as well, since it is compared only afterwards.
            if (!n || depth[static_cast<size_t>(slot(n))] != -1 ||
                !SlgAiGridIsCellOpenTo(n, unitId, sizeClass))
                continue;
            if (n == to)
                return 1;
            depth[static_cast<size_t>(slot(n))] = d + 1;
            queue.push_back(n);
        }
    }
    return 0;
}

int SlgAiGridGetCell(int32_t* outX, int32_t* outZ, const SvVector* position) {
    const AIGridCell* c = SlgAiGridCellAt(position);
    if (!c)
        return 0;
    // Either output may be null; the cell's row y goes out as Z. Without a cell both are left
    // untouched.
    if (outX)
        *outX = c->x;
    if (outZ)
        *outZ = c->y;
    return 1;
}

int SlgAiGridLineOfSight(int32_t area, int32_t, const SvVector* from, const SvVector* to) {
    AISystem* ai = AISystem::GetInstance();
    const FieldEval* g = grid();
    if (!g || !(g->GetState() & FieldEval::kBuilt) || area < 0 || area >= kFieldEvalLayers)
        return 0;
    // No null test is needed on `ai`: grid() returned a grid, so the system exists.
    return ai->TestLine(area, 0, from, to);
}

float SlgAiGridGetGroundHeight(const SvVector* position) {
    if (!position)
        return 0.0f;
    const AIGridCell* c = SlgAiGridCellAt(position);
    return c ? static_cast<float>(c->height) : position->y;
}

void SlgAiGridRefreshUnitMark(int32_t unitId, int32_t keep, int32_t mode) {
    if (AISystem* ai = AISystem::GetInstance())
        ai->ResetGrid(unitId, keep, mode);
}

int SlgAiGridMoveUnitMark(int32_t unitId, const SvVector* position, int32_t mode) {
    AISystem* ai = AISystem::GetInstance();
    // The cell is looked up in the current area, and without one the existing marks stay as they
    // are.
    if (!ai || !SlgAiGridCellAt(position))
        return 0;
    ai->MarkUnit(unitId, position, mode);
    return 1;
}
