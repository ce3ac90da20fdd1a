#include "tools/tarnfixtures/PvsBuilder.h"

#include <algorithm>
#include <cstring>

#include "tarn/sv/SvChunk.h"

namespace tarnfix {

namespace {

void putF(Bytes& b, size_t at, float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    putU32(b, at, u);
}

void appendSet(Bytes& b, const std::vector<uint32_t>& words) {
    for (int k = 0; k < 2; ++k)
        appendU32(b, 0);
    appendU32(b, uint32_t(words.size()));
    appendU32(b, 0);
    for (uint32_t w : words)
        appendU32(b, w);
}

}  // namespace

Bytes pvsFile(const PvsFile& f) {
    // Cell table: header, cells, records.
    Bytes table(192, 0);
    putU32(table, 0, f.version);
    for (int k = 0; k < 3; ++k) {
        putU32(table, 4 + 4 * k, uint32_t(f.viewCount[k]));
        putF(table, 16 + 4 * k, f.viewCentre[k]);
        putF(table, 32 + 4 * k, f.viewSize[k]);
        putU32(table, 48 + 4 * k, uint32_t(f.targetCount[k]));
        putF(table, 64 + 4 * k, f.targetCentre[k]);
        putF(table, 80 + 4 * k, f.targetSize[k]);
    }
    putU32(table, 128, f.nodeCount);
    const size_t n = size_t(f.viewCount[0]) * f.viewCount[1] * f.viewCount[2];
    table.resize(192 + 8 * n, 0);
    for (size_t i = 0; i < n && i < f.cells.size(); ++i) {
        const PvsCell& c = f.cells[i];
        putU32(table, 192 + 8 * i, c.hasNodes ? 1 : 0);
        putU32(table, 196 + 8 * i, c.hasTargets ? 1 : 0);
        if (c.hasNodes)
            appendSet(table, c.nodeWords);
        if (c.hasTargets) {
            appendU32(table, uint32_t(f.targetCount[0]));
            appendU32(table, uint32_t(f.targetCount[1]));
            appendU32(table, 0);
            appendU32(table, 0);
            appendSet(table, c.targetWords);
        }
    }
    // "QZPC": a 96-byte header (version 1, own data = the table).
    Bytes cells(96, 0);
    std::memcpy(cells.data(), "QZPC", 4);
    putU32(cells, 4, uint32_t(table.size()));
    putU32(cells, 8, 96);
    putU32(cells, 12, kSvChunkVersion1);
    putU32(cells, 20, uint32_t(table.size()));
    putU32(cells, 36, f.keyTable ? 1 : 0);
    cells.insert(cells.end(), table.begin(), table.end());

    Bytes inner = cells;
    if (f.keyTable) {
        // {reserved, bucket count, buckets}, the buckets, the entries; offsets from the header.
        const uint32_t bucketsAt = kHeaderSize + 12;
        const uint32_t entriesAt = bucketsAt + 4 * f.buckets;
        Bytes own(12 + 4 * f.buckets + 16 * f.keys.size(), 0);
        putU32(own, 4, f.buckets);
        putU32(own, 8, bucketsAt);
        // Without buckets the address word is left as written, not listed as a pointer.
        std::vector<uint32_t> pointers;
        if (f.buckets)
            pointers.push_back(kHeaderSize + 8);
        std::vector<uint32_t> heads(f.buckets, 0);
        for (size_t i = 0; i < f.keys.size(); ++i) {
            const uint32_t at = entriesAt + 16 * uint32_t(i);
            const size_t o = at - kHeaderSize;
            putU32(own, o, uint32_t(f.keys[i].key));
            putU32(own, o + 4, uint32_t(f.keys[i].key >> 32));
            putU32(own, o + 8, f.keys[i].node);
            const uint32_t b = f.buckets ? uint32_t(f.keys[i].key % f.buckets) : 0;
            putU32(own, o + 12, heads[b]);
            if (heads[b])
                pointers.push_back(at + 12);
            heads[b] = at;
        }
        for (uint32_t b = 0; b < f.buckets; ++b) {
            putU32(own, bucketsAt - kHeaderSize + 4 * b, heads[b]);
            if (heads[b])
                pointers.push_back(bucketsAt + 4 * b);
        }
        std::sort(pointers.begin(), pointers.end());
        Chunk keys;
        keys.tag = "QZPT";
        keys.own = own;
        keys.children = {pof0Chunk(pointers)};
        const Bytes k = build(keys, false);
        inner.insert(inner.end(), k.begin(), k.end());
    }
    Chunk outer;
    outer.tag = "QZPV";
    Bytes file = build(outer, false);
    // The outer chunk holds the inner chunks as its data, after no own data.
    putU32(file, 4, uint32_t(inner.size()));
    putU32(file, 20, 0);
    file.resize(kHeaderSize);
    file.insert(file.end(), inner.begin(), inner.end());
    const Bytes end = build(std::vector<Chunk>{}, true);
    file.insert(file.end(), end.begin(), end.end());
    return file;
}

}  // namespace tarnfix
