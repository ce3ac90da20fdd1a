// Height data over arbitrary bytes: a table whose samples or split bits run past the data fails
// the field, and heights and segment hits of what is accepted read only inside it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tarn/framework/KdCollisionShape.h"
#include "tarn/framework/KdHeightField.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/CollisionBuilder.h"

using namespace tarnfix;

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<uint8_t> hills(9 * 9);
    for (size_t i = 0; i < hills.size(); ++i)
        hills[i] = uint8_t(i * 37);
    return {heightData(9, 9, 10.0f, 0.5f, -40, 0, -40, hills, {0xA5, 0x5A, 0xFF}),
            heightData(2, 2, 80.0f, 1.0f, 0, 0, 0, {1, 2, 3, 4})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so that reading past it is caught.
    std::vector<uint8_t> bytes(data, data + size);
    KdHeightField field(bytes.data(), uint32_t(bytes.size()));
    if (field.IsFailed())
        return 0;
    const SvVector* o = field.GetOrigin();
    const SvVector* e = field.GetExtent();
    for (int i = 0; i <= 8; ++i) {
        const float fx = o->x + e->x * float(i) / 8.0f, fz = o->z + e->z * float(8 - i) / 8.0f;
        SvVector n;
        int32_t flags;
        field.GetHeight(fx, fz, &n, &flags);
        const SvVector from{fx, 1000.0f, o->z, 1.0f}, to{o->x + e->x - fx, -1000.0f, fz, 1.0f};
        KdCollisionRayHit hit;
        uint32_t cells[2];
        field.IntersectSegment(&from, &to, &hit, cells);
        const SvVector down{fx, -1000.0f, fz, 1.0f}, up{fx, 1000.0f, fz, 1.0f};
        field.IntersectSegment(&up, &down, &hit, cells);
    }
    return 0;
}
