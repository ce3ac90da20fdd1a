/*
 * Plays a list of records by running a frame counter through each one and handing that frame to
 * whatever the element shows. selectEntry settles an index, startEntry turns its record into
 * speed, range, repeats and waits held in the node, and OnUpdate applies the current frame through
 * the virtual drive before advancing it, returning to selectEntry when an entry runs out. Until
 * startEntry has found a resource, OnUpdate does nothing. The two node types share this path and
 * differ in their offset table and in overrides for speed, start frame and the end of a cycle.
 */
#include "tarn/ferrolin/nodes/FrMotionSequenceNodes.h"

#include <cmath>
#include <cstring>

#include "tarn/ferrolin/FrElement.h"
#include "tarn/ferrolin/FrLibrary.h"
#include "tarn/ferrolin/FrModelHolder.h"
#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvLightSet.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/object/SvScreenMotion.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/yq/YqLog.h"

namespace {

// Compares exactly four bytes, with no terminator. A null object gives false, so a failed lookup
// can be passed straight in.
bool tagged(const SvObject* o, const char* tag) {
    return o && std::memcmp(o->tag, tag, 4) == 0;
}

// What the visual kinds play: model motions, material motions and second motions, sprite
// data, camera, screen and light motions.
const char* wantedTag(int32_t visual, int32_t entryKind) {
    if (visual == 0 || visual == 10)
        return entryKind == 0 || entryKind == 2 ? "HMOT" : entryKind == 1 ? "SVMA" : nullptr;
    // From here on the entry kind is not checked, because for these visual kinds the same field
    // has other uses: a sprite scene, a light slot, or whether the camera follows the matrix.
    if (visual == 4)
        return "HSPR";
    if (visual == 5)
        return "HCMT";
    if (visual == 6)
        return "HSCM";
    if (visual == 7)
        return "HLMT";
    return nullptr;
}

// One flag serves all nodes, so only the first mismatch is printed, however many entries or nodes
// run into it.
bool g_unplayableLogged = false;
void logUnplayable(int32_t visual, int32_t entryKind) {
    if (g_unplayableLogged)
        return;
    g_unplayableLogged = true;
    YqPrintWarning("[Frk] motion sequence: visual kind %d has no entry kind %d.", visual,
                   entryKind);
}

// The first three offsets address the node's own parameters and the rest address an entry record,
// so 0x3C standing for both callback and timeKind is no clash.
constexpr FrSequenceLayout kSequence500{0x3C, 0x44, 0x4C, 0x04, 0x0C, 0x14, 0x1C, 0x24,
                                        0x2C, 0x34, 0x3C, 0x44, 0x4C, 0x54, 0x5C, 0x64};
// An offset of -1 makes entryInt and entryFloat return 0, which turns off the time offset, the
// wrap, restartAtFirst and the root combine for this type. Speed and start come from overrides
// instead.
constexpr FrSequenceLayout kSequence501{0x34, 0x3C, 0x44, 0x04, -1,   -1,   0x0C, 0x14,
                                        0x1C, -1,   -1,   -1,   0x24, 0x2C, -1,   -1};

}  // namespace

FrSequenceNode::FrSequenceNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                               const FrNodeDef* d, const FrSequenceLayout& layout)
    : FrParamNode(c, e, b, d), layout_(layout) {
    entries_ = pList(0x2C);
    count = int32_t(entries_.count);
    loopsLeft = pInt(0x0C);
    // An empty list must break the node here, because selectEntry later takes a remainder by
    // count.
    if (count == 0)
        setBroken();
}

FrModelHolder* FrSequenceNode::holder() const {
    return elementBlock && elementBlock->element ? elementBlock->element->ModelHolder() : nullptr;
}

