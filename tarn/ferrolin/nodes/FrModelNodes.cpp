/*
 * Redraws, switches, moves and calls into the models that effect elements and entities hold. The
 * nodes reach a model through small lookup helpers that return null when a link is absent, and
 * they then skip the work or mark themselves broken. Nodes also affect each other through the
 * element's holder: a model set there by the distance switch is picked up by the part nodes on
 * their next update. The function at the end returns the table that pairs each class with its
 * number.
 */
#include "tarn/ferrolin/nodes/FrModelNodes.h"

#include <algorithm>

#include "tarn/ferrolin/FrElement.h"
#include "tarn/ferrolin/FrEntity.h"
#include "tarn/ferrolin/FrLibrary.h"
#include "tarn/ferrolin/FrModelHolder.h"
#include "tarn/ferrolin/nodes/FrElementTextures.h"
#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/texture/SvTexture.h"

namespace {

// Entry `i` of list `k` of the element's resource lists, when the library holds an object
// there (of that kind, when one is given).
SvObject* elementResource(const FrNode* n, int k, int32_t i, uint32_t tag = 0) {
    // The negative test must come before the unsigned comparison with the list's count. A tag of 0
    // skips the kind check, so callers that cast the result to a concrete type have to pass a tag.
    if (!n->elementBlock || !n->elementBlock->lists || !n->library || i < 0)
        return nullptr;
    const FrResourceList& list = n->elementBlock->lists[k];
    if (uint32_t(i) >= list.count)
        return nullptr;
    const auto* r = FrPtrAt<const int32_t>(list.records, uint32_t(i));
    if (!r || (tag && n->library->GetResourceKind(*r) != tag))
        return nullptr;
    return n->library->GetResource(*r);
}

// Looked up on each call and not cached, so a caller sees the element's present holder and must
// test for null.
FrModelHolder* elementHolder(const FrNode* n) {
    return n->elementBlock && n->elementBlock->element ? n->elementBlock->element->ModelHolder()
                                                       : nullptr;
}

FrModelHolder* entityModel(const FrNode* n) {
    return n->entityBlock && n->entityBlock->entity ? n->entityBlock->entity->Model() : nullptr;
}

}  // namespace

FrModelPartsNode::FrModelPartsNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                                   const FrNodeDef* d)
    : FrParamNode(c, e, b, d) {}

FrModelPartsNode::~FrModelPartsNode() {
    // The finished flag doubles as the mark that the parts are already released.
    if (!(flags & kFrFinished))
        ReleaseParts();
}

// Also cleans up a start that failed halfway, when some of the pointers are still null. Nulling
// the holder is what makes later updates and draws return early. The records point into the
// matrices, so the two arrays must go together.
void FrModelPartsNode::ReleaseParts() {
    FrFree(records);
    FrFree(matrices);
    delete holder;
    records = nullptr;
    matrices = nullptr;
    holder = nullptr;
    flags |= kFrFinished;
}

int32_t FrModelPartsNode::OnStart(SvMatrix*, float) {
    if (broken() || !elementHolder(this))
        return 0;
    const FrRecordList parts = pList(4);
    partCount = int32_t(parts.count);
    if (partCount == 0) {
        ReleaseParts();
        setBroken();
        return 0;
    }
    holder = FrNewModelHolder();
    if (withRecords_)
        records = static_cast<FrModelDrawRecord*>(FrAlloc(parts.count * sizeof(FrModelDrawRecord)));
    matrices = static_cast<SvMatrix*>(FrAlloc(parts.count * sizeof(SvMatrix)));
    // Missing records count as a failure only for the chained variant, which is the only one that
    // allocates them.
    if (!holder || (withRecords_ && !records) || !matrices) {
        ReleaseParts();
        setBroken();
        return 0;
    }
    // Each record points to its own matrix and to the next record, and the last one ends the chain
    // with null. With three parts, record 0 links to 1, 1 to 2, and 2 to null. Neither array may
    // be moved once this loop has run.
    for (uint32_t i = 0; i < parts.count; ++i) {
        const uint32_t r = parts.Record(i);
        FrPlacementMatrix(&matrices[i], r);
        if (withRecords_)
            records[i] = {FrCellInt(r, 10) ? 0x80000000u : 0u,
                          i + 1 < parts.count ? &records[i + 1] : nullptr,
                          &matrices[i],
                          1.0f,
                          FrCellInt(r, 9),
                          FrCellInt(r, 11)};
    }
    if (!withRecords_)
        setRunning();
    return 0;
}

