/*
 * Keeps two linked lists, loaded effect resources and the effect instances made from them, and
 * runs both through the manager's frame phases. LoadResource queues a data and texture pair,
 * Phase1Begin turns it into a library once both have arrived, and only then can
 * CreateEffectByParam build instances from it. Callers hold integer handles that are looked up on
 * each call, so a handle whose instance has gone is simply ignored. The update passes place,
 * advance and retire instances, and DrawBegin draws the visible ones. The start object hooks let
 * the effect library reach an instance's weapon model through the global manager pointer.
 */
#include "tarn/framework/BmEffectManager.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/ferrolin/FrEffectInstance.h"
#include "tarn/ferrolin/FrLibrary.h"
#include "tarn/framework/BmCoordinateEntity.h"
#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/BmUnit.h"
#include "tarn/framework/EnvServer.h"
#include "tarn/framework/KdContainer.h"
#include "tarn/framework/KdContainerFrda.h"
#include "tarn/framework/KdContainerFrrs.h"
#include "tarn/framework/KdEntity.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvModelMotionSource.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

// Set by the constructor and cleared by Kill or the destructor; the hooks below are plain
// functions, so this is their only way to the manager, and they test it for null.
BmEffectManager* g_manager = nullptr;

// Length of one update step, in the unit that delays and fade times are counted in; 1 when there
// are no settings.
float frameTime() {
    const KdSettings* s = KdSystemGetSettings();
    return s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
}

// Takes memory from FrAlloc and value-initialises the object, so fields without an initialiser
// start as zero or null. The list links, flags and coordinate pointer rely on that. Returns null
// when the allocation fails.
template <class T>
T* frNew() {
    void* p = FrAlloc(sizeof(T));
    return p ? new (p) T{} : nullptr;
}

// Counterpart of frNew: the destructor is run by hand because the memory goes back through FrFree,
// not operator delete. Null is ignored.
template <class T>
void frDelete(T* p) {
    if (!p)
        return;
    p->~T();
    FrFree(p);
}

// The effect library's hooks for the objects start values name.
FrModelHolder* startObjectHolder(int32_t value) {
    BmEffectInstance* i = g_manager ? g_manager->FindStartObject(value) : nullptr;
    return i ? i->coordinate : nullptr;
}

// The coordinate needs no null test here, since FindStartObject returns only instances that have
// one.
int startObjectMatrix(int32_t value, int32_t node, SvMatrix* out) {
    BmEffectInstance* i = g_manager ? g_manager->FindStartObject(value) : nullptr;
    return i && i->coordinate->GetNodeWorldMatrix(out, node);
}

// The returned source is a member of the instance, so the pointer is valid only as long as that
// instance lives.
SvMotionSource* startMotionSource(int32_t value) {
    BmEffectInstance* i = g_manager ? g_manager->FindStartObject(value) : nullptr;
    return i ? &i->weaponSource : nullptr;
}

// Installs or clears the three hooks together, so that the library never sees a mix.
void installStartObjectHooks(bool on) {
    FrSetStartObjectHolderHook(on ? &startObjectHolder : nullptr);
    FrSetStartObjectHook(on ? &startObjectMatrix : nullptr);
    FrSetStartMotionSourceHook(on ? &startMotionSource : nullptr);
}

}  // namespace

// coordinate_ points at the instance's pointer field, not at the entity, so a replaced or removed
// coordinate entity is seen on the next call. A missing link anywhere in the chain gives null, and
// the queries below then answer with their neutral values.
SvModelObject* BmWeaponMotionSource::model() const {
    BmCoordinateEntity* c = coordinate_ ? *coordinate_ : nullptr;
    BmUnit* unit = c ? c->GetUnit() : nullptr;
    return unit ? unit->GetWeaponModel() : nullptr;
}

float BmWeaponMotionSource::GetCurrentTime() const {
    SvModelObject* m = model();
    return m ? SvModelMotionSource(m).GetCurrentTime() : 0.0f;
}

int BmWeaponMotionSource::GetLocatorCount() const {
    SvModelObject* m = model();
    return m ? SvModelMotionSource(m).GetLocatorCount() : 0;
}

int BmWeaponMotionSource::GetLocatorMatrix(SvMatrix* out, const SvMatrix* base, int index,
                                           float time) const {
    SvModelObject* m = model();
    return m ? SvModelMotionSource(m).GetLocatorMatrix(out, base, index, time) : 0;
}

// Without a model the answer is -1, where the other queries give 0.
int BmWeaponMotionSource::FindLocator(int32_t selector) const {
    SvModelObject* m = model();
    return m ? SvModelMotionSource(m).FindLocator(selector) : -1;
}

