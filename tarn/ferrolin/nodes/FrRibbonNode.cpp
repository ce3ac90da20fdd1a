/*
 * Builds and draws a textured band that faces the camera. OnStart allocates the buffers and sorts
 * the points into head, middle and tail. OnUpdate inverts the incoming matrix, places the control
 * points, samples the curve into points and widens these into pairs of vertices. OnDraw cuts the
 * pairs into segments and submits them with the matrix, so the geometry kept between calls is in
 * local space. The inverse must be refreshed before buildControls and buildVertices, which both
 * read it, and OnDraw submits nothing until buildVertices has set kBuilt.
 */
#include "tarn/ferrolin/nodes/FrRibbonNode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tarn/ferrolin/FrElement.h"
#include "tarn/ferrolin/FrEntity.h"
#include "tarn/ferrolin/FrModelHolder.h"
#include "tarn/ferrolin/nodes/FrElementTextures.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/texture/SvTexture.h"

namespace {

// The cells of a record a parameter references.
uint32_t reference(uint32_t params, int32_t offset) {
    return FrCellWord(FrRecWord(params, offset), 0);
}

// A symmetric random draw: range x (2r - 1).
float jitter(float range) {
    // A zero range returns 0 without taking a random number.
    return range != 0.0f ? range * (SvRandFloat(2.0f) - 1.0f) : 0.0f;
}

// A zero-length vector comes back as zeros instead of being divided by 0. In buildVertices, a
// point whose side vector vanishes then gets both vertices on its own position rather than NaN
// coordinates.
SvVector normalised(const SvVector& v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0.0f ? SvVector{v.x / l, v.y / l, v.z / l, 1.0f} : SvVector{0.0f, 0.0f, 0.0f, 1.0f};
}

}  // namespace

FrRibbonNode::FrRibbonNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                           const FrNodeDef* d)
    : FrParamNode(c, e, b, d) {
    state |= kDrawable;
    SvMtxIdentity(&inverse);
    // The parameter counts intervals, so 10 gives 11 points. Two points are the minimum because
    // buildControls divides by pointCount - 1 and buildVertices reads points[1].
    pointCount = pInt(4) + 1;
    controlCount = int32_t(pList(100).count);
    if (pointCount < 2 || controlCount < 2) {
        setBroken();
        return;
    }
    const int32_t s = pInt(20);
    if (s > 0) {
        segments = s;
        perSegment = (pointCount - 1) / s;
        // More segments than intervals: with 11 points and 20 segments, 10 / 20 is 0, so each
        // segment becomes one interval. segments is then one more than the 10 intervals, and
        // OnDraw stops when first reaches the last point.
        if (perSegment == 0) {
            segments = pointCount;
            perSegment = 1;
        }
    } else {
        // A perSegment of -1 makes OnDraw return before it draws.
        segments = 0;
        perSegment = -1;
    }
    pull = pFloat(12) != 0.0f;
    blendMode = pInt(36);
    for (int32_t g = 0; g < 3; ++g) {
        const uint32_t r = groupRecord(g);
        ColourGroup& cg = groups[g];
        bool random = false;
        for (int ch = 0; ch < 4; ++ch) {
            cg.base[ch] = FrRecFloat(r, 28 + 16 * ch);
            float range = FrRecFloat(r, 36 + 16 * ch);
            const float up = 1.0f - cg.base[ch];
            // Limits the range to the room on either side of the base, so a draw stays within 0 to
            // 1 for a base in that span: base 0.8 with range 0.5 is cut to 0.2 and gives 0.6 to
            // 1.0.
            range = std::fmin(range, cg.base[ch]);
            range = std::fmin(range, up);
            cg.range[ch] = range;
            random |= range != 0.0f;
            cg.current[ch] = cg.base[ch];
        }
        // Groups 0 to 2 take bits 0x2, 0x4 and 0x8, between kBuilt and kRandomWidth; a fourth
        // group would collide with kRandomWidth.
        if (random)
            flags |= 0x2u << g;
    }
    const uint32_t w = reference(params, 52);
    width = FrRecFloat(w, 4);
    widthRange = FrRecFloat(w, 12);
    if (widthRange != 0.0f)
        flags |= kRandomWidth;
}

FrRibbonNode::~FrRibbonNode() {
    release();
}

uint32_t FrRibbonNode::groupRecord(int32_t g) const {
    return reference(params, 60 + 8 * g);
}

// Called by OnFinish, the destructor and a failed OnStart. Clearing the pointers keeps a second
// call from freeing the same blocks again and makes OnUpdate and OnDraw return early.
void FrRibbonNode::release() {
    FrFree(keys);
    FrFree(controls);
    FrFree(vertices);
    FrFree(scratch);
    FrFree(points);
    keys = nullptr;
    controls = nullptr;
    vertices = nullptr;
    scratch = nullptr;
    points = nullptr;
}

