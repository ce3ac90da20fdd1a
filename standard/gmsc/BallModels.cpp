/*
 * Draws a ball and its shadow from one placement matrix. Bind has to succeed first, as Place and
 * Draw do nothing before it. The bound models point at the matrices kept here, so Place only
 * rewrites those and the next Draw uses them.
 */
#include "standard/gmsc/BallModels.h"

namespace {

constexpr float kScale = 0.02f;
constexpr float kShadowHeight = 0.12f;
constexpr int32_t kBallFlags = 257;
constexpr int32_t kShadowFlags = 258;

void Scaled(WqMatrix* out, const WqMatrix& m) {
    WqMatrix s;
    wqMatIdentity(&s);
    s.m[0] = kScale;
    s.m[5] = kScale;
    s.m[10] = kScale;
    wqMatMultiply(out, &s, &m);
}

void BindOne(ModelObject& o, const ResourceSetModel& r, int32_t flags, const WqMatrix* local,
             uint8_t* list) {
    ModelDescription d;
    d.model = static_cast<const WqObject*>(r.model);
    d.textures = r.table;
    d.dl = BuildDlObjectInto(d.model, r.table, list, BallModels::kListBytes);
    o.SetModel(&d, flags, 0);
    o.localMatrix = local;
    // Palette drawing is turned on only when a display list was built.
    o.SetPaletteDraw(d.dl != nullptr ? 1 : 0);
}

}  // namespace

BallModels::BallModels() {
    wqMatIdentity(&ballMatrix_);
    wqMatIdentity(&shadowMatrix_);
}

int32_t BallModels::Bind(const ResourceSetModel records[2]) {
    if (bound_ != 0) {
        // Already bound counts as success; the new records are ignored until Unbind.
        return 1;
    }
    if (records == nullptr || records[0].model == nullptr || records[1].model == nullptr) {
        return 0;
    }
    BindOne(ball_, records[0], kBallFlags, &ballMatrix_, ballList_);
    BindOne(shadow_, records[1], kShadowFlags, &shadowMatrix_, shadowList_);
    shadow_.SetPassLayers(ModelPass::kOpaqueLayer, ModelPass::kTranslucentLayer);
    bound_ = 1;
    return 1;
}

void BallModels::Unbind() {
    if (bound_ == 0) {
        return;
    }
    ball_.Release();
    shadow_.Release();
    bound_ = 0;
}

void BallModels::Place(const WqMatrix& placement) {
    if (bound_ == 0) {
        return;
    }
    Scaled(&ballMatrix_, placement);
    WqMatrix ground;
    // Starting from identity and copying only elements 12 and 14 keeps the ball's rotation and
    // height out of the shadow.
    wqMatIdentity(&ground);
    ground.m[12] = placement.m[12];
    ground.m[13] = kShadowHeight;
    ground.m[14] = placement.m[14];
    Scaled(&shadowMatrix_, ground);
}

void BallModels::Draw() {
    if (bound_ == 0) {
        return;
    }
    ball_.Draw();
    shadow_.Draw();
}
