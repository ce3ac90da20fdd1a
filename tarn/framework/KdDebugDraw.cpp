/*
 * Draws wire spheres, lines, arrows and flat 2D polygons straight into the current draw
 * environment. The 3D helpers push a matrix, set their own, draw and pop; without an environment,
 * or when the push fails, they draw nothing. The 2D helpers hand their corners to draw2D, which
 * scales them for the viewport and also wraps the drawing in a push and pop of the render
 * attributes.
 */
#include "tarn/framework/KdDebugDraw.h"

#include "tarn/sv/SvPrim.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvScreen.h"

void KdDebugDrawSphere(const SvVector* centre, float radius) {
    SvEnv* env = SvGetCurrentEnv();
    if (!env || !SvEnv::PushMatrix(env))
        return;
    SvMatrix m;
    SvMtxIdentity(&m);
    SvMtxSetTranslation(&m, centre);
    SvEnv::SetMatrix(env, &m);
    const SvVector radii{radius, radius, radius, 0.0f};
    SvDrawSphereWire(&radii, 10, 10, 0);
    SvEnv::PopMatrix(env);
}

void KdDebugDrawLine(const SvVector* a, const SvVector* b, int arrow) {
    SvEnv* env = SvGetCurrentEnv();
    if (!env || !SvEnv::PushMatrix(env))
        return;
    SvMatrix m;
    SvMtxIdentity(&m);
    SvEnv::SetMatrix(env, &m);
    if (arrow)
        SvDrawArrow(a, b, 0);
    else
        SvDrawLine(a, b, 0);
    SvEnv::PopMatrix(env);
}

namespace {

// Draws `count` corners (x, y pairs in 2D screen units) as one strip at `depth`.
int draw2D(uint32_t colour, const float* xy, int count, float depth) {
    SvEnv* env = SvGetCurrentEnv();
    if (!env)
        return 0;
    float scaleX, scaleY;
    SvGetDefaultViewportScale(&scaleX, &scaleY);
    float aspectX = 1.0f, aspectY = 1.0f;
    if (env->screen)
        SvScreen2D::GetAspect(&env->screen->screen2D, &aspectX, &aspectY);
    // With a viewport scale of 0.5 and an aspect of 2, x = 100 becomes 100 * 0.5 / 2 = 25; without
    // a screen the aspect stays 1.
    const float sx = scaleX / aspectX, sy = scaleY / aspectY;
    // Room for four corners, so count must not exceed 4.
    SvColouredVertex v[4];
    for (int i = 0; i < count; ++i)
        v[i] = {colour, xy[2 * i] * sx, xy[2 * i + 1] * sy, 0.0f};
    SvEnv::PushAttr(env);
    if (SvEnv::PushMatrix(env)) {
        SvMatrix m;
        SvMtxIdentity(&m);
        m.m[3][2] = depth;
        SvEnv::SetMatrix(env, &m);
        SvDrawPolygon(v, count, count, 2);
        SvEnv::PopMatrix(env);
    }
    return SvEnv::PopAttr(env);
}

}  // namespace

int KdDebugDrawRect2D(uint32_t colour, float x0, float y0, float x1, float y1, float depth) {
    // Strip order: both x0 corners, then both x1 corners, so the two triangles share the edge from
    // (x0, y1) to (x1, y0).
    const float xy[8] = {x0, y0, x0, y1, x1, y0, x1, y1};
    return draw2D(colour, xy, 4, depth);
}

int KdDebugDrawTriangle2D(uint32_t colour, const float* xy, float depth) {
    return draw2D(colour, xy, 3, depth);
}
