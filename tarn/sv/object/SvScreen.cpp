/*
 * Holds a projection, a 2D screen and a viewport, sends them to the graphics state, and converts
 * between view space and screen positions. Points are first taken through the view matrix, then
 * scaled by a focal length worked out anew from the viewport height and field of view, so changes
 * to either take effect at the next call. View depth is negative in front of the viewer and screen
 * y grows downward, which explains the signs throughout. ApplyMotion overwrites chosen projection
 * fields with animated values.
 */
#include "tarn/sv/object/SvScreen.h"

#include <cmath>
#include <cstring>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvError.h"
#include "tarn/sv/SvGeScreen.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvScreenMotion.h"

void SvScreen::defaults() {
    SvProjection::Init(&projection);
    // Depths are negative, so the near plane is the larger number and a visible z satisfies
    // farClip <= z <= nearClip.
    projection.nearClip = -1.0f;
    projection.farClip = -65536.0f;
    projection.centerX = SvGetDisplayWidth() / 2.0f;
    projection.centerY = SvGetDisplayHeight() / 2.0f;
    projection.aspectX = projection.aspectY = 1.0f;
    projection.type = 0;
    projection.fov = 1.0471337f;
    SvScreen2D::Init(&screen2D);
    SvViewport::Init(&viewport);
    SvViewport::SetRect(&viewport, 0.0f, 0.0f, SvGetDisplayWidth(), SvGetDisplayHeight());
}

SvScreen::SvScreen() : SvObject(nullptr) {
    SetTag("HSCR");
    defaults();
    if (!IsFailed())
        flags |= kSvObjectCreated;
}

SvScreen::SvScreen(SvChunkHeader* chunk) : SvObject(chunk) {
    SetTag("HSCR");
    // The defaults go in first because the chunk is read into the projection alone; the viewport
    // keeps the display's size.
    defaults();
    if (IsFailed() || !SvProjection::InitFromChunk(&projection, container)) {
        SvReportObjectError(3, 108);
        flags |= kSvObjectFailed;
        return;
    }
    flags |= kSvObjectCreated;
}

void SvScreen::Apply() const {
    SvGeSetProjection(&projection);
    SvGeSetScreen2D(&screen2D);
    SvGeSetViewport(&viewport);
    SvGeCommitScreen();
}

// Focal length of the viewport height and the field of view in 16-bit angle units.
float SvScreen::focal() const {
    // 10430.378 is 65536 / (2 * pi). The angle is cut to whole units and halved as an integer, so
    // an odd unit is dropped. With the default field of view, about 60 degrees, a viewport 200
    // high gives roughly 200 / (2 * 0.577) = 173.
    const int32_t units = int32_t(projection.fov * 10430.378f);
    const int32_t half = units / 2;
    const float h = viewport.endY - viewport.startY;
    const float t = std::tan(float(half) * 6.2831855f / 65536.0f);
    return t != 0.0f ? h / (2.0f * t) : 0.0f;
}

int SvScreen::Project(float* sx, float* sy, const SvMatrix* view, const SvVector* p) const {
    SvVector v;
    SvMtxTransformPoint(&v, view, p);
    // A NaN depth also fails here. A point that passes but falls outside the viewport still gets
    // its position written, with a return of 0.
    if (!(v.z >= projection.farClip && v.z <= projection.nearClip)) {
        *sx = *sy = 0.0f;
        return 0;
    }
    float x, y;
    if (projection.type == 1) {
        // Orthographic: the inverse of the orthographic unprojection.
        x = projection.centerX + v.x * projection.aspectX;
        y = projection.centerY - v.y * projection.aspectY;
    } else {
        // Dividing by a negative z flips both signs, which the subtraction and addition below
        // undo. With f = 200, aspect 1 and v = (1, 2, -10), px is -20 and py is -40, so the point
        // lands 20 right of the centre and 40 above it.
        const float f = focal();
        const float px = v.z != 0.0f ? v.x * f / v.z : v.x * f;
        const float py = v.z != 0.0f ? v.y * f / v.z : v.y * f;
        x = projection.centerX - px * projection.aspectX;
        y = projection.centerY + py * projection.aspectY;
    }
    *sx = x;
    *sy = y;
    return x >= viewport.startX && x <= viewport.endX && y >= viewport.startY && y <= viewport.endY
               ? 1
               : 0;
}

int SvScreen::ProjectToVector(SvVector* out, const SvMatrix* view, const SvVector* p) const {
    float x, y;
    const int r = Project(&x, &y, view, p);
    // w is read back from out and kept, so the caller must have set it beforehand.
    SvVec4Set(out, x, y, 0.0f, out->w);
    return r;
}