SvObject* FrSequenceNode::lookUp(uint32_t entry) const {
    if (!elementBlock || !elementBlock->lists || !library)
        return nullptr;
    const int32_t visual = elementBlock->kind;
    const int32_t kind = FrRecInt(entry, layout_.kind);
    const char* tag = wantedTag(visual, kind);
    if (!tag) {
        logUnplayable(visual, kind);
        return nullptr;
    }
    // Model kinds take their resources from the element's second list, all others from the first.
    const FrResourceList& list = elementBlock->lists[visual == 0 || visual == 10 ? 1 : 0];
    const int32_t i = FrRecInt(entry, layout_.resource);
    if (i < 0 || uint32_t(i) >= list.count)
        return nullptr;
    // The list holds library resource numbers, not resources, so an entry is resolved in two
    // steps: its index gives a number, and the number gives the object.
    const auto* number = FrPtrAt<const int32_t>(list.records, uint32_t(i));
    SvObject* o = number ? library->GetResource(*number) : nullptr;
    // The tag check is what makes the later static_casts of resource valid. A resource of another
    // type counts as not found.
    if (!tagged(o, tag))
        return nullptr;
    if (visual == 4) {
        // The entry's scene and motion must be in the sprite data.
        const auto* sprite = static_cast<const SvSprite*>(o);
        const int32_t scene = FrRecInt(entry, layout_.kind);
        // This value is read from `record`, not from `entry`, so startEntry has to store record
        // before it calls lookUp.
        const int32_t motion = entryInt(layout_.spriteMotion);
        if (!elementBlock->spritePlayer || scene < 0 || scene >= sprite->GetSceneCount() ||
            motion < 0 || motion >= sprite->GetMotionCount(scene))
            return nullptr;
    }
    return o;
}

float FrSequenceNode::lengthOf(const SvObject* o) const {
    if (tagged(o, "HSPR")) {
        // Sprite frames count from the motion's start frame.
        const auto* sprite = static_cast<const SvSprite*>(o);
        const int32_t scene = entryInt(layout_.kind), motion = entryInt(layout_.spriteMotion);
        // Both ends count: a motion from frame 10 to frame 19 is 10 frames long.
        return sprite->GetMotionLastFrame(scene, motion) -
               sprite->GetMotionStartFrame(scene, motion) + 1.0f;
    }
    if (tagged(o, "HMOT"))
        return static_cast<const SvMotion*>(o)->GetLength();
    if (tagged(o, "SVMA")) {
        const auto* m = static_cast<const SvMaterialMotion*>(o);
        return m->valid ? m->motion->end : 0.0f;
    }
    if (tagged(o, "HCMT")) {
        const auto* m = static_cast<const SvCameraMotion*>(o);
        return m->data ? m->data->end : 0.0f;
    }
    if (tagged(o, "HSCM")) {
        const auto* m = static_cast<const SvScreenMotion*>(o);
        return m->data ? m->data->end : 0.0f;
    }
    if (tagged(o, "HLMT")) {
        const auto* m = static_cast<const SvLightMotion*>(o);
        return m->motion ? m->motion->end : 0.0f;
    }
    return 0.0f;
}

float FrSequenceNode::entrySpeed() const {
    return entryFloat(layout_.speed);
}

float FrSequenceNode::entryStart() const {
    return entryFloat(layout_.start);
}

// The frame passed on is the one before wrapping, since OnUpdate calls this ahead of subtracting
// the span.
void FrSequenceNode::notify() const {
    if (pInt(layout_.callback) && context && context->callback)
        context->callback(3, pInt(layout_.argA), pInt(layout_.argB), frame, 0.0f);
}

