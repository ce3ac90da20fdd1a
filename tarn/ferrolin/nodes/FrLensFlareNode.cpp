/*
 * Draws a row of flare sprites and a full-screen glare for a light source, working in screen
 * coordinates. OnStart sizes the per-sprite arrays from the parameter list and picks random
 * colours, OnUpdate settles the world position of the source, and OnDraw projects that position
 * and builds the quads around it. The arrays and the list share one index, so the list must not
 * become shorter than it was at OnStart. OnDraw also carries state from frame to frame: it
 * advances the line positions and the flare time after using them.
 */
#include "tarn/ferrolin/nodes/FrLensFlareNode.h"

#include <cmath>
#include <utility>

#include "tarn/ferrolin/nodes/FrElementTextures.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/motion/SvMotionSource.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/texture/SvTexture.h"

namespace {

// A line through two points (taken in ascending x), held flat beyond them.
float piecewise(float x, float x1, float y1, float x2, float y2) {
    // The swap gives x1 <= x2, and the two early returns leave only x strictly between them, so
    // the division never sees zero even when both points share an x. Points (10, 1) and (30, 0)
    // give 0.75 at x = 15.
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (x <= x1)
        return y1;
    if (x >= x2)
        return y2;
    return y1 + (y2 - y1) * (x - x1) / (x2 - x1);
}

SvVector normalise(float x, float y, float z) {
    // A zero-length input gives a zero vector instead of a division by zero, and any dot product
    // with it is then 0.
    const float l = std::sqrt(x * x + y * y + z * z);
    return l > 0.0f ? SvVector{x / l, y / l, z / l, 1.0f} : SvVector{0.0f, 0.0f, 0.0f, 1.0f};
}

}  // namespace

FrLensFlareNode::FrLensFlareNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                                 const FrNodeDef* d)
    : FrParamNode(c, e, b, d) {
    state |= kDrawable;
}

FrLensFlareNode::~FrLensFlareNode() {
    FrFree(colours);
    FrFree(linePositions);
}

int32_t FrLensFlareNode::OnStart(SvMatrix*, float) {
    if (broken())
        return 0;
    const FrRecordList list = FrCellList(params, 9);
    count = int32_t(list.count);
    texture = FrElementCurrentTexture(this);
    depthOffset = FrCellFloat(params, 2);
    FrFree(colours);
    FrFree(linePositions);
    colours = count ? static_cast<float(*)[4]>(FrAlloc(list.count * 16u)) : nullptr;
    linePositions = count ? static_cast<float*>(FrAlloc(list.count * 4u)) : nullptr;
    // An empty list is no failure: both arrays stay null, the node still runs, and OnDraw leaves
    // early because count is below 1.
    if (count && (!colours || !linePositions)) {
        setBroken();
        return 0;
    }
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t r = list.Record(uint32_t(i));
        linePositions[i] = FrCellFloat(r, 1);
        for (int ch = 0; ch < 3; ++ch) {
            // Each channel has its own pair of cells and its own random draw, so the hue can vary
            // as well as the brightness. Channel 1 reads cells 16 and 17.
            const float lo = FrCellFloat(r, 14 + 2 * ch), hi = FrCellFloat(r, 15 + 2 * ch);
            colours[i][ch] = lo + SvRandFloat(hi - lo);
        }
        colours[i][3] = 1.0f;
    }
    setRunning();
    return 0;
}

// The source: a locator of the entity's motion source when the entity is attached, else the
// element's position.
int32_t FrLensFlareNode::OnUpdate(SvMatrix* m, float) {
    if (broken() || !m)
        return 0;
    // Set first as the fallback: the early returns below and a failed locator matrix all leave the
    // source at the element.
    source = {m->m[3][0], m->m[3][1], m->m[3][2], 1.0f};
    SvMotionSource* s = entityBlock ? entityBlock->motionSource : nullptr;
    const FrEntityDef* def = entityBlock ? entityBlock->def : nullptr;
    if (!s || !def || def->attachMode == 0)
        return 0;
    // byte58 decides how attachNode is read: 0 takes it as the locator index itself, 1 passes it
    // to FindLocator. Another value leaves -1, which ends the lookup.
    int32_t locator = -1;
    if (def->byte58 == 0)
        locator = def->attachNode;
    else if (def->byte58 == 1)
        locator = s->FindLocator(def->attachNode);
    if (locator < 0)
        return 0;
    // The base is the context's world matrix in mode 1 and the element's matrix in mode 2. Other
    // modes, and mode 1 with no context, pass null.
    const SvMatrix* base = def->attachMode == 1 && context ? &context->world
                           : def->attachMode == 2          ? m
                                                           : nullptr;
    SvMatrix l;
    if (s->GetLocatorMatrix(&l, base, locator, s->GetCurrentTime()))
        source = {l.m[3][0], l.m[3][1], l.m[3][2], 1.0f};
    return 0;
}

