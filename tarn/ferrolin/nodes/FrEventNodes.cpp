/*
 * Raises callbacks at given times or motion frames, and binds motions to a model's blend slots.
 * The timed node walks its list by due time, while the frame nodes compare the source's frame with
 * each event and keep one mark per event. OnUpdate of the frame event node drives the virtual
 * eventFrame, fire and finish, so the attach node changes only those steps. Both blend nodes share
 * bind, which the fade node calls with its progress.
 */
#include "tarn/ferrolin/nodes/FrEventNodes.h"

#include <cstring>

#include "tarn/ferrolin/FrElement.h"
#include "tarn/ferrolin/FrLibrary.h"
#include "tarn/ferrolin/FrModelHolder.h"
#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/sv/motion/SvMotionSource.h"
#include "tarn/sv/object/SvModel.h"

FrTimedEventNode::FrTimedEventNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                                   const FrNodeDef* d)
    : FrParamNode(c, e, b, d) {
    flags = 0;
    repeats = pInt(4);
    events_ = pList(12);
    count = events_.count;
    if (count == 0)
        setBroken();
}

int32_t FrTimedEventNode::OnStart(SvMatrix*, float) {
    if (broken() || (flags & kFrFinished))
        return 0;
    next = delay(0);
    previous = GetTimeByKind(timeKind(0));
    return 0;
}

int32_t FrTimedEventNode::OnUpdate(SvMatrix*, float) {
    // A repeat count below -1 turns the node off.
    if (broken() || (flags & kFrFinished) || repeats < -1)
        return 0;
    const float t = GetTimeByKind(timeKind(index));
    current = t;
    // Every event due by now fires; a whole list of zero delays fires once per update.
    const float from = next;
    // Several events can fire in one update: with delays of 1 and t going from 0 to 2.5, those due
    // at 1 and 2 fire and the one due at 3 waits.
    for (uint32_t fired = 0; previous <= next && next <= t && !(flags & kFrFinished); ++fired) {
        // Without this stop, a list of zero delays that repeats for ever would never leave the
        // loop, as next would stay at or below t.
        if (fired == count && next <= from)
            break;
        const uint32_t r = events_.Record(index);
        if (context && context->callback)
            context->callback(3, FrTruncInt(FrRecFloat(r, 12)), FrTruncInt(FrRecFloat(r, 20)),
                              FrRecFloat(r, 4), 0.0f);
        if (++index == count) {
            // Two repeats give three passes: the count goes 2, 1, 0 and the node finishes as it
            // drops below zero.
            if (repeats != -1 && --repeats < 0)
                flags |= kFrFinished;
            index = 0;
        }
        // Added to the due time and not to t, so a late update does not delay the events after it.
        next += delay(index);
    }
    previous = t;
    return 0;
}

FrFrameEventNode::FrFrameEventNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                                   const FrNodeDef* d)
    : FrParamNode(c, e, b, d) {
    events_ = pList(4);
    count = int32_t(events_.count);
    if (count > 0)
        marks = static_cast<uint32_t*>(FrAlloc(events_.count * sizeof(uint32_t)));
    // An empty list and a failed allocation both leave marks null, and either breaks the node.
    if (!marks) {
        setBroken();
        return;
    }
    std::memset(marks, 0, events_.count * sizeof(uint32_t));
}

FrFrameEventNode::~FrFrameEventNode() {
    FrFree(marks);
}

float FrFrameEventNode::eventFrame(uint32_t i, float length) const {
    const float f = FrRecFloat(events_.Record(i), 4);
    if (f >= 0.0f)
        return f;
    // With 30 frames, -5 gives 30 - 1 - 5 = 24. The clamp to 0 matters because OnUpdate takes a
    // negative result as an event for every update.
    const float back = length - 1.0f + f;
    return back < 0.0f ? 0.0f : back;
}

void FrFrameEventNode::fire(SvMotionSource*, uint32_t i, float length) {
    const uint32_t r = events_.Record(i);
    if (context && context->callback)
        context->callback(3, FrTruncInt(FrRecFloat(r, 12)), FrTruncInt(FrRecFloat(r, 20)),
                          eventFrame(i, length), 0.0f);
}

int32_t FrFrameEventNode::OnUpdate(SvMatrix*, float) {
    SvMotionSource* source = entityBlock ? entityBlock->motionSource : nullptr;
    if (broken() || !source)
        return 0;
    current = source->GetFrame();
    const float length = source->GetFrameCount();
    const uint32_t n = uint32_t(count);
    // The motion has wrapped. With an event at 28, a step from frame 27 to 2 never sees 28
    // reached, so it fires here before the marks are cleared. Negative frames are left to the loop
    // below, which would otherwise fire them twice.
    if (current < previous) {
        for (uint32_t i = 0; i < n; ++i)
            if (!marks[i] && eventFrame(i, length) >= 0.0f)
                fire(source, i, length);
        std::memset(marks, 0, n * sizeof(uint32_t));
    }
    for (uint32_t i = 0; i < n; ++i) {
        const float f = eventFrame(i, length);
        if (f < 0.0f)
            fire(source, i, length);
        else if (!marks[i] && f <= current) {
            fire(source, i, length);
            marks[i] = 1;
        }
    }
    // Must follow the last fire, since an override may move the source to other frames; current
    // was read before any of that.
    finish(source);
    previous = current;
    return 0;
}