// The adaptor is a temporary around the model, so this class keeps no frame of its own; without a
// model the value is dropped.
void BmWeaponMotionSource::SetFrame(float frame) {
    if (SvModelObject* m = model())
        SvModelMotionSource(m).SetFrame(frame);
}

float BmWeaponMotionSource::GetFrame() const {
    SvModelObject* m = model();
    return m ? SvModelMotionSource(m).GetFrame() : 0.0f;
}

float BmWeaponMotionSource::GetFrameCount() const {
    SvModelObject* m = model();
    return m ? SvModelMotionSource(m).GetFrameCount() : 0.0f;
}

int BmWeaponMotionSource::GetNodeMatrix(SvMatrix* out, int index) const {
    SvModelObject* m = model();
    return m ? SvModelMotionSource(m).GetNodeMatrix(out, index) : 0;
}

// The name and the two numbers are ignored.
Task* BmEffectManager::Create(Task* parent, const char*, int32_t, int32_t) {
    return new BmEffectManager(parent);
}

BmEffectManager* BmEffectManager::GetInstance() {
    return g_manager;
}

// The skip flags are cleared so that the phase and draw overrides get called. The effect library
// is given its heap before the hooks go in and before anything is allocated from it.
BmEffectManager::BmEffectManager(Task* parent) : KdUnit(parent) {
    SetTag(YqMakeTag("BEFM"));
    ClearFlags(kSkipPhase1 | kSkipPhase2 | kSkipPhase4 | kSkipDraw);
    FrInitialize(BmGameHeapsGet(kBmHeapEffect));
    g_manager = this;
    installStartObjectHooks(true);
}

// Instances go before resources because they point into the resources' libraries. After a Kill
// both lists are already empty and this does nothing more to them.
BmEffectManager::~BmEffectManager() {
    KillAll();
    while (resources_)
        freeResource(resources_);
    // Another manager may have taken over the pointer since; its hooks must then stay installed.
    if (g_manager == this) {
        g_manager = nullptr;
        installStartObjectHooks(false);
    }
}

// The report comes first because it walks the resource list that the loop then empties. The
// kKilled test keeps a repeated call from reporting and freeing again.
void BmEffectManager::Kill() {
    if (!(GetFlags() & kKilled)) {
        leakReport();
        KillAll();
        while (resources_)
            freeResource(resources_);
    }
    if (g_manager == this) {
        g_manager = nullptr;
        installStartObjectHooks(false);
    }
    KdUnit::Kill();
}

void BmEffectManager::leakReport() {
    if (!resources_)
        return;
    YqPrintf("\n\n");
    YqPrintf("BmEffectManager leak report start\n");
    int32_t total = 0;
    ResourceServer* server = ResourceServer::GetInstance();
    for (BmEffectResource* r = resources_; r; r = r->next) {
        const char* name = server ? server->GetResourceExtName(r->dataId) : nullptr;
        YqPrintf("BmEffectManager : leak file name [ %s ]\n", name ? name : "");
        // The printed number is one above the stored count: a resource loaded once shows 2, one
        // released but not yet freed shows 1.
        YqPrintf("BmEffectManager : refer num [ %d ]\n", int(r->references) + 1);
        ++total;
    }
    YqPrintf("BmEffectManager leak report end\n");
    YqPrintf("BmEffectManager : total leak num [ %d ]\n", static_cast<int>(total));
}

BmEffectResource* BmEffectManager::findResource(uint64_t dataId) const {
    for (BmEffectResource* r = resources_; r; r = r->next)
        if (r->dataId == dataId)
            return r;
    return nullptr;
}

// Returns 1 when the resource is registered, not when it is usable; CheckEnableResource tells
// that. A second load of the same data id only adds a reference, and its texture id and
// destroyOnRelease are ignored.
int BmEffectManager::LoadResource(uint64_t dataId, uint64_t textureId, int destroyOnRelease) {
    if (!dataId || !textureId)
        return 0;
    if (BmEffectResource* r = findResource(dataId)) {
        ++r->references;
        // Revives a resource whose last reference was released but which has not been freed yet.
        r->released = 0;
        return 1;
    }
    ResourceServer* server = ResourceServer::GetInstance();
    if (!server || !server->EnableResource(dataId))
        return 0;
    // Each successful EnableResource must be matched by a DisableResource: on the failure paths
    // here, otherwise in freeResource.
    if (!server->EnableResource(textureId)) {
        server->DisableResource(dataId);
        return 0;
    }
    BmEffectResource* r = frNew<BmEffectResource>();
    if (!r) {
        server->DisableResource(dataId);
        server->DisableResource(textureId);
        YqPrintWarning("[BmEffectManager] warning: LoadResource (not enough heap) .");
        return 0;
    }
    r->dataId = dataId;
    r->textureId = textureId;
    r->references = 1;
    r->destroyOnRelease = destroyOnRelease;
    r->prev = resourcesTail_;
    if (resourcesTail_)
        resourcesTail_->next = r;
    else
        resources_ = r;
    resourcesTail_ = r;
    // Makes Phase1Begin scan the list again, now that one entry is not ready.
    SetStatus(GetStatus() & ~kAllReady);
    YqPrintf("[BmEffectManager] check: LoadResource [ ID = %d ] is load.",
             static_cast<int>(dataId));
    return 1;
}

