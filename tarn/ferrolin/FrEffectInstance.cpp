/*
 * Runs one effect: creates its entities, carries them through time, draws them and tears them
 * down. Start finds the definition and allocates two arrays indexed by entity slot, one of
 * entities and one of restart records. Update first closes the previous frame through advance and
 * restartPass, then sets the new step, culls and updates the entities; Draw relies on the cull
 * results and context Update left. The group calls go through byGroup, which does nothing once the
 * arrays are gone. After Release, updates and draws have no effect until Restart.
 */
#include "tarn/ferrolin/FrEffectInstance.h"

#include <cstring>

#include "tarn/ferrolin/FrLibrary.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvScreen.h"

namespace {
const SvMatrix kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}  // namespace

FrEffectInstance::FrEffectInstance(float initialStep) : context{} {
    FrCountLive(FrLive::Instance, 1);
    context.world = kIdentity;
    context.view = kIdentity;
    context.initialStep = initialStep;
    for (float& c : context.colour)
        c = 1.0f;
    context.counter = 1;
    context.selector = -1;
    context.capacity = 8;
    context.shadowWord = -1;
    // The context points back at this object, and entities are built with the context's address,
    // so an instance must stay where it was constructed.
    context.instance = this;
}

FrEffectInstance::~FrEffectInstance() {
    Release();
    // Release returns early on a finished instance, so requests queued after it are freed here.
    freeScratch();
    FrCountLive(FrLive::Instance, -1);
}

int FrEffectInstance::IsModeActive() {
    return def_ && (def_->flags & 0x20) && FrGetMode() == 1 ? 1 : 0;
}

// Release leaves def_ and entityCount_ set, so a non-null result does not mean that slots_ still
// exists.
const FrEntityDef* FrEffectInstance::entityDef(uint32_t i) const {
    return def_ && i < entityCount_ ? FrPtrAt<const FrEntityDef>(def_->entities, i) : nullptr;
}

int FrEffectInstance::Start(FrLibrary* library, int32_t effectIndex, int32_t startValue,
                            FrNodeRegistry* registry) {
    // A released instance is refused too, because kFrFinished stays set until Restart clears the
    // flags.
    if ((flags & (kStartedFlag | kPlaying | kFrFinished)) || !library)
        return 0;
    flags |= kStartedFlag;
    const void* native = library->GetNative();
    const FrEffectDef* d = effectIndex >= 0 && uint32_t(effectIndex) < FrGetEffectCount(native)
                               ? FrGetEffectDef(native, uint32_t(effectIndex))
                               : nullptr;
    if (!d) {
        flags |= kFrBroken;
        return 0;
    }
    effectIndex_ = effectIndex;
    def_ = d;
    context.def = d;
    context.library = library;
    context.startValue = startValue;
    context.startAux = 0;
    context.flag200 = (d->flags >> 9) & 1;
    context.registry = registry ? registry : FrGetRegistry();
    entityCount_ = d->entityCount;
    // At least one element is allocated, so an effect without entities still gets non-null arrays;
    // elsewhere a null slots_ means not started, failed or released.
    const uint32_t n = entityCount_ ? entityCount_ : 1;
    slots_ = static_cast<FrEntity**>(FrAlloc(uint32_t(sizeof(FrEntity*)) * n, 0));
    restarts_ = static_cast<RestartRecord*>(FrAlloc(uint32_t(sizeof(RestartRecord)) * n, 0));
    if (!slots_ || !restarts_) {
        FrFree(slots_);
        FrFree(restarts_);
        slots_ = nullptr;
        restarts_ = nullptr;
        // A count of 0 keeps the slot loops away from the null arrays.
        entityCount_ = 0;
        flags |= kFrBroken;
        return 0;
    }
    std::memset(static_cast<void*>(slots_), 0, sizeof(FrEntity*) * n);
    std::memset(static_cast<void*>(restarts_), 0, sizeof(RestartRecord) * n);
    for (uint32_t i = 0; i < entityCount_; ++i) {
        const FrEntityDef* e = entityDef(i);
        // Entities without bit 0 stay empty here and wait for a link or RestartGroup to create
        // them.
        if (e && (e->flags & 0x1))
            createEntity(i, nullptr);
    }
    FrStartEffectFn hook = FrGetStartEffectHook();
    // The hook may hold the effect back; Start still returns 1, and Update asks again on each call
    // until it agrees.
    if (!hook || hook(library, effectIndex))
        flags |= kReady;
    return 1;
}

int FrEffectInstance::Restart(float) {
    if (!(flags & (kStartedFlag | kPlaying)))
        return 0;
    FrLibrary* library = context.library;
    FrNodeRegistry* registry = context.registry;
    const int32_t index = effectIndex_, start = context.startValue;
    Release();
    // Must follow Release, which sets kFrFinished; with that bit left, Start would refuse.
    flags = 0;
    delayTime_ = effectTime_ = 0.0f;
    nextEvent_ = 0;
    firstUpdateDone_ = 0;
    Start(library, index, start, registry);
    return 1;
}

