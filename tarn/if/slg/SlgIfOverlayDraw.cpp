/*
 * Draws the dots and bands of the battle overlay and turns world points into screen pixels. Both
 * draw calls add to the battle batch while the interface is active, and otherwise draw at once
 * through the current environment, if there is one. Bands defined in the world first go through
 * SlgIfBandToScreen, which uses a replaceable view function.
 */
#include "tarn/if/slg/SlgIfOverlayDraw.h"

#include "tarn/framework/EnvServer.h"
#include "tarn/if/IfManager.h"
#include "tarn/slg/unit/SvProjectToScreen.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvPrimBatch.h"

namespace {

constexpr int kDotKind = 4;
constexpr int kBandKind = 3;
constexpr int kDotBlend = 3;
constexpr int kBandBlend = 4;
constexpr float kUnitsPerDegree = 182.04445f;
constexpr float kRadiansPerUnit = 6.2831853f / 65536.0f;

// The battle camera's view: the environment's first screen and camera.
bool battleCamera(const SvVector& world, float* x, float* y) {
    SvScreen* screen = g_pEnvServer ? g_pEnvServer->GetScreen(0) : nullptr;
    SvCamera* camera = g_pEnvServer ? g_pEnvServer->GetCamera(0) : nullptr;
    if (!screen || !camera)
        return false;
    SvVector at;
    SvProjectToScreen(&at, screen, camera->GetViewMatrix(), &world);
    *x = at.x;
    *y = at.y;
    return true;
}

// Never null, because SlgIfSetWorldView turns null into the default; SlgIfBandToScreen therefore
// calls it unchecked.
SlgIfWorldView g_worldView = &battleCamera;

}  // namespace

void SlgIfSetWorldView(SlgIfWorldView view) {
    g_worldView = view ? view : &battleCamera;
}

bool SlgIfBandToScreen(const SvTexturedVertex* world, SvTexturedVertex* out, int count,
                       const SvVector& offset) {
    for (int i = 0; i < count; ++i) {
        // Copying the whole vertex keeps its colour and texture coordinates; only the position is
        // replaced below.
        out[i] = world[i];
        const SvVector w{world[i].x + offset.x, world[i].y + offset.y, world[i].z + offset.z, 1.0f};
        // The first vertex that cannot be placed ends the loop with earlier entries already
        // written, so the caller must drop the whole output on false.
        if (!g_worldView(w, &out[i].x, &out[i].y))
            return false;
        out[i].z = 0.0f;
    }
    return true;
}

void SlgIfTranslation(SvMatrix* out, const SvVector& at) {
    SvMtxIdentity(out);
    SvVector t{at.x, at.y, at.z, 1.0f};
    SvMtxSetTranslation(out, &t);
}

float SlgIfDegreesToRadians(float degrees) {
    // The cast cuts the angle to a whole unit, 65536 to a full turn: 90 degrees becomes 16384
    // units, about 1.5708 radians.
    return float(int32_t(degrees * kUnitsPerDegree)) * kRadiansPerUnit;
}

// The count is in vertices, not quads: 8 draws two dots.
void SlgIfDrawDots(const SvColouredVertex* v, int count, const SvMatrix& m) {
    if (!v || count <= 0)
        return;
    if (IfManager::IsSlgActive()) {
        SvPrimBatchSetKind(kDotKind);
        SvPrimBatchSetBlendMode(kDotBlend);
        SvPrimBatchAddVertices(v, count, 4, &m);
    } else if (SvEnv* env = SvGetCurrentEnv()) {
        SvEnv::SetMatrix(env, &m);
        SvDrawPolygon(v, count, 4, 0);
    }
}

void SlgIfDrawBand(const SvTexturedVertex* v, int count, int per, const SvTexImage* image,
                   const SvClutImage* clut, const SvMatrix& m) {
    if (!v || count <= 0 || per <= 0 || !image)
        return;
    if (IfManager::IsSlgActive()) {
        SvPrimBatchSetKind(kBandKind);
        SvPrimBatchSetTexture(image, clut);
        SvPrimBatchSetBlendMode(kBandBlend);
        SvPrimBatchSetTextureWrap(0);
        SvPrimBatchAddTexturedVertices(v, count, per, &m);
    } else if (SvEnv* env = SvGetCurrentEnv()) {
        // The push and pop give the environment its earlier matrix back after the band is drawn.
        SvEnv::PushMatrix(env);
        SvEnv::SetMatrix(env, &m);
        SvEnv::SetTexture(env, image, clut);
        SvDrawTexturedPolygon(v, count, per, 0);
        SvEnv::PopMatrix(env);
    }
}
