/*
 * Moves a matrix along a key sequence, one class serving types 8, 10, 11 and 13 by switching on
 * the type. OnUpdate advances the sequence, which calls enter at a key change, and turns the
 * progress into an offset, a velocity or a screen factor; OnUpdateCommon then applies that to the
 * matrix. lastMatrix_ lends the caller's matrix to enter for the length of OnUpdate, because the
 * key change happens inside a callback that takes no matrix.
 */
#include "tarn/ferrolin/nodes/FrKeyMotionNodes.h"

#include "tarn/ferrolin/FrElement.h"
#include "tarn/ferrolin/FrEntity.h"
#include "tarn/ferrolin/FrModelHolder.h"
#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/ferrolin/nodes/FrOffsetNodes.h"

namespace {

constexpr FrKeyLayout kPositionKeys = {{4, 12, 20}, 28, 36, 44, 52, 76, 84, false};
constexpr FrKeyLayout kVelocityKeys = {{4, 12, 20}, 28, 36, 44, 52, 60, 68, false};
constexpr FrKeyLayout kRandomKeys = {{4, 20, 36}, 52, 60, 76, 92, 116, 124, true};
constexpr FrKeyLayout kScreenKeys = {{36, 44, 52}, 60, 68, 76, 84, 100, 108, false};

const FrKeyLayout* layoutOf(int32_t type) {
    switch (type) {
        case 8:
            return &kPositionKeys;
        case 10:
            return &kVelocityKeys;
        case 11:
            return &kRandomKeys;
        default:
            return &kScreenKeys;
    }
}

// Space and attach index of a key record (types 8 and 11).
int32_t spaceAt(int32_t type) {
    // The attach index lies 8 further on: 68 for type 8 and 108 for type 11.
    return type == 11 ? 100 : 60;
}

SvVector point(const SvMatrix& m, const SvVector& p) {
    SvVector out;
    SvMtxTransformPoint(&out, &m, &p);
    out.w = 1.0f;
    return out;
}

}  // namespace

FrKeyMotionNode::FrKeyMotionNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                                 const FrNodeDef* d, int32_t t)
    : FrParamNode(c, e, b, d), type(t) {
    if (!seq.Open(FrRecWord(params, 4), layoutOf(type))) {
        setBroken();
        return;
    }
    enter(false);
}

int32_t FrKeyMotionNode::space() const {
    // Types 10 and 13 have no space cell and count as space 0.
    return type == 8 || type == 11 ? FrRecInt(seq.record, spaceAt(type)) : 0;
}

SvVector FrKeyMotionNode::screenTarget(uint32_t record) const {
    const FrKeyLayout& l = *seq.layout;
    return FrAnchoredVector(FrRecFloat(record, l.value[0]), FrRecFloat(record, l.value[1]),
                            FrRecFloat(record, l.value[2]), FrRecInt(record, 4),
                            FrRecInt(record, 12), FrRecInt(record, 20), FrRecInt(record, 28));
}

bool FrKeyMotionNode::enter(bool redraw) {
    // Both values describe the key being left, so they are taken before Load moves on to the next
    // record. A redraw stays on the same key and must keep them.
    if (!redraw) {
        if (type == 8 || type == 11)
            leftLocal = seq.record ? (space() == 0 ? 1 : 0) : leftLocal;
        if (type == 13 && seq.record)
            screenStart = screenTarget(seq.record);
    }
    const int32_t source = type == 11 ? pInt(12) : 0;
    const bool timed = seq.Load(this, source, redraw, false, [](float v) { return v; });
    // An untimed key has nothing to interpolate, so its end value takes effect at once.
    if (!timed) {
        if (type == 10)
            for (int c = 0; c < 3; ++c)
                velocity[c] = seq.target[c];
        else if (type == 13)
            factor = 1.0f;
        else
            offset = resolved(lastMatrix_);
    }
    return timed;
}

// m is null when Command enters a key after an update, so space 2 then leaves out the matrix's
// translation; the next OnUpdate resolves the target again with the matrix.
SvVector FrKeyMotionNode::resolved(const SvMatrix* m) const {
    const SvVector t = {seq.target[0], seq.target[1], seq.target[2], 1.0f};
    switch (space()) {
        case 0:
        case 1:
            return t;
        case 2:
            // Only the translation is added, not the rotation: (1, 2, 3) under a matrix at (10, 0,
            // 0) gives (11, 2, 3).
            return m ? SvVector{t.x + m->m[3][0], t.y + m->m[3][1], t.z + m->m[3][2], 1.0f} : t;
        case -1: {
            // The frame of a model node of the entity's model.
            const FrEntity* en = entityBlock ? entityBlock->entity : nullptr;
            const int32_t node = FrRecInt(seq.record, spaceAt(type) + 8);
            const bool onWorld =
                entityBlock && entityBlock->def && entityBlock->def->attachMode == 1;
            // With attach mode 1 the node frame is built on the effect's world matrix instead of
            // the one passed in.
            const SvMatrix* base = onWorld && context ? &context->world : m;
            SvMatrix frame;
            if (en && en->GetNodeMatrix(&frame, node, base))
                return point(frame, t);
            return {0.0f, 0.0f, 0.0f, 1.0f};
        }
        default:
            return {0.0f, 0.0f, 0.0f, 1.0f};
    }
}

int32_t FrKeyMotionNode::OnStart(SvMatrix*, float) {
    if (broken())
        return 0;
    seq.Begin(GetTimeByKind(pInt(type == 11 ? 20 : 12)), type == 11 ? 0.00001f : 0.0001f);
    setRunning();
    return 0;
}