int32_t FrModelPartsNode::OnUpdateAfterEnd(SvMatrix*, float) {
    if (!(flags & kFrFinished))
        ReleaseParts();
    return 0;
}

// The element's current model and texture.
int32_t FrModelPartsNode::OnUpdateCommon(SvMatrix*, float) {
    FrModelHolder* source = elementHolder(this);
    if (broken() || !holder || !source)
        return 0;
    // Copied on each update so that a change of the element's model or texture reaches the parts.
    // Without a source holder the return above keeps the last ones in use.
    holder->SetModel(source->GetModel());
    holder->SetTexture(const_cast<SvTexture*>(FrElementCurrentTexture(this)));
    return 0;
}

int32_t FrModelPartsNode::OnDrawCommon(const SvMatrix*, float) {
    if (broken() || !holder)
        return 0;
    if (withRecords_)
        holder->DrawAtRecords(records, nullptr);
    else
        holder->DrawAtMatrices(matrices, partCount);
    return 0;
}

FrModelCopiesNode::FrModelCopiesNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                                     const FrNodeDef* d)
    : FrModelPartsNode(c, e, b, d) {
    // Must be settled before OnStart, which decides from it whether to allocate records; drawing
    // then takes the matrix path.
    withRecords_ = false;
}

int32_t FrModelCallNode::OnUpdateCommon(SvMatrix*, float) {
    if (broken() || marked() || GetTimeByKind(pInt(0x1C)) < pFloat(4))
        return 0;
    FrModelHolder* target = nullptr;
    // The selector names whose model is called: 0 the element's, 1 the context's start object, 2
    // the entity's. With another value the target stays null and no call is made.
    switch (pInt(0x24)) {
        case 0:
            target = elementHolder(this);
            break;
        case 1:
            target = context ? FrStartObjectHolder(context->startValue) : nullptr;
            break;
        case 2:
            target = entityModel(this);
            break;
        default:
            break;
    }
    if (!target)
        return 0;
    target->CallFunction(pInt(0x0C), pInt(0x14));
    // Marked only after the call, because the return above must leave the node armed while the
    // target is absent.
    mark();
    return 0;
}

int32_t FrModelAttachNode::OnStart(SvMatrix*, float) {
    if (elementHolder(this))
        setRunning();
    return 0;
}

// The node's matrix first, then the element's.
int32_t FrModelAttachNode::OnUpdateCommon(SvMatrix* m, float) {
    if (!running() || !m)
        return 0;
    // Looked up on each update; a nonzero selector means the entity's model. If the target or its
    // node matrix is unavailable, m keeps its value.
    FrModelHolder* target = pInt(4) == 0 ? elementHolder(this) : entityModel(this);
    SvMatrix n;
    if (!target || !target->CopyNodeMatrix(&n, pInt(0x0C)))
        return 0;
    // The copy is needed because m is both an operand and the destination of the multiplication.
    const SvMatrix e = *m;
    SvMtxMultiply(m, &n, &e);
    return 0;
}

int32_t FrResourceSelectNode::OnStart(SvMatrix*, float) {
    if (broken())
        return 0;
    const int32_t i = pInt(4);
    count = elementBlock && elementBlock->lists ? int32_t(elementBlock->lists[0].count) : 0;
    // Only an element of kind 0 with a valid starting index is accepted. The count is kept as a
    // member because Command checks its range against it.
    if (!elementBlock || elementBlock->kind != 0 || count <= 0 || i < 0 || i >= count) {
        setBroken();
        return 0;
    }
    index = i;
    resource = elementResource(this, 0, index);
    if (!resource)
        setBroken();
    return 0;
}