int32_t FrLensFlareNode::OnDraw(const SvMatrix* m, float step) {
    SvEnv* env = SvGetCurrentEnv();
    if (broken() || count < 1 || !env)
        return 0;
    SvCamera* camera = context && context->camera ? context->camera : env->camera;
    const SvScreen* screen = context && context->projection ? context->projection : env->screen;
    if (!camera || !screen)
        return 0;
    const SvMatrix* view = camera->GetViewMatrix();
    SvVector v;
    SvMtxTransformPoint(&v, view, &source);
    // The near limit is the larger number here, as with a view axis along negative z. With near -1
    // and far -1000, depths of -0.5 and -2000 both end the draw, glare included.
    if (v.z > SvProjection::GetNear(&screen->projection) ||
        v.z < SvProjection::GetFar(&screen->projection))
        return 0;
    float sx = 0.0f, sy = 0.0f, cx = 0.0f, cy = 0.0f, ax = 1.0f, ay = 1.0f;
    SvProjectToScreenXY(screen, &sx, &sy, view, &source);
    SvProjection::GetCenter(&screen->projection, &cx, &cy);
    SvScreen2D::GetAspect(&screen->screen2D, &ax, &ay);
    const float viewW = screen->viewport.endX - screen->viewport.startX;
    const float viewH = screen->viewport.endY - screen->viewport.startY;
    // This is the unit for the sprite distances and for the glare's fade width. A viewport without
    // width falls back to the display.
    const float halfW = viewW > 0.0f ? viewW / 2.0f : float(SvGetDisplayWidth()) / 2.0f;
    SvVector eye;
    camera->GetPosition(&eye);
    const float* ec = elementBlock ? elementBlock->colour : nullptr;
    const int32_t alphaA = (ec ? FrTruncInt(ec[3] * 255.0f) : 255) & 255;
    SvRenderAttr* attr = SvEnv::GetWritableAttr(env);
    // Read before PushAttr, so the value written back ahead of PopAttr is the one in force on
    // entry.
    const uint8_t savedBlend = attr ? attr->blendMode : 0;
    SvEnv::PushAttr(env);
    if (SvRenderAttr* a = SvEnv::GetWritableAttr(env))
        a->blendMode = 4;
    // The vertices are already in screen coordinates, so an identity matrix takes the place of the
    // caller's while they are drawn.
    SvMatrix* top = SvEnv::PushMatrix(env);
    if (top)
        SvMtxIdentity(top);
    SvMatrix r;
    SvMtxIdentity(&r);
    if (m)
        for (int row = 0; row < 3; ++row)
            for (int c = 0; c < 3; ++c)
                r.m[row][c] = m->m[row][c];
    const FrRecordList list = FrCellList(params, 9);
    const float camDist = std::sqrt((eye.x - source.x) * (eye.x - source.x) +
                                    (eye.y - source.y) * (eye.y - source.y) +
                                    (eye.z - source.z) * (eye.z - source.z));
    const float byCamera = piecewise(camDist, FrCellFloat(params, 3), FrCellFloat(params, 4),
                                     FrCellFloat(params, 5), FrCellFloat(params, 6));
    const int32_t angleRange = FrCellInt(params, 7);
    const bool written = elementBlock && (elementBlock->flags & kFrElementColourWritten);
    const float e = std::hypot(sx - cx, sy - cy);
    // Declared outside the loop because the glare uses it too. It does not depend on the sprite,
    // so each pass gets the same value, and it stays 1 when the angle range is zero or negative.
    float angle = 1.0f;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t rec = list.Record(uint32_t(i));
        const float t = linePositions[i];
        // t is 0 at the source, 1 at the centre and larger beyond it. A source at x = 100 with the
        // centre at 320 puts t = 2 at 540.
        const float px = cx * t + sx * (1.0f - t), py = cy * t + sy * (1.0f - t);
        const float d = std::hypot(px - sx, py - sy) / halfW;
        sizeFactor = piecewise(d, FrCellFloat(rec, 4), FrCellFloat(rec, 5), FrCellFloat(rec, 6),
                               FrCellFloat(rec, 7)) *
                     byCamera;
        entry = FrCellInt(rec, 0);
        float w = 0.0f, h = 0.0f;
        const bool inRange = texture && entry >= 0 && entry < texture->count;
        if (inRange) {
            w = float(SvTexImageGetWidth(texture->images[entry])) * sizeFactor;
            h = float(SvTexImageGetHeight(texture->images[entry])) * sizeFactor;
        }
        // The cells run from the farthest point to the nearest. Strength is a1 below d1, then goes
        // linearly to a2 at d2 and a3 at d3, and stays a3 beyond. With d1 = 0.2, a1 = 1, d2 = 0.6
        // and a2 = 0.5, d = 0.4 gives 0.75.
        const float d1 = FrCellFloat(rec, 12), a1 = FrCellFloat(rec, 13);
        const float d2 = FrCellFloat(rec, 10), a2 = FrCellFloat(rec, 11);
        const float d3 = FrCellFloat(rec, 8), a3 = FrCellFloat(rec, 9);
        float k = a3;
        if (d < d1)
            k = a1;
        else if (d < d2)
            k = d2 > d1 ? a1 + (a2 - a1) * (d - d1) / (d2 - d1) : a2;
        else if (d < d3)
            k = d3 > d2 ? a2 + (a3 - a2) * (d - d2) / (d3 - d2) : a3;
        float alpha = float(FrTruncInt(float(alphaA) * k));
        if (angleRange > 0) {
            const SvVector toEye = normalise(eye.x - source.x, eye.y - source.y, eye.z - source.z);
            const SvVector z{0.0f, 0.0f, 1.0f, 0.0f};
            SvVector axis;
            SvMtxTransformVector(&axis, &r, &z);
            const SvVector n = normalise(axis.x, axis.y, axis.z);
            const float c = toEye.x * n.x + toEye.y * n.y + toEye.z * n.z;
            // The fade is linear in the cosine, not in degrees, and reaches 0 at c = 1 -
            // angleRange / 90. With a range of 45, c = 0.75 gives 0.5 and c = 0.5 gives 0.
            angle = (c - 1.0f) * 90.0f / float(angleRange) + 1.0f;
            if (angle < 0.0f)
                angle = 0.0f;
            alpha *= angle;
        }
        if (alpha > 255.0f)
            alpha = 255.0f;
        float colour[4] = {colours[i][0], colours[i][1], colours[i][2], 1.0f};
        if (written) {
            const SvVector sprite{colour[0], colour[1], colour[2], colour[3]};
            const SvVector element{ec[0], ec[1], ec[2], ec[3]};
            SvVector out;
            FrCombineVector(&out, FrCellInt(params, 8), &sprite, &element);
            colour[0] = out.x, colour[1] = out.y, colour[2] = out.z;
            FrClampColor(colour);
        }
        // The fade alone decides the alpha byte: the colour's own alpha is cleared and masked off
        // before the computed one goes into the top byte.
        colour[3] = 0.0f;
        const uint32_t packed = (FrPackColour(colour) & 0x00FFFFFFu) |
                                uint32_t(alpha < 0.0f ? 0 : int32_t(alpha)) << 24;
        const float uv[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        const float at[4][2] = {{px - w / 2, py - h / 2},
                                {px - w / 2, py + h / 2},
                                {px + w / 2, py - h / 2},
                                {px + w / 2, py + h / 2}};
        // The corners run left pair, then right pair, matching uv row by row. The aspect division
        // comes only here, after the distances have been measured in undivided coordinates.
        for (int q = 0; q < 4; ++q)
            vertices[q] = {uv[q][0], uv[q][1], packed, at[q][0] / ax, at[q][1] / ay, 0.0f};
        if (inRange)
            SvEnv::SetTexture(env, texture->images[entry], texture->cluts[entry]);
        if (SvMatrix* cur = SvEnv::GetMatrix(env)) {
            const SvVector by{0.0f, 0.0f, depthOffset, 0.0f};
            SvMtxTranslateInPlace(cur, &by);
        }
        SvDrawTexturedPolygon(vertices, 4, 4, 2);
        const float start = FrCellFloat(rec, 3);
        // Applied after the sprite is drawn, so the shift shows on the next draw. A negative start
        // keeps the sprite in place.
        if (start >= 0.0f && flareTime >= start)
            linePositions[i] += FrCellFloat(rec, 2) * step;
    }
    flareTime += step;
    // The glare.
    const float most = FrCellFloat(params, 1) * 255.0f;
    // The glare is strongest with the source at the centre and fades to nothing at fadeWidth
    // pixels. With a width of 160 and e = 80 it has half its strength; farther out the value turns
    // negative and is clamped to 0.
    const float fadeWidth = FrCellFloat(params, 0) * halfW;
    const float near = fadeWidth != 0.0f ? most * (1.0f - e / fadeWidth) : 0.0f;
    float g = std::fmin(float(FrTruncInt(most)), float(FrTruncInt(near)) * angle);
    g = g < 0.0f ? 0.0f : g;
    glareAlpha = uint32_t(FrTruncInt(g)) & 0xFF;
    const uint32_t white = 0x00FFFFFFu | glareAlpha << 24;
    const float gw = viewW > 0.0f ? viewW : float(SvGetDisplayWidth());
    const float gh = viewH > 0.0f ? viewH : float(SvGetDisplayHeight());
    const SvColouredVertex glare[4] = {{white, 0.0f, 0.0f, 0.0f},
                                       {white, 0.0f, gh, 0.0f},
                                       {white, gw, 0.0f, 0.0f},
                                       {white, gw, gh, 0.0f}};
    SvDrawPolygon(glare, 4, 4, 2);
    if (top)
        SvEnv::PopMatrix(env);
    if (SvRenderAttr* a = SvEnv::GetWritableAttr(env))
        a->blendMode = savedBlend;
    SvEnv::PopAttr(env);
    return 0;
}
