#include "tarn/ferrolin/nodes/FrModelNodes.h"

#include "tarn/ferrolin/FrElement.h"
#include "tarn/ferrolin/FrLibrary.h"
#include "tarn/ferrolin/FrModelHolder.h"
#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvModel.h"

namespace {

// Entry `i` of list `k` of the element's resource lists, when the library holds an object of
// that kind there.
SvObject* elementResource(const FrNode* n, int k, int32_t i, const char (&tag)[5]) {
    if (!n->elementBlock || !n->elementBlock->lists || !n->library || i < 0)
        return nullptr;
    const FrResourceList& list = n->elementBlock->lists[k];
    if (uint32_t(i) >= list.count)
        return nullptr;
    const auto* r = FrPtrAt<const int32_t>(list.records, uint32_t(i));
    return r && n->library->GetResourceKind(*r) == FrResourceTag(tag) ? n->library->GetResource(*r)
                                                                      : nullptr;
}

FrModelHolder* elementHolder(const FrNode* n) {
    return n->elementBlock && n->elementBlock->element ? n->elementBlock->element->ModelHolder()
                                                       : nullptr;
}

}  // namespace

int32_t FrEndTriggerNode::OnUpdateCommon(SvMatrix*, float) {
    if (broken() || done || GetTimeByKind(pInt(12)) < pFloat(4))
        return 0;
    if (elementBlock)
        elementBlock->flags |= 0x4;
    done = 1;
    flags |= kFrFinished;
    return 0;
}

FrBoneAttachNode::FrBoneAttachNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                                   const FrNodeDef* d)
    : FrParamNode(c, e, b, d) {
    if (elementBlock && elementBlock->kind == 0) {
        model = static_cast<SvModel*>(elementResource(this, 0, pInt(4), "HMDL"));
        motion = static_cast<SvMotion*>(elementResource(this, 1, pInt(12), "HMOT"));
    }
    if (!model || !motion || !model->valid || model->nodeCount <= 0) {
        model = nullptr;
        motion = nullptr;
        setBroken();
        return;
    }
    const uint32_t seed = elementBlock->spawnNumber;
    bone = model->nodeCount == 1 ? 0 : 1 + int32_t(seed % uint32_t(model->nodeCount - 1));
    const float length = motion->GetLength();
    endFrame = pInt(36) == 1 ? length : length - 1.0f;
    const float spread = pFloat(28);
    frame = pFloat(20) - spread + SvRandFloat(2.0f * spread);
    if (frame < 0.0f || frame >= endFrame)
        frame = 0.0f;
}

// The bone's matrix, then the element's.
int32_t FrBoneAttachNode::OnUpdate(SvMatrix* m, float step) {
    if (broken() || !m)
        return 0;
    SvMatrix b;
    if (model->ComputeNodeMatrixAt(&b, motion, bone, frame)) {
        const SvMatrix e = *m;
        SvMtxMultiply(m, &b, &e);
    }
    frame += step;
    if (frame >= endFrame)
        frame = pInt(36) == 1 ? frame - endFrame : endFrame;
    return 0;
}

FrDistanceSwitchNode::FrDistanceSwitchNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                                           const FrNodeDef* d)
    : FrParamNode(c, e, b, d) {}

FrDistanceSwitchNode::~FrDistanceSwitchNode() {
    FrFree(levels);
}

int32_t FrDistanceSwitchNode::OnStart(SvMatrix*, float) {
    if (broken())
        return 0;
    current = -1;
    const FrRecordList list = pList(4);
    const uint32_t models = elementBlock && elementBlock->lists ? elementBlock->lists[0].count : 0;
    FrFree(levels);
    levels = list.count ? static_cast<Level*>(FrAlloc(list.count * sizeof(Level), 0)) : nullptr;
    if (list.count && !levels) {
        setBroken();
        return 0;
    }
    levelCount = 0;
    for (uint32_t i = 0; i < list.count; ++i) {
        const uint32_t r = list.Record(i);
        Level& l = levels[i];
        l.model = FrRecInt(r, 4);
        l.nearDistance = FrRecFloat(r, 12);
        l.farDistance = FrRecFloat(r, 20);
        l.settingCount = int32_t(FrRecordList::At(FrRecWord(r, 28)).count);
        if (l.model < 0 || uint32_t(l.model) >= models) {
            setBroken();
            return 0;
        }
        ++levelCount;
    }
    return 0;
}

int32_t FrDistanceSwitchNode::OnUpdate(SvMatrix* m, float) {
    FrModelHolder* holder = elementHolder(this);
    if (broken() || !m || !context || !context->camera || !holder)
        return 0;
    SvVector eye;
    context->camera->GetPosition(&eye);
    const SvVector to{m->m[3][0] - eye.x, m->m[3][1] - eye.y, m->m[3][2] - eye.z, 0.0f};
    const float d = SvVec3Length(&to);
    for (int32_t i = 0; i < levelCount; ++i) {
        const Level& l = levels[i];
        if (i == current || !(l.nearDistance < d && d < l.farDistance))
            continue;
        holder->SetModel(static_cast<SvModel*>(elementResource(this, 0, l.model, "HMDL")));
        current = i;
        break;
    }
    return 0;
}

FrNodeFamily FrModelNodeClasses() {
    static const FrNodeClassDesc classes[] = {
        FrNodeClassOf<FrEndTriggerNode, 602>::desc(),
        FrNodeClassOf<FrDistanceSwitchNode, 614>::desc(),
        FrNodeClassOf<FrBoneAttachNode, 630>::desc(),
    };
    return {classes, int32_t(sizeof classes / sizeof classes[0])};
}