// Drops one reference and returns 1 while others remain. After two loads the first release goes
// from 2 to 1 and returns 1; the second reaches 0, sets the released mark and returns 0. The
// resource and its running instances stay until FreeReleasedResources, but no new instances can be
// made from it.
int BmEffectManager::ReleaseResource(uint64_t dataId) {
    BmEffectResource* r = findResource(dataId);
    if (!r || r->released) {
        YqPrintWarning("[BmEffectManager] warning: ReleaseResource [ ID = %d ] is not found.",
                       static_cast<int>(dataId));
        return 0;
    }
    if (--r->references > 0)
        return 1;
    r->released = 1;
    return 0;
}

// 1 once Phase1Begin has loaded the library; 0 while waiting, and 0 with an error for an unknown
// id.
int BmEffectManager::CheckEnableResource(uint64_t dataId) {
    BmEffectResource* r = findResource(dataId);
    if (!r) {
        YqPrintError("[BmEffectManager] error: CheckEnableResource [ ID = %d ] is not found.",
                     static_cast<int>(dataId));
        return 0;
    }
    return r->enabled;
}

// Destroys the instances made from this resource first, because each holds a pointer to the
// library deleted next. The resource itself is freed as well, so r is invalid on return.
void BmEffectManager::freeResource(BmEffectResource* r) {
    for (BmEffectInstance* i = instances_; i;) {
        BmEffectInstance* next = i->next;
        if (i->dataId == r->dataId)
            destroy(i);
        i = next;
    }
    // There is no library when the resource is freed before its files arrived.
    if (r->library) {
        r->library->Unload(r->loadNumber, 0);
        delete r->library;
        r->library = nullptr;
    }
    if (ResourceServer* server = ResourceServer::GetInstance())
        for (uint64_t id : {r->dataId, r->textureId})
            if (id) {
                server->DisableResource(id);
                if (r->destroyOnRelease)
                    server->DestroyResource(id);
            }
    (r->prev ? r->prev->next : resources_) = r->next;
    (r->next ? r->next->prev : resourcesTail_) = r->prev;
    YqPrintf("[BmEffectManager] check: ReleaseResource [ ID = %d ] is release.",
             static_cast<int>(r->dataId));
    frDelete(r);
    // Every instance belongs to a listed resource, so none is left here and numbering can restart.
    // A handle kept beyond this point may be given to a new instance.
    if (!resources_)
        nextHandle_ = 0;
}

void BmEffectManager::FreeReleasedResources() {
    for (BmEffectResource* r = resources_; r;) {
        // Read before freeResource, which frees r.
        BmEffectResource* next = r->next;
        if (r->released)
            freeResource(r);
        r = next;
    }
}

// Polls resources that are still loading and builds their libraries. It starts once Phase4Begin
// has set kStatusReady, and rests while kAllReady is set, until LoadResource clears that bit.
void BmEffectManager::Phase1Begin() {
    if (!(GetStatus() & kStatusReady) || (GetStatus() & kAllReady))
        return;
    ResourceServer* server = ResourceServer::GetInstance();
    if (!server)
        return;
    bool all = true;
    for (BmEffectResource* r = resources_; r; r = r->next) {
        if (r->enabled)
            continue;
        // Both files must be loaded, since the library is built from the data image and then
        // loaded with the texture image. A resource that is not there yet is retried next time
        // without holding up the others.
        if (server->GetResourceStatus(r->dataId) != kRcsvStatusLoaded ||
            (r->textureId && server->GetResourceStatus(r->textureId) != kRcsvStatusLoaded)) {
            all = false;
            continue;
        }
        auto* frda = dynamic_cast<KdContainerFrda*>(server->GetObject(r->dataId));
        auto* frrs = dynamic_cast<KdContainerFrrs*>(server->GetObject(r->textureId));
        if (!frda || !frda->GetImage() || !frrs) {
            all = false;
            continue;
        }
        if (!r->library)
            r->library = new FrLibrary(frda->GetImage(), frda->GetImageSize());
        if (!r->library) {
            all = false;
            continue;
        }
        // The number is kept because freeResource has to pass it to Unload.
        r->loadNumber = r->library->Load(frrs->GetImage(), frrs->GetImageSize(), 0);
        r->enabled = 1;
    }
    if (all)
        SetStatus(GetStatus() | kAllReady);
}

