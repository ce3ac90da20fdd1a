/*
 * Answers questions about the thirteen position codes: their line and group, their parameter
 * numbers, their cells on the pitch grid and the formations built from them. Codes are clamped
 * before they index a table, and the grid is read through cellCode, which answers -1 for anything
 * outside. Formation templates become entries and counts per code, and the counts become a
 * formation id. The cell weights and position areas are worked out from the same grid and the
 * reference cells of table 9.
 */
#include "standard/sim/sim_position.h"

#include <cstring>
#include <initializer_list>

#include "standard/sim/sim_master.h"
#include "standard/sim/sim_range.h"

namespace {

constexpr int kLine[kSimPositions] = {0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3};
constexpr int kGroup[kSimPositions] = {0, 2, 2, 1, 3, 3, 4, 5, 5, 6, 7, 7, 8};

// Sets bit c for each code c, so {1, 2, 3} gives 14. The 13 codes fit into the 16 bits.
constexpr uint16_t mask(std::initializer_list<int> codes) {
    uint16_t m = 0;
    for (int c : codes) {
        m = static_cast<uint16_t>(m | (1u << c));
    }
    return m;
}

int clampCode(int code) {
    return sim_clamped_index(code, kSimPositions);
}

// Cell code of the grid (master table 8), or -1 outside the grid or every position.
int cellCode(int column, int row) {
    if (!sim_is_index(column, kSimGridColumns) || !sim_is_index(row, kSimGridRows)) {
        return -1;
    }
    // The byte is read as signed, so 255 in the table becomes -1, the same answer as for a cell
    // outside the grid.
    const int8_t code = static_cast<int8_t>(sim_master_row(8, row, kSimGridColumns)[column]);
    return code;
}

int templateTable(int players) {
    switch (players) {
        case 8:
            return 87;
        case 9:
            return 88;
        case 10:
            return 89;
        // Every other player count, the full eleven included, uses table 10.
        default:
            return 10;
    }
}

}  // namespace

const int32_t kSimPositionPriority[kSimPositions] = {1000, 10, 10, 50, 8, 8, 10, 3, 3, 3, 1, 1, 3};
// Each mask contains its own code. The relation is not symmetric: code 4 lists 8 but 8 does not
// list 4, so it matters whose mask is tested.
const uint16_t kSimPositionNeighbours[kSimPositions] = {mask({0}),
                                                        mask({1, 2, 3, 4, 7}),
                                                        mask({1, 2, 3, 5, 8}),
                                                        mask({1, 2, 3, 6, 12}),
                                                        mask({1, 4, 5, 6, 7, 8, 10}),
                                                        mask({2, 4, 5, 6, 7, 8, 11}),
                                                        mask({3, 4, 5, 6, 9}),
                                                        mask({1, 4, 7, 8, 9, 10, 12}),
                                                        mask({2, 5, 7, 8, 9, 11, 12}),
                                                        mask({6, 7, 8, 9, 12}),
                                                        mask({4, 7, 10, 11, 12}),
                                                        mask({5, 8, 10, 11, 12}),
                                                        mask({3, 9, 10, 11, 12})};