void FrSequenceNode::selectEntry(bool advance) {
    if (advance) {
        // Order 0 walks the list, 1 draws a new entry every time, and 2 draws once at the first
        // start and then keeps that index.
        const int32_t order = pInt(0x04);
        const bool started = (flags & kStartedBit) != 0;
        if (order == 1 || (order == 2 && !started)) {
            uint32_t v = 0;
            const uint32_t seed = elementBlock ? elementBlock->spawnNumber : 0;
            // Modes 0 and 1 seed from the local time or the entity clock, cut to a whole number,
            // plus the spawn number, so elements spawned with different numbers have different
            // seeds at the same moment. Any other mode uses the general generator.
            switch (pInt(0x14)) {
                case 0:
                    v = FrRandomByte(uint32_t(FrTruncInt(GetLocalTime())) + seed);
                    break;
                case 1:
                    v = FrRandomByte(seed +
                                     uint32_t(FrTruncInt(entityBlock ? entityBlock->clock : 0.0f)));
                    break;
                default:
                    v = uint32_t(SvRandInt(count));
                    break;
            }
            // The remainder keeps the index inside the list: a draw of 10 with 4 entries gives
            // index 2.
            index = int32_t(v % uint32_t(count));
        } else if (order == 0 && started && ++index >= count) {
            // `started` is tested before the increment, so the first call plays index 0. With 3
            // entries and loopsLeft 1 the order is 0, 1, 2, 0, 1, 2, and then the sequence
            // finishes. The index goes back to the last entry to stay valid, and startEntry is
            // skipped so that resource and frame stay as they were.
            if (loopsLeft == 0) {
                flags = (flags | kFrFinished) & ~kRunning;
                index = count - 1;
                return;
            }
            // A negative count is never lowered, so it loops without end.
            if (loopsLeft > 0)
                --loopsLeft;
            index = 0;
        }
    }
    startEntry();
}

void FrSequenceNode::startEntry() {
    // record has to be set first, because lookUp and all the entryInt and entryFloat reads below
    // depend on it.
    record = entries_.Record(uint32_t(index));
    resource = lookUp(record);
    // An entry without a usable resource breaks the whole node; it is not skipped in favour of the
    // next one.
    if (!resource) {
        setBroken();
        return;
    }
    // The sign of the speed sets the direction, which decides the default start and end below as
    // well as the end test in OnUpdate.
    speed = entrySpeed() * speedFactor;
    const bool backwards = speed < 0.0f;
    flags = backwards ? flags | kBackwards : flags & ~kBackwards;
    const float length = lengthOf(resource);
    // Negative start or end values in the record mean the natural limits. For a length of 60,
    // forward play runs from 0 towards 60 and backward play from 59 down to 0.
    const float first = backwards ? length - 1.0f : 0.0f;
    float start = entryStart();
    if (start < 0.0f)
        start = first;
    const float end = entryFloat(layout_.end);
    endFrame = end < 0.0f ? (backwards ? 0.0f : length) : end;
    // A repeat returns to this frame, which may differ from where the entry began. With start 20
    // and length 60, repeats cover 20 to 60, or 0 to 60 when restartAtFirst is set.
    restartFrame = entryInt(layout_.restartAtFirst) ? first : start;
    repeatsLeft = entryInt(layout_.repeats);
    repeatWait = entryFloat(layout_.repeatWait);
    endWait = entryFloat(layout_.endWait);
    frame = start;
    // A start offset by the time of a kind, over whole spans.
    const int32_t timeKind = entryInt(layout_.timeKind);
    const float span = std::fabs(endFrame - restartFrame);
    if (timeKind != 0 && span > 0.0f) {
        const float advanced = GetTimeByKind(timeKind) * speed;
        // fmod keeps the sign, so backward play moves down. With 130 frames advanced and a span of
        // 60, the frame moves on by 10.
        frame += std::fmod(advanced, span);
        if (entryInt(layout_.wrap)) {
            // The spans skipped are charged to the repeats: 130 frames over a span of 60 is 2
            // spans, so 5 repeats become 3. With only 1 repeat left, the entry begins at
            // restartFrame on its final pass. Negative repeats are endless and stay untouched.
            const int32_t spans = FrTruncInt(std::fabs(advanced) / span);
            if (repeatsLeft >= 0 && spans > repeatsLeft) {
                repeatsLeft = 0;
                frame = restartFrame;
            } else if (repeatsLeft > 0)
                repeatsLeft -= spans;
        }
    }
    // Model motions run at their own rate against the game's frame rate.
    if (elementBlock && elementBlock->kind == 0 && tagged(resource, "HMOT") && context &&
        context->def) {
        // Comes after the time offset, which therefore uses the unscaled speed. With timeUnit 1, a
        // motion rate of 30 and a product of 60 here, speed 1 becomes 0.5. Visual kind 10 is left
        // out.
        const float per = SvGetFrameInterval() * SvGetRefreshRate();
        if (per > 0.0f)
            speed *= context->def->timeUnit * static_cast<SvMotion*>(resource)->GetRate() / per;
    }
    FrModelHolder* h = holder();
    // A blend still under way is closed before another may begin.
    if (h && (flags & kBlending))
        h->EndBlend();
    flags &= ~kBlending;
    // The first entry starts before kStartedBit is set and so appears without a blend. Later ones
    // ramp from 0: a duration of 10 adds 0.1 per unit of dt, and a duration of zero or less gives
    // a rate of 1.
    if (pInt(0x1C) && (flags & kStartedBit)) {
        blendWeight = 0.0f;
        const float duration = pFloat(0x24);
        blendRate = duration > 0.0f ? 1.0f / duration : 1.0f;
        flags |= kBlending;
    }
    flags |= kRunning;
}