int32_t FrKeyMotionNode::OnUpdate(SvMatrix* m, float step) {
    if (broken())
        return 0;
    lastMatrix_ = m;
    if (type == 11) {
        // The mark is set after this test, so an update that finds none keeps the values already
        // drawn.
        if (pInt(12) == 3 && step != 0.0f && marked()) {
            // The old target becomes the start, so the motion goes on from there towards the newly
            // drawn one.
            for (int c = 0; c < 3; ++c)
                seq.previous[c] = seq.target[c];
            enter(true);
        }
        mark();
    }
    float g = 1.0f;
    // enter may run inside this call, so the record, space() and leftLocal must be read after it
    // and not before.
    const FrKeyResult r = seq.Advance(
        step, false, [this] { return enter(false); }, &g);
    if (r == FrKeyResult::Broken) {
        setBroken();
        lastMatrix_ = nullptr;
        return 0;
    }
    const bool hold = r == FrKeyResult::Hold;
    if (type == 10) {
        for (int c = 0; c < 3; ++c) {
            // The velocity is summed into the offset: 4 with a step of 0.5 adds 2. Changing keys
            // leaves the offset alone, so the movement carries on.
            velocity[c] = hold ? seq.target[c] : seq.Toward(c, g);
            (&offset.x)[c] += velocity[c] * step;
        }
    } else if (type == 13) {
        factor = hold ? 1.0f : g;
    } else {
        // Resolved anew on each update, so a target tied to the matrix or to a model node follows
        // it as it moves.
        const SvVector target = resolved(m);
        if (hold) {
            offset = target;
        } else {
            SvVector start = {seq.previous[0], seq.previous[1], seq.previous[2], 1.0f};
            const bool local = space() == 0;
            // The start is still in the space of the key that was left and must be brought into
            // that of the new one. Leaving space 0 under a matrix moved by (10, 0, 0), a start of
            // (1, 0, 0) becomes (11, 0, 0); entering space 0 goes through the inverse. If the
            // matrix has no inverse, the start is used unconverted.
            if (leftLocal && !local) {
                start = point(*m, start);
            } else if (!leftLocal && local) {
                SvMatrix inverse;
                if (SvMtxInverse(&inverse, m))
                    start = point(inverse, start);
            }
            offset = {start.x + (target.x - start.x) * g, start.y + (target.y - start.y) * g,
                      start.z + (target.z - start.z) * g, 1.0f};
        }
    }
    // The matrix belongs to the caller, so the pointer must not outlive this call.
    lastMatrix_ = nullptr;
    return 0;
}

int32_t FrKeyMotionNode::OnUpdateCommon(SvMatrix* m, float) {
    if (!running())
        return 0;
    if (type == 13) {
        // Computed from the record on each update, as screenStart was for the key before, so both
        // ends share the same anchoring.
        const SvVector target = screenTarget(seq.record);
        const SvVector o = {screenStart.x + (target.x - screenStart.x) * factor,
                            screenStart.y + (target.y - screenStart.y) * factor,
                            screenStart.z + (target.z - screenStart.z) * factor, 1.0f};
        // A nonzero cell replaces the matrix's position; zero moves it from where it is, along its
        // own axes.
        if (FrRecInt(seq.record, 92))
            SvMtxSetTranslation(m, &o);
        else
            SvMtxTranslate(m, m, &o);
        return 0;
    }
    // An offset outside space 0 is already a full position, so it replaces the translation; adding
    // it would count the matrix's own position twice in space 2.
    if ((type == 8 || type == 11) && space() != 0)
        SvMtxSetTranslation(m, &offset);
    else
        SvMtxTranslate(m, m, &offset);
    return 0;
}

int32_t FrKeyMotionNode::Command(int32_t code, int32_t argument) {
    if (broken())
        return 0;
    const int32_t i = seq.JumpIndex(code, argument);
    if (i < 0)
        return 0;
    // The present value stands in for the target, so the key jumped to starts from where the node
    // is now and not from the end of the key it abandons. Type 13 interpolates from screenStart
    // instead.
    if (type == 10)
        for (int c = 0; c < 3; ++c)
            seq.target[c] = velocity[c];
    else if (type != 13)
        for (int c = 0; c < 3; ++c)
            seq.target[c] = (&offset.x)[c];
    // The index must be set before enter, which loads the key it selects.
    seq.index = i;
    enter(false);
    return 1;
}

FrNodeFamily FrMotionNodeClasses() {
    static const FrNodeClassDesc classes[] = {
        FrNodeClassOf<FrStepMoveNode, 0>::desc(),
        FrNodeClassOf<FrVelocityNode, 1>::desc(),
        FrNodeClassOf<FrAccelerationNode, 2>::desc(),
        FrNodeClassOf<FrRandomStepMoveNode, 3>::desc(),
        FrNodeClassOf<FrRandomVelocityNode, 4>::desc(),
        FrNodeClassOf<FrRandomAccelerationNode, 5>::desc(),
        FrNodeClassOf<FrOscillateNode, 6>::desc(),
        FrNodeClassOf<FrRandomOscillateNode, 7>::desc(),
        FrNodeClassOf<FrPositionKeyNode, 8>::desc(),
        FrNodeClassOf<FrPathNode, 9>::desc(),
        FrNodeClassOf<FrVelocityKeyNode, 10>::desc(),
        FrNodeClassOf<FrRandomPositionKeyNode, 11>::desc(),
        FrNodeClassOf<FrScreenAnchorNode, 12>::desc(),
        FrNodeClassOf<FrScreenPositionKeyNode, 13>::desc(),
    };
    // The count comes from the array's size, so a row added above is included without another
    // change.
    return {classes, int32_t(sizeof classes / sizeof classes[0])};
}
