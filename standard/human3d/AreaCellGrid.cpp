/*
 * Divides a flat x/z area into square cells, with a cell centred on the area's centre point, and
 * addresses each by one packed index: column in the low 16 bits, row above them. AreaCellGrid
 * hands its area to SetupGrid, which fixes the cell counts and bounds the other methods read, so
 * it must succeed first. Points become indices and indices become cell centres, neighbours or
 * deltas between two cells. EncodeIndex and DecodeIndex do the range checks for these, and -1
 * means no cell.
 */
#include "standard/human3d/AreaCellGrid.h"

#include <climits>
#include <cmath>

#include "standard/core/FloatToInt.h"

namespace {
// Cells from the centre cell to one edge, both included. The half added is the centre cell's own
// half: span 10 with size 4 gives ceil(3.0) = 3, and span 11 gives ceil(3.25) = 4.
int32_t HalfCount(float span, float s) {
    return TruncToInt32(std::ceil(span / s + 0.5f));
}
int32_t Abs(int32_t v) {
    return v < 0 ? -v : v;
}
}  // namespace

void CellGrid::SetupGrid(float centreX, float centreZ, float minX, float maxX, float minZ,
                         float maxZ, float s) {
    // Cleared before the checks, so a rejected size or area leaves a grid with no cells, where an
    // end index of -1 makes DecodeIndex refuse every index.
    valid_ = 0;
    count_ = cols_ = rows_ = 0;
    endIndex_ = -1;
    // Written as a negation so that a NaN size is rejected along with zero and negative ones.
    if (!(s > 0.0f)) {
        return;
    }
    const int32_t nl = HalfCount(centreX - minX, s);
    const int32_t nr = HalfCount(maxX - centreX, s);
    const int32_t nb = HalfCount(centreZ - minZ, s);
    const int32_t nf = HalfCount(maxZ - centreZ, s);
    // Columns and rows must fit the 16-bit halves of an index.
    constexpr int32_t kMax = 0x4000;
    if (nl < 0 || nr < 0 || nb < 0 || nf < 0 || nl > kMax || nr > kMax || nb > kMax || nf > kMax) {
        return;
    }
    // Both halves count the centre cell, hence the minus one: 3 and 3 give 5 columns.
    cols_ = nl + nr - 1 < 2 ? 1 : nl + nr - 1;
    rows_ = nb + nf - 1 < 2 ? 1 : nb + nf - 1;
    count_ = cols_ * rows_;
    endIndex_ = cols_ + ((rows_ - 1) << 16);
    // The bounds grow outward to whole cells, so the grid can reach past the requested area: span
    // 11 with size 4 ends 14 from the centre.
    minX_ = centreX - (static_cast<float>(nl) - 0.5f) * s;
    maxX_ = centreX + (static_cast<float>(nr) - 0.5f) * s;
    minZ_ = centreZ - (static_cast<float>(nb) - 0.5f) * s;
    maxZ_ = centreZ + (static_cast<float>(nf) - 0.5f) * s;
    cellX_ = cellZ_ = s;
    centreX_ = centreX;
    centreZ_ = centreZ;
    valid_ = 1;
}

// Row by row walk: -1 leads to cell 0, and a row's last column to column 0 of the next row. After
// the last cell the result is beyond endIndex_, not equal to it, so a loop must test with
// less-than.
int32_t CellGrid::NextIndex(int32_t i) const {
    if (((i + 1) & 0xffff) < cols_) {
        return i + 1;
    }
    return (((i + 1) >> 16) + 1) << 16;
}

int32_t CellGrid::GetLinearNumber(int32_t i) const {
    int32_t col = 0;
    int32_t row = 0;
    return DecodeIndex(&col, &row, i) != 0 ? col + row * cols_ : -1;
}

bool CellGrid::Contains(const float p[3]) const {
    return minX_ <= p[0] && p[0] <= maxX_ && minZ_ <= p[2] && p[2] <= maxZ_;
}

int32_t CellGrid::IndexAtPoint(const float p[3]) const {
    if (!Contains(p)) {
        return -1;
    }
    int32_t col = TruncToInt32((p[0] - minX_) / cellX_);
    int32_t row = TruncToInt32((p[2] - minZ_) / cellZ_);
    // The far edge counts as inside, so a point exactly on it divides to cols_ and has to be
    // pulled back into the last column.
    col = col < 0 ? 0 : (col > cols_ - 1 ? cols_ - 1 : col);
    row = row < 0 ? 0 : (row > rows_ - 1 ? rows_ - 1 : row);
    return EncodeIndex(col, row);
}

int32_t CellGrid::CellCentre(float out[3], int32_t i) const {
    if (out == nullptr) {
        return 0;
    }
    int32_t col = 0;
    int32_t row = 0;
    if (DecodeIndex(&col, &row, i) == 0) {
        out[0] = out[1] = out[2] = 0.0f;
        return 0;
    }
    out[0] = minX_ + (static_cast<float>(col) + 0.5f) * cellX_;
    out[1] = 0.0f;
    out[2] = minZ_ + (static_cast<float>(row) + 0.5f) * cellZ_;
    return 1;
}