const uint8_t kSimLineSets[4][kSimPositions] = {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                                {0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                                {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0},
                                                {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}};

int sim_position_line(int code) {
    return kLine[clampCode(code)];
}

int sim_position_group(int code) {
    return kGroup[clampCode(code)];
}

int sim_position_aptitude_param(int code) {
    // Gives 28 to 40, the range sim_is_aptitude_param accepts.
    return 28 + clampCode(code);
}

int sim_is_aptitude_param(int param) {
    sim_clamp_index(param, 55);
    return param >= 28 && param <= 40 ? 1 : 0;
}

int sim_is_extra_param(int param) {
    sim_clamp_index(param, 55);
    return param >= 47 && param <= 54 ? 1 : 0;
}

int sim_extra_param(int index) {
    return 47 + sim_clamped_index(index, 8);
}

int sim_grid_code(int* out_code, int column, int row) {
    const int code = cellCode(column, row);
    // On failure out_code keeps its old value, so callers have to check the answer or set a
    // default first.
    if (code < 0) {
        return 0;
    }
    if (out_code != nullptr) {
        *out_code = clampCode(code);
    }
    return 1;
}

// Points to two bytes, the column and then the row of the position's reference cell.
const uint8_t* sim_position_cell(int code) {
    return sim_master_row(9, clampCode(code), 2);
}

void sim_line_limits(int* out_lowest, int* out_highest, int line) {
    const uint8_t* row = sim_master_row(6, sim_clamped_index(line, 4), 2);
    if (out_lowest != nullptr)
        *out_lowest = row[0];
    if (out_highest != nullptr)
        *out_highest = row[1];
}

void sim_position_limits(int* out_lowest, int* out_highest, int code) {
    const uint8_t* row = sim_master_row(7, clampCode(code), 2);
    if (out_lowest != nullptr)
        *out_lowest = row[0];
    if (out_highest != nullptr)
        *out_highest = row[1];
}

void sim_formation_template(int32_t* counts, SimFormationEntry* entries, int template_id,
                            int players) {
    SimFormationEntry local[kSimFormationEntries] = {};
    // The local array stands in when the caller wants only the counts, so the loop below needs no
    // null test.
    SimFormationEntry* out = entries != nullptr ? entries : local;
    std::memset(out, 0, sizeof local);
    int32_t tally[kSimPositions] = {};
    sim_clamp_index(template_id, kSimFormationTemplates);
    // A template row is 22 bytes of column and row pairs, so entry i sits at bytes 2i and 2i + 1.
    const uint8_t* cells = sim_master_row(templateTable(players), template_id, 22);
    for (int i = 0; i < kSimFormationEntries; ++i) {
        const int column = cells[2 * i];
        const int row = cells[2 * i + 1];
        int code = 0;
        if (sim_grid_code(&code, column, row)) {
            ++tally[code];
            // Stored under the template index, so a pair that is skipped leaves a zeroed entry and
            // does not shift the others.
            out[i] = {code, column, row};
        } else if (row == 18) {
            // Row 18 without a grid code is kept as an entry with code 0 but is not added to the
            // tally.
            out[i] = {0, column, row};
        }
    }
    if (counts != nullptr) {
        std::memcpy(counts, tally, sizeof tally);
    }
}

void sim_formation_counts(int32_t* counts, int template_id, int players) {
    sim_formation_template(counts, nullptr, template_id, players);
}

void sim_formation_entries(SimFormationEntry* entries, int template_id, int players) {
    sim_formation_template(nullptr, entries, template_id, players);
}

void sim_formation_template_both(SimFormationRecord* record, int template_id, int players) {
    if (record != nullptr) {
        sim_formation_template(record->counts, record->entries, template_id, players);
    }
}

// Only defence and midfield decide the id: 4 and 3 give 3, 5 and 4 give 7. A pair not in the
// table, such as 3 and 4, gives 0, as does a null pointer.
int sim_formation_id(const int32_t* counts) {
    if (counts == nullptr) {
        return 0;
    }
    int defence = 0;
    int midfield = 0;
    for (int c = 0; c < kSimPositions; ++c) {
        if (counts[c] <= 0) {
            continue;
        }
        if (kLine[c] == 1)
            defence += counts[c];
        if (kLine[c] == 2)
            midfield += counts[c];
    }
    static constexpr int kIds[][3] = {{3, 5, 1}, {3, 6, 2}, {4, 3, 3}, {4, 4, 4},
                                      {4, 5, 5}, {5, 3, 6}, {5, 4, 7}};
    for (const auto& id : kIds) {
        if (id[0] == defence && id[1] == midfield) {
            return id[2];
        }
    }
    return 0;
}

int sim_template_formation_id(int template_id) {
    int32_t counts[kSimPositions] = {};
    sim_formation_counts(counts, template_id, 11);
    return sim_formation_id(counts);
}

// Spreads a cell over the nearest reference positions by bilinear interpolation, then mixes that
// with the position that owns the cell. Answers 0 with all weights at zero when the cell has no
// code.
int sim_cell_position_weights(float* w, int x, int y) {
    if (w == nullptr) {
        return 0;
    }
    for (int i = 0; i < kSimPositions; ++i) {
        w[i] = 0.0f;
    }
    int own = 0;
    if (!sim_grid_code(&own, x, y)) {
        return 0;
    }
    // Code 0 is not blended with the others; it takes the whole weight, and the loops below start
    // at 1.
    if (own == 0) {
        w[0] = 1.0f;
        return 1;
    }
    bool left[kSimPositions] = {}, right[kSimPositions] = {};
    bool upper[kSimPositions] = {}, lower[kSimPositions] = {};
    bool anyLeft = false, anyRight = false, anyUpper = false, anyLower = false;
    int dl = 0, dr = 0, du = 0, dd = 0;
    // Marks the candidates of one side: the best distance so far wins, a strictly better one
    // clears the earlier marks.
    auto mark = [](bool* marks, bool& any, int& best, int d, int i, bool better, bool same) {
        // The first candidate must be taken regardless of its distance, because best starts at 0
        // and nothing could beat that.
        if (!any || better) {
            for (int k = 0; k < kSimPositions; ++k)
                marks[k] = false;
            best = d;
            any = true;
            marks[i] = true;
        } else if (same) {
            marks[i] = true;
        }
    };
    // Table 9 holds a row for every position code (the archive check makes sure), so the rows
    // follow each other from the first.
    const uint8_t* cells = sim_position_cell(0);
    for (int i = 1; i < kSimPositions; ++i) {
        const uint8_t* ref = cells + 2 * i;
        const int dx = x - ref[0];
        const int dy = y - ref[1];
        if (dx >= 0)
            mark(left, anyLeft, dl, dx, i, dx < dl, dx == dl);
        if (dx <= 0)
            mark(right, anyRight, dr, dx, i, dx > dr, dx == dr);
        if (dy >= 0)
            mark(upper, anyUpper, du, dy, i, dy < du, dy == du);
        if (dy <= 0)
            mark(lower, anyLower, dd, dy, i, dy > dd, dy == dd);
    }
    // With candidates on one side only, the distances are set so that the span is 1 and that side
    // gets the full factor of 1.
    if (!anyRight) {
        dl = 1;
        dr = 0;
    } else if (!anyLeft) {
        dl = 0;
        dr = -1;
    }
    if (!anyLower) {
        du = 1;
        dd = 0;
    } else if (!anyUpper) {
        du = 0;
        dd = -1;
    }
    // Held at 1 or more, so a cell exactly on a reference column or row does not divide by zero.
    const int spanX = dl - dr > 1 ? dl - dr : 1;
    const int spanY = du - dd > 1 ? du - dd : 1;
    const float span = static_cast<float>(spanX * spanY);
    for (int i = 1; i < kSimPositions; ++i) {
        int a = 0;
        int b = 0;
        if (left[i]) {
            // Each side is weighted by the distance to the opposite one, so the nearer side counts
            // more. With dl = 2 and dr = -3 the left gets 3/5 and the right 2/5.
            a = -dr > 1 ? -dr : 1;
        } else if (right[i]) {
            a = dl > 1 ? dl : 1;
        } else {
            continue;
        }
        if (upper[i]) {
            b = -dd > 1 ? -dd : 1;
        } else if (lower[i]) {
            b = du > 1 ? du : 1;
        } else {
            // A position needs a mark on both axes to get a weight, so the weights need not add up
            // to 1.
            continue;
        }
        w[i] = static_cast<float>(a * b) / span;
    }
    for (int i = 0; i < kSimPositions; ++i) {
        w[i] = 0.6f * w[i];
    }
    // The owner gets 0.4 on top of 60 percent of its interpolated share: a share of 0.5 ends as
    // 0.3 + 0.4 = 0.7.
    w[own] += 0.4f;
    return 1;
}

// The row by row scan meets each code first at its top left cell. Width is measured along that row
// and height down that column, which describes the whole area only if it is a rectangle. Codes
// absent from the grid keep a zero area.
void sim_position_areas(SimPositionArea* out) {
    if (out == nullptr) {
        return;
    }
    std::memset(out, 0, kSimPositions * sizeof(SimPositionArea));
    bool seen[kSimPositions] = {};
    for (int row = 0; row < kSimGridRows; ++row) {
        for (int column = 0; column < kSimGridColumns; ++column) {
            const int code = cellCode(column, row);
            // Codes beyond the last position are skipped here, whereas sim_grid_code clamps them.
            if (code < 0 || code >= kSimPositions || seen[code]) {
                continue;
            }
            seen[code] = true;
            int width = 0;
            while (column + width < kSimGridColumns && cellCode(column + width, row) == code) {
                ++width;
            }
            int height = 0;
            while (row + height < kSimGridRows && cellCode(column, row + height) == code) {
                ++height;
            }
            out[code] = {static_cast<uint8_t>(column), static_cast<uint8_t>(row),
                         static_cast<uint8_t>(width), static_cast<uint8_t>(height)};
        }
    }
}
