#include "tarn/sv/SvGeScreen.h"

#include "platform/ge/Gu.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/system/SvEnvServices.h"
#include "tarn/sv/system/SvGraphicsState.h"

namespace {

struct ScreenState {
    bool init = false;
    SvProjection projection;
    SvScreen2D screen;
    SvViewport viewport;
    unsigned pending = 0;
};
ScreenState g_ge;

void ensureInit() {
    if (g_ge.init)
        return;
    g_ge.init = true;
    SvProjection::Init(&g_ge.projection);
    SvScreen2D::Init(&g_ge.screen);
    SvViewport::Init(&g_ge.viewport);
}

}  // namespace

void SvGeSetProjection(const SvProjection* p) {
    ensureInit();
    if (p)
        g_ge.projection = *p;
    g_ge.pending |= 1;
}

void SvGeSetScreen2D(const SvScreen2D* s) {
    ensureInit();
    if (s)
        g_ge.screen = *s;
    g_ge.pending |= 2;
}

void SvGeSetViewport(const SvViewport* v) {
    ensureInit();
    if (v)
        g_ge.viewport = *v;
    g_ge.pending |= 4;
}

void SvBuildScreen2DMatrix(SvMatrix* out, const SvProjection* projection, const SvScreen2D* s) {
    SvProjection copy = *projection;
    SvProjection::SetAspect(&copy, s->aspectX, s->aspectY);
    SvBuildOrthoMatrix(out, &copy);
    out->m[3][0] += (s->centerX - SvGetDisplayWidth() / 2.0f) * out->m[0][0];
    out->m[3][1] += (s->centerY - SvGetDisplayHeight() / 2.0f) * out->m[1][1];
    // The orthographic depths scaled by 65000 / 65535: the whole 16-bit depth buffer fits the
    // clip volume. Depths above the near plane's 65000 still lie in front of that plane, and
    // the interface's parts sit there (z from -1 up to a few hundred); the GE clips at the
    // near plane itself. The order of all depths stays as it was.
    const float k = float(kSvDepthNear) / 65535.0f;
    out->m[2][2] *= k;
    out->m[3][2] = (out->m[3][2] - 1.0f) * k + 1.0f;
}

void SvGeCommitScreen() {
    ensureInit();
    const float w = SvGetDisplayWidth(), h = SvGetDisplayHeight();
    if (g_ge.projection.type == 1)
        SvBuildOrthoMatrix(&SvGetProjection3D(), &g_ge.projection);
    else
        SvBuildPerspectiveMatrix(&SvGetProjection3D(), &g_ge.projection, &g_ge.viewport);
    SvBuildScreen2DMatrix(&SvGetProjection2D(), &g_ge.projection, &g_ge.screen);
    SvRefreshViewportState();
    if (SvIsFrameListOpen()) {
        if (SvDevice* d = SvGetDevice())
            SvDeviceSetProjectionMatrix(d, SvGetProjection3D());
        const SvViewport& v = g_ge.viewport;
        // Scissor corners: scale x rect + offset.
        int x0 = int(v.scaleX * v.startX + v.offsetX), y0 = int(v.scaleY * v.startY + v.offsetY);
        int x1 = int(v.scaleX * v.endX + v.offsetX), y1 = int(v.scaleY * v.endY + v.offsetY);
        x0 = x0 < 0 ? 0 : x0;
        y0 = y0 < 0 ? 0 : y0;
        // Within the current draw target, which may be smaller than the display.
        int tw = int(w), th = int(h);
        if (const SvDevice* d = SvGetDevice(); d && d->targetWidth && d->targetHeight) {
            tw = int(d->targetWidth) < tw ? int(d->targetWidth) : tw;
            th = int(d->targetHeight) < th ? int(d->targetHeight) : th;
        }
        x1 = x1 > tw ? tw : x1;
        y1 = y1 > th ? th : y1;
        if (x1 > x0 && y1 > y0)
            sceGuScissor(x0, y0, x1, y1);
    }
    g_ge.pending = 0;
}

const SvProjection& SvGeGetProjection() {
    ensureInit();
    return g_ge.projection;
}

const SvScreen2D& SvGeGetScreen2D() {
    ensureInit();
    return g_ge.screen;
}

const SvViewport& SvGeGetViewport() {
    ensureInit();
    return g_ge.viewport;
}

unsigned SvGeGetScreenPending() {
    return g_ge.pending;
}
