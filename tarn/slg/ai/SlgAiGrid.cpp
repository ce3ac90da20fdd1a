#include "tarn/slg/ai/SlgAiGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/FieldEval.h"

namespace {
SlgAiGrid* g_grid = nullptr;
}  // namespace

SlgAiGrid* SlgAiGrid::GetInstance() {
    return g_grid;
}

SlgAiGrid* SlgAiGrid::Create(int32_t width, int32_t depth, float cellSize, float x0, float z0) {
    if (g_grid || width < 1 || depth < 1 || width > kMaxSide || depth > kMaxSide ||
        !(cellSize > 0.0f))
        return g_grid;
    g_grid = new SlgAiGrid(width, depth, cellSize, x0, z0);
    return g_grid;
}

void SlgAiGrid::Destroy() {
    delete g_grid;
    g_grid = nullptr;
}

SlgAiGrid::SlgAiGrid(int32_t width, int32_t depth, float cellSize, float x0, float z0)
    : width_(width),
      depth_(depth),
      cellSize_(cellSize),
      x0_(x0),
      z0_(z0),
      cells_(new SlgAiGridCell[static_cast<size_t>(width * depth)]),
      work_(new int32_t[static_cast<size_t>(width * depth)]) {
    for (int32_t z = 0; z < depth; ++z)
        for (int32_t x = 0; x < width; ++x) {
            SlgAiGridCell& c = cells_[z * width + x];
            c.x = static_cast<uint8_t>(x);
            c.z = static_cast<uint8_t>(z);
        }
}

SlgAiGrid::~SlgAiGrid() {
    delete[] work_;
    delete[] cells_;
}

int32_t SlgAiGrid::indexOf(const SlgAiGridCell* cell) const {
    return cell ? static_cast<int32_t>(cell - cells_) : -1;
}

SlgAiGridCell* SlgAiGrid::GetCellAt(int32_t x, int32_t z) {
    if (x < 0 || z < 0 || x >= width_ || z >= depth_)
        return nullptr;
    return &cells_[z * width_ + x];
}

SlgAiGridCell* SlgAiGrid::GetCell(const SvVector* p) {
    if (!p)
        return nullptr;
    const float fx = std::floor((p->x - x0_) / cellSize_);
    const float fz = std::floor((p->z - z0_) / cellSize_);
    if (!(fx >= 0.0f && fz >= 0.0f && fx < static_cast<float>(width_) &&
          fz < static_cast<float>(depth_)))
        return nullptr;
    return GetCellAt(static_cast<int32_t>(fx), static_cast<int32_t>(fz));
}

void SlgAiGrid::GetCellPosition(const SlgAiGridCell* c, SvVector* out) const {
    if (!c || !out)
        return;
    *out = {x0_ + (static_cast<float>(c->x) + 0.5f) * cellSize_, c->height,
            z0_ + (static_cast<float>(c->z) + 0.5f) * cellSize_, 1.0f};
}

int SlgAiGrid::IsCellOpenTo(const SlgAiGridCell* cell, int32_t unitId, int32_t sizeClass) {
    if (!cell)
        return 0;
    const int32_t ring = std::max(sizeClass, 1) - 1;
    for (int32_t dz = -ring; dz <= ring; ++dz)
        for (int32_t dx = -ring; dx <= ring; ++dx) {
            const SlgAiGridCell* c = GetCellAt(cell->x + dx, cell->z + dz);
            if (!c || !c->walkable || (c->unitMark != -1 && c->unitMark != unitId))
                return 0;
        }
    return 1;
}

