// Height data and attribute data over arbitrary bytes: the first word splits the input into the
// height data and an attribute chunk. A table whose samples, split bits or maps run past its data
// is refused, and heights, attributes and segment hits of what is accepted read only inside it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tarn/framework/KdCollisionShape.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/sv/SvChunk.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/CollisionBuilder.h"

using namespace tarnfix;

namespace {

std::vector<uint8_t> joined(const Bytes& height, const Bytes& attributes) {
    Bytes b;
    appendU32(b, uint32_t(height.size()));
    b.insert(b.end(), height.begin(), height.end());
    b.insert(b.end(), attributes.begin(), attributes.end());
    return b;
}

HeightAttributes maps(uint32_t format, uint32_t flagBits) {
    HeightAttributes a;
    a.format = format;
    a.flagBits = flagBits;
    a.width = 16;
    a.rows = 9;
    a.cellX = a.cellZ = 5.0f;
    for (uint32_t k = 0; k < 16 * 9; ++k) {
        a.map.push_back(k * 0x10001u);
        a.nibbles.push_back(uint8_t(k));
    }
    a.mapSplit = a.nibbleSplit = {0xA5, 0x5A, 0xFF, 0x01};
    return a;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<uint8_t> hills(9 * 9);
    for (size_t i = 0; i < hills.size(); ++i)
        hills[i] = uint8_t(i * 37);
    const Bytes field = heightData(9, 9, 10.0f, 0.5f, -40, 0, -40, hills, {0xA5, 0x5A, 0xFF});
    return {joined(field, build(heightAttributeChunk(maps(4, 0)))),
            joined(field, build(heightAttributeChunk(maps(3, 0)))),
            joined(field, build(heightAttributeChunk(maps(5, 1u << 19)))),
            joined(heightData(2, 2, 80.0f, 1.0f, 0, 0, 0, {1, 2, 3, 4}),
                   build(heightAttributeChunk(maps(0, 0))))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    uint32_t split;
    std::memcpy(&split, data, 4);
    const size_t heightSize = split % (size - 3);
    // Exact-size copies, so that reading past them is caught.
    std::vector<uint8_t> bytes(data + 4, data + 4 + heightSize);
    std::vector<uint8_t> attributes(data + 4 + heightSize, data + size);
    KdHeightField field(bytes.data(), uint32_t(bytes.size()));
    if (field.IsFailed())
        return 0;
    // The loader checks that the attribute chunk lies in what it read.
    auto* chunk = reinterpret_cast<SvChunkHeader*>(attributes.data());
    if (attributes.size() >= kSvChunkHeaderSizeV1 && !(uintptr_t(chunk) & 3) &&
        SvChunkCheckTree(chunk, attributes.size()) && SvChunkExtent(chunk) <= attributes.size())
        field.SetAttributeData(chunk);
    const SvVector* o = field.GetOrigin();
    const SvVector* e = field.GetExtent();
    for (int i = 0; i <= 8; ++i) {
        const float fx = o->x + e->x * float(i) / 8.0f, fz = o->z + e->z * float(8 - i) / 8.0f;
        SvVector n;
        int32_t flags;
        field.GetHeight(fx, fz, &n, &flags);
        field.GetCellAttribute(fx, fz);
        field.GetCellNibble(fz, fx);
        const SvVector from{fx, 1000.0f, o->z, 1.0f}, to{o->x + e->x - fx, -1000.0f, fz, 1.0f};
        KdCollisionRayHit hit;
        uint32_t cells[2];
        field.IntersectSegment(&from, &to, &hit, cells);
        const SvVector down{fx, -1000.0f, fz, 1.0f}, up{fx, 1000.0f, fz, 1.0f};
        field.IntersectSegment(&up, &down, &hit, cells);
    }
    return 0;
}