int32_t FrSequenceNode::OnUpdate(SvMatrix* m, float dt) {
    if (broken() || !resource)
        return 0;
    // Applied before the frame advances, so the start frame itself is shown. It also runs once the
    // sequence has finished, which keeps the last frame applied.
    drive(m);
    if (!(flags & kFrFinished)) {
        const bool backwards = (flags & kBackwards) != 0;
        frame += speed * dt;
        // With repeats left, forward play runs on to endFrame itself so that the wrap spans the
        // whole cycle. On the final pass it stops past endFrame - 1, the last real frame: 59 for a
        // length of 60.
        const bool reached = backwards
                                 ? frame <= endFrame
                                 : (repeatsLeft != 0 ? frame >= endFrame : frame > endFrame - 1.0f);
        if (reached) {
            if (repeatsLeft != 0) {
                // While a wait is pending, the frame is put back on the cycle's last frame and the
                // wait shrinks by dt.
                if (repeatWait > 0.0f) {
                    frame = backwards ? endFrame : endFrame - 1.0f;
                    repeatWait -= dt;
                } else {
                    // Both calls come before the wrap and the repeat count change, so they see the
                    // cycle that has just ended.
                    notify();
                    cycleDone(false);
                    const float span = std::fabs(endFrame - restartFrame);
                    // Moving by the span instead of assigning restartFrame keeps the overshoot:
                    // 60.5 with a span of 60 becomes 0.5, so the pace stays even.
                    frame = backwards ? frame + span : frame - span;
                    // Negative repeats are not counted down and go on for ever.
                    if (repeatsLeft > 0)
                        --repeatsLeft;
                    // The wait was used up by counting down, so it is read again from the record
                    // for the next cycle.
                    repeatWait = entryFloat(layout_.repeatWait);
                }
            } else {
                frame = backwards ? endFrame : endFrame - 1.0f;
                // The end wait runs out first. Order 2 then never moves on and keeps holding its
                // last frame. For the others cycleDone must precede selectEntry, which overwrites
                // the record, resource and range it reads.
                if (endWait > 0.0f)
                    endWait -= dt;
                else if (pInt(0x04) != 2) {
                    notify();
                    cycleDone(true);
                    selectEntry(true);
                }
            }
        }
    }
    if (flags & kBlending) {
        FrModelHolder* h = holder();
        // The weight is written before it grows, so the first update of a blend writes 0. Once it
        // passes 1, exactly 1 is written and the blend ends.
        if (h)
            h->SetBlendWeight(blendWeight);
        blendWeight += blendRate * dt;
        if (blendWeight > 1.0f) {
            flags &= ~kBlending;
            if (h)
                h->SetBlendWeight(1.0f);
        }
    }
    return 0;
}

// ---- Type 500 ----

FrMotionSequenceNode::FrMotionSequenceNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                                           const FrNodeDef* d)
    : FrSequenceNode(c, e, b, d, kSequence500) {
    // A nonzero parameter 0x34 demands a model: without a holder, or on a visual kind other than 0
    // or 10, the node is broken from the start.
    if (broken() || !pInt(0x34))
        return;
    FrModelHolder* h = holder();
    const int32_t visual = elementBlock ? elementBlock->kind : -1;
    if (!h || (visual != 0 && visual != 10))
        setBroken();
}

