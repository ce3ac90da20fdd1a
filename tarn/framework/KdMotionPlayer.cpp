/*
 * Advances the motion tracks of one entity and blends them into its pose. Update drives the
 * sequence: AdvanceAll moves the frames, ApplyPose hands them to the owner, the end and loop
 * notifications follow, and UpdateRootMotion comes last. The steps share the track flags, since
 * AdvanceTrack records an end or wrap there and the later steps read it. Root motion also relies
 * on each track's currentKey still holding the previous update's key when it starts. Without an
 * owner that has a motion, advancing and posing do nothing.
 */
#include "tarn/framework/KdMotionPlayer.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "tarn/framework/KdEntity.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvModel.h"

namespace {

bool active(const KdMotionTrack& t) {
    return t.type != 0 && t.motion;
}

// Whether a looping track wrapped in its last advance, forward (1), backward (-1) or not (0).
int wrapped(const KdMotionTrack& t) {
    if (!(t.flags & KdMotionPlayer::kLoops) || !(t.flags & KdMotionPlayer::kJustEnded))
        return 0;
    if (t.direction > 0.0f && t.frame < t.previousFrame)
        return 1;
    if (t.direction < 0.0f && t.frame > t.previousFrame)
        return -1;
    return 0;
}

}  // namespace

KdMotionPlayer::KdMotionPlayer(KdEntity* owner) : owner_(owner) {
    resetRoot();
    ResetTrack(&main_);
    for (int i = 0; i < 4; ++i) {
        ResetTrack(&fades_[i]);
        ResetTrack(&layers_[i]);
    }
}

void KdMotionPlayer::resetRoot() {
    rootT_ = {0, 0, 0, 1};
    rootR_ = {0, 0, 0, 1};
}

void KdMotionPlayer::ResetTrack(KdMotionTrack* t) {
    std::memset(t, 0, sizeof *t);
    t->rate = t->direction = t->speed = t->weight = 1.0f;
}

// Only the loop flag and the direction change, not the frame. A backward track started at frame 0
// would end in its first advance, so types 3 and 4 need a start frame further into the motion.
void KdMotionPlayer::SetTrackType(KdMotionTrack* t, int type) {
    t->type = type;
    if (type == 2 || type == 4)
        t->flags |= kLoops;
    else
        t->flags &= ~kLoops;
    t->direction = type == 3 || type == 4 ? -1.0f : 1.0f;
}

void KdMotionPlayer::startTrack(KdMotionTrack* t, SvMotion* motion, int type, float start) {
    // ResetTrack clears the id, so it is saved here and put back. Without a motion the track stays
    // cleared, which leaves it inactive.
    const uint64_t id = t->id;
    ResetTrack(t);
    if (!motion)
        return;
    t->id = id;
    t->motion = motion;
    SetTrackType(t, type);
    t->length = motion->GetLength();
    t->rate = motion->GetRate();
    t->frame = t->previousFrame = start;
    motion->GetNodeKeyAt(&t->endKey, 0, t->length);
    motion->GetNodeKeyAt(&t->currentKey, 0, start);
    t->flags &= ~kEnded;
}

uint64_t KdMotionPlayer::nextId() {
    const uint64_t id = idCounter_;
    // Layer ids run from 2 to 0xFFFFFFFE and then start over. 0 means that no layer was started, 1
    // belongs to the main track, and GetLayerSlot answers 0xFFFFFFFF with -1.
    idCounter_ = idCounter_ >= 0xFFFFFFFEull ? 2 : idCounter_ + 1;
    return id;
}

bool KdMotionPlayer::ownerHasMotion() const {
    return owner_ && owner_->GetMotion();
}

void KdMotionPlayer::Play(SvMotion* motion, int type, int force, float startFrame) {
    // The motion the owner already has is not restarted unless forced, so repeated calls let it
    // run on.
    if (owner_ && (motion != owner_->GetMotion() || force)) {
        startTrack(&main_, motion, type, startFrame);
        main_.id = 1;
        owner_->SetMotion(motion);
        owner_->SetFrame(main_.frame);
        resetRoot();
    }
    ApplyPose();
}

uint64_t KdMotionPlayer::PlayLayer(SvMotion* motion, int type, float weight, float fade,
                                   float startFrame) {
    if (!motion)
        return 0;
    for (KdMotionTrack& t : layers_) {
        if (t.type != 0)
            continue;
        // The id goes in first because startTrack keeps it; weight and fade are set afterwards
        // because startTrack resets them.
        t.id = nextId();
        startTrack(&t, motion, type, startFrame);
        t.weight = weight;
        t.fade = fade;
        return t.id;
    }
    return 0;
}

KdMotionTrack* KdMotionPlayer::findLayer(uint64_t id) {
    for (KdMotionTrack& t : layers_)
        if (t.type != 0 && t.id == id)
            return &t;
    return nullptr;
}

int KdMotionPlayer::StopLayer(uint64_t id) {
    KdMotionTrack* t = findLayer(id);
    if (t)
        ResetTrack(t);
    return t ? 1 : 0;
}

