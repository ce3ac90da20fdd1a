/*
 * Turns character maps into the big-endian layers of an AI grid file. layerBytes gathers the cells
 * of one map that are not holes and writes a header, a table with one offset per grid position,
 * and the 32-byte cell records; grdFile joins the layers present behind a 32-byte data header.
 * Offsets inside a layer count from that layer's start, while the area offsets count from the data
 * block's start, so a layer's bytes can be moved without change.
 */
#include "tools/tarnfixtures/GrdBuilder.h"

#include <cstring>

namespace tarnfix {

void putBE16(Bytes& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}

void putBE32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (24 - 8 * i));
}

namespace {

uint32_t floatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

Bytes layerBytes(const GrdLayer& l) {
    const int h = int(l.rows.size());
    const int w = h ? int(l.rows[0].size()) : 0;
    // Record number for each grid position, -1 for a hole.
    std::vector<int> index(size_t(w * h), -1);
    std::vector<GrdCell> cells;
    std::vector<std::pair<int, int>> pos;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The first row sets the width: a shorter row is filled up with holes and a longer one
            // is cut.
            const char ch = x < int(l.rows[size_t(y)].size()) ? l.rows[size_t(y)][size_t(x)] : '.';
            if (ch == '.')
                continue;
            // Later sources replace the whole cell: first the legend or a digit ('5' gives
            // evaluation 50), then an entry in l.at. A hole has been skipped by now, so l.at
            // cannot fill one.
            GrdCell c;
            if (auto it = l.legend.find(ch); it != l.legend.end())
                c = it->second;
            else if (ch >= '0' && ch <= '9')
                c.evaluation = uint8_t((ch - '0') * 10);
            if (auto it = l.at.find({x, y}); it != l.at.end())
                c = it->second;
            index[size_t(y * w + x)] = int(cells.size());
            cells.push_back(c);
            pos.push_back({x, y});
        }
    const uint32_t c = uint32_t(w * h), d = uint32_t(cells.size());
    // A full 20 x 20 layer takes 16 + 1600 + 12800 = 14416 bytes.
    Bytes b(16 + 4 * c + 32 * d, 0);
    putBE32(b, 0, floatBits(l.originX));
    putBE32(b, 4, floatBits(l.originZ));
    putBE16(b, 8, uint16_t(w));
    putBE16(b, 10, uint16_t(h));
    putBE16(b, 12, uint16_t(d));
    putBE16(b, 14, uint16_t(c));
    const uint32_t base = 16 + 4 * c;
    // Positions without a cell keep offset 0, which no record can have because the header comes
    // first.
    for (uint32_t i = 0; i < c; ++i)
        if (index[i] >= 0)
            putBE32(b, 16 + 4 * i, base + 32 * uint32_t(index[i]));
    for (uint32_t i = 0; i < d; ++i) {
        const GrdCell& s = cells[i];
        const size_t at = base + 32 * i;
        for (int k = 0; k < 3; ++k)
            putBE32(b, at + 4 * size_t(k), s.blockers[k]);
        putBE32(b, at + 12, s.dependsOn);
        b[at + 16] = s.evaluation;
        b[at + 17] = s.height;
        // Column and row are stored in one byte each, so positions above 255 would wrap.
        b[at + 18] = uint8_t(pos[i].first);
        b[at + 19] = uint8_t(pos[i].second);
        putBE32(b, at + 20, s.flags);
        std::memcpy(&b[at + 24], s.edges, 8);
    }
    return b;
}

}  // namespace

Bytes grdFile(const GrdFile& file) {
    Bytes data(32, 0);
    for (int a = 0; a < 5; ++a) {
        if (!file.layers[a])
            continue;
        const Bytes l = layerBytes(*file.layers[a]);
        // Taken before the insert, when the data size is still the new layer's start; the first
        // layer present gets 32. An absent area keeps 0.
        putBE32(data, 12 + 4 * size_t(a), uint32_t(data.size()));
        data.insert(data.end(), l.begin(), l.end());
    }
    Bytes out(kGrdDataOffset, 0);
    std::memcpy(out.data(), "AGRD", 4);
    putU32(out, 4, uint32_t(data.size()));
    putU32(out, 8, kGrdDataOffset);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

GrdLayer grdUniform(int width, int height, uint8_t evaluation) {
    GrdLayer l;
    GrdCell c;
    c.evaluation = evaluation;
    l.legend['o'] = c;
    l.rows.assign(size_t(height), std::string(size_t(width), 'o'));
    return l;
}

Bytes sampleMissionGrid() {
    GrdLayer l = grdUniform(20, 20, 50);
    // Only the origin is stored, not the cell size. With cells of 10 units, column 6 and row 12
    // lie at (-40, 20).
    l.originX = -100.0f;
    l.originZ = -100.0f;
    GrdCell blocked;
    blocked.evaluation = 0;
    blocked.flags = 0x4;
    // The rock at (-40, 20) and the wall at (8, 40).
    l.at[{6, 12}] = blocked;
    l.at[{11, 14}] = blocked;
    GrdFile f;
    f.layers[0] = l;
    return grdFile(f);
}

// The area must be 0 to 4; area 1 is read from file bytes 32 to 35.
uint32_t grdLayerOffset(const Bytes& file, int area) {
    const size_t at = kGrdDataOffset + 12 + 4 * size_t(area);
    return (uint32_t(file[at]) << 24) | (uint32_t(file[at + 1]) << 16) |
           (uint32_t(file[at + 2]) << 8) | file[at + 3];
}

}  // namespace tarnfix
