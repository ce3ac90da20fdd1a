/*
 * Builds collision shape chunks and two kinds of height field data. The shape functions only fill
 * an MclShape's value list; mclChunk later interprets that list by `type` and lays out records,
 * then geometry, then a pointer table child. Height samples and height attributes are separate
 * builders, both storing offsets from the start of their own bytes, whereas mclChunk's offsets
 * count from the chunk header. Values missing from short inputs are written as zero.
 */
#include "tools/tarnfixtures/CollisionBuilder.h"

#include <cstring>
#include <utility>

#include "tarn/sv/SvChunk.h"

namespace tarnfix {

namespace {

void putF32(Bytes& b, size_t at, float v) {
    uint32_t w;
    std::memcpy(&w, &v, 4);
    putU32(b, at, w);
}

// Both sizes are multiples of 16, as are the header and the records, so each geometry block stays
// on a 16-byte boundary.
uint32_t geometrySize(int32_t type) {
    return type == 0 ? 32 : 48;
}

}  // namespace

MclShape mclSphere(const std::string& kind, int32_t node, float x, float y, float z, float r) {
    MclShape s;
    s.kind = kind;
    s.node = node;
    s.type = 0;
    s.values = {x, y, z, r};
    return s;
}

MclShape mclCapsule(const std::string& kind, int32_t node, float x0, float y0, float z0, float x1,
                    float y1, float z1, float r) {
    MclShape s;
    s.kind = kind;
    s.node = node;
    s.type = 1;
    s.values = {x0, y0, z0, x1, y1, z1, r};
    return s;
}

MclShape mclBox(const std::string& kind, int32_t node, float x, float y, float z, float hx,
                float hy, float hz, int32_t rotY) {
    MclShape s;
    s.kind = kind;
    s.node = node;
    s.type = 4;
    // The angle travels as a float and mclChunk turns it back into an integer, which is exact for
    // magnitudes up to 2^24.
    s.values = {x, y, z, 0.0f, float(rotY), 0.0f, hx, hy, hz};
    return s;
}

Chunk mclChunk(const std::vector<MclShape>& shapes, uint32_t format) {
    // Offsets below are from the chunk header (the own data starts at 32).
    const uint32_t records = kHeaderSize + 16;
    uint32_t geometry = records + 32 * static_cast<uint32_t>(shapes.size());
    Bytes own(16 + 32 * shapes.size(), 0);
    putU32(own, 0, format);
    putU32(own, 4, static_cast<uint32_t>(shapes.size()));
    putU32(own, 8, records);
    // Lists the position of each pointer word, not its target. Two shapes give 40, 60 and 92, with
    // geometry starting at 48 + 64 = 112. Entries must be added in ascending order, because
    // stepCodes throws otherwise.
    std::vector<uint32_t> pointers = {kHeaderSize + 8};
    for (size_t i = 0; i < shapes.size(); ++i) {
        const MclShape& s = shapes[i];
        // `r` counts from the own data while `geometry` counts from the header, hence the
        // kHeaderSize added when the pointer's position is listed.
        const size_t r = 16 + 32 * i;
        for (int k = 0; k < 4; ++k)
            own[r + k] = k < int(s.kind.size()) ? uint8_t(s.kind[k]) : ' ';
        putU32(own, r + 4, uint32_t(s.node));
        putU32(own, r + 8, uint32_t(s.type));
        putU32(own, r + 12, geometry);
        for (int k = 0; k < 3; ++k)
            putU32(own, r + 16 + 4 * k, uint32_t(s.attributes[k]));
        pointers.push_back(kHeaderSize + uint32_t(r) + 12);
        Bytes g(geometrySize(s.type), 0);
        const auto& v = s.values;
        auto at = [&v](size_t k) { return k < v.size() ? v[k] : 0.0f; };
        if (s.type == 0) {
            putF32(g, 0, at(0));
            putF32(g, 4, at(1));
            putF32(g, 8, at(2));
            putF32(g, 12, 1.0f);
            putF32(g, 16, at(3));
        } else if (s.type == 1) {
            for (int k = 0; k < 3; ++k) {
                putF32(g, 4 * k, at(k));
                putF32(g, 16 + 4 * k, at(3 + k));
            }
            putF32(g, 12, 1.0f);
            putF32(g, 28, 1.0f);
            putF32(g, 32, at(6));
        } else {
            // Any type other than 0 and 1 takes this box layout: centre, integer rotation angles
            // at +16 and half extents at +32.
            for (int k = 0; k < 3; ++k) {
                putF32(g, 4 * k, at(k));
                putU32(g, 16 + 4 * k, uint32_t(int32_t(at(3 + k))));
                putF32(g, 32 + 4 * k, at(6 + k));
            }
            putF32(g, 12, 1.0f);
        }
        own.insert(own.end(), g.begin(), g.end());
        geometry += static_cast<uint32_t>(g.size());
    }
    Chunk c;
    c.tag = "CCOL";
    c.extraFlags = 2u << kSvChunkColorShift;
    c.own = own;
    c.children = {pof0Chunk(pointers)};
    return c;
}

Bytes heightData(int32_t nx, int32_t nz, float cell, float scale, float ox, float oy, float oz,
                 const std::vector<uint8_t>& samples, const std::vector<uint8_t>& split) {
    // Cells lie between samples, so each axis has one fewer. A 5 x 5 field has 25 samples and 16
    // cells: split bits start at 80 + 25 = 105 and take 2 bytes.
    const uint32_t cells = uint32_t((nx - 1) * (nz - 1));
    const uint32_t samplesAt = 80;
    const uint32_t splitAt = samplesAt + uint32_t(nx * nz);
    Bytes b(splitAt + (cells + 7) / 8, 0);
    putU32(b, 36, samplesAt);
    putU32(b, 40, splitAt);
    putF32(b, 44, scale);
    putF32(b, 48, ox);
    putF32(b, 52, oy);
    putF32(b, 56, oz);
    putF32(b, 60, 1.0f);
    putU32(b, 64, uint32_t(nx));
    putU32(b, 68, uint32_t(nz));
    putF32(b, 72, cell);
    // Surplus samples are dropped, so they cannot run into the split bits that follow.
    for (size_t i = 0; i < samples.size() && i < size_t(nx * nz); ++i)
        b[samplesAt + i] = samples[i];
    for (size_t i = 0; i < split.size() && i < (cells + 7) / 8; ++i)
        b[splitAt + i] = split[i];
    return b;
}

Chunk heightAttributeChunk(const HeightAttributes& a) {
    const uint32_t entries = a.width * a.rows;
    const size_t arrayBytes = size_t(a.rows) * (a.width / 8);
    auto align16 = [](size_t n) { return (n + 15) & ~size_t(15); };
    Bytes b(32, 0);
    putU32(b, 0, a.format | a.flagBits);
    putU32(b, 4, a.cellDataSize);
    putU32(b, 8, a.width);
    putU32(b, 12, a.rows);
    putF32(b, 16, a.cellX);
    putF32(b, 20, a.cellZ);
    auto appendBits = [&](const Bytes& bits) {
        // rows x (width / 8) bytes; the map follows on the next 16-byte boundary.
        const size_t at = b.size();
        // Pads the end as well as making room: at offset 32, 16 x 4 entries need 8 bytes and the
        // buffer grows to 48, where the map then starts. The returned offset is that of the bits,
        // not the map.
        b.resize(align16(at + arrayBytes), 0);
        for (size_t i = 0; i < bits.size() && i < arrayBytes; ++i)
            b[at + i] = bits[i];
        return at;
    };
    auto appendMap = [&] {
        for (uint32_t k = 0; k < entries; ++k)
            appendU32(b, k < a.map.size() ? a.map[k] : 0);
    };
    // Formats up to 4 have the map regardless of flags, and formats 3 and 4 likewise the nibble
    // map; above 4, bits 16 and 19 decide.
    const bool withMap = a.format <= 4 || (a.flagBits & (1u << 16));
    const bool withNibbles = a.format >= 3 && (a.format <= 4 || (a.flagBits & (1u << 19)));
    if (withMap) {
        // Formats 0 to 2 leave +24 zero, with the map directly after the header. Format 3 stores
        // the map's own offset there, and later formats store the offset of the split bits before
        // it.
        if (a.format >= 4)
            putU32(b, 24, uint32_t(appendBits(a.mapSplit)));
        else if (a.format == 3)
            putU32(b, 24, uint32_t(b.size()));
        appendMap();
    }
    if (withNibbles) {
        // The map can end off a 16-byte boundary, so the gap is closed before the nibble split
        // bits are placed.
        b.resize(align16(b.size()), 0);
        putU32(b, 28, uint32_t(appendBits(a.nibbleSplit)));
        for (uint32_t k = 0; k < entries; ++k)
            b.push_back(k < a.nibbles.size() ? a.nibbles[k] : 0);
    }
    Chunk c;
    c.tag = "HFAT";
    c.own = std::move(b);
    return c;
}

}  // namespace tarnfix
