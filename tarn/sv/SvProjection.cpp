/*
 * Stores projection, 2D screen and viewport settings and turns them into clip-space matrices and a
 * sphere visibility test. Setters build nothing; the matrix builders read the settings and the
 * current display size on each call, so a matrix must be rebuilt after either changes. Clip
 * distances are kept as negative view-space z, since the view looks down -z, and the builders
 * negate them. The sphere test derives its planes from a freshly built matrix, so it follows the
 * same conventions.
 */
#include "tarn/sv/SvProjection.h"

#include <cmath>
#include <cstring>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvError.h"
#include "tarn/sv/SvGraphicsSystem.h"

void SvProjection::Init(SvProjection* p) {
    std::memset(p, 0, sizeof *p);
    p->nearClip = -1.0f;
    p->farClip = -65535.0f;
    // The centre is taken from the display size at this moment; a later size change does not move
    // it.
    p->centerX = SvGetDisplayWidth() * 0.5f;
    p->centerY = SvGetDisplayHeight() * 0.5f;
    p->aspectX = p->aspectY = 1.0f;
    // Radians, equal to 60 degrees.
    p->fov = 1.0471976f;
    p->type = 0;
}

void SvProjection::InitFrom(SvProjection* p, const SvProjection* src) {
    if (src)
        std::memcpy(p, src, sizeof *p);
    else
        Init(p);
}

int SvProjection::InitFromChunk(SvProjection* p, SvChunkHeader* chunk) {
    // Defaults go in first, so a failed load still leaves a usable projection behind the 0 result.
    Init(p);
    SvChunkHeader* child =
        chunk && SvChunkIsTag(chunk, "HSCR") ? SvChunkFirstChild(chunk) : nullptr;
    // A null chunk, a wrong outer tag and a missing child all arrive here as a null child. The
    // size check keeps the copy below within the child's data; extra bytes are ignored.
    if (!child || !SvChunkIsTag(child, "SVSC") || SvChunkOwnDataSize(child) < sizeof *p) {
        SvReportError(3, 19);
        return 0;
    }
    // Resolving comes before the data is read and copied.
    SvResolveChunk(child);
    std::memcpy(p, SvChunkOwnData(child), sizeof *p);
    return 1;
}

// Unlike InitFrom, this has no fallback to defaults, so src must be valid, and the two must not
// overlap.
void SvProjection::Copy(SvProjection* dst, const SvProjection* src) {
    std::memcpy(dst, src, sizeof *dst);
}
void SvProjection::Release(SvProjection*) {}
void SvProjection::SetNear(SvProjection* p, float value) {
    // Keeps the near plane at least one unit ahead of the eye: -0.5 becomes -1, while -10 stays.
    p->nearClip = value < -1.0f ? value : -1.0f;
}
void SvProjection::SetFar(SvProjection* p, float value) {
    // Not clamped. It should lie beyond the near clip, that is, be more negative, because both
    // matrix builders divide by the difference.
    p->farClip = value;
}
void SvProjection::SetCenter(SvProjection* p, float x, float y) {
    p->centerX = x;
    p->centerY = y;
}
void SvProjection::SetAspect(SvProjection* p, float x, float y) {
    p->aspectX = x;
    p->aspectY = y;
}
void SvProjection::SetFov(SvProjection* p, float fov) {
    p->fov = fov;
}
void SvProjection::SetType(SvProjection* p, uint32_t type) {
    p->type = type;
}
float SvProjection::GetNear(const SvProjection* p) {
    return p->nearClip;
}
float SvProjection::GetFar(const SvProjection* p) {
    return p->farClip;
}
void SvProjection::GetCenter(const SvProjection* p, float* x, float* y) {
    *x = p->centerX;
    *y = p->centerY;
}
void SvProjection::GetAspect(const SvProjection* p, float* x, float* y) {
    *x = p->aspectX;
    *y = p->aspectY;
}
float SvProjection::GetFov(const SvProjection* p) {
    return p->fov;
}
uint32_t SvProjection::GetType(const SvProjection* p) {
    return p->type;
}

float SvProjection::GetFocalLength(const SvProjection* p) {
    // Converts radians to whole angle units of 65536 per turn, dropping the fraction, and the
    // tangent converts half of that back. The default 1.0471976 gives 10922, half is 5461 or about
    // 0.52357 radians, and the result is about 0.866 times the display height. The field of view
    // is therefore vertical.
    const auto u = static_cast<int32_t>(p->fov * 10430.378f);
    const int32_t h = u / 2;
    return SvGetDisplayHeight() / (2.0f * std::tan(float(h) * 9.58738e-5f));
}

void SvScreen2D::Init(SvScreen2D* s) {
    *s = {0.0f, 0.0f, 1.0f, 1.0f};
}
void SvScreen2D::InitFrom(SvScreen2D* s, const SvScreen2D* src) {
    if (src)
        *s = *src;
    else
        Init(s);
}
void SvScreen2D::SetCenter(SvScreen2D* s, float x, float y) {
    s->centerX = x;
    s->centerY = y;
}
void SvScreen2D::SetAspect(SvScreen2D* s, float x, float y) {
    s->aspectX = x;
    s->aspectY = y;
}
void SvScreen2D::GetCenter(const SvScreen2D* s, float* x, float* y) {
    *x = s->centerX;
    *y = s->centerY;
}
void SvScreen2D::GetAspect(const SvScreen2D* s, float* x, float* y) {
    *x = s->aspectX;
    *y = s->aspectY;
}

