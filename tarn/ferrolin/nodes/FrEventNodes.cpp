#include "tarn/ferrolin/nodes/FrEventNodes.h"

#include "tarn/ferrolin/nodes/FrNodes.h"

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
    if (broken() || (flags & kFrFinished) || repeats < -1)
        return 0;
    const float t = GetTimeByKind(timeKind(index));
    current = t;
    // Every event due by now fires; a whole list of zero delays fires once per update.
    const float from = next;
    for (uint32_t fired = 0; previous <= next && next <= t && !(flags & kFrFinished); ++fired) {
        if (fired == count && next <= from)
            break;
        const uint32_t r = events_.Record(index);
        if (context && context->callback)
            context->callback(3, FrTruncInt(FrRecFloat(r, 12)), FrTruncInt(FrRecFloat(r, 20)),
                              FrRecFloat(r, 4), 0.0f);
        if (++index == count) {
            if (repeats != -1 && --repeats < 0)
                flags |= kFrFinished;
            index = 0;
        }
        next += delay(index);
    }
    previous = t;
    return 0;
}

FrNodeFamily FrEventNodeClasses() {
    static const FrNodeClassDesc classes[] = {
        FrNodeClassOf<FrTimedEventNode, 606>::desc(),
    };
    return {classes, int32_t(sizeof classes / sizeof classes[0])};
}