int32_t FrResourceSelectNode::OnUpdate(SvMatrix* m, float dt) {
    if (broken())
        return 0;
    if (FrModelHolder* h = elementHolder(this))
        h->SetResource(resource, m, dt);
    return 0;
}

int32_t FrResourceSelectNode::Command(int32_t code, int32_t) {
    // With a count of 3, codes 3 and -1 both select 0. The holder is not touched here; the next
    // OnUpdate hands the new resource over.
    index = code < 0 || code >= count ? 0 : code;
    resource = elementResource(this, 0, index);
    return 0;
}

FrShadowPassNode::FrShadowPassNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                                   const FrNodeDef* d)
    : FrParamNode(c, e, b, d) {
    state |= kDrawable;
}

int32_t FrShadowPassNode::OnDraw(const SvMatrix*, float) {
    SvEnv* env = SvGetCurrentEnv();
    switch (pInt(4)) {
        case 0: {
            // White is the fill when there is no element block. Clamping works on this local copy,
            // so the element's own colour keeps its unclamped values.
            float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            if (elementBlock)
                std::copy(elementBlock->colour2, elementBlock->colour2 + 4, c);
            FrClampColor(c);
            SvEnv::RequestShadowPass(env, c);
            break;
        }
        case 1:
            SvEnv::RequestShadowPassNoFill(env);
            break;
        default:
            break;
    }
    return 0;
}

int32_t FrEndTriggerNode::OnUpdateCommon(SvMatrix*, float) {
    if (broken() || done || GetTimeByKind(pInt(12)) < pFloat(4))
        return 0;
    if (elementBlock)
        elementBlock->flags |= 0x4;
    // Keeps later updates from raising the request again, even if the element's flag has been
    // cleared meanwhile.
    done = 1;
    flags |= kFrFinished;
    return 0;
}

FrBoneAttachNode::FrBoneAttachNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                                   const FrNodeDef* d)
    : FrParamNode(c, e, b, d) {
    if (elementBlock && elementBlock->kind == 0) {
        // The tags make the casts valid: an entry of another kind comes back as null and breaks
        // the node below.
        model = static_cast<SvModel*>(elementResource(this, 0, pInt(4), FrResourceTag("HMDL")));
        motion = static_cast<SvMotion*>(elementResource(this, 1, pInt(12), FrResourceTag("HMOT")));
    }
    if (!model || !motion || !model->valid || model->nodeCount <= 0) {
        model = nullptr;
        motion = nullptr;
        setBroken();
        return;
    }
    // elementBlock needs no test here, since a model can only have been found through it.
    const uint32_t seed = elementBlock->spawnNumber;
    // Node 0 is left out when there are others, and the one-node case avoids a modulo by zero.
    // With 5 nodes and seed 10 the bone is 1 + 10 % 4 = 3.
    bone = model->nodeCount == 1 ? 0 : 1 + int32_t(seed % uint32_t(model->nodeCount - 1));
    const float length = motion->GetLength();
    // Mode 1 loops over the full length, while other modes stop one frame earlier and hold there.
    // A length of 30 gives 30 or 29.
    endFrame = pInt(36) == 1 ? length : length - 1.0f;
    const float spread = pFloat(28);
    // The start frame is random around the given one: 10 with a spread of 4 lands between 6 and
    // 14. A result outside the motion starts at 0.
    frame = pFloat(20) - spread + SvRandFloat(2.0f * spread);
    if (frame < 0.0f || frame >= endFrame)
        frame = 0.0f;
}

// The bone's matrix, then the element's.
int32_t FrBoneAttachNode::OnUpdate(SvMatrix* m, float step) {
    if (broken() || !m)
        return 0;
    SvMatrix b;
    // The pose is taken at the current frame before advancing, so the first update shows the start
    // frame. If it can't be computed, m is left alone but the time still moves on.
    if (model->ComputeNodeMatrixAt(&b, motion, bone, frame)) {
        const SvMatrix e = *m;
        SvMtxMultiply(m, &b, &e);
    }
    frame += step;
    // Looping keeps the overshoot, so the pace stays even: 29.5 plus a step of 1 in a motion of 30
    // goes to 0.5.
    if (frame >= endFrame)
        frame = pInt(36) == 1 ? frame - endFrame : endFrame;
    return 0;
}