void FrEffectInstance::SetStartValue(int32_t value) {
    context.startValue = value;
    context.startAux = 0;
}

// Overwrites the slot without freeing it, so callers empty it first. A null matrix means that no
// placement is handed over from another entity.
void FrEffectInstance::createEntity(uint32_t slot, const SvMatrix* matrix) {
    const FrEntityDef* e = entityDef(slot);
    if (!e)
        return;
    auto* entity = new FrEntity(&context, e, slots_, matrix);
    if (!entity)
        return;
    slots_[slot] = entity;
    // The first argument tells the callback what happened: 1 for a created entity, 0 for the timed
    // events sent by advance.
    if (context.callback && (e->flags & 0x20))
        context.callback(1, e->notifyA, e->notifyB, effectTime_, 0.0f);
}

void FrEffectInstance::destroyEntity(uint32_t slot) {
    delete slots_[slot];
    slots_[slot] = nullptr;
}

// Calls fn for the slots whose definition has this group id, or for every defined slot when id is
// -1. Results are ORed, so answers of 0, 1, 0 give 1. The match is on definitions, so fn also gets
// empty slots and must test them.
template <class Fn>
int FrEffectInstance::byGroup(int32_t id, Fn fn) {
    if ((flags & kFrBroken) || !slots_)
        return 0;
    int matched = 0;
    for (uint32_t i = 0; i < entityCount_; ++i) {
        const FrEntityDef* e = entityDef(i);
        if (e && (id == -1 || e->groupId == id))
            matched |= fn(i);
    }
    return matched;
}

int FrEffectInstance::StopEmission(int32_t id) {
    return byGroup(id, [this](uint32_t i) {
        if (slots_[i])
            slots_[i]->StopEmission();
        return 1;
    });
}

int FrEffectInstance::StartEmission(int32_t id) {
    return byGroup(id, [this](uint32_t i) {
        if (slots_[i])
            slots_[i]->StartEmission();
        return 1;
    });
}

// Without force an occupied slot is left alone and counts as 0; with force its entity is replaced.
// The result is 1 when at least one new entity was made.
int FrEffectInstance::RestartGroup(int32_t id, int force) {
    return byGroup(id, [this, force](uint32_t i) {
        if (slots_[i]) {
            if (!force)
                return 0;
            destroyEntity(i);
        }
        createEntity(i, nullptr);
        return slots_[i] ? 1 : 0;
    });
}

int FrEffectInstance::SuspendGroup(int32_t id) {
    return byGroup(id, [this](uint32_t i) {
        if (!slots_[i])
            return 0;
        slots_[i]->flags |= FrEntity::kSuspended;
        return 1;
    });
}

int FrEffectInstance::UnsuspendGroup(int32_t id) {
    return byGroup(id, [this](uint32_t i) {
        if (!slots_[i])
            return 0;
        slots_[i]->flags &= ~FrEntity::kSuspended;
        return 1;
    });
}

int FrEffectInstance::ResetGroup(int32_t id) {
    const int r = byGroup(id, [this](uint32_t i) {
        if (!slots_[i])
            return 0;
        slots_[i]->Reset();
        return 1;
    });
    // Finished entities are handled now instead of at the next Update. The pass covers all slots,
    // not just this group, and with true the endlessly repeating ones are not recreated. The test
    // is repeated because restartPass reads slots_ unchecked.
    if (slots_ && !(flags & kFrBroken))
        restartPass(true);
    return r;
}

void FrEffectInstance::SetGroupParameter(int32_t id, int32_t key, float value, int flag) {
    byGroup(id, [&](uint32_t i) {
        if (slots_[i])
            slots_[i]->SetParameter(key, value, flag);
        return 1;
    });
}

void FrEffectInstance::SetColour(const float rgba[4]) {
    for (int i = 0; i < 4; ++i)
        context.colour[i] = rgba[i];
}

// Queues a record at the head of the context's list, so the newest comes first. The matrix is
// copied, with identity for null. Update drops the list at its end, so a request serves one
// completed Update.
int FrEffectInstance::Request(int32_t groupId, int32_t elementId, const SvMatrix* matrix) {
    auto* r = static_cast<FrScratchRecord*>(FrAlloc(sizeof(FrScratchRecord), 0));
    if (!r)
        return 0;
    r->matrix = matrix ? *matrix : kIdentity;
    r->groupId = groupId;
    r->elementId = elementId;
    r->next = context.scratch;
    context.scratch = r;
    return 1;
}