FrMotionSequenceNode::~FrMotionSequenceNode() {
    release();
}

void FrMotionSequenceNode::release() {
    SvEnv* env = context ? context->env : nullptr;
    // Each place is cleared only if it still holds the object this node made, so a replacement set
    // by other code stays. All of this comes before Release, while the pointer is still good to
    // compare.
    if (created && lightSlot >= 0) {
        SvLightSet* set = env ? SvEnv::GetWritableLightSet(env) : nullptr;
        if (set && set->lights[lightSlot] == created)
            SvLightSet::SetLight(set, lightSlot, nullptr);
        if (context && context->lights && context->lights->lights[lightSlot] == created)
            SvLightSet::SetLight(context->lights, lightSlot, nullptr);
        lightSlot = -1;
    }
    if (created) {
        if (env && env->camera == created)
            env->camera = nullptr;
        if (env && env->screen == created)
            env->screen = nullptr;
        if (context && context->camera == created)
            context->camera = nullptr;
        if (context && context->projection == created)
            context->projection = nullptr;
        created->Release();
        created = nullptr;
        flags &= ~kCreated;
    }
}

int32_t FrMotionSequenceNode::OnStart(SvMatrix*, float) {
    if (broken() || (flags & kFrFinished))
        return 0;
    // Must run before kStartedBit is set, or an ordered list would skip entry 0 and the first
    // entry would blend. A second start finds the bit set and moves on to the next entry.
    selectEntry(true);
    flags |= kStartedBit;
    return 0;
}

int32_t FrMotionSequenceNode::OnUpdateAfterEnd(SvMatrix*, float) {
    // Playback goes on after the end while the node is still visible; only then are the objects it
    // made let go and the sequence marked finished.
    if (!broken() && !(flags & kFrFinished) && !IsVisible()) {
        release();
        flags = (flags | kFrFinished) & ~kRunning;
    }
    return 0;
}

int32_t FrMotionSequenceNode::Command(int32_t code, int32_t argument) {
    if (broken())
        return 0;
    switch (code) {
        case 0:
            if (argument < 0 || argument >= count)
                return 0;
            // Clearing the finished flag lets a completed sequence play again, and later advances
            // continue from this index.
            index = argument;
            flags &= ~kFrFinished;
            selectEntry(false);
            return 1;
        case 1:
            frame = float(argument);
            return 1;
        case 2:
            // Replaces the speed outright, without speedFactor or the rate scaling of startEntry,
            // and lasts until the next entry starts.
            speed = float(argument);
            flags = speed < 0.0f ? flags | kBackwards : flags & ~kBackwards;
            return 1;
        default:
            return 0;
    }
}

void FrSequenceNode::driveModel(SvMatrix* m) {
    FrModelHolder* h = holder();
    if (!h)
        return;
    const int32_t kind = entryInt(layout_.kind);
    if (kind == 0) {
        auto* motion = static_cast<SvMotion*>(resource);
        // The motion is set only when it changes, while the frame is written on every call.
        if (h->GetMotion() != motion)
            h->SetMotion(motion);
        h->SetFrame(frame);
        SvMatrix root;
        if (entryInt(layout_.rootCombine) == 1 && m && h->CopyNodeMatrix(&root, 0)) {
            // m is both operand and destination, so the product needs a copy of its old value.
            const SvMatrix e = *m;
            SvMtxMultiply(m, &root, &e);
        }
    } else if (kind == 1) {
        auto* motion = static_cast<SvMaterialMotion*>(resource);
        if (h->GetMaterialMotion() != motion)
            h->SetMaterialMotion(motion);
        h->SetMaterialMotionFrame(frame);
    } else if (kind == 2) {
        auto* motion = static_cast<SvMotion*>(resource);
        if (h->GetSecondMotion() != motion)
            h->SetSecondMotion(motion);
        h->SetSecondMotionFrame(frame);
    }
}