// Steps a counter and skips handles still in use. The counter goes from 0xFFFFFFFE straight to 0,
// because 0xFFFFFFFF is -1, the value for no handle. Zero is a valid handle.
int32_t BmEffectManager::NewHandle() {
    for (;;) {
        const int32_t h = static_cast<int32_t>(nextHandle_);
        nextHandle_ = nextHandle_ + 1 == 0xFFFFFFFFu ? 0 : nextHandle_ + 1;
        if (!Find(h))
            return h;
    }
}

// The tag test turns away plain values, 0 among them, without a search. A match also needs the
// instance to have a weapon object now, so a value stops resolving once the coordinate entity is
// removed.
BmEffectInstance* BmEffectManager::FindStartObject(int32_t value) const {
    if (!(uint32_t(value) & kStartObjectTag))
        return nullptr;
    for (BmEffectInstance* i = instances_; i; i = i->next)
        if (i->startObject == value && i->coordinate && i->coordinate->GetWeaponObject())
            return i;
    return nullptr;
}

// Linear search by handle; null for -1 and for instances already destroyed, which the handle-based
// calls treat as nothing to do.
BmEffectInstance* BmEffectManager::Find(int32_t handle) const {
    if (handle == -1)
        return nullptr;
    for (BmEffectInstance* i = instances_; i; i = i->next)
        if (i->handle == handle)
            return i;
    return nullptr;
}

// Returns the new handle, or -1 when creation is barred, the resource is unknown, released or not
// ready, the number is not in the library, or memory runs out.
int32_t BmEffectManager::CreateEffectByParam(uint64_t dataId, int32_t parameter, int autoRelease,
                                             int start) {
    if (parameter == -2 || (GetStatus() & kNoNewInstances))
        return -1;
    BmEffectResource* r = findResource(dataId);
    if (!r || r->released)
        return -1;
    if (!r->enabled || !r->library) {
        YqPrintf("[BmEffectManager] [ data ID = %d ] this effect resource is not ready.",
                 static_cast<int>(dataId));
        return -1;
    }
    const void* native = r->library->GetNative();
    // The parameter is an effect's number, which need not equal its position; the first position
    // with that number is what gets stored and later passed to Start.
    int32_t index = -1;
    for (uint32_t k = 0; k < FrGetEffectCount(native) && index < 0; ++k)
        if (FrGetEffectNumber(native, k) == static_cast<uint32_t>(parameter))
            index = int32_t(k);
    if (index < 0) {
        YqPrintError(
            "[BmEffectManager] error: CreateEffectByParam [ param = %u ][ ID = %d ] is "
            "not found.",
            static_cast<unsigned>(parameter), static_cast<int>(dataId));
        return -1;
    }
    auto* effect = new FrEffectInstance(frameTime());
    if (!effect) {
        YqPrintError("[BmEffectManager] error: Cannot make effect. ( not enough heap )");
        return -1;
    }
    BmEffectInstance* i = frNew<BmEffectInstance>();
    if (!i) {
        delete effect;
        YqPrintWarning("[BmEffectManager] warning: Cannot make effect (not enough heap) .");
        return -1;
    }
    SvMtxIdentity(&i->matrix);
    i->effect = effect;
    i->library = r->library;
    i->index = index;
    // frNew leaves zero here, which would select screen 0; a negative index means the
    // environment's screen.
    i->screen = -1;
    i->dataId = dataId;
    i->handle = NewHandle();
    // Binding the field's address works because an instance never moves after allocation, and lets
    // the source follow later changes of the coordinate entity.
    i->weaponSource.Bind(&i->coordinate);
    // Neither kPlaying nor kVisible is set, so the effect is not advanced or drawn until Play.
    i->flags = kCreated | (autoRelease ? kAutoRelease : 0);
    // Appended at the tail: updatePass relies on this to leave instances created during a pass for
    // a later one.
    i->prev = instancesTail_;
    if (instancesTail_)
        instancesTail_->next = i;
    else
        instances_ = i;
    instancesTail_ = i;
    if (start)
        Play(i->handle, 0.0f);
    return i->handle;
}

// Unlinks and frees the instance with its coordinate entity and effect; the library belongs to the
// resource and stays.
void BmEffectManager::destroy(BmEffectInstance* i) {
    // A destroy during an update pass must not leave the end marker pointing at freed memory, so
    // it steps back to the previous instance.
    if (passEnd_ == i)
        passEnd_ = i->prev;
    (i->prev ? i->prev->next : instances_) = i->next;
    (i->next ? i->next->prev : instancesTail_) = i->prev;
    delete i->coordinate;
    delete i->effect;
    frDelete(i);
}

