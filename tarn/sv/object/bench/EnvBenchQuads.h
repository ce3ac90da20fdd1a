#pragma once
// The draw load of the environment benchmarks: 256 quads queued in the current environment on a
// 16 x 16 grid at seven depths, a third opaque, a third alpha-tested and a third blended.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"

inline void queueBenchQuads(SvEnv* env) {
    for (int i = 0; i < 256; ++i) {
        SvMatrix m;
        SvMtxIdentity(&m);
        m.m[3][0] = float(i % 16) * 2.0f - 16.0f;
        m.m[3][1] = float(i / 16) * 1.5f - 12.0f;
        m.m[3][2] = -float(i % 7) * 3.0f;
        SvEnv::SetMatrix(env, &m);
        const uint32_t c = 0x80000000u | uint32_t(i * 2654435761u >> 8);
        const SvColouredVertex quad[4] = {
            {c, 0, 0, 0}, {c, 0, 1.2f, 0}, {c, 1.8f, 0, 0}, {c, 1.8f, 1.2f, 0}};
        SvDrawPolygonVertices(quad, 4, 4, i % 3);
    }
}
