/*
 * Turns a world point into screen units by view transform and perspective divide; the second
 * function supplies screen and camera, and either one leaves the output untouched when one of
 * these is missing.
 */
#include "tarn/slg/unit/SvProjectToScreen.h"

#include "tarn/framework/EnvServer.h"
#include "tarn/sv/SvProjection.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvScreen.h"

void SvProjectToScreen(SvVector* out, const SvScreen* screen, const SvMatrix* view,
                       const SvVector* point) {
    if (!out || !screen || !view)
        return;
    const SvProjection* p = &screen->projection;
    const float f = SvProjection::GetFocalLength(p);
    float ax, ay, cx, cy;
    SvProjection::GetAspect(p, &ax, &ay);
    SvProjection::GetCenter(p, &cx, &cy);
    // Working on a copy lets out be both input and result.
    SvVector w = point ? *point : *out;
    w.w = 1.0f;
    SvVector v;
    SvMtxTransformPoint(&v, view, &w);
    if (v.z > 0.0f)
        v.z = SvProjection::GetNear(p) - 0.01f;
    const float z = v.z;
    float x, y;
    // A z of exactly 0 passes the test above, so this branch avoids dividing by it.
    if (z == 0.0f) {
        x = cx - v.x * f * ax;
        y = v.y * f * ay + cy;
    } else {
        // Points in front have negative z, hence the minus: f 1, ax 100, cx 320, v.x 1 and z -2
        // give 370.
        x = cx - (v.x * f / z) * ax;
        y = (v.y * f / z) * ay + cy;
    }
    *out = {x, y, 0.0f, 1.0f};
}

void SvProjectToScreenMain(SvVector* out, const SvVector* point) {
    if (!g_pEnvServer)
        return;
    SvScreen* screen = g_pEnvServer->GetScreen(0);
    SvCamera* camera = g_pEnvServer->GetCamera(0);
    if (!screen || !camera)
        return;
    SvProjectToScreen(out, screen, camera->GetViewMatrix(), point);
}