// Starts or restarts an instance. The delay may have either sign and is stored as a negative wait:
// 30 becomes -30 and counts up to 0 in updatePass.
void BmEffectManager::Play(int32_t handle, float delay) {
    BmEffectInstance* i = Find(handle);
    if (!i)
        return;
    if (delay > 0.0f)
        delay = -delay;
    i->delay = delay;
    i->flags &= ~(kPlaying | kPaused | kPaused2 | kEnded);
    i->flags |= kPlaying | kVisible | kMatrixUpdate;
    // Play puts the instance back in the first group, so SetGroup has to be called after it.
    i->group = 0;
    SetStatus(GetStatus() | kUpdated);
    // A started effect is only rewound and keeps its first start value. A weapon coordinate entity
    // must therefore be set before the first Play, and cannot be when CreateEffectByParam is asked
    // to start at once.
    if (i->effect->flags & (FrEffectInstance::kStartedFlag | FrEffectInstance::kPlaying)) {
        i->effect->Restart(0.0f);
        return;
    }
    // Built with the weapon object of its coordinate entity: a start value that names this
    // instance, or 0 without one.
    i->startObject = i->coordinate && i->coordinate->GetWeaponObject()
                         ? int32_t(kStartObjectTag | (uint32_t(i->handle) & (kStartObjectTag - 1)))
                         : 0;
    // With a weapon object, handle 5 gives the start value 0x40000005. It is stored before Start
    // so that a hook called from there can already find the instance.
    i->effect->Start(i->library, i->index, i->startObject, nullptr);
}

// Hides the effect at once, live elements included, but keeps the instance for another Play.
// StopEmission is the call that lets the elements play out.
void BmEffectManager::Stop(int32_t handle) {
    if (BmEffectInstance* i = Find(handle)) {
        i->effect->StopEmission(-1);
        i->flags &= ~(kPlaying | kVisible);
    }
}

// Destroys at once without a fade or a positive time, which also keeps the division below away
// from zero. Otherwise updatePass counts the time down, even while the effect is paused, and
// kAutoRelease makes it destroy the instance at the end.
void BmEffectManager::Kill(int32_t handle, int fade, float time, int alpha) {
    BmEffectInstance* i = Find(handle);
    if (!i)
        return;
    if (!fade || !(time > 0.0f)) {
        destroy(i);
        return;
    }
    i->time = time;
    i->remaining = time;
    i->inverse = 1.0f / time;
    i->flags |= kTimedEnd | kAutoRelease | (alpha ? kAlphaFade : 0);
    i->effect->StopEmission(-1);
}

// An unknown handle counts as ended, which covers instances that released themselves. Paused and
// delayed ones count as running; one never played counts as ended.
int BmEffectManager::IsEffectEnd(int32_t handle) {
    BmEffectInstance* i = Find(handle);
    if (!i)
        return 1;
    return ((i->flags & (kPlaying | kPaused | kPaused2)) && !(i->flags & kEnded)) ? 0 : 1;
}

// destroy moves the head of the list on, so the loop ends when the list is empty.
void BmEffectManager::KillAll() {
    while (instances_)
        destroy(instances_);
    passEnd_ = nullptr;
}

void BmEffectManager::SetScreen(int32_t handle, int32_t index) {
    if (BmEffectInstance* i = Find(handle))
        i->screen = index;
}

// Sets the instance's own matrix, which placeNode combines with the followed entity's; null resets
// it to identity.
void BmEffectManager::SetMatrix(int32_t handle, const SvMatrix* matrix) {
    if (BmEffectInstance* i = Find(handle)) {
        if (matrix)
            i->matrix = *matrix;
        else
            SvMtxIdentity(&i->matrix);
    }
}

// Gives the instance's own matrix, not the placed world matrix; out is untouched for an unknown
// handle.
void BmEffectManager::GetMatrix(int32_t handle, SvMatrix* out) {
    if (BmEffectInstance* i = Find(handle))
        *out = i->matrix;
}

int BmEffectManager::SetParameter(int32_t handle, int32_t value) {
    BmEffectInstance* i = Find(handle);
    if (!i)
        return 0;
    i->parameter = value;
    i->effect->SetStartValue(value);
    return 1;
}

float BmEffectManager::GetTime(int32_t handle) {
    BmEffectInstance* i = Find(handle);
    return i ? i->effect->EffectTime() : 0.0f;
}