void FrMotionSequenceNode::driveSprite() {
    // elementBlock is not tested because drive only comes here after reading visual kind 4 from
    // it.
    auto* p = static_cast<FrSpritePlayer*>(elementBlock->spritePlayer);
    SvSpriteObject* s = p ? p->instance : nullptr;
    if (!s)
        return;
    auto* sprite = static_cast<SvSprite*>(resource);
    const int32_t scene = entryInt(layout_.kind), motion = entryInt(layout_.spriteMotion);
    if (s->sprite != sprite)
        s->SetSprite(sprite);
    if (s->scene != scene || s->motion != motion)
        s->SetSceneMotion(scene, motion);
    // The element shows min(end, start + current).
    p->start = sprite->GetMotionStartFrame(scene, motion);
    p->end = sprite->GetMotionLastFrame(scene, motion);
    // One less than lengthOf returns: frames 10 to 19 give 9 here and 10 there.
    p->length = p->end - p->start;
    if (p->current != frame)
        p->current = frame;
}

void FrMotionSequenceNode::drive(SvMatrix* m) {
    const int32_t visual = elementBlock ? elementBlock->kind : -1;
    if (visual == 0 || visual == 10) {
        driveModel(m);
        return;
    }
    if (visual == 4) {
        driveSprite();
        return;
    }
    SvEnv* env = context ? context->env : nullptr;
    if (visual == 5) {
        SvCamera* camera = context ? context->camera : nullptr;
        // Made only when the effect has no camera yet. Storing it in the context means the next
        // update finds it and makes no second one.
        if (!camera && context) {
            camera = new SvCamera;
            created = camera;
            flags |= kCreated;
            context->camera = camera;
            if (env)
                env->camera = camera;
        }
        if (!camera)
            return;
        auto* motion = static_cast<SvCameraMotion*>(resource);
        motion->SetFrame(frame);
        camera->ApplyMotion(motion);
        // Entry kinds below 2 carry the eye and target along with the element's matrix; higher
        // kinds leave them where the motion put them.
        if (entryInt(layout_.kind) < 2 && m) {
            SvVector eye, target, to;
            camera->GetPosition(&eye);
            camera->GetTarget(&target);
            SvMtxTransformPoint(&to, m, &eye);
            camera->SetPosition(to.x, to.y, to.z);
            SvMtxTransformPoint(&to, m, &target);
            camera->SetTarget(to.x, to.y, to.z);
        }
    } else if (visual == 6) {
        SvScreen* screen = context ? context->projection : nullptr;
        if (!screen && context) {
            screen = new SvScreen;
            created = screen;
            flags |= kCreated;
            context->projection = screen;
            if (env)
                env->screen = screen;
        }
        if (!screen)
            return;
        auto* motion = static_cast<SvScreenMotion*>(resource);
        motion->SetFrame(frame);
        screen->ApplyMotion(motion, 0x1F);
    } else if (visual == 7) {
        SvLightSet* set = env ? SvEnv::GetWritableLightSet(env) : nullptr;
        if (!set)
            return;
        int32_t slot = entryInt(layout_.kind);
        // A negative slot means the first occupied one: with lights in slots 2 and 5, slot 2 is
        // driven. If all eight are empty, nothing happens.
        if (slot < 0)
            for (int32_t i = 0; i < 8 && slot < 0; ++i)
                if (set->lights[i])
                    slot = i;
        if (slot < 0 || slot >= 8)
            return;
        SvLight* light = set->lights[slot];
        if (!light) {
            light = new SvLight;
            // created and lightSlot can track only one light, so an earlier one is taken out and
            // released before the new one is recorded.
            if (created)
                release();
            created = light;
            lightSlot = slot;
            flags |= kCreated;
            SvLightSet::SetLight(set, slot, light);
        }
        auto* motion = static_cast<SvLightMotion*>(resource);
        motion->SetFrame(frame);
        SvLight::ApplyMotion(light, motion);
    }
}