int KdMotionPlayer::SetLayerWeight(uint64_t id, float w) {
    KdMotionTrack* t = findLayer(id);
    if (t)
        t->weight = w;
    return t ? 1 : 0;
}

int KdMotionPlayer::SetLayerSpeed(uint64_t id, float s) {
    KdMotionTrack* t = findLayer(id);
    if (t)
        t->speed = s;
    return t ? 1 : 0;
}

int KdMotionPlayer::SetLayerLoop(uint64_t id, int loop) {
    KdMotionTrack* t = findLayer(id);
    if (t) {
        if (loop)
            t->flags |= kLoops;
        else
            t->flags &= ~kLoops;
    }
    return t ? 1 : 0;
}

int KdMotionPlayer::SetLayerType(uint64_t id, int type) {
    KdMotionTrack* t = findLayer(id);
    if (t)
        SetTrackType(t, type);
    return t ? 1 : 0;
}

int KdMotionPlayer::PromoteLayer(uint64_t id) {
    KdMotionTrack* t = findLayer(id);
    if (!t)
        return 0;
    if (owner_) {
        owner_->SetMotion(t->motion);
        owner_->SetFrame(t->frame);
    }
    // The main track takes over the layer's frame, flags and id, so playback goes on without a
    // jump in time. The id no longer finds a layer afterwards.
    main_ = *t;
    ResetTrack(t);
    return 1;
}

int KdMotionPlayer::GetLayerSlot(uint64_t id) const {
    if (id == 0xFFFFFFFFull)
        return -1;
    // The slot is a position among the active layers, counted from 1, and not an array index: with
    // only layers_[1] and layers_[3] active, the latter is slot 2. An unknown id gives 0.
    int slot = 0;
    for (const KdMotionTrack& t : layers_) {
        if (t.type == 0)
            continue;
        ++slot;
        if (t.id == id)
            return slot;
    }
    return 0;
}

void KdMotionPlayer::SetMainLoop(int loop) {
    if (loop)
        main_.flags |= kLoops;
    else
        main_.flags &= ~kLoops;
}

int KdMotionPlayer::IsNearMainFrame(float x) const {
    // The speed serves as the tolerance: at frame 12.4 and speed 1, 12 is near and 11 is not. The
    // equality test still lets an exact hit count at speed 0.
    return std::fabs(x - main_.frame) < main_.speed || x == main_.frame ? 1 : 0;
}

void KdMotionPlayer::AdvanceTrack(KdMotionTrack* t, float dt) {
    t->flags &= ~kJustEnded;
    t->previousFrame = t->frame;
    const bool loops = (t->flags & kLoops) != 0;
    if (!loops && (t->flags & kEnded))
        return;
    // dt counts display ticks and the rate is the motion's frames a second.
    const float refresh = SvGetRefreshRate();
    // With rate 30, a refresh rate of 60, speed 1 and dt 2, the frame moves by 2 * 30 / 60 = 1.
    if (refresh > 0.0f)
        t->frame += t->speed * t->direction * dt * t->rate / refresh;
    if (!loops) {
        if (t->frame >= t->length) {
            // A forward one-shot holds the last frame it reached before the end, not the length
            // itself: at length 30, a step from 29.5 to 30.5 goes back to 29.5.
            t->frame = t->previousFrame;
            t->flags |= kEnded | kJustEnded;
        }
        if (t->frame < 0.0f) {
            t->frame = 0.0f;
            t->flags |= kEnded | kJustEnded;
        }
        return;
    }
    if (t->length < 0.00001f || !std::isfinite(t->frame)) {
        t->frame = 0.0f;
        t->flags |= kEnded | kJustEnded;
        return;
    }
    // At length 30, frame 65 becomes 5 and frame -2 becomes 28. Rounding can still leave a tiny
    // negative frame exactly on the length, which the second test turns into 0.
    if (t->frame >= t->length || t->frame < 0.0f) {
        // Several lengths in one advance wrap as many times, without a loop per length.
        t->frame -= std::floor(t->frame / t->length) * t->length;
        if (t->frame >= t->length || t->frame < 0.0f)
            t->frame = 0.0f;
        t->flags |= kEnded | kJustEnded;
    }
}

void KdMotionPlayer::AdvanceAll(float dt) {
    if (!ownerHasMotion())
        return;
    dt *= speedScale_;
    AdvanceTrack(&main_, dt);
    for (KdMotionTrack* group : {fades_, layers_})
        for (int i = 0; i < 4; ++i) {
            KdMotionTrack& t = group[i];
            if (!active(t))
                continue;
            AdvanceTrack(&t, dt);
            const bool loops = (t.flags & kLoops) != 0;
            // A looping track keeps kEnded after its first wrap, so that flag alone must not
            // remove it. A finished one-shot is cleared at once and no longer blends in the
            // following ApplyPose.
            if (loops || !(t.flags & kEnded)) {
                // The fade is taken off once per advance, whatever dt is. Weight 1 with fade 0.25
                // reaches 0 after four advances and the fifth clears the track.
                t.weight -= t.fade;
                if (t.weight < 0.0f)
                    ResetTrack(&t);
            } else {
                ResetTrack(&t);
            }
        }
}

