/*
 * Keeps a linked list of points on an entity and recomputes their positions on request.
 * BmAttachPointList passes its entity to each point's Update, and a node point stores its result
 * for GetPoint to hand out.
 */
#include "tarn/framework/BmAttachPoint.h"

#include "tarn/framework/KdEntity.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqTag.h"

void* BmAttachPoint::operator new(size_t size) noexcept {
    return YqAllocAlign(static_cast<uint32_t>(size), 16, YQ_CALLER());
}

void BmAttachPoint::operator delete(void* p) noexcept {
    if (p)
        YqFree(p, YQ_CALLER());
}

void BmAttachPoint::Update(int, KdEntity*, int, const SvMotion*) {}

void BmNodeAttachPoint::Update(int world, KdEntity* entity, int useMotion, const SvMotion* motion) {
    if (!entity)
        return;
    SvMatrix node;
    const SvMatrix* m = nullptr;
    if (useMotion && motion) {
        // If the motion gives no matrix, m stays null; the entity's own node matrix is not used in
        // its place.
        const SvModel* model = entity->GetModel();
        if (model && model->ComputeNodeMatrixAt(&node, motion, nodeIndex, entity->GetFrame()))
            m = &node;
    } else
        m = entity->GetNodeMatrix(nodeIndex);
    SvVector p{offset.x, offset.y, offset.z, 1.0f};
    // Only the translation row is added: offset (1, 0, 0) on a node at (5, 2, 0) gives (6, 2, 0),
    // however the node is turned.
    if (m && translateOnly)
        p = {p.x + m->m[3][0], p.y + m->m[3][1], p.z + m->m[3][2], 1.0f};
    else if (m)
        SvMtxTransformPoint(&p, m, &p);
    if (world)
        SvMtxTransformPoint(&p, entity->GetMatrix(), &p);
    point = p;
}

void BmAttachPointList::Add(BmAttachPoint* point) {
    if (!point)
        return;
    point->next = first;
    first = point;
}

BmAttachPoint* BmAttachPointList::Get(int32_t i) const {
    BmAttachPoint* p = first;
    for (; p && i > 0; --i)
        p = p->next;
    // A negative i skips the loop and is refused here; an i past the end leaves p null.
    return i == 0 ? p : nullptr;
}

void BmAttachPointList::Update(int world, int useMotion, const SvMotion* motion) {
    for (BmAttachPoint* p = first; p; p = p->next)
        p->Update(world, entity, useMotion, motion);
}

void BmAttachPointList::Clear() {
    while (BmAttachPoint* p = first) {
        first = p->next;
        delete p;
    }
}