void SvViewport::Init(SvViewport* v) {
    *v = {0.0f, 0.0f, SvGetDisplayWidth(), SvGetDisplayHeight(), 1.0f, 1.0f, 0.0f, 0.0f};
}
void SvViewport::InitFrom(SvViewport* v, const SvViewport* src) {
    if (src)
        *v = *src;
    else
        Init(v);
}
void SvViewport::SetRect(SvViewport* v, float sx, float sy, float ex, float ey) {
    v->startX = sx;
    v->startY = sy;
    v->endX = ex;
    v->endY = ey;
}
void SvViewport::SetScale(SvViewport* v, float x, float y) {
    v->scaleX = x;
    v->scaleY = y;
}
void SvViewport::SetOffset(SvViewport* v, float x, float y) {
    v->offsetX = x;
    v->offsetY = y;
}
void SvViewport::GetRect(const SvViewport* v, float* sx, float* sy, float* ex, float* ey) {
    *sx = v->startX;
    *sy = v->startY;
    *ex = v->endX;
    *ey = v->endY;
}
void SvViewport::GetScale(const SvViewport* v, float* x, float* y) {
    *x = v->scaleX;
    *y = v->scaleY;
}
void SvViewport::GetOffset(const SvViewport* v, float* x, float* y) {
    *x = v->offsetX;
    *y = v->offsetY;
}

void SvBuildPerspectiveMatrix(SvMatrix* out, const SvProjection* p, const SvViewport* viewport) {
    SvMtxIdentity(out);
    const float f = SvProjection::GetFocalLength(p);
    float ax = p->aspectX, ay = p->aspectY, cx = p->centerX, cy = p->centerY;
    const float n = -p->nearClip, fr = -p->farClip;
    const float w = SvGetDisplayWidth(), h = SvGetDisplayHeight();
    if (viewport) {
        // Scales of 1 or less are ignored. Scaling aspect and centre together multiplies the final
        // pixel position, so at 2 a point at pixel 100 moves to 200 and the picture grows from the
        // left and top edges.
        if (viewport->scaleX > 1.0f) {
            ax *= viewport->scaleX;
            cx *= viewport->scaleX;
        }
        if (viewport->scaleY > 1.0f) {
            ay *= viewport->scaleY;
            cy *= viewport->scaleY;
        }
    }
    out->m[0][0] = 2.0f * f * ax / w;
    out->m[1][1] = 2.0f * f * ay / h;
    // Shifts the vanishing point to the centre. With w 480, cx 240 gives 0, and cx 360 gives -0.5,
    // which the divide by -z turns into +0.5, three quarters across.
    out->m[2][0] = -2.0f * (cx - w / 2.0f) / w;
    out->m[2][1] = -2.0f * (h / 2.0f - cy) / h;
    // Together with m[3][2] this maps the near plane to depth -1 and the far plane to +1 after the
    // divide.
    out->m[2][2] = -(fr + n) / (fr - n);
    // Makes clip w equal to -z, which produces the perspective divide; m[3][3] must then lose the
    // 1 set by the identity.
    out->m[2][3] = -1.0f;
    out->m[3][2] = -2.0f * fr * n / (fr - n);
    out->m[3][3] = 0.0f;
}

void SvBuildOrthoMatrix(SvMatrix* out, const SvProjection* p) {
    SvMtxIdentity(out);
    const float n = -p->nearClip, f = -p->farClip;
    out->m[0][0] = 2.0f * p->aspectX / SvGetDisplayWidth();
    // The minus sign makes y grow downwards, opposite to the perspective matrix. Units are pixels
    // around the middle of the display at aspect 1; the stored centre is not applied.
    out->m[1][1] = -2.0f * p->aspectY / SvGetDisplayHeight();
    out->m[2][2] = -2.0f / (f - n);
    out->m[3][2] = -(f + n) / (f - n);
}

int SvIsSphereInView(const SvProjection* p, const SvMatrix* view, const SvVector* centre,
                     float radius) {
    // Missing input counts as visible, so nothing is culled by mistake.
    if (!p || !view || !centre)
        return 1;
    SvMatrix proj;
    if (p->type == 1)
        SvBuildOrthoMatrix(&proj, p);
    else
        SvBuildPerspectiveMatrix(&proj, p, nullptr);
    SvVector v;
    // Only the centre is transformed, so the radius must already be in view-space units.
    SvMtxTransformPoint(&v, view, centre);
    const float r = radius > 0.0f ? radius : 0.0f;
    // Planes of the clip volume (row vectors: column 3 plus or minus columns 0-2).
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            const float sign = side ? -1.0f : 1.0f;
            float plane[4];
            for (int i = 0; i < 4; ++i)
                plane[i] = proj.m[i][3] + sign * proj.m[i][axis];
            const float len =
                std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
            // A plane without a direction cannot reject anything and would divide by zero.
            if (len <= 0.0f)
                continue;
            const float d = (plane[0] * v.x + plane[1] * v.y + plane[2] * v.z + plane[3]) / len;
            // Rejects only a sphere wholly behind one plane. With near -1, a centre at z -0.5 has
            // d -0.5: radius 0.25 is culled, radius 0.6 passes this plane. Near a corner, a sphere
            // outside the volume can still return 1.
            if (d < -r)
                return 0;
        }
    return 1;
}

// Adds bits to the second word and keeps those already set, so it cannot clear a flag.
void SvRecordOrFlags(uint32_t* record, uint32_t bits) {
    record[1] |= bits;
}

// Overwrites the fifth word, so the record must span at least five words.
void SvRecordSetValue(uint32_t* record, uint32_t value) {
    record[4] = value;
}