int32_t FrRibbonNode::OnFinish(SvMatrix*, float) {
    release();
    return 0;
}

int32_t FrRibbonNode::OnStart(SvMatrix* m, float) {
    if (broken())
        return 0;
    keys = static_cast<YqCurveKey*>(FrAlloc(uint32_t(controlCount) * sizeof(YqCurveKey)));
    controls = static_cast<SvVector*>(FrAlloc(uint32_t(controlCount) * sizeof(SvVector)));
    points = static_cast<Point*>(FrAlloc(uint32_t(pointCount) * sizeof(Point)));
    // The 48 bytes per point hold its two vertices. scratch is as large as vertices because a
    // single segment can span all the points.
    vertices = static_cast<SvTexturedVertex*>(FrAlloc(uint32_t(pointCount) * 48u, 16));
    scratch = static_cast<SvTexturedVertex*>(FrAlloc(uint32_t(pointCount) * 48u, 16));
    if (!keys || !controls || !points || !vertices || !scratch) {
        release();
        setBroken();
        return 0;
    }
    std::memset(points, 0, uint32_t(pointCount) * sizeof(Point));
    std::memset(vertices, 0, uint32_t(pointCount) * 48u);
    const uint32_t fade = reference(params, 92);
    headLength = FrRecFloat(fade, 4);
    tailLength = FrRecFloat(fade, 12);
    textureLength = pFloat(28);
    if (m)
        SvMtxInverse(&inverse, m);
    for (int32_t i = 0; i < pointCount; ++i) {
        Point& p = points[i];
        p.group = i == 0 ? 0 : i == pointCount - 1 ? 2 : 1;
        // With 10 points, headLength 3 and tailLength 2, points 0 to 2 are head and points from 10
        // - 2 - 1 = 7 on are tail. The head test comes first, so it wins where the two overlap.
        p.phase = float(i) < headLength                               ? -1
                  : float(i) >= float(pointCount) - tailLength - 1.0f ? 1
                                                                      : 0;
        p.width = width;
        vertices[2 * i].u = 0.0f;
        vertices[2 * i + 1].u = 1.0f;
    }
    const uint32_t refresh = reference(params, 84);
    const float controlPeriod = FrRecFloat(refresh, 4);
    const float attributePeriod = FrRecFloat(refresh, 12);
    // Without a period the control points are drawn once, here, and later updates only place them
    // again. With one, the draw is left to OnUpdate.
    if (controlPeriod <= 0.0f)
        buildControls(m, true);
    else
        flags |= kControlRefresh;
    if (attributePeriod <= 0.0f)
        computeAttributes();
    else
        flags |= kAttributeRefresh;
    return 0;
}

// Turns the control records into local curve keys and samples the curve. controls keeps the drawn
// positions before any transform, so a call with redraw false puts the same random positions
// through the current matrices instead of making the band jump.
void FrRibbonNode::buildControls(const SvMatrix* m, bool redraw) {
    const FrRecordList list = pList(100);
    FrEntity* entity = entityBlock ? entityBlock->entity : nullptr;
    for (int32_t i = 0; i < controlCount; ++i) {
        const uint32_t r = list.Record(uint32_t(i));
        if (redraw)
            controls[i] = {FrRecFloat(r, 28) + jitter(FrRecFloat(r, 36)),
                           FrRecFloat(r, 44) + jitter(FrRecFloat(r, 52)),
                           FrRecFloat(r, 60) + jitter(FrRecFloat(r, 68)), 1.0f};
        SvVector p = controls[i];
        SvVector world = p;
        bool toLocal = false;
        switch (FrRecInt(r, 12)) {
            // Without an entity or a matrix, or when GetNodeMatrix fails, the point keeps its
            // coordinates and is taken as local.
            case -1: {
                SvMatrix node;
                if (entity && m && entity->GetNodeMatrix(&node, FrRecInt(r, 20), m)) {
                    SvMtxTransformPoint(&world, &node, &p);
                    toLocal = true;
                }
                break;
            }
            case 1:
                toLocal = true;
                break;
            case 2:
                if (m) {
                    // Only the translation of m is added, so the point follows the matrix's
                    // position but not its rotation or scale.
                    world = {p.x + m->m[3][0], p.y + m->m[3][1], p.z + m->m[3][2], 1.0f};
                    toLocal = true;
                }
                break;
            default:
                break;
        }
        // OnDraw applies the matrix to the whole band, so a world position goes through the
        // inverse first to cancel it.
        if (toLocal)
            SvMtxTransformPoint(&p, &inverse, &world);
        YqCurveKeySet(&keys[i], FrRecFloat(r, 4), p.x, p.y, p.z, FrRecFloat(r, 76),
                      FrRecFloat(r, 84), FrRecFloat(r, 92), FrRecFloat(r, 100),
                      float(FrRecInt(r, 108)));
    }
    curve.SetKeys(keys, controlCount);
    for (int32_t i = 0; i < pointCount; ++i) {
        // The first and last samples fall on the curve's ends: 5 points give t = 0, 0.25, 0.5,
        // 0.75 and 1.
        float t = float(i) / float(pointCount - 1);
        curve.EvaluateVector(&points[i].position, t > 1.0f ? 1.0f : t);
        points[i].position.w = 1.0f;
    }
    if (pull) {
        curve.EvaluateVector(&middle, 0.5f);
        middle.w = 1.0f;
    }
}