void KdMotionPlayer::ApplyPose() {
    if (!ownerHasMotion())
        return;
    owner_->SetFrame(main_.frame);
    for (KdMotionTrack* group : {fades_, layers_})
        for (int i = 0; i < 4; ++i)
            if (active(group[i]))
                owner_->BlendMotion(group[i].motion, group[i].frame, group[i].weight);
}

int KdMotionPlayer::Update(float dt) {
    if (!ownerHasMotion())
        return 0;
    if (autoAdvance_)
        AdvanceAll(dt);
    ApplyPose();
    if (main_.flags & kEnded) {
        if (main_.flags & kLoops) {
            // Clearing the flag makes the loop notification fire once per wrap; a one-shot keeps
            // it and notifies in each update.
            main_.flags &= ~kEnded;
            OnMotionLooped();
        } else {
            OnMotionFinished();
        }
    }
    if (rootEnabled_) {
        owner_->GetPose();
        UpdateRootMotion();
    } else {
        resetRoot();
    }
    return (main_.flags & kJustEnded) ? 1 : 0;
}

void KdMotionPlayer::UpdateRootMotion() {
    if (!owner_ || !main_.motion)
        return;
    // These keys date from the previous update. They are mixed in the same track order and with
    // the same weights as in ApplyPose, and each is sampled again for the next update once it has
    // been read.
    SvVector t = main_.currentKey.t;
    SvQuat q = main_.currentKey.r;
    main_.motion->GetNodeKeyAt(&main_.currentKey, rootNode_, main_.frame);
    for (KdMotionTrack* group : {fades_, layers_})
        for (int i = 0; i < 4; ++i) {
            KdMotionTrack& k = group[i];
            if (!active(k))
                continue;
            const float w = k.weight, u = 1.0f - w;
            t.x = t.x * u + w * k.currentKey.t.x;
            t.y = t.y * u + w * k.currentKey.t.y;
            t.z = t.z * u + w * k.currentKey.t.z;
            const SvQuat& r = k.currentKey.r;
            // A quaternion and its negative are the same rotation, so the sign is flipped when the
            // two point apart, to blend along the shorter way.
            const float s = q.x * r.x + q.y * r.y + q.z * r.z + q.w * r.w <= 0.0f ? -w : w;
            q = {q.x * u + s * r.x, q.y * u + s * r.y, q.z * u + s * r.z, q.w * u + s * r.w};
            k.motion->GetNodeKeyAt(&k.currentKey, rootNode_, k.frame);
        }
    const SvVector* poseT = owner_->GetNodeTranslation(rootNode_);
    const SvQuat* poseR = owner_->GetNodeRotation(rootNode_);
    if (!poseT || !poseR)
        return;
    rootT_ = {poseT->x - t.x, poseT->y - t.y, poseT->z - t.z, 1.0f};
    const SvVector zero{0, 0, 0, 1};
    SvQuat n, c;
    // The weighted sum is not of unit length, and the conjugate is the inverse only of a unit
    // quaternion.
    SvQuatNormalize(&n, &q);
    if (!std::isfinite(n.w))
        n = {0, 0, 0, 1};
    SvQuatConjugate(&c, &n);
    SvQuatMultiply(&rootR_, &c, poseR);
    const SvQuat identity{0, 0, 0, 1};
    owner_->SetNodeTranslation(rootNode_, &zero);
    owner_->SetNodeRotation(rootNode_, &identity);
    if (main_.flags & kLoops) {
        SvVector comp{0, 0, 0, 1};
        // A wrap makes the plain difference jump back by the whole path. If the root travels 10
        // and goes from 9.5 to 0.5, the difference is -9, and adding the end key's 10 gives the
        // true step of 1. Backward wraps subtract it.
        const int w0 = wrapped(main_);
        if (w0 > 0)
            comp = main_.endKey.t;
        else if (w0 < 0)
            comp = {-main_.endKey.t.x, -main_.endKey.t.y, -main_.endKey.t.z, 1};
        // The main motion's share is what the blended tracks leave of it: weights 0.25 and 0.5
        // leave 0.75 * 0.5 = 0.375.
        float f = 1.0f;
        for (KdMotionTrack* group : {fades_, layers_})
            for (int i = 0; i < 4; ++i) {
                const KdMotionTrack& k = group[i];
                if (!active(k))
                    continue;
                const int w = wrapped(k);
                const float sign = float(w);
                rootT_.x += sign * k.weight * k.endKey.t.x;
                rootT_.y += sign * k.weight * k.endKey.t.y;
                rootT_.z += sign * k.weight * k.endKey.t.z;
                f *= 1.0f - k.weight;
            }
        rootT_.x += f * comp.x;
        rootT_.y += f * comp.y;
        rootT_.z += f * comp.z;
    } else if (main_.flags & kJustEnded) {
        resetRoot();
    }
}