int SlgAiGrid::HasPathWithin(const SlgAiGridCell* from, const SlgAiGridCell* to, int32_t steps,
                             int32_t unitId, int32_t sizeClass) {
    if (!from || !to)
        return 0;
    if (from == to)
        return 1;
    const int32_t n = width_ * depth_;
    std::fill(work_, work_ + n, -1);
    // Breadth first over the cells open to the unit, the start cell counting as open.
    int32_t* queue = new int32_t[static_cast<size_t>(n)];
    int32_t head = 0, tail = 0;
    queue[tail++] = indexOf(from);
    work_[indexOf(from)] = 0;
    int found = 0;
    static constexpr int32_t kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (head < tail && !found) {
        const int32_t i = queue[head++];
        if (work_[i] >= steps)
            continue;
        for (const auto& s : kSteps) {
            SlgAiGridCell* c = GetCellAt(cells_[i].x + s[0], cells_[i].z + s[1]);
            const int32_t j = indexOf(c);
            if (!c || work_[j] != -1 || !IsCellOpenTo(c, unitId, sizeClass))
                continue;
            work_[j] = work_[i] + 1;
            if (c == to) {
                found = 1;
                break;
            }
            queue[tail++] = j;
        }
    }
    delete[] queue;
    return found;
}

int SlgAiGrid::LineOfSight(const SvVector* from, const SvVector* to) {
    const SlgAiGridCell* a = GetCell(from);
    const SlgAiGridCell* b = GetCell(to);
    if (!a || !b)
        return 0;
    const int32_t dx = b->x - a->x, dz = b->z - a->z;
    const int32_t n = std::max(std::abs(dx), std::abs(dz));
    for (int32_t k = 1; k < n; ++k) {
        const int32_t x = a->x + (dx * k + (dx >= 0 ? n / 2 : -(n / 2))) / n;
        const int32_t z = a->z + (dz * k + (dz >= 0 ? n / 2 : -(n / 2))) / n;
        const SlgAiGridCell* c = GetCellAt(x, z);
        if (!c || c->blocksSight)
            return 0;
    }
    return 1;
}

void SlgAiGrid::ClearUnitMarks() {
    for (int32_t i = 0; i < width_ * depth_; ++i)
        cells_[i].unitMark = -1;
}

void SlgAiGrid::ClearUnitMark(int32_t unitId) {
    for (int32_t i = 0; i < width_ * depth_; ++i)
        if (cells_[i].unitMark == unitId)
            cells_[i].unitMark = -1;
}

int SlgAiGrid::MoveUnitMark(int32_t unitId, const SvVector* position) {
    ClearUnitMark(unitId);
    SlgAiGridCell* c = GetCell(position);
    // A cell keeps the unit that marked it first.
    if (!c || (c->unitMark != -1 && c->unitMark != unitId))
        return 0;
    c->unitMark = unitId;
    return 1;
}

int SlgAiGridGetCell(int32_t* outX, int32_t* outZ, const SvVector* position) {
    const SlgAiGridCell* c = g_grid ? g_grid->GetCell(position) : nullptr;
    if (!c)
        return 0;
    if (outX)
        *outX = c->x;
    if (outZ)
        *outZ = c->z;
    return 1;
}

int SlgAiGridLineOfSight(int32_t area, int32_t, const SvVector* from, const SvVector* to) {
    // Once the battle's AI grid is built it answers with its sight test in that area's layer.
    AISystem* ai = AISystem::GetInstance();
    if (ai && ai->GetGrid() && (ai->GetGrid()->GetState() & FieldEval::kBuilt))
        return area >= 0 && area < kFieldEvalLayers ? ai->TestLine(area, 0, from, to) : 0;
    if (!g_grid || area != g_grid->currentArea)
        return 0;
    return g_grid->LineOfSight(from, to);
}

float SlgAiGridGetGroundHeight(const SvVector* position) {
    if (!position)
        return 0.0f;
    const SlgAiGridCell* c = g_grid ? g_grid->GetCell(position) : nullptr;
    return c ? c->height : position->y;
}

int SlgAiGridMoveUnitMark(int32_t unitId, const SvVector* position, int32_t) {
    return g_grid ? g_grid->MoveUnitMark(unitId, position) : 0;
}