void FrRibbonNode::computeAttributes() {
    for (int32_t g = 0; g < 3; ++g)
        if (flags & (0x2u << g))
            for (int ch = 0; ch < 4; ++ch)
                groups[g].current[ch] = groups[g].base[ch] + jitter(groups[g].range[ch]);
    // Each point stores the running colour before its step is added. With headLength 3, points 0
    // to 2 each add a third of the difference and point 3 holds the middle colour. With 10 points
    // and tailLength 2, points 7 and 8 each add half, so point 9 ends on the tail colour.
    float running[4];
    std::memcpy(running, groups[0].current, sizeof running);
    for (int32_t i = 0; i < pointCount; ++i) {
        Point& p = points[i];
        if (flags & kRandomWidth)
            p.width = width + jitter(widthRange);
        const uint32_t r = groupRecord(p.group);
        p.jitter = {jitter(FrRecFloat(r, 4)), jitter(FrRecFloat(r, 12)), jitter(FrRecFloat(r, 20)),
                    0.0f};
        std::memcpy(p.colour, running, sizeof running);
        if (p.phase < 0 && headLength != 0.0f)
            for (int ch = 0; ch < 4; ++ch)
                running[ch] += (groups[1].current[ch] - groups[0].current[ch]) / headLength;
        else if (p.phase > 0 && tailLength != 0.0f)
            for (int ch = 0; ch < 4; ++ch)
                running[ch] += (groups[2].current[ch] - groups[1].current[ch]) / tailLength;
    }
}

void FrRibbonNode::buildVertices() {
    SvVector eye{0.0f, 0.0f, 0.0f, 1.0f}, target{0.0f, 0.0f, -1.0f, 1.0f};
    if (context && context->camera) {
        context->camera->GetPosition(&eye);
        context->camera->GetTarget(&target);
    }
    // The view direction is taken into local space to match the points. Without a camera it runs
    // from the origin along negative Z.
    const SvVector look{target.x - eye.x, target.y - eye.y, target.z - eye.z, 0.0f};
    SvVector d;
    SvMtxTransformVector(&d, &inverse, &look);
    d = normalised(d);
    if (pull) {
        SvVector local;
        SvMtxTransformPoint(&local, &inverse, &eye);
        // The offset runs from the curve's middle towards the eye, pFloat(12) local units long; a
        // negative value points it away. OnDraw applies it as a translation, so the vertices do
        // not include it.
        const SvVector to =
            normalised({local.x - middle.x, local.y - middle.y, local.z - middle.z, 0.0f});
        const float k = pFloat(12);
        pullOffset = {to.x * k, to.y * k, to.z * k, 1.0f};
    }
    const bool combine = elementBlock && (elementBlock->flags & kFrElementColourWritten);
    for (int32_t i = 0; i < pointCount; ++i) {
        Point& p = points[i];
        p.final = {p.position.x + p.jitter.x, p.position.y + p.jitter.y, p.position.z + p.jitter.z,
                   1.0f};
    }
    for (int32_t i = 0; i < pointCount; ++i) {
        const Point& p = points[i];
        // The direction runs from the previous point to this one. Point 0 has no predecessor and
        // takes the way to point 1, which keeps the same sense, so its two vertices do not swap
        // sides.
        const SvVector& from = i == 0 ? points[1].position : p.final;
        const SvVector& to = i == 0 ? p.final : points[i - 1].final;
        const SvVector t{from.x - to.x, from.y - to.y, from.z - to.z, 0.0f};
        SvVector side;
        // The cross product is at right angles to both the view and the band's run, which turns
        // the flat side to the camera. The width is applied both ways, so 0.5 gives a band 1.0
        // across.
        SvVec3Cross(&side, &d, &t);
        side = normalised(side);
        float c[4];
        // Combining works on a copy; otherwise the element colour would be mixed into p.colour
        // again at each rebuild.
        std::memcpy(c, p.colour, sizeof c);
        if (combine) {
            const SvVector value{c[0], c[1], c[2], c[3]};
            const SvVector base{elementBlock->colour[0], elementBlock->colour[1],
                                elementBlock->colour[2], elementBlock->colour[3]};
            SvVector out;
            FrCombineVector(&out, pInt(44), &value, &base);
            c[0] = out.x, c[1] = out.y, c[2] = out.z, c[3] = out.w;
            FrClampColor(c);
        }
        const uint32_t packed = FrPackColour(c);
        SvTexturedVertex* v = &vertices[2 * i];
        v[0].x = p.final.x + side.x * p.width;
        v[0].y = p.final.y + side.y * p.width;
        v[0].z = p.final.z + side.z * p.width;
        v[1].x = p.final.x - side.x * p.width;
        v[1].y = p.final.y - side.y * p.width;
        v[1].z = p.final.z - side.z * p.width;
        v[0].colour = v[1].colour = packed;
    }
    flags |= kBuilt;
}