// Kept raw, without counting back from the end, so a negative frame reaches OnUpdate and fires
// every time.
float FrFrameAttachNode::eventFrame(uint32_t i, float) const {
    return FrRecFloat(events_.Record(i), 4);
}

void FrFrameAttachNode::fire(SvMotionSource* source, uint32_t i, float) {
    if (!context || !context->matrixCallback)
        return;
    const uint32_t r = events_.Record(i);
    const float f = FrRecFloat(r, 4);
    // The source must stand at the event's frame before the node matrix is read; finish puts it
    // back to current.
    if (f >= 0.0f)
        source->SetFrame(f);
    const int32_t node = FrRecInt(r, 12);
    SvMatrix m;
    if (!source->GetNodeMatrix(&m, node))
        SvMtxIdentity(&m);
    const SvVector offset{FrRecFloat(r, 20), FrRecFloat(r, 28), FrRecFloat(r, 36), 1.0f};
    SvMtxTranslate(&m, &m, &offset);
    SvMtxRotateZ(&m, &m, FrDegToUnits(FrRecFloat(r, 60)));
    SvMtxRotateY(&m, &m, FrDegToUnits(FrRecFloat(r, 52)));
    SvMtxRotateX(&m, &m, FrDegToUnits(FrRecFloat(r, 44)));
    // One factor for each axis row, from cells 68, 76 and 84; row 3, the translation, is left as
    // it is.
    for (int row = 0; row < 3; ++row) {
        const float k = FrRecFloat(r, 68 + 8 * row);
        for (int col = 0; col < 3; ++col)
            m.m[row][col] *= k;
    }
    context->matrixCallback(3, &m, node, f >= 0.0f ? f : current);
}

void FrFrameAttachNode::finish(SvMotionSource* source) {
    source->SetFrame(current);
}

void FrMotionBlendNode::bind(const FrRecordList& list, float u, bool fade) {
    FrElement* e = elementBlock ? elementBlock->element : nullptr;
    FrModelHolder* h = e ? e->ModelHolder() : nullptr;
    SvModelObject* object = h ? h->GetInstance() : nullptr;
    if (!object || !elementBlock->lists || !library)
        return;
    const FrResourceList& motions = elementBlock->lists[1];
    for (uint32_t i = 0; i < list.count; ++i) {
        // The slot is the entry's number even when earlier entries are skipped; a skipped entry
        // leaves its slot untouched.
        const uint32_t r = list.Record(i);
        const uint32_t k = FrRecWord(r, 4);
        if (k >= motions.count)
            continue;
        const auto* number = FrPtrAt<const int32_t>(motions.records, k);
        auto* motion = number ? static_cast<SvMotion*>(library->GetResource(*number)) : nullptr;
        // The static_cast checks nothing, so the tag decides whether the resource is a motion.
        if (!motion || std::memcmp(motion->tag, "HMOT", 4) != 0)
            continue;
        const float a = FrRecFloat(r, 12);
        // From 0.2 to 1.0 at u = 0.5 the weight is 0.6.
        const float w = fade ? a + (FrRecFloat(r, 20) - a) * u : a;
        if (object->SetBlendMotion(int(i), motion))
            object->SetBlendWeight(int(i), w);
    }
}

int32_t FrMotionBlendNode::OnUpdate(SvMatrix*, float) {
    if (!broken())
        bind(pList(4), 0.0f, false);
    return 0;
}

int32_t FrMotionBlendFadeNode::OnUpdate(SvMatrix*, float) {
    if (broken() || (flags & kFrFinished))
        return 0;
    const float duration = pFloat(4);
    // A duration of zero or less goes straight to the end weights and avoids the division.
    float u = duration > 0.0f ? GetLocalTime() / duration : 1.0f;
    if (u >= 1.0f)
        u = 1.0f;
    // Bound before the finished flag is set, so the update that ends the fade still writes the end
    // weights.
    bind(pList(12), u, true);
    if (u >= 1.0f)
        flags |= kFrFinished;
    return 0;
}

FrNodeFamily FrEventNodeClasses() {
    static const FrNodeClassDesc classes[] = {
        FrNodeClassOf<FrMotionBlendNode, 502>::desc(),
        FrNodeClassOf<FrMotionBlendFadeNode, 503>::desc(),
        FrNodeClassOf<FrFrameEventNode, 603>::desc(),
        FrNodeClassOf<FrFrameAttachNode, 604>::desc(),
        FrNodeClassOf<FrTimedEventNode, 606>::desc(),
    };
    return {classes, int32_t(sizeof classes / sizeof classes[0])};
}
