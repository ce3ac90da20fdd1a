#include "tarn/if/slg/SlgIfOverlayDraw.h"

#include "tarn/if/IfManager.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvPrimBatch.h"

namespace {

constexpr int kDotKind = 4;
constexpr int kBandKind = 1;
constexpr int kScreenBandKind = 3;
constexpr int kDotBlend = 3;
constexpr int kBandBlend = 4;
constexpr float kUnitsPerDegree = 182.04445f;
constexpr float kRadiansPerUnit = 6.2831853f / 65536.0f;

}  // namespace

void SlgIfTranslation(SvMatrix* out, const SvVector& at) {
    SvMtxIdentity(out);
    SvVector t{at.x, at.y, at.z, 1.0f};
    SvMtxSetTranslation(out, &t);
}

float SlgIfDegreesToRadians(float degrees) {
    return float(int32_t(degrees * kUnitsPerDegree)) * kRadiansPerUnit;
}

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
                   const SvClutImage* clut, const SvMatrix& m, bool onScreen) {
    if (!v || count <= 0 || per <= 0 || !image)
        return;
    if (IfManager::IsSlgActive()) {
        SvPrimBatchSetKind(onScreen ? kScreenBandKind : kBandKind);
        SvPrimBatchSetTexture(image, clut);
        SvPrimBatchSetBlendMode(kBandBlend);
        SvPrimBatchSetTextureWrap(0);
        SvPrimBatchAddTexturedVertices(v, count, per, &m);
    } else if (SvEnv* env = SvGetCurrentEnv()) {
        SvEnv::PushMatrix(env);
        SvEnv::SetMatrix(env, &m);
        SvEnv::SetTexture(env, image, clut);
        SvDrawTexturedPolygon(v, count, per, 0);
        SvEnv::PopMatrix(env);
    }
}