int32_t CellGrid::MakeDelta(CellDelta* out, int32_t a, int32_t b) const {
    if (out == nullptr) {
        return 0;
    }
    int32_t ca = 0, ra = 0, cb = 0, rb = 0;
    if (DecodeIndex(&ca, &ra, a) == 0 || DecodeIndex(&cb, &rb, b) == 0) {
        ClearDelta(out);
        return 0;
    }
    out->dCol = ca - cb;
    out->dRow = ra - rb;
    // Plain assignment also drops the cached flags, so a reused delta can't return the distance or
    // angle of its former cells.
    out->flags = CellDelta::kValid;
    return 1;
}

void CellGrid::ClearDelta(CellDelta* out) const {
    if (out != nullptr) {
        out->flags = 0;
    }
}

int32_t CellGrid::DeltaManhattan(CellDelta* d) const {
    if (d == nullptr || (d->flags & CellDelta::kValid) == 0) {
        return INT32_MAX;
    }
    if ((d->flags & CellDelta::kManhattanCached) == 0) {
        d->manhattan = Abs(d->dCol) + Abs(d->dRow);
        d->flags |= CellDelta::kManhattanCached;
    }
    return d->manhattan;
}

int32_t CellGrid::DeltaAngle(CellDelta* d) const {
    if (d == nullptr || (d->flags & CellDelta::kValid) == 0) {
        return 0;
    }
    if ((d->flags & CellDelta::kAngleCached) == 0) {
        // The factor is 32768 / pi, giving 65536 units per turn. Zero points along +row and a
        // quarter turn, about 16384, along +col.
        d->angle = TruncToInt32(
            std::atan2(static_cast<float>(d->dCol), static_cast<float>(d->dRow)) * 10430.378f);
        d->flags |= CellDelta::kAngleCached;
    }
    return d->angle;
}

// On failure the outputs are left untouched.
int32_t CellGrid::DecodeIndex(int32_t* col, int32_t* row, int32_t i) const {
    if (i < 0 || i >= endIndex_) {
        return 0;
    }
    *col = i & 0xffff;
    *row = i >> 16;
    return 1;
}

int32_t CellGrid::EncodeIndex(int32_t col, int32_t row) const {
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_) {
        return -1;
    }
    return col + (row << 16);
}

// Steps round the diamond of cells at row-plus-column distance n from a centre n rows after i, so
// i itself lies on it. Passing the last result as from continues the walk; -1 starts at i, which
// is then reached last. For n = 0 the only cell is i, returned once.
int32_t CellGrid::FindOnRing(int32_t i, int32_t n, int32_t from) const {
    if (n < 0) {
        return -1;
    }
    if (n == 0) {
        return from == -1 ? i : -1;
    }
    int32_t c0 = 0;
    int32_t r0 = 0;
    if (DecodeIndex(&c0, &r0, i) == 0) {
        return -1;
    }
    const int32_t centreCol = c0;
    const int32_t centreRow = r0 + n;
    int32_t col = c0;
    int32_t row = r0;
    if (from != -1 && DecodeIndex(&col, &row, from) == 0) {
        return -1;
    }
    const int32_t startCol = col;
    const int32_t startRow = row;
    // A ring of distance d has 4d cells; the bound only guards against a start off every ring.
    const int64_t limit = 4 * (static_cast<int64_t>(Abs(col - centreCol)) + Abs(row - centreRow));
    for (int64_t steps = 0; steps <= limit; ++steps) {
        const int32_t dx = col - centreCol;
        const int32_t dy = row - centreRow;
        if (dx == 0 && dy == 0) {
            return -1;  // no step to make from the centre
        }
        if (dx > 0) {
            col += dy > 0 ? 1 : -1;
            row -= 1;
        } else if (dx < 0) {
            col += dy < 0 ? -1 : 1;
            row += 1;
        } else if (dy > 0) {
            col += 1;
            row -= 1;
        } else {
            col -= 1;
            row += 1;
        }
        if (col == centreCol && row == centreRow) {
            return -1;
        }
        // Cells outside the grid are stepped over. This comes before the test for a closed loop,
        // so when from is the ring's only cell in the grid, it is returned again.
        const int32_t found = EncodeIndex(col, row);
        if (found != -1) {
            return found;
        }
        if (col == startCol && row == startRow) {
            return -1;
        }
    }
    return -1;
}

int32_t CellGrid::NeighbourInDirection(int32_t i, int32_t angle) const {
    int32_t col = 0;
    int32_t row = 0;
    if (DecodeIndex(&col, &row, i) == 0) {
        return -1;
    }
    // Rounds to the nearest quarter turn, using DeltaAngle's directions: 8191 still gives case 0,
    // 8192 gives case 1, and -8193 wraps to case 3.
    switch ((((angle >> 13) + 1) >> 1) & 3) {
        case 0:
            return EncodeIndex(col, row + 1);
        case 1:
            return EncodeIndex(col + 1, row);
        case 2:
            return EncodeIndex(col, row - 1);
        default:
            return EncodeIndex(col - 1, row);
    }
}

void AreaCellGrid::SetArea(const CellGridArea& area, float cellSize) {
    area_ = area;
    // The argument replaces the size stored in the area, keeping area_ in step with the size the
    // grid is built from.
    area_.cellSize = cellSize;
    SetupGrid(area.centreX, area.centreZ, area.minX, area.maxX, area.minZ, area.maxZ, cellSize);
}
