/*
 * Builds frame tiles as separate quads and draws vertex arrays in a chosen environment.
 * BmTalkAllocTiles sizes the array that BmTalkWriteTiles fills, and the count it returns is what
 * the span, paint and draw helpers take. Tile coordinates start at 0, so a frame is placed by the
 * matrix passed to BmTalkDrawTextured.
 */
#include "tarn/script/talk/BmTalkVertices.h"

#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/yq/YqHeap.h"

namespace {

constexpr int kLayer2D = 2;

}  // namespace

void BmTalkWriteTiles(SvTexturedVertex* out, int32_t across, int32_t down) {
    const int32_t rows = down + 2;
    SvTexturedVertex* v = out;
    // With across 3 and down 1 there are 3 rows, the middle column runs from x 16 to 64, and 36
    // vertices are written.
    const float middle = 16.0f + float(across) * 16.0f;
    struct Column {
        float x0, x1, u0, u1;
        float bases[3];  // first row, middle rows, last row (in 1/128)
    };
    // The right column mirrors u and starts 0.1 early, overlapping the middle one so that no gap
    // opens between them.
    const Column columns[3] = {
        {0.0f, 16.0f, 0.0f, 1.0f, {0.0f, 16.0f, 32.0f}},
        {16.0f, middle, 0.0f, float(across), {48.0f, 64.0f, 80.0f}},
        {middle - 0.1f, middle - 0.1f + 16.0f, 1.0f, 0.0f, {0.0f, 16.0f, 32.0f}},
    };
    for (const Column& c : columns)
        for (int32_t j = 0; j < rows; ++j) {
            const float base = j == 0 ? c.bases[0] : (j == rows - 1 ? c.bases[2] : c.bases[1]);
            const float v0 = base / 128.0f, v1 = (base + 16.0f) / 128.0f;
            const float y0 = 16.0f * float(j), y1 = y0 + 16.0f;
            *v++ = {c.u0, v0, 0xFFFFFFFFu, c.x0, y0, 0.0f};
            *v++ = {c.u1, v0, 0xFFFFFFFFu, c.x1, y0, 0.0f};
            *v++ = {c.u0, v1, 0xFFFFFFFFu, c.x0, y1, 0.0f};
            *v++ = {c.u1, v1, 0xFFFFFFFFu, c.x1, y1, 0.0f};
        }
}

SvTexturedVertex* BmTalkAllocTiles(SvTexturedVertex* old, int32_t across, int32_t down,
                                   int32_t* count) {
    if (old)
        YqFree(old);
    *count = 0;
    const int32_t rows = down + 2;
    // One row takes 288 bytes: three quads of four 24-byte vertices.
    auto* v = static_cast<SvTexturedVertex*>(YqAlloc(uint32_t(rows) * 288u));
    if (!v)
        return nullptr;
    *count = rows * 12;
    BmTalkWriteTiles(v, across, down);
    return v;
}

float BmTalkSpanX(const SvTexturedVertex* v, int32_t count) {
    // In a tiled array the first vertex is the top left corner and the last the bottom right, so
    // this gives the frame's width.
    return v && count > 0 ? v[count - 1].x - v[0].x : 0.0f;
}

float BmTalkSpanY(const SvTexturedVertex* v, int32_t count) {
    return v && count > 0 ? v[count - 1].y - v[0].y : 0.0f;
}

void BmTalkPaint(SvTexturedVertex* v, int32_t count, uint32_t colour) {
    for (int32_t i = 0; v && i < count; ++i)
        v[i].colour = colour;
}

void BmTalkDrawTextured(SvEnv* env, const SvMatrix* matrix, const SvTexImage* image,
                        const SvClutImage* clut, const SvTexturedVertex* v, int32_t count,
                        int32_t per, uint8_t filter) {
    SvSetCurrentEnv(env);
    SvRenderAttr* attr = SvEnv::GetWritableAttr(env);
    const uint8_t saved = attr ? attr->filterMode : 0;
    if (attr)
        attr->filterMode = filter;
    SvEnv::SetMatrix(env, matrix);
    SvEnv::SetTexture(env, image, clut);
    SvDrawTexturedPolygon(v, count, per, kLayer2D);
    // Only the filter is put back: the environment stays current and keeps this matrix and
    // texture.
    if (SvRenderAttr* now = SvEnv::GetWritableAttr(env))
        now->filterMode = saved;
}