void FrEffectInstance::freeScratch() {
    while (context.scratch) {
        FrScratchRecord* next = context.scratch->next;
        FrFree(context.scratch);
        context.scratch = next;
    }
}

// Works in two phases. The first visits finished entities, notes which link targets they want
// started, then removes or repeats them; the second starts the noted targets. Keeping them apart
// means an entity started by a link is not itself examined until the next pass.
void FrEffectInstance::restartPass(bool noEndlessRepeat) {
    for (uint32_t i = 0; i < entityCount_; ++i) {
        FrEntity* e = slots_[i];
        if (!e || !(e->flags & kFrFinished))
            continue;
        const FrEntityDef* d = entityDef(i);
        for (uint32_t j = 0; d && j < d->linkCount; ++j) {
            const auto* link = FrPtrAt<const FrLinkDef>(d->links, j);
            if (!link || link->target < 0 || uint32_t(link->target) >= entityCount_)
                continue;
            RestartRecord& t = restarts_[link->target];
            // An empty target slot is always requested, an occupied one only when link bit 0
            // allows replacing it.
            if (!slots_[link->target] || (link->flags & 0x1))
                t.requested = 1;
            // requested survives from earlier links but the matrix does not, so when several links
            // name one target the last decides its placement.
            t.hasMatrix = 0;
            if (t.requested && (link->flags & 0x2)) {
                t.matrix = e->Placement();
                t.hasMatrix = 1;
                // Resets rows 0 to 2 to no rotation and unit scale; row 3, the position, is kept.
                if (link->keepRotation == 0)
                    for (int r = 0; r < 3; ++r)
                        for (int c = 0; c < 4; ++c)
                            t.matrix.m[r][c] = r == c ? 1.0f : 0.0f;
            }
        }
        // Read before the entity is deleted. The count includes the current run: 3 leads to a new
        // entity with 2, then one with 1, which is not repeated, so three runs in all.
        const int32_t repeats = e->repeatCount;
        destroyEntity(i);
        if (repeats < 0) {
            if (!noEndlessRepeat)
                createEntity(i, nullptr);
        } else if (repeats > 1) {
            createEntity(i, nullptr);
            if (slots_[i])
                slots_[i]->repeatCount = repeats - 1;
        }
    }
    for (uint32_t i = 0; i < entityCount_; ++i) {
        RestartRecord& r = restarts_[i];
        if (!r.requested)
            continue;
        if (slots_[i])
            destroyEntity(i);
        createEntity(i, r.hasMatrix ? &r.matrix : nullptr);
        r.requested = 0;
    }
}

// Applies the frame step stored by the previous Update, so it must run before Update replaces it.
// Nothing moves while the start delay lasts, because kPlaying is not yet set.
void FrEffectInstance::advance() {
    if ((flags & (kStartedFlag | kPlaying | kReady)) != (kStartedFlag | kPlaying | kReady) ||
        (flags & (kFrFinished | kFrBroken)))
        return;
    for (uint32_t i = 0; i < entityCount_; ++i)
        if (slots_[i])
            slots_[i]->Advance();
    if (context.frameStep != 0.0f) {
        effectTime_ += context.frameStep;
        // Release frees the arrays, so the return must come before restartPass touches them.
        if (def_->endTime >= 0.0f && effectTime_ >= def_->endTime) {
            Release();
            return;
        }
    }
    if (context.callback) {
        // Stops at the first event still ahead, so events need ascending times. At effect time 5,
        // events at 1, 4 and 6 send the first two, and nextEvent_ keeps the third for later.
        while (nextEvent_ < def_->eventCount) {
            const auto* ev = FrPtrAt<const FrEventDef>(def_->events, nextEvent_);
            if (!ev || ev->time > effectTime_)
                break;
            context.callback(0, ev->a, ev->b, effectTime_, ev->time);
            ++nextEvent_;
        }
    }
    restartPass(false);
}