int SvScreen::Unproject(SvVector* out, float sx, float sy, float z) const {
    // The negated test turns NaN away too. The result is in view space, since no view matrix is
    // applied, and neither the clip planes nor the viewport is consulted.
    if (!(z <= -1.0f)) {
        SvVec3Set(out, 0.0f, 0.0f, 0.0f);
        return 0;
    }
    if (projection.type == 1) {
        SvVec3Set(out, (sx - projection.centerX) / projection.aspectX,
                  (projection.centerY - sy) / projection.aspectY, z);
        return 1;
    }
    // Solves the perspective formula of Project for v: with f = 200, aspect 1 and z = -10, a point
    // 20 right of the centre gives -20 * -10 / 200 = 1.
    const float f = focal();
    SvVec3Set(out, (projection.centerX - sx) * z / (f * projection.aspectX),
              (sy - projection.centerY) * z / (f * projection.aspectY), z);
    return 1;
}

int SvScreen::IsSphereVisible(const SvMatrix* view, const SvVector* c, float r) const {
    SvVector v;
    SvMtxTransformPoint(&v, view, c);
    if (v.z - r > projection.nearClip || v.z + r < projection.farClip)
        return 0;
    float s;
    if (projection.type == 1) {
        s = 1.0f;
    } else {
        // d is the depth of the sphere's far side, where the scale is smallest, which pulls the
        // projected edges toward the centre. With focal length 200, z = -90, r = 10 and x = -50, s
        // is 2 and xRight lies 80 left of the centre.
        const float d = r - v.z;
        s = d != 0.0f ? focal() / d : 0.0f;
    }
    const float yTop = projection.centerY - (v.y + r) * s * projection.aspectY;
    const float yBottom = projection.centerY - (v.y - r) * s * projection.aspectY;
    const float xLeft = projection.centerX + (v.x - r) * s * projection.aspectX;
    const float xRight = projection.centerX + (v.x + r) * s * projection.aspectX;
    if (yBottom < viewport.startY || yTop > viewport.endY)
        return 0;
    if (xRight < viewport.startX || xLeft > viewport.endX)
        return 0;
    return 1;
}

int SvScreen::ApplyMotion(const SvScreenMotion* motion, uint32_t flags) {
    if (!motion || !motion->IsCreated())
        return 0;
    const float halfW = (viewport.endX - viewport.startX) / 2.0f;
    const float halfH = (viewport.endY - viewport.startY) / 2.0f;
    // The screen record the motion's slots index: projection, 2D screen, viewport.
    float record[kSvScreenRecordWords];
    // The motion works on a copy, so only fields chosen by the flags parameter reach the
    // projection; changes to the 2D screen or viewport are dropped. The centre is made relative
    // before evaluation and restored after: with a viewport 400 wide, a motion value of 15 becomes
    // 215.
    SvProjection copy = projection;
    if (flags & 0x2) {
        copy.centerX -= halfW;
        copy.centerY -= halfH;
    }
    static_assert(sizeof(SvProjection) + sizeof(SvScreen2D) + sizeof(SvViewport) == sizeof(record));
    std::memcpy(record, &copy, sizeof copy);
    std::memcpy(record + 12, &screen2D, sizeof screen2D);
    std::memcpy(record + 16, &viewport, sizeof viewport);
    SvScreenMotionEval(record, motion->data, motion->frame);
    std::memcpy(&copy, record, sizeof copy);
    if (flags & 0x1) {
        const float u = copy.fov * 10430.378f;
        // The range test keeps the cast defined, and a NaN or out-of-range angle becomes 0. An
        // angle under one unit, such as 0.00005 radians (about 0.52 units), also truncates to 0
        // and selects the orthographic type.
        const int32_t units = u > -2147483520.0f && u < 2147483520.0f ? int32_t(u) : 0;
        if (units != 0) {
            projection.type = 0;
            projection.fov = float(units) * 6.2831855f / 65536.0f;
        } else {
            projection.type = 1;
            projection.fov = 0.0f;
        }
    }
    if (flags & 0x2) {
        projection.centerX = copy.centerX + halfW;
        projection.centerY = copy.centerY + halfH;
    }
    if (flags & 0x4) {
        projection.aspectX = copy.aspectX;
        projection.aspectY = copy.aspectY;
    }
    if (flags & 0x8)
        projection.nearClip = copy.nearClip;
    if (flags & 0x10)
        projection.farClip = copy.farClip;
    return 1;
}

int SvProjectToScreen(const SvScreen* screen, SvVector* out, const SvMatrix* view,
                      const SvVector* point) {
    SvVector v;
    SvMtxTransformPoint(&v, view, point);
    float x = 0.0f, y = 0.0f;
    screen->Project(&x, &y, view, point);
    SvVec4Set(out, x, y, v.z, 1.0f);
    // Only the depth decides the result, unlike in Project, so a point outside the viewport can
    // still return 1.
    return v.z >= screen->projection.farClip && v.z <= screen->projection.nearClip ? 1 : 0;
}

int SvProjectToScreenXY(const SvScreen* screen, float* x, float* y, const SvMatrix* view,
                        const SvVector* point) {
    SvVector out;
    const int r = SvProjectToScreen(screen, &out, view, point);
    *x = out.x;
    *y = out.y;
    return r;
}
