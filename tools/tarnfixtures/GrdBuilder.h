#pragma once
// Builder of tarn_psp AI grid files ("ai_grid_%03d.grd"): a 16-byte chunk header, then the
// big-endian data block with up to five layers, each written from a readable map. A map row
// is a string of cell characters, '.' a hole; the legend gives each character's cell, and
// single cells can be changed by position. A character missing from the legend is a plain
// cell: a digit d of evaluation 10 d, anything else of evaluation 100.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

struct GrdCell {
    uint8_t evaluation = 100;
    uint8_t height = 0;
    uint32_t flags = 0;
    uint8_t edges[8] = {};
    uint32_t blockers[3] = {};
    uint32_t dependsOn = 0;
};

struct GrdLayer {
    float originX = 0.0f;
    float originZ = 0.0f;
    std::vector<std::string> rows;
    std::map<char, GrdCell> legend;
    // Cells changed at (column, row).
    std::map<std::pair<int, int>, GrdCell> at;
};

struct GrdFile {
    std::optional<GrdLayer> layers[5];
};

Bytes grdFile(const GrdFile& file);
// A layer of width x height cells all of one evaluation.
GrdLayer grdUniform(int width, int height, uint8_t evaluation);
// The sample mission's grid: area 0, 20 x 20 cells of 10 units from (-100, -100), the rock and
// the sandbag wall of its map as blocked cells.
Bytes sampleMissionGrid();
// Offset of an area's layer header from the data block start (0 none), and the data block's
// offset in the file.
uint32_t grdLayerOffset(const Bytes& file, int area);
constexpr uint32_t kGrdDataOffset = 16;
void putBE16(Bytes& b, size_t at, uint16_t v);
void putBE32(Bytes& b, size_t at, uint32_t v);

}  // namespace tarnfix