FrDistanceSwitchNode::FrDistanceSwitchNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                                           const FrNodeDef* d)
    : FrParamNode(c, e, b, d) {}

FrDistanceSwitchNode::~FrDistanceSwitchNode() {
    freeLevels();
}

void FrDistanceSwitchNode::freeLevels() {
    // Relies on levelCount covering only entries that have been filled in; the settings must be
    // freed before the array that holds their pointers.
    for (int32_t i = 0; levels && i < levelCount; ++i)
        FrFree(levels[i].settings);
    FrFree(levels);
    levels = nullptr;
    levelCount = 0;
}

int32_t FrDistanceSwitchNode::OnStart(SvMatrix*, float) {
    if (broken())
        return 0;
    // No level is current after a start, so the first update with a matching range always sets the
    // model and its weights.
    current = -1;
    const FrRecordList list = pList(4);
    const uint32_t models = elementBlock && elementBlock->lists ? elementBlock->lists[0].count : 0;
    freeLevels();
    levels = list.count ? static_cast<Level*>(FrAlloc(list.count * sizeof(Level), 0)) : nullptr;
    if (list.count && !levels) {
        setBroken();
        return 0;
    }
    for (uint32_t i = 0; i < list.count; ++i) {
        const uint32_t r = list.Record(i);
        Level& l = levels[i];
        // The entry is filled with null settings before levelCount grows, so whichever return
        // below is taken, freeLevels finds only initialised entries.
        l = {FrRecInt(r, 4), FrRecFloat(r, 12), FrRecFloat(r, 20), 0, nullptr};
        ++levelCount;
        if (l.model < 0 || uint32_t(l.model) >= models) {
            setBroken();
            return 0;
        }
        const FrRecordList settings = FrRecordList::At(FrRecWord(r, 28));
        if (!settings.count)
            continue;
        l.settings = static_cast<Setting*>(FrAlloc(settings.count * sizeof(Setting), 0));
        if (!l.settings) {
            setBroken();
            return 0;
        }
        // Stays 0 until the array exists, so the count never promises settings that were not
        // allocated.
        l.settingCount = int32_t(settings.count);
        for (uint32_t k = 0; k < settings.count; ++k) {
            const uint32_t pair = settings.Record(k);
            l.settings[k] = {FrRecInt(pair, 4), FrRecFloat(pair, 12)};
        }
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
        // Both bounds are exclusive. With ranges (0, 50) and (50, 100), a distance of exactly 50
        // matches neither and the current model stays.
        if (i == current || !(l.nearDistance < d && d < l.farDistance))
            continue;
        holder->SetModel(
            static_cast<SvModel*>(elementResource(this, 0, l.model, FrResourceTag("HMDL"))));
        current = i;
        // The weights follow SetModel, so they go to the instance the holder returns once the new
        // model is set.
        for (int32_t k = 0; k < l.settingCount; ++k)
            SvSetWeightIfEnabled(holder->GetInstance(), l.settings[k].index, -l.settings[k].value);
        break;
    }
    return 0;
}

FrNodeFamily FrModelNodeClasses() {
    // Static because the returned family points into the array, which must outlive the call. The
    // count comes from the array's size, so a new class needs only a new row.
    static const FrNodeClassDesc classes[] = {
        FrNodeClassOf<FrEndTriggerNode, 602>::desc(),
        FrNodeClassOf<FrDistanceSwitchNode, 614>::desc(),
        FrNodeClassOf<FrModelPartsNode, 616>::desc(),
        FrNodeClassOf<FrModelCopiesNode, 617>::desc(),
        FrNodeClassOf<FrModelCallNode, 618>::desc(),
        FrNodeClassOf<FrResourceSelectNode, 620>::desc(),
        FrNodeClassOf<FrShadowPassNode, 621>::desc(),
        FrNodeClassOf<FrBoneAttachNode, 630>::desc(),
        FrNodeClassOf<FrModelAttachNode, 631>::desc(),
    };
    return {classes, int32_t(sizeof classes / sizeof classes[0])};
}
