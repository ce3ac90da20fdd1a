/*
 * Passes a unit's events down a singly linked list of followers that the list owns, and works out
 * a follower's matrix in the order node, own transform, unit's world.
 */
#include "tarn/framework/BmNodeFollowerList.h"

#include "tarn/framework/BmUnit.h"
#include "tarn/sv/object/SvModel.h"

void BmNodeFollower::Notify(int32_t, int32_t, int32_t, int32_t) {}

int BmNodeTransformFollower::Compute(SvMatrix* out, BmUnit* unit, const SvMotion* motion,
                                     float frame, int withWorld) const {
    if (!out || !unit)
        return 0;
    const int32_t n = node >= 0 ? node : unit->GetDefaultNode();
    SvMatrix m;
    if (motion) {
        const SvModel* model = unit->GetModel();
        if (!model || !model->ComputeNodeMatrixAt(&m, motion, n, frame))
            return 0;
    } else {
        const SvMatrix* nodeMatrix = unit->GetNodeMatrix(n);
        if (!nodeMatrix)
            return 0;
        m = *nodeMatrix;
    }
    if (useOwnTransform) {
        // Turned in the node's frame, then moved by the offset along the turned axes.
        SvMatrix own;
        // The own matrix goes on the left, the same order as the world product below, so the turn
        // acts before the node's matrix.
        SvMtxIdentity(&own);
        SvMtxRotateY(&own, &own, turn);
        SvMatrix placed;
        SvMtxMultiply(&placed, &own, &m);
        SvMtxTranslate(&m, &placed, &offset);
    }
    if (withWorld)
        SvMtxMultiply(out, &m, unit->GetMatrix());
    else
        *out = m;
    return 1;
}

void BmNodeFollowerList::Add(BmNodeFollower* follower) {
    if (!follower)
        return;
    follower->next = head_;
    head_ = follower;
}

void BmNodeFollowerList::Notify(int32_t event, int32_t a, int32_t b) {
    // The next link is read after the call, so a follower must outlive its own Notify.
    for (BmNodeFollower* f = head_; f; f = f->next)
        f->Notify(event, ownerValue, a, b);
}

void BmNodeFollowerList::Destroy() {
    while (BmNodeFollower* f = head_) {
        // The head moves on before the delete, while the link can still be read.
        head_ = f->next;
        delete f;
    }
}