void FrEffectInstance::Update(SvEnv* env, SvCamera* camera, SvScreen* projection, int32_t envValue,
                              float step) {
    SvEnv* current = env ? env : SvGetCurrentEnv();
    context.env = current;
    context.camera = camera ? camera : (current ? current->camera : nullptr);
    context.projection = projection ? projection : (current ? current->screen : nullptr);
    context.envValue = envValue;
    context.lights = current ? current->lights : nullptr;
    if ((flags & kStartedFlag) && !(flags & (kFrFinished | kFrBroken))) {
        if (!(flags & kReady)) {
            FrStartEffectFn hook = FrGetStartEffectHook();
            // Returning here leaves the delay, the first-update mark and queued requests as they
            // were.
            if (hook && !hook(context.library, effectIndex_))
                return;
            flags |= kReady;
        }
        bool released = false;
        // The first Update has no earlier step to apply, so it only records that it ran.
        if (firstUpdateDone_) {
            advance();
            released = (flags & kFrFinished) != 0;
        } else
            firstUpdateDone_ = 1;
        if (!released) {
            // Converts the step to the effect's own units: a step of 2 with a timeUnit of 4 gives
            // 0.5. Negative steps count as 0, so time never runs backwards.
            context.frameStep = step < 0.0f ? 0.0f : step / def_->timeUnit;
            bool plays = (flags & kPlaying) != 0;
            if (!plays) {
                // The delay is tested before it grows: with startDelay 2 and steps of 1, two
                // updates count up and the third starts playing. A delay of 0 plays at once.
                if (delayTime_ < def_->startDelay)
                    delayTime_ += context.frameStep;
                else {
                    flags |= kPlaying;
                    plays = true;
                }
            }
            if (plays) {
                // Cleared on each playing update, then set again if the tests below fail. Bits 0x1
                // and 0x8 make Update skip the entities, 0x2 and 0x10 make Draw skip them, so
                // either bit of a pair requires the test.
                viewCulled_ = distanceCulled_ = 0;
                const SvVector at{context.world.m[3][0], context.world.m[3][1],
                                  context.world.m[3][2], 1.0f};
                if ((def_->flags & 0x3) && context.camera && context.projection &&
                    !SvIsSphereInView(&context.projection->projection,
                                      context.camera->GetViewMatrix(), &at, def_->viewRadius))
                    viewCulled_ = 1;
                if ((def_->flags & 0x18) && def_->distanceLimit > 0.0f && context.camera) {
                    SvVector eye;
                    context.camera->GetPosition(&eye);
                    const float dx = at.x - eye.x, dy = at.y - eye.y, dz = at.z - eye.z;
                    if (dx * dx + dy * dy + dz * dz > def_->distanceLimit)
                        distanceCulled_ = 1;
                }
                // Culling skips only the entities' Update; advance still moves them and the effect
                // time on the next call.
                if (!((def_->flags & 0x1) && viewCulled_) &&
                    !((def_->flags & 0x8) && distanceCulled_)) {
                    if (context.followView && current)
                        if (const SvMatrix* m = SvEnv::GetMatrix(current))
                            context.view = *m;
                    for (uint32_t i = 0; i < entityCount_; ++i)
                        if (slots_[i])
                            slots_[i]->Update();
                }
            }
        }
    }
    freeScratch();
}

void FrEffectInstance::Draw() {
    // Keeps a Draw reached from within an entity's Draw from recursing.
    if (drawing_)
        return;
    if ((flags & (kStartedFlag | kPlaying | kReady)) != (kStartedFlag | kPlaying | kReady) ||
        (flags & (kFrFinished | kFrBroken)))
        return;
    drawing_ = 1;
    SvEnv* env = context.env ? context.env : SvGetCurrentEnv();
    if (env && env->attr)
        context.drawAttribute = env->attr->blendMode;
    if (!((def_->flags & 0x2) && viewCulled_) && !((def_->flags & 0x10) && distanceCulled_)) {
        if (context.followView && env)
            if (const SvMatrix* m = SvEnv::GetMatrix(env))
                context.view = *m;
        // The push and the pop below test the same bit with no return between them, which keeps
        // the attribute stack balanced.
        if (def_->flags & 0x40)
            SvEnv::PushAttr(env);
        for (uint32_t i = 0; i < entityCount_; ++i)
            if (slots_[i])
                slots_[i]->Draw();
        if (def_->flags & 0x40)
            SvEnv::PopAttr(env);
    }
    drawing_ = 0;
}

// True as well before Start and after Release, when there are no slots. A running entity holds the
// effect open only through live or pending elements or a positive lifetime. A finished one does so
// while it has links, since restartPass has yet to start their targets.
int FrEffectInstance::IsFinished() const {
    if ((flags & kFrBroken) || !slots_)
        return 1;
    for (uint32_t i = 0; i < entityCount_; ++i) {
        const FrEntity* e = slots_[i];
        if (!e)
            continue;
        const FrEntityDef* d = entityDef(i);
        if (!(e->flags & kFrFinished)) {
            if (e->HasLiveElements() || e->HasPendingElements() || (d && d->lifetime > 0.0f))
                return 0;
        } else if (d && d->linkCount > 0)
            return 0;
    }
    return 1;
}

void FrEffectInstance::Release() {
    if (flags & kFrFinished)
        return;
    // Set before the entities are destroyed, so a nested Release returns at once. An instance
    // never started is marked too, and Start then refuses it.
    flags |= kFrFinished;
    for (uint32_t i = 0; slots_ && i < entityCount_; ++i)
        destroyEntity(i);
    FrFree(slots_);
    FrFree(restarts_);
    slots_ = nullptr;
    restarts_ = nullptr;
    freeScratch();
}
