/*
 * Looks for a grid cell the unit can take at or near a goal point. Search() settles the start,
 * then picks a candidate cell, and nearPass() tests that cell and spirals outwards from it.
 * IsCellUsable() reads sizeClass_, startCell and startLevel, so these must be set before it is
 * called. When nothing is found the result is the goal point itself with a null cell.
 */
#include "tarn/slg/unit/SlgUnitCellSearch.h"

#include <algorithm>
#include <cstdlib>

#include "tarn/slg/ai/FieldEval.h"
#include "tarn/slg/ai/SlgAiGrid.h"
#include "tarn/slg/unit/SlgUnit.h"

namespace {

// Spiral directions (dx, dz) in order.
constexpr int32_t kDirections[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
// A round is four legs; from ringStart 0 the spiral reaches 50 cells out on each side.
constexpr int32_t kRounds = 50;

int32_t truncToInt(float v) {
    // 2147483520 is the largest float below 2^31; a cast from beyond the int32_t range is
    // undefined, so larger magnitudes give 0.
    return v > 2147483520.0f || v < -2147483520.0f ? 0 : static_cast<int32_t>(v);
}

}  // namespace

void SlgUnitCellSearch::Reset() {
    resultPos = {0.0f, 0.0f, 0.0f, 1.0f};
    resultCell = nullptr;
}

int SlgUnitCellSearch::IsCellUsable(const AIGridCell* cell, int checkLevel, int checkPath) const {
    if (!cell || !unit || !SlgAiGridIsCellOpenTo(cell, unit->unitId, sizeClass_))
        return 0;
    // A difference of exactly 10 still passes: from level 20, heights 10 to 30 are accepted.
    if (checkLevel && std::abs(static_cast<int32_t>(cell->height) - startLevel) > 10)
        return 0;
    if (checkPath && SlgAiGridHasCells() &&
        !SlgAiGridHasPathWithin(startCell, cell, 4, unit->unitId, sizeClass_))
        return 0;
    return 1;
}

AIGridCell* SlgUnitCellSearch::nearPass(int32_t sizeClass) {
    sizeClass_ = sizeClass;
    // The level test is dropped first, then the path test too. The whole spiral is walked for each
    // row, so a distant cell that passes both tests wins over a neighbour on the wrong level.
    static constexpr int kStrictness[3][2] = {{1, 1}, {0, 1}, {0, 0}};
    for (const auto& strict : kStrictness) {
        if (IsCellUsable(candidate, strict[0], strict[1]))
            return candidate;
        int32_t dir = ringStart;
        // The heading's quarter picks the first leg, and the mask folds negative angles: -0x4000
        // becomes 0xc000, adds 3 and, from ringStart 0, starts towards +x.
        const uint32_t h = static_cast<uint32_t>(heading) & 0xffffu;
        if (h >= 0x2001 && h <= 0x6000)
            dir += 1;
        else if (h >= 0x6001 && h <= 0xa000)
            dir += 2;
        else if (h >= 0xa001 && h <= 0xe000)
            dir += 3;
        // Legs grow by one after every second turn: 1, 1, 2, 2, 3, 3 from ringStart 0. A ringStart
        // of 3 begins with a leg of 2 and parity 1, so the next is already 3.
        int32_t leg = ringStart / 2 + 1;
        int32_t parity = ringStart & 1;
        int32_t x = candX, z = candZ;
        for (int32_t round = 0; round < kRounds; ++round)
            for (int32_t l = 0; l < 4; ++l) {
                const int32_t* d = kDirections[((dir % 4) + 4) % 4];
                for (int32_t s = 0; s < leg; ++s) {
                    x += d[0];
                    z += d[1];
                    AIGridCell* c = SlgAiGridCellXY(x, z);
                    // A null cell is stepped over rather than ending the leg, so the spiral keeps
                    // its shape.
                    if (c && IsCellUsable(c, strict[0], strict[1]))
                        return c;
                }
                ++dir;
                if (++parity == 2) {
                    parity = 0;
                    ++leg;
                }
            }
    }
    return nullptr;
}

void SlgUnitCellSearch::Search(const SvVector* goalPoint) {
    Reset();
    // Returning after Reset() leaves a null cell and the origin, not the previous result.
    if (!unit || !goalPoint)
        return;
    goalPos = *goalPoint;
    const bool grid = SlgAiGridHasCells() != 0;
    const float cell = grid ? SlgAiGridCellSize() : 1.0f;
    goalCell = SlgAiGridCellAt(&goalPos);
    goalLevel = truncToInt(goalPos.y);
    if (goalCell) {
        goalX = goalCell->x;
        goalZ = goalCell->y;
    } else {
        goalX = truncToInt(goalPos.x / cell);
        goalZ = truncToInt(goalPos.z / cell);
    }
    if (mode == 1) {
        const SvVector& start = unit->startPosition;
        startCell = SlgAiGridCellAt(&start);
        if (startCell) {
            startX = startCell->x;
            startZ = startCell->y;
            startLevel = startCell->height;
        } else {
            startX = truncToInt(start.x / cell);
            startZ = truncToInt(start.z / cell);
            startLevel = truncToInt(start.y);
        }
    } else {
        // Outside mode 1 the level and path tests are measured from the goal.
        startCell = goalCell;
        startX = goalX;
        startZ = goalZ;
        startLevel = goalCell ? goalCell->height : goalLevel;
    }
    sizeClass_ = unit->sizeClass;
    candidate = nullptr;
    if (mode == 0 || IsCellUsable(goalCell, 1, 1)) {
        candidate = goalCell;
    } else {
        const int32_t dx = startX - goalX, dz = startZ - goalZ;
        const int32_t steps = std::max(std::abs(dx), std::abs(dz));
        // Walks from the goal back to the start, so the usable cell nearest the goal wins. From
        // goal (10, 4) to start (4, 7) there are 6 steps, the first two at (9, 4) and (8, 5). With
        // equal cells steps is 0 and the division is never reached.
        for (int32_t k = 1; k <= steps && !candidate; ++k) {
            const int32_t x = goalX + dx * k / steps;
            const int32_t z = goalZ + dz * k / steps;
            AIGridCell* c = SlgAiGridCellXY(x, z);
            if (c && IsCellUsable(c, 1, 1))
                candidate = c;
        }
        if (!candidate)
            candidate = startCell;
    }
    if (candidate) {
        candX = candidate->x;
        candZ = candidate->y;
    } else {
        candX = goalX;
        candZ = goalZ;
    }
    AIGridCell* found = nullptr;
    if (grid && candidate) {
        // A character first tries for a cell that would fit one size class larger, and takes its
        // own class only if that fails.
        if (unit->IsCharacter())
            found = nearPass(unit->sizeClass + 1);
        if (!found)
            found = nearPass(unit->sizeClass);
    }
    // nearPass() leaves sizeClass_ at the class it last tried, which may be the larger one.
    sizeClass_ = unit->sizeClass;
    if (found) {
        resultCell = found;
        SlgAiGridCellPosition(found, &resultPos);
    } else {
        resultCell = nullptr;
        resultPos = goalPos;
    }
}
