/*
 * Builds textured strips that follow something moving. The ribbon and blade trails record a
 * position or a pair of positions during updates, resample that history from the newest sample
 * back, and write vertex pairs; the key ribbon instead runs a queue of samples along points fixed
 * to model nodes. OnStart reads the parameters and allocates the arrays, OnUpdate fills the
 * vertices, and OnDraw just submits them, so a node without its arrays must not get past the
 * checks at the top of those methods. Positions are computed before drawing, which is why the
 * strips are drawn under an identity matrix.
 */
#include "tarn/ferrolin/nodes/FrTrailNodes.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "platform/mem/GuestMemory.h"
#include "tarn/ferrolin/FrEntity.h"
#include "tarn/ferrolin/nodes/FrElementTextures.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/motion/SvMotionSource.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/texture/SvTexture.h"

namespace {

// Steps and clock differences below this count as zero, which is how a pause and the start of a
// trail are recognised.
constexpr float kTiny = 1e-4f;

// The helpers below build their results through this, so w is 1 even for differences and
// directions; their arithmetic uses x, y and z alone.
SvVector vec(float x, float y, float z) {
    return {x, y, z, 1.0f};
}
SvVector sub(const SvVector& a, const SvVector& b) {
    return vec(a.x - b.x, a.y - b.y, a.z - b.z);
}
SvVector add(const SvVector& a, const SvVector& b) {
    return vec(a.x + b.x, a.y + b.y, a.z + b.z);
}
SvVector scale(const SvVector& a, float k) {
    return vec(a.x * k, a.y * k, a.z * k);
}
SvVector lerp(const SvVector& a, const SvVector& b, float t) {
    return vec(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}
SvVector cross(const SvVector& a, const SvVector& b) {
    return vec(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
float length(const SvVector& a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}
// A zero vector stays zero instead of dividing by zero. A side vector made from two equal points
// therefore gives a strip of no width at that place.
SvVector normalise(const SvVector& a) {
    const float l = length(a);
    return l > 0.0f ? scale(a, 1.0f / l) : vec(0.0f, 0.0f, 0.0f);
}
// The translation is in the fourth row of the matrix.
SvVector translation(const SvMatrix& m) {
    return vec(m.m[3][0], m.m[3][1], m.m[3][2]);
}
SvVector turned(const SvMatrix& m, const SvVector& v) {
    SvVector out;
    SvMtxTransformVector(&out, &m, &v);
    out.w = 1.0f;
    return out;
}

// Without a camera the eye is the origin and the target below is (0, 0, -1), so their difference
// is still a usable view direction.
SvVector eyeOf(const FrNode* n) {
    SvVector eye = vec(0.0f, 0.0f, 0.0f);
    if (n->context && n->context->camera)
        n->context->camera->GetPosition(&eye);
    return eye;
}
SvVector targetOf(const FrNode* n) {
    SvVector t = vec(0.0f, 0.0f, -1.0f);
    if (n->context && n->context->camera)
        n->context->camera->GetTarget(&t);
    return t;
}

// A point moved towards the camera eye by `distance`.
SvVector pulled(const FrNode* n, const SvVector& p, float distance) {
    // A negative distance moves the point away from the eye. A point exactly at the eye stays
    // where it is, because normalise returns zero.
    if (distance == 0.0f)
        return p;
    return add(p, scale(normalise(sub(eyeOf(n), p)), distance));
}

// Null when the node has no entity block, so callers must test the result.
SvMotionSource* sourceOf(const FrNode* n) {
    return n->entityBlock ? n->entityBlock->motionSource : nullptr;
}
int32_t attachMode(const FrNode* n) {
    return n->entityBlock && n->entityBlock->def ? n->entityBlock->def->attachMode : 0;
}

// The trail clock: the motion source's time (when followed and present) or the local time.
float trailClock(const FrNode* n, bool follow) {
    SvMotionSource* s = sourceOf(n);
    return follow && s ? s->GetCurrentTime() : n->GetLocalTime();
}

// The viewport of the effect's projection (the display without one).
void viewportOf(const FrNode* n, float* w, float* h) {
    const SvScreen* s = n->context ? n->context->projection : nullptr;
    *w = s ? s->viewport.endX - s->viewport.startX : float(SvGetDisplayWidth());
    *h = s ? s->viewport.endY - s->viewport.startY : float(SvGetDisplayHeight());
}

// Screen mapping of a point to texture coordinates.
struct ScreenUv {
    // Offsets and ranges come from the node's parameters, and the view size is the one read once
    // in OnStart.
    float uOffset, uRange, vOffset, vRange, viewW, viewH;
};
void screenUv(const FrNode* n, const SvTexture* texture, const ScreenUv& s, const SvVector& p,
              float* u, float* v) {
    float x = 0.0f, y = 0.0f;
    const SvScreen* screen = n->context ? n->context->projection : nullptr;
    if (screen && n->context->camera)
        SvProjectToScreenXY(screen, &x, &y, n->context->camera->GetViewMatrix(), &p);
    // The range is spread over the view size. With a view 640 wide, a range of 64 and an offset of
    // 8, x = 320 gives 320 * 64 / 640 + 8 = 40. A view size of zero leaves just the offset, as
    // does a missing screen or camera, since x and y are then 0.
    const float du = s.viewW != 0.0f ? x * (s.uRange / s.viewW) + s.uOffset : s.uOffset;
    const float dv = s.viewH != 0.0f ? y * (s.vRange / s.viewH) + s.vOffset : s.vOffset;
    FrTexelsToScreen(screen, texture, u, v, du, dv);
}

// The strip under the identity matrix with the node's blend, filter 1 and wrap 3.
void drawStrip(const SvTexture* texture, int32_t entry, int32_t blend,
               const SvTexturedVertex* vertices, int32_t count) {
    SvEnv* env = SvGetCurrentEnv();
    if (!env || !texture || count < 3)
        return;
    // The attributes are pushed before the texture, blend, filter and wrap are changed, so that
    // PopAttr can undo the changes for whatever is drawn next. An entry out of range keeps the
    // texture that is already set.
    SvEnv::PushAttr(env);
    if (entry >= 0 && entry < texture->count)
        SvEnv::SetTexture(env, texture->images[entry], texture->cluts[entry]);
    if (SvRenderAttr* a = SvEnv::GetWritableAttr(env)) {
        a->blendMode = uint8_t(blend);
        a->filterMode = 1;
        a->wrapMode = 3;
    }
    if (SvMatrix* top = SvEnv::PushMatrix(env)) {
        SvMtxIdentity(top);
        SvDrawTexturedPolygonVertices(vertices, count, count, 2);
        SvEnv::PopMatrix(env);
    }
    SvEnv::PopAttr(env);
}

void setKey(YqCurveKey* key, float time, const SvVector& p) {
    YqCurveKeySet(key, time, p.x, p.y, p.z, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

// Returns null for a count of zero or less, so callers handle a bad count like a failed
// allocation. No constructors run: T has to be plain data, and the caller fills it in.
template <class T>
T* allocArray(int32_t n) {
    return n > 0 ? static_cast<T*>(FrAlloc(uint32_t(n) * sizeof(T))) : nullptr;
}

}  // namespace

// ---- Ribbon trail ----

FrRibbonTrailNode::FrRibbonTrailNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                                     const FrNodeDef* d)
    : FrParamNode(c, e, b, d) {
    state |= kDrawable;
}

FrRibbonTrailNode::~FrRibbonTrailNode() {
    release();
}

// Pointers are cleared after being freed because this runs from OnFinish, from a failed OnStart
// and again from the destructor. The null vertices then stop OnUpdate, and the cleared drawable
// flag stops OnDraw.
void FrRibbonTrailNode::release() {
    delete curve;
    curve = nullptr;
    FrFree(vertices);
    FrFree(keys);
    FrFree(valid);
    FrFree(history);
    FrFree(points);
    FrFree(times);
    FrFree(baseColours);
    vertices = nullptr;
    keys = nullptr;
    valid = nullptr;
    history = nullptr;
    points = nullptr;
    times = nullptr;
    baseColours = nullptr;
    drawable = 0;
}

int32_t FrRibbonTrailNode::OnFinish(SvMatrix*, float) {
    release();
    return 0;
}

int32_t FrRibbonTrailNode::OnStart(SvMatrix*, float) {
    if (broken())
        return 0;
    // tiles is a divisor below, so zero or less must stop here.
    tiles = FrCellInt(params, 26);
    if (tiles <= 0) {
        setBroken();
        return 0;
    }
    // The smallest head alpha / fade + k / 255 that fades the head out within the fade time; a
    // fade time of 0 fades at once.
    const float fadeTime = FrCellFloat(params, 3);
    const float headAlpha = FrCellFloat(params, 20);
    if (fadeTime > 0.0f) {
        // The floor gives a first guess for k, and the two loops correct it for float rounding.
        // With head alpha 0.5 and a fade time of 10, need is 12.75 and k starts at 12; (0.05 + 12
        // / 255) * 10 is about 0.97, so k becomes 13 and the rate about 0.101.
        const float need = (1.0f - headAlpha) * 255.0f / fadeTime;
        float k = need > 0.0f ? std::floor(need) : 0.0f;
        while (k > 0.0f && (headAlpha / fadeTime + (k - 1.0f) / 255.0f) * fadeTime >= 1.0f)
            k -= 1.0f;
        while ((headAlpha / fadeTime + k / 255.0f) * fadeTime < 1.0f)
            k += 1.0f;
        fadeRate = headAlpha / fadeTime + k / 255.0f;
    } else
        fadeRate = 0.0f;
    const int32_t requested = FrCellInt(params, 5) < 0 ? 0 : FrCellInt(params, 5);
    // The point count is rounded up so that the tiles divide it evenly. For 10 requested and 4
    // tiles, rounded is 12, which gives 13 points, 3 points per tile and 32 vertices. That is 16
    // pairs: one for each point plus 3 repeats at the inner tile boundaries, the same number that
    // build writes.
    const int32_t rounded = (requested + tiles - 1) / tiles * tiles;
    pointCount = rounded + 1;
    pointsPerTile = (rounded + 1) / tiles;
    vertexCount = 2 * (rounded + tiles);
    // One more than the parameter, since the present position needs a slot besides the older ones.
    // A negative parameter leaves no slots, and the allocations then return null.
    capacity = FrCellInt(params, 4) + 1;
    blendMode = FrCellInt(params, 8);
    // Zero selects the curve; other values interpolate linearly between the recorded positions and
    // need neither keys nor a curve object.
    curveOn = FrCellInt(params, 13) == 0;
    texture = FrElementCurrentTexture(this);
    const int32_t pairs = vertexCount / 2;
    vertices = allocArray<SvTexturedVertex>(vertexCount);
    baseColours = static_cast<float(*)[4]>(FrAlloc(uint32_t(pairs) * 16u));
    history = allocArray<SvVector>(capacity);
    valid = allocArray<int32_t>(capacity);
    points = allocArray<SvVector>(pointCount);
    if (curveOn) {
        keys = allocArray<YqCurveKey>(capacity);
        times = allocArray<float>(capacity);
        curve = new YqCurve();
    }
    if (!texture || !vertices || !baseColours || !history || !valid || !points ||
        (curveOn && (!keys || !times || !curve))) {
        release();
        setBroken();
        return 0;
    }
    // The linear mode needs times too, because build stores a time with each sample in both modes
    // and starts its walk back from the newest one.
    if (!curveOn)
        times = allocArray<float>(capacity);
    if (!times) {
        release();
        setBroken();
        return 0;
    }
    viewportOf(this, &viewW, &viewH);
    // Widths are kept as halves because build goes out from the middle to both sides. The step is
    // the loss of half width per point: from 4 to 0 over 10 requested points it is 0.2.
    halfWidth = FrCellFloat(params, 10) / 2.0f;
    widthStep = requested > 0 ? (FrCellFloat(params, 10) - FrCellFloat(params, 11)) /
                                    (float(requested) * 2.0f)
                              : 0.0f;
    uRange = FrCellFloat(params, 23) - FrCellFloat(params, 22);
    vRange = FrCellFloat(params, 25) - FrCellFloat(params, 24);
    initialise();
    return 0;
}

// Returns the trail to empty without allocating. It runs from OnStart and again when the clock is
// at the start time, so the arrays must exist. Colours and the coordinates that do not depend on
// position are written here once, and build later changes positions and, in uv modes 1 and 2,
// coordinates.
void FrRibbonTrailNode::initialise() {
    fill = 0;
    drawable = 0;
    trailTime = FrCellFloat(params, 1);
    std::memset(valid, 0, size_t(capacity) * sizeof(int32_t));
    const float headAlpha = FrCellFloat(params, 20);
    const float step = FrCellFloat(params, 6);
    const int32_t uvMode = FrCellInt(params, 7);
    int32_t b = 0, j = 0;
    for (int32_t k = 0; k < vertexCount / 2; ++k) {
        // b counts points, not pairs. With 3 points per tile, pairs 4, 8 and 12 are the repeats at
        // tile boundaries; they keep the alpha of the pair before them, so no step in brightness
        // shows at the seam.
        if (k > 0 && !(k % (pointsPerTile + 1) == 0))
            ++b;
        float* c = baseColours[k];
        c[0] = FrCellFloat(params, 17);
        c[1] = FrCellFloat(params, 18);
        c[2] = FrCellFloat(params, 19);
        c[3] = headAlpha - step * float(b);
        if (c[3] < 0.0f)
            c[3] = 0.0f;
        const uint32_t packed = FrPackColour(c);
        float u = 0.0f;
        if (uvMode == 0) {
            if (j == pointsPerTile - 1) {
                u = 1.0f;
                j = 0;
            } else {
                u = pointCount > 1 ? float(j) * float(tiles) / float(pointCount - 1) : 0.0f;
                ++j;
            }
        }
        // The two vertices of a pair take v = 0 and v = 1, so the texture spans the width of the
        // ribbon.
        vertices[2 * k] = {u, 0.0f, packed, 0.0f, 0.0f, 0.0f};
        vertices[2 * k + 1] = {u, 1.0f, packed, 0.0f, 0.0f, 0.0f};
    }
}

// Finds the point that the ribbon follows. A missing motion source, a negative locator or a failed
// lookup falls back to the position of the given matrix. The locator is placed under the world
// matrix, the given matrix or the identity, depending on the attach mode.
SvVector FrRibbonTrailNode::head(const SvMatrix* m) const {
    SvMotionSource* source = sourceOf(this);
    const int32_t locator = FrCellInt(params, 9);
    if (!source || locator < 0)
        return translation(*m);
    SvMatrix base;
    SvMtxIdentity(&base);
    const int32_t mode = attachMode(this);
    if (mode == 1 && context)
        base = context->world;
    else if (mode == 2)
        base = *m;
    SvMatrix l;
    if (!source->GetLocatorMatrix(&l, &base, locator, source->GetCurrentTime()))
        return translation(*m);
    const SvVector offset{FrCellFloat(params, 14), FrCellFloat(params, 15), FrCellFloat(params, 16),
                          0.0f};
    // The offset is turned by the base matrix and not by the locator's, so it does not swing
    // around when the locator itself rotates.
    return add(translation(l), turned(base, offset));
}

void FrRibbonTrailNode::build(const SvMatrix* m, float s) {
    const float start = FrCellFloat(params, 1);
    const SvVector h = head(m);
    // The first call after initialise just seeds slot 0. One sample makes no strip, so drawable
    // stays 0 until a later call.
    if (!valid[0]) {
        history[0] = h;
        times[0] = 0.0f;
        if (curveOn)
            setKey(&keys[0], 0.0f, h);
        valid[0] = 1;
        return;
    }
    float span = 0.0f;
    // A step that is practically zero does not move fill on, so during a pause the newest sample
    // is overwritten in place and the trail does not bunch up.
    if (s > kTiny && valid[fill]) {
        ++fill;
        if (fill > 0 && fill < capacity && !valid[fill - 1])
            --fill;
    }
    if (fill < capacity)
        span = float(fill);
    else {
        // The history is full: the oldest sample is dropped by moving the arrays down one, and the
        // newest goes into the last slot. valid needs no move, since its slots are already set by
        // then. history, times and keys must move together, because the same index describes one
        // sample in all of them.
        fill = capacity - 1;
        if (std::fabs(s) > kTiny && capacity > 1) {
            std::memmove(history, history + 1, size_t(capacity - 1) * sizeof(SvVector));
            std::memmove(times, times + 1, size_t(capacity - 1) * sizeof(float));
            if (curveOn)
                std::memmove(keys, keys + 1, size_t(capacity - 1) * sizeof(YqCurveKey));
        }
        span = float(FrCellInt(params, 4));
    }
    history[fill] = h;
    times[fill] = trailTime - start;
    valid[fill] = 1;
    if (curveOn)
        setKey(&keys[fill], times[fill], h);
    int32_t validCount = 0;
    for (int32_t i = 0; i < capacity; ++i)
        validCount += valid[i] != 0;
    // The second condition also protects the division by n - 1 below.
    drawable = validCount >= 2 && pointCount >= 2;
    if (!drawable)
        return;
    // Just the filled part is passed on; the slots above fill hold nothing usable yet.
    if (curveOn)
        curve->SetKeys(keys, fill + 1);
    // The points from the newest sample back.
    const float pull = FrCellFloat(params, 21);
    const int32_t n = pointCount;
    // t starts at the newest sample and goes back by span / (n - 1) per point, stopping at 0. With
    // span 10 and 13 points that is about 0.83 for each point.
    float t = times[fill];
    for (int32_t i = 0; i < n; ++i) {
        SvVector p;
        if (curveOn)
            curve->EvaluateVector(&p, t);
        else if (i == 0)
            p = history[fill];
        else {
            // The linear mode turns the point number into a place in the history. With fill 10, n
            // = 13 and i = 6, x is about 5.38, so the point lies 0.38 of the way from sample 5 to
            // sample 6. hi is held at fill so that the newest sample has a neighbour to blend
            // with.
            float x = float(fill) * (1.0f - float(i) / float(n));
            if (x < 0.0f)
                x = 0.0f;
            const int32_t lo = int32_t(x);
            const int32_t hi = lo + 1 <= fill ? lo + 1 : lo;
            p = lerp(history[lo], history[hi], x - float(lo));
        }
        p.w = 1.0f;
        points[i] = pulled(this, p, pull);
        t -= span / float(n - 1);
        if (t < 0.0f)
            t = 0.0f;
    }
    // Vertex pairs: tapering sides, untwisted with side mode 1; tile boundaries repeat a pair.
    const SvVector eye = eyeOf(this);
    const int32_t sideMode = FrCellInt(params, 12);
    const int32_t uvMode = FrCellInt(params, 7);
    // Read on each build, so the cell nodes that write the element's rectangle also move the
    // picture along a ribbon in uv mode 1.
    const float* rect = elementBlock ? elementBlock->uv : nullptr;
    const ScreenUv su{
        FrCellFloat(params, 22), uRange, FrCellFloat(params, 24), vRange, viewW, viewH};
    float w = halfWidth;
    SvVector side = vec(0.0f, 0.0f, 0.0f);
    int32_t pair = 0;
    const int32_t pairs = vertexCount / 2;
    for (int32_t j = 0; j < n && pair < pairs; ++j) {
        const SvVector& p = points[j];
        // The side is at right angles to both the trail and the line of sight, which turns the
        // ribbon's face to the camera. Outside side mode 1 the side of the newest point serves for
        // the whole strip. The last point has no successor and uses the segment before it, taken
        // in the same direction.
        if (j == 0 || sideMode == 1) {
            const SvVector d = j + 1 < n ? sub(points[j], points[j + 1]) : sub(points[j - 1], p);
            side = normalise(cross(d, sub(p, eye)));
        }
        w -= widthStep;
        SvVector a = sub(p, scale(side, w)), b = add(p, scale(side, w));
        // When the trail bends, the cross product can flip and the strip would cross over itself.
        // If b is nearer than a to the first vertex of the previous pair, the two are swapped so
        // that each edge stays on its own side.
        if (sideMode == 1 && j > 0) {
            const SvTexturedVertex& prev = vertices[2 * (pair - 1)];
            const SvVector first = vec(prev.x, prev.y, prev.z);
            if (length(sub(b, first)) < length(sub(a, first)))
                std::swap(a, b);
        }
        SvTexturedVertex* v = &vertices[2 * pair];
        v[0].x = a.x, v[0].y = a.y, v[0].z = a.z;
        v[1].x = b.x, v[1].y = b.y, v[1].z = b.z;
        const int32_t inTile = pointsPerTile > 0 ? j % pointsPerTile : 0;
        if (uvMode == 1 && rect) {
            const float u =
                pointsPerTile > 1 && inTile < pointsPerTile - 1
                    ? rect[0] + float(inTile) * (rect[2] - rect[0]) / float(pointsPerTile - 1)
                    : rect[2];
            v[0].u = v[1].u = u;
            v[0].v = rect[1];
            v[1].v = rect[3];
        } else if (uvMode == 2) {
            screenUv(this, texture, su, a, &v[0].u, &v[0].v);
            screenUv(this, texture, su, b, &v[1].u, &v[1].v);
        }
        ++pair;
        // A vertex can hold just one u, so the inner end of a tile is written twice: the same
        // positions, with the coordinates starting again for the next tile. The final point has no
        // following tile and is not repeated. initialise counts these pairs in the same way, and
        // the two must stay in step.
        if (j > 0 && pointsPerTile > 0 && j % pointsPerTile == 0 && j < n - 1 && pair < pairs) {
            SvTexturedVertex* next = &vertices[2 * pair];
            for (int k = 0; k < 2; ++k) {
                next[k].x = v[k].x, next[k].y = v[k].y, next[k].z = v[k].z;
                if (uvMode == 1 && rect) {
                    next[k].u = rect[0];
                    next[k].v = v[k].v;
                } else if (uvMode == 2) {
                    next[k].u = 0.0f;
                    next[k].v = v[k].v;
                }
            }
            ++pair;
        }
    }
}

void FrRibbonTrailNode::colourPass(bool fading) {
    const float* e = elementBlock ? elementBlock->colour : nullptr;
    const float end = FrCellFloat(params, 2);
    for (int32_t k = 0; k < vertexCount / 2; ++k) {
        float c[4];
        for (int ch = 0; ch < 4; ++ch) {
            c[ch] = baseColours[k][ch] * (e ? e[ch] : 1.0f);
            c[ch] = c[ch] < 0.0f ? 0.0f : c[ch] > 1.0f ? 1.0f : c[ch];
        }
        if (fading)
            c[3] = (baseColours[k][3] - fadeRate * (trailTime - end)) * (e ? e[3] : 1.0f);
        vertices[2 * k].colour = vertices[2 * k + 1].colour = FrPackColour(c);
    }
}

int32_t FrRibbonTrailNode::OnUpdate(SvMatrix* m, float step) {
    if (broken() || !vertices || !m)
        return 0;
    const float start = FrCellFloat(params, 1);
    const float clock = trailClock(this, FrCellInt(params, 0) != 0);
    // Waits for the start time. A clock found right at the start empties the trail, so a followed
    // motion that returns to that time begins a new one.
    if (clock < start)
        return 0;
    if (clock - start < kTiny)
        initialise();
    const float end = FrCellFloat(params, 2), fade = FrCellFloat(params, 3);
    // A negative end time means the trail has no end. During the fade it goes on recording, so the
    // ribbon still follows while it disappears; after the fade the finished flag also stops
    // OnDraw.
    if (trailTime <= end || end < 0.0f) {
        build(m, step);
        colourPass(false);
    } else if (trailTime <= end + fade) {
        build(m, step);
        colourPass(true);
    } else
        flags |= kFrFinished;
    // Added after build, so the first sample belongs to the start time itself. trailTime counts
    // steps and does not read the clock again.
    trailTime += step;
    return 0;
}

int32_t FrRibbonTrailNode::OnDraw(const SvMatrix*, float) {
    if (broken() || !drawable || !texture || (flags & kFrFinished))
        return 0;
    drawStrip(texture, 0, blendMode, vertices, vertexCount);
    return 0;
}

// Moves the recorded past by an offset, for instance when the followed object is relocated and no
// long streak should appear. The curve reads keys, not history, so those have to be rewritten as
// well. The vertices change at the next build.
void FrRibbonTrailNode::Shift(const SvVector& offset) {
    if (!history)
        return;
    for (int32_t i = 0; i < capacity; ++i) {
        history[i] = add(history[i], offset);
        if (curveOn)
            setKey(&keys[i], times[i], history[i]);
    }
}

// Selector 0: the offset is three floats at the guest address `argument`.
int32_t FrRibbonTrailNode::Command(int32_t code, int32_t argument) {
    const uint32_t at = uint32_t(argument);
    // Twelve bytes must be readable before the three floats are copied; other codes return 0 to
    // show that nothing was done.
    if (code != 0 || !guest::isValid(at, 12))
        return 0;
    float v[3];
    std::memcpy(v, guest::toHost(at), sizeof v);
    Shift({v[0], v[1], v[2], 0.0f});
    return 1;
}

// ---- Blade trail ----

FrBladeTrailNode::FrBladeTrailNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                                   const FrNodeDef* d)
    : FrParamNode(c, e, b, d) {
    state |= kDrawable;
}

FrBladeTrailNode::~FrBladeTrailNode() {
    release();
}

// Frees both edges and the shared arrays and clears the pointers, so it can follow a half-finished
// OnStart and run again in the destructor.
void FrBladeTrailNode::release() {
    for (int k = 0; k < 2; ++k) {
        delete curves[k];
        curves[k] = nullptr;
        FrFree(keys[k]);
        FrFree(history[k]);
        keys[k] = nullptr;
        history[k] = nullptr;
    }
    FrFree(vertices);
    FrFree(baseAlpha);
    FrFree(times);
    FrFree(valid);
    vertices = nullptr;
    baseAlpha = nullptr;
    times = nullptr;
    valid = nullptr;
    drawable = 0;
}

int32_t FrBladeTrailNode::OnFinish(SvMatrix*, float) {
    release();
    return 0;
}

int32_t FrBladeTrailNode::OnStart(SvMatrix*, float) {
    if (broken())
        return 0;
    // w is 1 because these are points: edges transforms them with the translation included.
    offsetA = {FrCellFloat(params, 10), FrCellFloat(params, 11), FrCellFloat(params, 12), 1.0f};
    offsetB = {FrCellFloat(params, 21), FrCellFloat(params, 22), FrCellFloat(params, 23), 1.0f};
    // The smallest whole step from int(max alpha x 255 / fade) up that fades 255 within the fade
    // time; a fade time of 0 fades at once.
    const float fadeTime = FrCellFloat(params, 3);
    const float alpha = std::fmax(FrCellFloat(params, 16), FrCellFloat(params, 27));
    if (fadeTime > 0.0f) {
        // With alpha 1 and a fade time of 10, d starts at 25, and since 25 * 10 is less than 255
        // it goes up to 26. A lower alpha starts lower but is raised to the same floor, so the
        // loop has little left to do. The 64-bit count and the cap cover very short fade times,
        // where the quotient outgrows an int.
        const float from = alpha * 255.0f / fadeTime;
        int64_t d = from > 0.0f ? int64_t(from) : 0;
        const float need = 255.0f / fadeTime;
        if (float(d) < std::floor(need))
            d = int64_t(std::floor(need));
        while (float(d) * fadeTime < 255.0f)
            ++d;
        fadeStep = d > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(d);
    } else
        fadeStep = 255;
    pointCount = FrCellInt(params, 5) + 1;
    vertexCount = 2 * pointCount;
    capacity = FrCellInt(params, 4) + 1;
    blendMode = FrCellInt(params, 8);
    texture = FrElementCurrentTexture(this);
    vertices = allocArray<SvTexturedVertex>(vertexCount);
    baseAlpha = allocArray<int32_t>(vertexCount);
    times = allocArray<float>(capacity);
    valid = allocArray<int32_t>(capacity);
    bool ok = texture && vertices && baseAlpha && times && valid;
    // Stops at the first failed allocation; release then frees whatever was made before it.
    for (int k = 0; k < 2 && ok; ++k) {
        keys[k] = allocArray<YqCurveKey>(capacity);
        history[k] = allocArray<SvVector>(capacity);
        curves[k] = new YqCurve();
        ok = keys[k] && history[k] && curves[k];
    }
    // Two points are the minimum, because initialise divides by pointCount - 1.
    if (!ok || pointCount < 2) {
        release();
        setBroken();
        return 0;
    }
    viewportOf(this, &viewW, &viewH);
    uRange = FrCellFloat(params, 33) - FrCellFloat(params, 32);
    vRange = FrCellFloat(params, 35) - FrCellFloat(params, 34);
    initialise();
    return 0;
}

void FrBladeTrailNode::initialise() {
    fill = 0;
    drawable = 0;
    trailTime = FrCellFloat(params, 1);
    // Kept in step with trailTime so that build can tell whether a whole time unit has gone by.
    lastWhole = std::floor(trailTime);
    std::memset(valid, 0, size_t(capacity) * sizeof(int32_t));
    const float step = FrCellFloat(params, 6);
    const int32_t uvMode = FrCellInt(params, 7);
    for (int32_t i = 0; i < pointCount; ++i) {
        const float e = step * float(i);
        for (int k = 0; k < 2; ++k) {
            // The first edge has its colour in cells 13 to 16 and the second in 24 to 27, with
            // alpha last.
            const int32_t cell = k == 0 ? 13 : 24;
            // Alpha is held as a whole number. With alpha 1 and a step of 0.1, point 3 has 0.7 *
            // 255, cut to 178. Values above 255 are kept in baseAlpha and capped just in the
            // vertex, so such a point begins to look fainter later in the fade.
            int32_t a = FrTruncInt((FrCellFloat(params, cell + 3) - e) * 255.0f);
            if (a < 0)
                a = 0;
            baseAlpha[2 * i + k] = a;
            const float c[4] = {FrCellFloat(params, cell), FrCellFloat(params, cell + 1),
                                FrCellFloat(params, cell + 2), float(a) / 255.0f};
            SvTexturedVertex& v = vertices[2 * i + k];
            v = {0.0f, float(k), FrPackColour(c), 0.0f, 0.0f, 0.0f};
            v.colour = (v.colour & 0x00FFFFFFu) | uint32_t(a > 255 ? 255 : a) << 24;
            if (uvMode == 0)
                v.u = i == pointCount - 1 ? 1.0f : float(i) / float(pointCount - 1);
        }
    }
}

// Finds the two ends of the blade. A valid locator replaces the base matrix for its end, and the
// offset is then transformed by the locator's own matrix, so here it does rotate with the locator.
// Otherwise that end uses the base.
void FrBladeTrailNode::edges(const SvMatrix* m, SvVector* a, SvVector* b) const {
    SvMatrix base = attachMode(this) == 1 && context ? context->world : *m;
    SvMotionSource* source = sourceOf(this);
    const int32_t locators[2] = {FrCellInt(params, 9), FrCellInt(params, 20)};
    const SvVector* offsets[2] = {&offsetA, &offsetB};
    SvVector* out[2] = {a, b};
    for (int k = 0; k < 2; ++k) {
        SvMatrix at = base;
        if (source && locators[k] >= 0 && locators[k] < source->GetLocatorCount()) {
            SvMatrix l;
            if (source->GetLocatorMatrix(&l, nullptr, locators[k], source->GetCurrentTime()))
                at = l;
        }
        SvMtxTransformPoint(out[k], &at, offsets[k]);
        out[k]->w = 1.0f;
    }
}

void FrBladeTrailNode::build(const SvMatrix* m, float s) {
    SvVector pa, pb;
    edges(m, &pa, &pb);
    SvVector* p[2] = {&pa, &pb};
    // The first call seeds slot 0 at time 0 and draws nothing, since a strip needs a second
    // sample.
    if (!valid[0]) {
        for (int k = 0; k < 2; ++k) {
            history[k][0] = *p[k];
            setKey(&keys[k][0], 0.0f, *p[k]);
        }
        times[0] = 0.0f;
        valid[0] = 1;
        return;
    }
    // The age of the trail picks the slot, one slot per whole time unit. At ages 1.5 and 2 the
    // index is 2 both times, so smaller steps refine one sample instead of using up the history.
    float a = trailTime - FrCellFloat(params, 1);
    // During a pause the present position goes one unit ahead as a provisional sample. It is not
    // marked valid below, so the next real step can take the slot.
    if (s < kTiny)
        a += 1.0f;
    int32_t index = int32_t(std::ceil(a));
    // Falls back to the first unused slot, so the keys passed to the curves have no gap. With
    // steps of 3 the second update has age 6, but slot 1 is still empty and receives the sample.
    for (int32_t i = 1; i < index && i < capacity; ++i)
        if (!valid[i]) {
            index = i;
            break;
        }
    if (index < 1)
        index = 1;
    float span = a;
    if (index >= capacity) {
        // With a full history the samples move down only when trailTime has crossed a whole number
        // in this step; between such steps the last slot is rewritten. The shared times and valid
        // arrays must move once, not once per edge, hence the test on k.
        if (std::floor(trailTime) - lastWhole >= 1.0f && capacity > 1)
            for (int k = 0; k < 2; ++k) {
                std::memmove(history[k], history[k] + 1, size_t(capacity - 1) * sizeof(SvVector));
                std::memmove(keys[k], keys[k] + 1, size_t(capacity - 1) * sizeof(YqCurveKey));
                if (k == 0) {
                    std::memmove(times, times + 1, size_t(capacity - 1) * sizeof(float));
                    std::memmove(valid, valid + 1, size_t(capacity - 1) * sizeof(int32_t));
                }
            }
        index = capacity - 1;
        span = float(FrCellInt(params, 4));
    }
    fill = index;
    // The time is the real age and not the slot number, so the curves keep the true spacing of the
    // samples.
    times[index] = a;
    for (int k = 0; k < 2; ++k) {
        history[k][index] = *p[k];
        setKey(&keys[k][index], a, *p[k]);
    }
    if (s > kTiny)
        valid[index] = 1;
    int32_t validCount = 0;
    for (int32_t i = 0; i < capacity; ++i)
        validCount += valid[i] != 0;
    drawable = validCount >= 2;
    if (!drawable)
        return;
    // Both curves get the same number of keys with the same times, so one t gives matching points
    // on the two edges.
    for (int k = 0; k < 2; ++k)
        curves[k]->SetKeys(keys[k], index + 1);
    const int32_t n = pointCount;
    const int32_t modes[2] = {FrCellInt(params, 17), FrCellInt(params, 28)};
    const float amounts[2] = {FrCellFloat(params, 18), FrCellFloat(params, 29)};
    const float widen[2] = {FrCellFloat(params, 19), FrCellFloat(params, 30)};
    const float pull = FrCellFloat(params, 31);
    const int32_t uvMode = FrCellInt(params, 7);
    const float* rect = elementBlock ? elementBlock->uv : nullptr;
    const ScreenUv su{
        FrCellFloat(params, 32), uRange, FrCellFloat(params, 34), vRange, viewW, viewH};
    float t = a;
    for (int32_t j = 0; j < n; ++j) {
        SvVector e[2];
        for (int k = 0; k < 2; ++k) {
            curves[k]->EvaluateVector(&e[k], t);
            e[k].w = 1.0f;
        }
        // Both edges move along the direction from the first to the second, so a positive amount
        // pushes the second edge outwards and the first one towards it.
        const SvVector dir = normalise(sub(e[1], e[0]));
        for (int k = 0; k < 2; ++k) {
            float ext = 0.0f;
            // Mode 1 grows steadily towards the old end of the trail. Mode 2 swells in the middle:
            // with n = 8 and an amount of 1, points 0 and 7 get 0 and points 3 and 4 both get
            // 0.75.
            if (modes[k] == 1)
                ext = float(j) / float(n) * amounts[k];
            else if (modes[k] == 2)
                ext = 2.0f * amounts[k] *
                      (j < n / 2 ? float(j) / float(n) : float(n - j - 1) / float(n));
            e[k] = add(e[k], scale(dir, ext));
        }
        SvTexturedVertex* v = &vertices[2 * j];
        if (uvMode == 1 && rect) {
            const int32_t cells = FrCellInt(params, 5);
            float u = cells > 0 ? rect[0] + (rect[2] - rect[0]) / float(cells) * float(j) : rect[2];
            // Rounding in the repeated fraction may pass the right edge of the rectangle, so u is
            // capped there.
            if (u > rect[2])
                u = rect[2];
            v[0].u = v[1].u = u;
            v[0].v = rect[1];
            v[1].v = rect[3];
        } else if (uvMode == 2) {
            screenUv(this, texture, su, e[0], &v[0].u, &v[0].v);
            screenUv(this, texture, su, e[1], &v[1].u, &v[1].v);
            // Moves the two coordinates along the line that joins them in texture space, by an
            // amount of its own for each edge. If they coincide, normalise gives zero and nothing
            // moves.
            SvVector g = normalise(vec(v[1].u - v[0].u, v[1].v - v[0].v, 0.0f));
            v[0].u += g.x * widen[0];
            v[0].v += g.y * widen[0];
            v[1].u += g.x * widen[1];
            v[1].v += g.y * widen[1];
        }
        for (int k = 0; k < 2; ++k) {
            // The pull comes last, so the edge direction and the screen coordinates are taken from
            // the unpulled points.
            const SvVector q = pulled(this, e[k], pull);
            v[k].x = q.x, v[k].y = q.y, v[k].z = q.z;
        }
        // Divides by n where the ribbon uses n - 1, so the last point lies one part short of the
        // full span.
        t -= span / float(n);
        if (t < 0.0f)
            t = 0.0f;
    }
}

// Works from baseAlpha and the whole units since the end time, so repeated calls do not add up.
// With 255, a step of 26 and 5 units, 125 remains. The product is 64 bits wide because fadeStep
// may be as large as an int allows. The colour bytes are left as initialise packed them.
void FrBladeTrailNode::fade() {
    const int32_t passed = FrTruncInt(trailTime - FrCellFloat(params, 2));
    for (int32_t i = 0; i < vertexCount; ++i) {
        const int64_t a = int64_t(baseAlpha[i]) - int64_t(fadeStep) * passed;
        const uint32_t byte = a <= 0 ? 0u : a >= 255 ? 255u : uint32_t(a);
        vertices[i].colour = (vertices[i].colour & 0x00FFFFFFu) | byte << 24;
    }
}

int32_t FrBladeTrailNode::OnUpdate(SvMatrix* m, float step) {
    if (broken() || !vertices || !m)
        return 0;
    const float start = FrCellFloat(params, 1);
    const float clock = trailClock(this, FrCellInt(params, 0) != 0);
    if (clock < start)
        return 0;
    if (clock - start < kTiny)
        initialise();
    // The old whole part must be saved before trailTime moves on, since build compares the two to
    // decide on shifting the history.
    lastWhole = std::floor(trailTime);
    trailTime += step;
    const float end = FrCellFloat(params, 2), fadeTime = FrCellFloat(params, 3);
    if (trailTime <= end || end < 0.0f)
        build(m, step);
    else if (trailTime <= end + fadeTime) {
        build(m, step);
        fade();
    } else
        drawable = 0;
    return 0;
}

int32_t FrBladeTrailNode::OnDraw(const SvMatrix*, float) {
    if (broken() || !drawable || !texture)
        return 0;
    const float end = FrCellFloat(params, 2), fadeTime = FrCellFloat(params, 3);
    if (IsModeActive() && (end < 0.0f || trailTime <= end + fadeTime)) {
        // The debug view: both histories and each pair as lines.
        SvColouredVertex line[2];
        // fill is the newest slot, so the segments from i to i + 1 stop there and leave out slots
        // that hold no sample.
        for (int32_t k = 0; k < 2; ++k)
            for (int32_t i = 0; i + 1 <= fill; ++i) {
                const uint32_t c = k == 0 ? 0xFF00FF00u : 0xFFFF0000u;
                line[0] = {c, history[k][i].x, history[k][i].y, history[k][i].z};
                line[1] = {c, history[k][i + 1].x, history[k][i + 1].y, history[k][i + 1].z};
                SvDrawLineVertices(line, 2, 2, 2);
            }
        for (int32_t j = 0; j < pointCount; ++j) {
            const SvTexturedVertex* v = &vertices[2 * j];
            line[0] = {0xFF0000FFu, v[0].x, v[0].y, v[0].z};
            line[1] = {0xFF0000FFu, v[1].x, v[1].y, v[1].z};
            SvDrawLineVertices(line, 2, 2, 2);
        }
        return 0;
    }
    drawStrip(texture, 0, blendMode, vertices, vertexCount);
    return 0;
}

// ---- Key ribbon ----

FrKeyRibbonNode::FrKeyRibbonNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                                 const FrNodeDef* d)
    : FrParamNode(c, e, b, d) {
    state |= kDrawable;
}

FrKeyRibbonNode::~FrKeyRibbonNode() {
    FrFree(vertices);
    FrFree(keyPoints);
    FrFree(samples);
}

// Puts the whole queue on key 0, which collapses the ribbon to a single point from which it grows
// again.
void FrKeyRibbonNode::reset() {
    currentKey = 0;
    ending = 0;
    for (int32_t i = 0; i < count; ++i)
        samples[i] = {0, 0.0f};
}

int32_t FrKeyRibbonNode::OnStart(SvMatrix*, float dt) {
    if (broken())
        return 0;
    texture = FrElementCurrentTexture(this);
    // A count of zero or an empty key list gives null arrays, and the check below then marks the
    // node broken.
    count = pInt(0x04);
    stepsPerKey = pInt(0x0C);
    cameraOffset = pFloat(0x14);
    preRoll = pInt(0x1C);
    blendMode = pInt(0x24);
    const FrRecordList list = pList(0x2C);
    keyCount = int32_t(list.count);
    samples = allocArray<Sample>(count);
    vertices = allocArray<SvTexturedVertex>(2 * count);
    keyPoints = allocArray<Key>(keyCount);
    if (!texture || !samples || !vertices || !keyPoints) {
        setBroken();
        return 0;
    }
    for (int32_t k = 0; k < keyCount; ++k) {
        const uint32_t r = list.Record(uint32_t(k));
        // Widths are stored as halves, as in the other strips. The colour's fourth value comes
        // from 0x2C, ahead of the other three in the record.
        keyPoints[k] = {
            FrRecInt(r, 0x04),
            FrRecFloat(r, 0x0C) / 2.0f,
            {FrRecFloat(r, 0x14), FrRecFloat(r, 0x1C), FrRecFloat(r, 0x24), 0.0f},
            {FrRecFloat(r, 0x34), FrRecFloat(r, 0x3C), FrRecFloat(r, 0x44), FrRecFloat(r, 0x2C)}};
    }
    reset();
    // Runs the queue ahead, so the ribbon can be already spread out at its first update.
    for (int32_t i = 0; i < preRoll; ++i)
        Step(dt);
    return 0;
}

void FrKeyRibbonNode::Step(float dt) {
    if (!samples)
        return;
    // Whole updates per key; less than one advances one key a step.
    int32_t a = dt > 0.0f ? FrTruncInt(float(stepsPerKey) * (1.0f / dt)) : 0;
    if (a < 1)
        a = 1;
    if (++counter >= a) {
        ++currentKey;
        counter = 0;
        // Reaching the last key starts the ending, which lasts for count calls, the length of the
        // queue.
        if (currentKey >= keyCount - 1 && !ending) {
            ending = 1;
            countdown = count;
        }
    }
    if (ending) {
        --countdown;
        // The head is held at the end of its segment while the older samples catch up. It stays on
        // the key before the last with fraction 1, because a sample on the last key would have no
        // segment and so no width. When the countdown is over, the ribbon starts again from key 0.
        samples[0].fraction = 1.0f;
        if (countdown <= 0) {
            reset();
            counter = 0;
        }
    }
    // Runs from the back so that a sample is copied before it is overwritten.
    for (int32_t i = count - 1; i > 0; --i)
        samples[i] = samples[i - 1];
    if (!ending && count > 0)
        samples[0] = {currentKey, float(counter) / float(a)};
}

// The place of a key is its model node plus an offset turned by that node's matrix, so it follows
// the animation. Attach mode 1 uses the world matrix and mode 2 the given one; other modes, a
// missing model or a key out of range give the origin.
SvVector FrKeyRibbonNode::keyPoint(int32_t k, const SvMatrix* m) const {
    const SvVector none = vec(0.0f, 0.0f, 0.0f);
    FrEntity* entity = entityBlock ? entityBlock->entity : nullptr;
    if (!entity || !entity->Model() || k < 0 || k >= keyCount)
        return none;
    const int32_t space = attachMode(this);
    const SvMatrix* base = space == 1 && context ? &context->world : space == 2 ? m : nullptr;
    SvMatrix node;
    if (!base || !entity->GetNodeMatrix(&node, keyPoints[k].node, base))
        return none;
    return add(translation(node), turned(node, keyPoints[k].offset));
}

int32_t FrKeyRibbonNode::OnUpdate(SvMatrix* m, float dt) {
    // A zero step leaves the vertices of the last update in place.
    if (broken() || dt == 0.0f || !m || !samples)
        return 0;
    Step(dt);
    SvMatrix inverse;
    SvMtxInverse(&inverse, m);
    // The camera's view direction is turned by the inverse of m before it is used for the sides.
    const SvVector view = normalise(turned(inverse, sub(targetOf(this), eyeOf(this))));
    const SvVector eye = eyeOf(this);
    const int32_t last = keyCount - 1;
    // The last key is its own successor, so blending there stays on that key.
    auto next = [&](int32_t k) { return k + 1 <= last ? k + 1 : last; };
    const Sample& s0 = samples[0];
    // The whole ribbon takes one colour, blended at the head sample, and white stays in place if
    // that sample's key is out of range.
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (keyCount > 0 && s0.key >= 0 && s0.key <= last) {
        const Key& a = keyPoints[s0.key];
        const Key& b = keyPoints[next(s0.key)];
        for (int ch = 0; ch < 4; ++ch)
            colour[ch] = a.colour[ch] + (b.colour[ch] - a.colour[ch]) * s0.fraction;
    }
    const uint32_t packed = FrPackColour(colour);
    for (int32_t j = 0; j < count; ++j) {
        const int32_t k = samples[j].key;
        const float f = samples[j].fraction;
        const SvVector e0 = keyPoint(k, m), e1 = keyPoint(next(k), m);
        const SvVector p = lerp(e0, e1, f);
        float width = 0.0f;
        if (k >= 0 && k <= last)
            width = keyPoints[k].halfWidth +
                    (keyPoints[next(k)].halfWidth - keyPoints[k].halfWidth) * f;
        // The side is at right angles to the view and to the segment between the two keys. Samples
        // in the same segment therefore share a direction, and just their width changes with the
        // fraction.
        const SvVector side = scale(normalise(cross(view, sub(e0, e1))), width);
        const SvVector pull = cameraOffset != 0.0f ? scale(normalise(sub(eye, p)), cameraOffset)
                                                   : vec(0.0f, 0.0f, 0.0f);
        // j / count would stop short of the edge, so the last pair is set to 1.
        const float u = j == count - 1 ? 1.0f : float(j) / float(count);
        const SvVector a = add(add(p, side), pull), b = add(sub(p, side), pull);
        vertices[2 * j] = {u, 0.0f, packed, a.x, a.y, a.z};
        vertices[2 * j + 1] = {u, 1.0f, packed, b.x, b.y, b.z};
    }
    return 0;
}

int32_t FrKeyRibbonNode::OnDraw(const SvMatrix*, float) {
    if (broken() || !vertices)
        return 0;
    SvEnv* env = SvGetCurrentEnv();
    // images[0] needs at least one entry, and a single pair has too few vertices for a strip.
    if (!env || !texture || texture->count < 1 || 2 * count < 3)
        return 0;
    SvRenderAttr* a = SvEnv::GetWritableAttr(env);
    // The blend mode is changed on the current attributes without pushing them, so the old value
    // is kept and put back after drawing.
    const uint8_t old = a ? a->blendMode : 0;
    if (a)
        a->blendMode = uint8_t(blendMode);
    if (SvMatrix* top = SvEnv::PushMatrix(env)) {
        SvMtxIdentity(top);
        SvEnv::SetTexture(env, texture->images[0], texture->cluts[0]);
        SvDrawTexturedPolygonVertices(vertices, 2 * count, 2 * count, 2);
        SvEnv::PopMatrix(env);
    }
    if (a)
        a->blendMode = old;
    return 0;
}