// The end time from the effect's definition. It can be negative, which PauseUnitEffects takes as
// looping; 0 for an unknown handle.
float BmEffectManager::GetLength(int32_t handle) {
    BmEffectInstance* i = Find(handle);
    const FrEffectDef* d =
        i ? FrGetEffectDef(i->library->GetNative(), uint32_t(i->index)) : nullptr;
    return d ? d->endTime : 0.0f;
}

void BmEffectManager::SetColour(int32_t handle, float r, float g, float b, float a) {
    if (BmEffectInstance* i = Find(handle)) {
        const float rgba[4] = {r, g, b, a};
        i->effect->SetColour(rgba);
    }
}

void BmEffectManager::SetDepthWrite(int32_t handle, int on) {
    if (BmEffectInstance* i = Find(handle))
        i->drawFlags = on ? (i->drawFlags & ~1u) : (i->drawFlags | 1u);
}

// Looked at only when the effect finishes, and kAutoRelease takes precedence over it there.
void BmEffectManager::SetLoop(int32_t handle, int on) {
    if (BmEffectInstance* i = Find(handle))
        i->flags = on ? (i->flags | kLoops) : (i->flags & ~kLoops);
}

// Reduced to 0 or 1 because DrawBegin uses the group as an index into a two-element array.
void BmEffectManager::SetGroup(int32_t handle, int32_t group) {
    if (BmEffectInstance* i = Find(handle))
        i->group = group ? 1 : 0;
}

// Advances one group. The tail at entry is remembered as the end, so instances created while the
// pass runs are left out of it.
void BmEffectManager::updatePass(int32_t group) {
    passEnd_ = instancesTail_;
    const float dt = frameTime();
    BmEffectInstance* i = passEnd_ ? instances_ : nullptr;
    while (i) {
        // Both next and last are taken up front, because the instance may be destroyed further
        // down.
        BmEffectInstance* next = i->next;
        const bool last = i == passEnd_;
        // The first pass takes group 0 only. The second takes group 1, plus any group 0 instance
        // whose kMatrixUpdate is still set, which is one played after the first pass, so that it
        // need not wait a frame.
        if ((group == 0 && i->group == 1) || (!(i->flags & kMatrixUpdate) && i->group != group)) {
            if (last)
                break;
            i = next;
            continue;
        }
        // Placed before the update, so that the effect advances with the entity's current
        // position.
        if ((i->flags & kPlaying) && !(i->flags & (kPaused | kPaused2)) && i->delay >= 0.0f) {
            placeNode(i);
            i->effect->Update(nullptr, nullptr, instanceScreen(i), 0, dt);
            ++updates_[group];
        }
        i->flags &= ~kMatrixUpdate;
        if (!(i->flags & kEnded)) {
            // A waiting instance only counts up. With a step of 1, a delay of -2.5 goes to -1.5,
            // -0.5 and then 0, and the following pass is the first to update the effect.
            if (i->delay < 0.0f) {
                i->delay += dt;
                if (i->delay > 0.0f)
                    i->delay = 0.0f;
            } else {
                bool timeUp = false;
                if (i->flags & kTimedEnd) {
                    i->remaining -= dt;
                    if (i->remaining < 0.0f)
                        i->remaining = 0.0f;
                    timeUp = i->remaining <= 0.0f;
                    if (i->flags & kAlphaFade) {
                        const float* c = i->effect->context.colour;
                        // Only alpha is replaced, by the share of time left: with a time of 20 the
                        // inverse is 0.05, so 5 remaining gives 0.25.
                        const float faded[4] = {c[0], c[1], c[2], i->remaining * i->inverse};
                        i->effect->SetColour(faded);
                    }
                }
                if (i->effect->IsFinished() || timeUp) {
                    // Release comes before looping, so a looping effect killed with a fade goes
                    // away instead of restarting. An instance with neither flag stays in the list
                    // as ended until it is played again or destroyed.
                    if (i->flags & kAutoRelease) {
                        destroy(i);
                    } else if (i->flags & kLoops) {
                        i->delay = 0.0f;
                        i->flags &= ~kEnded;
                        i->flags |= kPlaying | kMatrixUpdate;
                        i->effect->Restart(0.0f);
                    } else {
                        i->flags |= kEnded;
                        i->flags &= ~kPlaying;
                    }
                }
            }
        }
        if (last)
            break;
        i = next;
    }
    passEnd_ = nullptr;
}

// Freezing skips the whole pass, so delays and fade countdowns stand still too.
void BmEffectManager::Phase2Begin() {
    if (!(GetStatus() & kFreezeUpdates))
        updatePass(0);
}

void BmEffectManager::UpdateSecondGroup() {
    if (!(GetStatus() & kFreezeUpdates))
        updatePass(1);
}

