#include "tarn/framework/KdEntity.h"

#include <cstring>

#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

KdEntity::KdEntity(Task* parent) : KdUnit(parent) {
    SetTag(YqMakeTag("ENTY"));
    SvMtxIdentity(&world_);
}

KdEntity::~KdEntity() {
    if (nodes_)
        YqFree(nodes_);
}

void KdEntity::GetLocalReferencePoint(SvVector* out) {
    SvVec4Set(out, 0.0f, 0.0f, 0.0f, 1.0f);
}

const SvMatrix* KdEntity::GetMatrix() {
    if (worldDirty_) {
        SvMatrix m;
        SvMtxIdentity(&m);
        SvMtxTranslate(&m, &m, &position_);
        SvMtxRotateZ(&m, &m, rotation_.z);
        SvMtxRotateY(&m, &m, rotation_.y);
        SvMtxRotateX(&m, &m, rotation_.x);
        world_ = m;
        worldDirty_ = 0;
    }
    return &world_;
}

SvMatrix* KdEntity::GetNodeMatrix(int32_t node) {
    return (nodes_ && node >= 0 && node < nodeCount_) ? &nodes_[node] : nullptr;
}

int KdEntity::SetNodeCount(int32_t n) {
    if (nodes_)
        YqFree(nodes_);
    nodes_ = nullptr;
    nodeCount_ = 0;
    if (n <= 0)
        return 1;
    nodes_ = static_cast<SvMatrix*>(
        YqAllocAlign(static_cast<uint32_t>(n) * sizeof(SvMatrix), 16, YQ_CALLER()));
    if (!nodes_) {
        YqPrintError("KdEntity: memory alloc failed.\n");
        SetStatus(GetStatus() | kStatusError);
        return 0;
    }
    for (int32_t i = 0; i < n; ++i)
        SvMtxIdentity(&nodes_[i]);
    nodeCount_ = n;
    return 1;
}

const SvMatrix* KdEntity::GetWorldPosition(SvVector* out) {
    GetLocalReferencePoint(out);
    out->w = 1.0f;
    const SvMatrix* m = GetMatrix();
    SvMtxTransformPoint(out, m, out);
    return m;
}