// ---- Type 501 ----

FrModelMotionSequenceNode::FrModelMotionSequenceNode(FrEffectContext* c, FrEntityBlock* e,
                                                     FrElementBlock* b, const FrNodeDef* d)
    : FrSequenceNode(c, e, b, d, kSequence501) {
    SvMtxIdentity(&offset);
    SvMtxIdentity(&rootStep);
}

float FrModelMotionSequenceNode::entryStart() const {
    // The start input applies to the first entry; with parameter 0x5C set, later ones begin at 0.
    return started > 0 && pInt(0x5C) ? 0.0f : inputs[0];
}

int32_t FrModelMotionSequenceNode::OnStart(SvMatrix*, float) {
    if (broken() || (flags & kFrFinished))
        return 0;
    SvMtxIdentity(&offset);
    // started is raised only afterwards, so that entryStart still sees the count of entries before
    // this one.
    selectEntry(true);
    ++started;
    flags |= kStartedBit;
    // Into the entry's range by whole spans.
    const float span = std::fabs(endFrame - restartFrame);
    if (span > 0.0f && !(flags & kBackwards) && frame >= endFrame)
        frame -= std::floor((frame - restartFrame) / span) * span;
    return 0;
}

int32_t FrModelMotionSequenceNode::OnUpdateAfterEnd(SvMatrix*, float) {
    if (!IsVisible())
        flags = (flags | kFrFinished) & ~kRunning;
    return 0;
}

void FrModelMotionSequenceNode::cycleDone(bool ended) {
    // Counted before OnUpdate calls selectEntry, so the next entry's entryStart already sees it.
    if (ended)
        ++started;
    FrModelHolder* h = holder();
    SvModel* model = h ? h->GetModel() : nullptr;
    if (!pInt(0x4C) || !model || entryInt(layout_.kind) != 0 || !tagged(resource, "HMOT"))
        return;
    const bool backwards = (flags & kBackwards) != 0;
    // Either direction samples the high end of the cycle. Backward play then inverts that pose, so
    // its step undoes what a forward cycle would add.
    const float last = backwards ? restartFrame : endFrame - 1.0f;
    SvMatrix pose;
    if (!model->ComputeNodeMatrixAt(&pose, static_cast<SvMotion*>(resource), pInt(0x54), last))
        return;
    if (backwards)
        SvMtxInverse(&rootStep, &pose);
    else
        rootStep = pose;
    // The step is only marked here; OnUpdateCommon adds it to the offset once and clears the mark.
    applyStep = 1;
}

void FrModelMotionSequenceNode::drive(SvMatrix* m) {
    driveModel(m);
}

int32_t FrModelMotionSequenceNode::OnUpdateCommon(SvMatrix* m, float) {
    if (applyStep) {
        // Steps accumulate: if each cycle moves the root by 2 units, the offset stands at 6 after
        // three cycles. The copy is needed because offset is also the destination.
        const SvMatrix was = offset;
        SvMtxMultiply(&offset, &rootStep, &was);
        applyStep = 0;
    }
    if (running() && m) {
        const SvMatrix e = *m;
        SvMtxMultiply(m, &offset, &e);
    }
    return 0;
}

void FrModelMotionSequenceNode::AddParameter(int32_t i, float value) {
    // Contributions add up until ClearParameters; other indices are ignored. startEntry alone
    // reads them, so a change during an entry shows from the next one.
    if (i == 0 || i == 1)
        inputs[i] += value;
}

void FrModelMotionSequenceNode::ClearParameters() {
    inputs[0] = inputs[1] = 0.0f;
}

FrNodeFamily FrSequenceNodeClasses() {
    // Static storage keeps the table valid after the return, since the family carries only a
    // pointer to it.
    static const FrNodeClassDesc classes[] = {
        FrNodeClassOf<FrMotionSequenceNode, 500>::desc(),
        FrNodeClassOf<FrModelMotionSequenceNode, 501>::desc(),
    };
    return {classes, int32_t(sizeof classes / sizeof classes[0])};
}