int32_t FrRibbonNode::OnUpdate(SvMatrix* m, float dt) {
    if (broken() || !points || !m)
        return 0;
    SvMtxInverse(&inverse, m);
    const uint32_t refresh = reference(params, 84);
    if (flags & kControlRefresh) {
        // The timer is set to the period and dt is taken off in the same update, so from a timer
        // of 0, period 3 with dt 1 draws on updates 1, 4 and 7. The updates between still rebuild
        // the keys, as the matrices may have moved.
        const bool redraw = controlTimer <= 0.0f;
        buildControls(m, redraw);
        if (redraw)
            controlTimer = FrRecFloat(refresh, 4);
        controlTimer -= dt;
    } else
        buildControls(m, false);
    if (flags & kAttributeRefresh) {
        if (attributeTimer <= 0.0f) {
            computeAttributes();
            attributeTimer = FrRecFloat(refresh, 12);
        }
        attributeTimer -= dt;
    }
    // A dt of 0 keeps the vertices already built, but the first pass builds them regardless
    // because OnDraw needs them.
    if (!(flags & kBuilt) || dt != 0.0f)
        buildVertices();
    return 0;
}

int32_t FrRibbonNode::OnDraw(const SvMatrix* m, float) {
    if (broken() || !vertices || !(flags & kBuilt) || perSegment <= 0)
        return 0;
    const SvTexture* texture = FrElementCurrentTexture(this);
    if (!texture || texture->count < 1)
        return 0;
    int32_t entry = 0;
    if (elementBlock && elementBlock->kind == 8)
        entry = elementBlock->textureEntry;
    else if (elementBlock && elementBlock->element)
        if (FrModelHolder* h = elementBlock->element->ModelHolder())
            entry = h->GetTextureIndex();
    // A negative entry could leave a negative remainder below and index before the start of the
    // arrays.
    if (entry < 0)
        entry = 0;
    SvMatrix at;
    SvMtxIdentity(&at);
    if (m)
        at = *m;
    if (pull) {
        // pullOffset is in local space, so the move is composed ahead of the matrix. base is a
        // copy because at receives the product.
        const SvMatrix base = at;
        SvMatrix move;
        SvMtxIdentity(&move);
        move.m[3][0] = pullOffset.x, move.m[3][1] = pullOffset.y, move.m[3][2] = pullOffset.z;
        SvMtxMultiply(&at, &move, &base);
    }
    if (!SvPrimBatchBegin(2))
        return 0;
    SvPrimBatchSetKind(1);
    SvPrimBatchSetTextureFilter(1);
    SvPrimBatchSetBlendMode(blendMode);
    for (int32_t k = 0; k < segments; ++k) {
        const int32_t first = k * perSegment;
        if (first >= pointCount - 1)
            break;
        // Neighbouring segments share their boundary point, which leaves no gap, and the last one
        // takes the remainder: 11 points in 3 segments give 0-3, 3-6 and 6-10. n is at least 2, so
        // the division below is never by 0.
        const int32_t last =
            k == segments - 1 ? pointCount - 1 : std::min(first + perSegment, pointCount - 1);
        const int32_t n = last - first + 1;
        const float step = textureLength / float(n - 1);
        for (int32_t j = 0; j < n; ++j)
            for (int s = 0; s < 2; ++s) {
                // A shared point needs v = textureLength at the end of one segment and 0 at the
                // start of the next, so v is written to a copy. The last row takes textureLength
                // itself, free of rounding.
                scratch[2 * j + s] = vertices[2 * (first + j) + s];
                scratch[2 * j + s].v = j == n - 1 ? textureLength : step * float(j);
            }
        // Segments take the images in turn and wrap: entry 2 with 4 images gives 2, 3, 0, 1.
        const int32_t e = (entry + k) % texture->count;
        SvPrimBatchSetTexture(texture->images[e], texture->cluts[e]);
        SvPrimBatchAddTexturedVertices(scratch, 2 * n, 2 * n, &at);
    }
    SvPrimBatchEnd();
    return 0;
}