void BmEffectManager::SetCoordinateParam(int32_t handle, int32_t value, int32_t index) {
    if (BmEffectInstance* i = Find(handle))
        i->coordinateParam[index & 1] = value;
}

void BmEffectManager::SetNodeFlag(int32_t handle, int32_t flag) {
    if (BmEffectInstance* i = Find(handle))
        i->nodeFlag = flag;
}

// The four numbers are ignored. The instance keeps playing and stays visible until its effect
// reports that it has finished.
void BmEffectManager::StopEmission(int32_t handle, int32_t, int32_t, int32_t, int32_t) {
    if (BmEffectInstance* i = Find(handle))
        i->effect->StopEmission(-1);
}

// Flag 0 draws the effect with the three depth-write switches off, as SetDepthWrite(0).
void BmEffectManager::SetPlainDraw(int32_t handle, int flag) {
    SetDepthWrite(handle, flag);
}

// These bits share the status word with kAllReady and kStatusReady, which steer loading, so pass
// only the bits meant for this call.
void BmEffectManager::SetStateBits(uint32_t bits, int on) {
    SetStatus(on ? (GetStatus() | bits) : (GetStatus() & ~bits));
}

// Closes the frame's count of both update passes; when nothing was updated, the kUpdated bit set
// by Play is dropped.
void BmEffectManager::Phase4Begin() {
    const int32_t total = updates_[0] + updates_[1];
    updates_[0] = updates_[1] = 0;
    if (!total)
        SetStatus(GetStatus() & ~kUpdated);
    // The first call marks the manager ready, which is what lets Phase1Begin start loading.
    if (!phase4Seen_) {
        phase4Seen_ = 1;
        SetStatus(GetStatus() | kStatusReady);
    }
}

// An index the server has no screen for falls back to the environment's; null when there is no
// environment either.
SvScreen* BmEffectManager::instanceScreen(const BmEffectInstance* i) {
    if (i->screen >= 0 && g_pEnvServer)
        if (SvScreen* s = g_pEnvServer->GetScreen(i->screen))
            return s;
    SvEnv* env = SvGetCurrentEnv();
    return env ? env->screen : nullptr;
}

// With draw flag bit 0 (depth writes off) the drawing environment's depth-write attributes
// are cleared for this draw and restored after.
void BmEffectManager::drawNode(BmEffectInstance* i) {
    // The override wins over the instance's own screen. When neither exists, the projection
    // already in the context is kept.
    if (SvScreen* screen = screenOverride_ ? screenOverride_ : instanceScreen(i))
        i->effect->context.projection = screen;
    SvEnv* env = (i->drawFlags & 1u) ? SvGetCurrentEnv() : nullptr;
    SvRenderAttr* attr = env ? SvEnv::GetWritableAttr(env) : nullptr;
    // Reached both when depth writes are left alone and when there is no attribute block to
    // change.
    if (!attr) {
        i->effect->Draw();
        return;
    }
    uint8_t kept[3];
    std::memcpy(kept, attr->depthWrite, sizeof kept);
    std::memset(attr->depthWrite, 0, sizeof kept);
    i->effect->Draw();
    // The draw may have captured the block: restore into the current one.
    if ((attr = SvEnv::GetWritableAttr(env)))
        std::memcpy(attr->depthWrite, kept, sizeof kept);
}

// Paused and ended instances are still drawn; being hidden, stopped or delayed, or following an
// undrawn unit, is what leaves one out.
void BmEffectManager::DrawBegin() {
    if (GetStatus() & kHideDraw)
        return;
    for (BmEffectInstance* i = instances_; i; i = i->next) {
        if (!drawGroup_[i->group] || (i->flags & kHidden) || !(i->flags & kVisible) ||
            i->delay < 0.0f || (i->coordinate && !i->coordinate->IsEntityDrawn()))
            continue;
        // An instance played since the last update pass has not been placed yet, and would
        // otherwise be drawn with an old matrix.
        if (i->flags & kMatrixUpdate) {
            placeNode(i);
            i->flags &= ~kMatrixUpdate;
        }
        drawNode(i);
    }
}

int32_t BmEffectManager::GetInstanceCount() const {
    int32_t n = 0;
    for (BmEffectInstance* i = instances_; i; i = i->next)
        ++n;
    return n;
}

// Includes resources already released but not yet freed.
int32_t BmEffectManager::GetResourceCount() const {
    int32_t n = 0;
    for (BmEffectResource* r = resources_; r; r = r->next)
        ++n;
    return n;
}

// The node's world matrix: the instance's own, placed by the entity it is attached to, on the
// followed node (its rotation too when asked).
void BmEffectManager::placeNode(BmEffectInstance* i) {
    SvMatrix m = i->matrix;
    BmCoordinateEntity* c = i->coordinate;
    KdEntity* e = c ? c->GetEntity() : nullptr;
    if (e) {
        SvMatrix place;
        // Without kFollows, or when the node does not exist, the entity's own matrix is used
        // instead.
        if ((i->flags & kFollows) && c->GetNodeWorldMatrix(&place, c->GetNode(0))) {
            if (i->flags & kFollowRotation) {
                SvMtxMultiply(&m, &i->matrix, &place);
            } else {
                // Only the node's position is added, so the instance keeps its own rotation: an
                // offset of (0, 2, 0) on a node at (10, 0, 5) ends up at (10, 2, 5).
                SvVector t;
                SvMtxGetTranslation(&t, &place);
                m = i->matrix;
                m.m[3][0] += t.x;
                m.m[3][1] += t.y;
                m.m[3][2] += t.z;
            }
        } else {
            SvMtxMultiply(&m, &i->matrix, e->GetMatrix());
        }
    }
    i->effect->SetMatrix(m);
}

// Replaces the followed entity; a null entity just detaches and returns 1. The entity is held by
// plain pointer and read on each placement, so DetachUnit or this call must drop it before it is
// destroyed.
int BmEffectManager::SetCoordinateEntity(int32_t handle, KdEntity* entity, int32_t mode,
                                         int32_t node) {
    BmEffectInstance* i = Find(handle);
    if (!i)
        return 0;
    delete i->coordinate;
    i->coordinate = nullptr;
    // Following a node is switched off here, so SetFollowNode has to come after this call; until
    // then the entity's own matrix places the effect.
    i->flags &= ~kFollows;
    if (!entity)
        return 1;
    i->coordinate = new BmCoordinateEntity(entity, mode, node);
    if (!i->coordinate) {
        YqPrintWarning("[BmEffectManager] warning: _SetCoordinateEntity (not enough heap) .");
        return 0;
    }
    return 1;
}

// Only the lowest bit of index is used, giving slot 0 or 1; placeNode follows slot 0.
void BmEffectManager::SetCoordinateNode(int32_t handle, int32_t node, int32_t index) {
    BmEffectInstance* i = Find(handle);
    if (i && i->coordinate)
        i->coordinate->SetNode(index, node);
}

// Node -1 ends following and returns to the entity's own matrix. Without a coordinate entity the
// flags are set but the node number is not kept.
void BmEffectManager::SetFollowNode(int32_t handle, int32_t node, int withRotation) {
    BmEffectInstance* i = Find(handle);
    if (!i)
        return;
    i->flags &= ~(kFollows | kFollowRotation);
    if (node == -1)
        return;
    if (i->coordinate)
        i->coordinate->SetNode(0, node);
    i->flags |= kFollows | (withRotation ? kFollowRotation : 0);
}

// Pauses the unit's endless effects and lets the others play out. A hide of 2 also hides them, 1
// shows them again, and other values leave visibility alone.
void BmEffectManager::PauseUnitEffects(KdEntity* unit, int hide) {
    for (BmEffectInstance* i = instances_; i; i = i->next) {
        if (!i->coordinate || i->coordinate->GetEntity() != unit)
            continue;
        const FrEffectDef* d = FrGetEffectDef(i->library->GetNative(), uint32_t(i->index));
        // An effect is endless when its loop flag is set or its definition has a negative end
        // time.
        if (!(i->flags & kLoops) && !(d && d->endTime < 0.0f))
            continue;
        i->flags |= kPaused2;
        if (hide == 2)
            i->flags |= kHidden;
        else if (hide == 1)
            i->flags &= ~kHidden;
    }
}

// Clears kPaused2 and kHidden but not kPaused, so a pause held by that other bit stays in force.
void BmEffectManager::ResumeUnitEffects(KdEntity* unit) {
    for (BmEffectInstance* i = instances_; i; i = i->next)
        if (i->coordinate && i->coordinate->GetEntity() == unit)
            i->flags &= ~(kPaused2 | kHidden);
}

// Lets go of the unit without ending its effects. They carry on in place, and later calls for this
// unit no longer reach them.
void BmEffectManager::DetachUnit(KdEntity* unit) {
    for (BmEffectInstance* i = instances_; i; i = i->next) {
        if (!i->coordinate || i->coordinate->GetEntity() != unit)
            continue;
        // The effect's current world matrix becomes the instance's own, because placeNode uses
        // that alone once the coordinate entity is gone; the effect would otherwise jump to its
        // local offset.
        i->matrix = i->effect->context.world;
        delete i->coordinate;
        i->coordinate = nullptr;
        i->flags &= ~(kFollows | kFollowRotation);
    }
}
