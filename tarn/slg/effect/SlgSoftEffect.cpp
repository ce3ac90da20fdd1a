/*
 * Provides the shared pieces of the soft effects and the list that runs them. Helpers create and
 * lock vertex buffers, fade colours, build billboard quads and start elements at intervals;
 * SlgSoftEffect holds the elements and spawners that a concrete effect fills in.
 * SlgGeneralEffectList makes effects by kind, owns them and hands out handles. Its Update removes
 * those that have ended, and its Draw lets every visible effect draw itself and add quads to six
 * shared lists, which are then submitted together. Quads reach the lists only between the lock and
 * the unlock in that Draw.
 */
#include "tarn/slg/effect/SlgSoftEffect.h"

#include <cmath>
#include <new>

#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/framework/BmEffectManager.h"
#include "tarn/slg/effect/SlgEffectHooks.h"
#include "tarn/slg/effect/SlgGeneralEffectKinds.h"
#include "tarn/slg/effect/SlgSoftEffectSystem.h"
#include "tarn/sv/SvSynchBuffer.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvImmediate.h"

namespace {

SlgGeneralEffectMaker g_maker = &SlgMakeGeneralEffect;

// For these kinds SlgGeneralEffectList::Create revives the effect an owner already has instead of
// adding a second one.
bool reusable(int32_t kind) {
    return kind == 2 || kind == 4 || kind == 30 || kind == 32 || kind == 58 || kind == 49;
}

}  // namespace

// ---- Vertex buffers, quad lists, fades, basis, spawners ----

void SlgWriteUnitQuad(SlgQuadVertex* q, const SlgElementState& s) {
    // The corners run top left, top right, bottom left, bottom right, the same order as in
    // SlgEmitQuad. The quad is one unit wide around the origin, so a matrix has to size and place
    // it; q needs room for four vertices.
    q[0] = {s.umin, s.vmin, s.colour, -0.5f, 0.5f, 0.0f};
    q[1] = {s.umax, s.vmin, s.colour, 0.5f, 0.5f, 0.0f};
    q[2] = {s.umin, s.vmax, s.colour, -0.5f, -0.5f, 0.0f};
    q[3] = {s.umax, s.vmax, s.colour, 0.5f, -0.5f, 0.0f};
}

// An object with a manager is handed back through Release, and one without is deleted directly.
// Null is accepted, because deleting a null pointer does nothing.
void SlgReleaseObject(SvObject* object) {
    if (object && object->manager)
        object->Release();
    else
        delete object;
}

SvVertexBuffer* SlgMakeVertexBuffer(uint32_t vertices) {
    // The stride of 24 bytes must match SlgQuadVertex: u and v, the colour word, then x, y and z.
    auto* b = new (std::nothrow) SvVertexBuffer(vertices, 24, 1);
    // A buffer object can exist and still be unusable, so it is given up here and callers need to
    // test for null alone.
    if (b && (b->IsFailed() || !b->record)) {
        SlgReleaseObject(b);
        b = nullptr;
    }
    return b;
}

SlgQuadVertex* SlgLockVertices(SvVertexBuffer* buffer) {
    return buffer ? static_cast<SlgQuadVertex*>(SvSynchBufferLock(buffer->record, 2)) : nullptr;
}

void SlgUnlockVertices(SvVertexBuffer* buffer) {
    if (buffer)
        SvSynchBufferUnlock(buffer->record);
}

void SlgQuadList::AddVertex(const SvVector& p, uint32_t colour, float u, float v) {
    // Vertices that do not fit, or that go to a list whose buffer was not locked, are dropped.
    if (!vertices || count >= capacity)
        return;
    vertices[count++] = {u, v, colour, p.x, p.y, p.z};
}

void SlgColorFade::SetStart(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    start[0] = r;
    start[1] = g;
    start[2] = b;
    start[3] = a;
}

void SlgColorFade::SetEnd(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    end[0] = r;
    end[1] = g;
    end[2] = b;
    end[3] = a;
}

// Must run after the start, end or duration changes, since Evaluate uses the stored rates. A
// duration of 0 or less gives rate 0 and avoids the division.
void SlgColorFade::Prepare() {
    for (int c = 0; c < 4; ++c)
        rate[c] = (start[c] == end[c] || duration <= 0.0f)
                      ? 0.0f
                      : (float(end[c]) - float(start[c])) / duration;
}

// While running, each channel moves linearly and takes the end value once time reaches the
// duration: from 0 to 200 over 2 seconds the rate is 100, so time 0.5 gives 50. Channel 0 lands in
// the lowest byte.
uint32_t SlgColorFade::Evaluate(int running, float time) const {
    const bool formula = running ? time < duration : (time > duration && duration > -0.1f);
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        uint32_t byte = end[c];
        if (formula && start[c] != end[c])
            byte = uint32_t(int32_t(float(start[c]) + rate[c] * time)) & 0xFFu;
        else if (formula)
            byte = start[c];
        out |= byte << (8 * c);
    }
    return out;
}

void SlgEmitQuad(SlgQuadList* list, const SvVector& centre, const SvMatrix& basis, float halfWidth,
                 float halfHeight, const SvVector& offset, uint32_t colour) {
    // Room is checked for the whole quad, so a nearly full list never receives part of one and the
    // groups of four stay aligned.
    if (!list->HasRoom(4))
        return;
    const float* r = basis.m[0];
    const float* u = basis.m[1];
    const float su[4] = {-1.0f, 1.0f, -1.0f, 1.0f};
    const float sv[4] = {1.0f, 1.0f, -1.0f, -1.0f};
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int k = 0; k < 4; ++k) {
        const float a = su[k] * halfWidth;
        const float b = sv[k] * halfHeight;
        const SvVector p = {centre.x + offset.x + a * r[0] + b * u[0],
                            centre.y + offset.y + a * r[1] + b * u[1],
                            centre.z + offset.z + a * r[2] + b * u[2], 1.0f};
        list->AddVertex(p, colour, uv[k][0], uv[k][1]);
    }
}

// The rows become side, up and direction, with no translation. Only side is normalised, so the
// caller passes unit vectors, and up must not be parallel to direction or the cross product is
// zero. up is copied as given and is not made perpendicular to direction.
void SlgMakeBasis(const SvVector* direction, const SvVector* up, SvMatrix* out) {
    SvMtxIdentity(out);
    SvVector side;
    SvVec3Cross(&side, up, direction);
    SvVec3Normalize(&side, nullptr);
    for (int i = 0; i < 3; ++i) {
        const float* row = i == 0 ? &side.x : i == 1 ? &up->x : &direction->x;
        out->m[i][0] = row[0];
        out->m[i][1] = row[1];
        out->m[i][2] = row[2];
        out->m[i][3] = 0.0f;
    }
}

SlgEffectSpawner::SlgEffectSpawner(uint8_t count, float interval) {
    if (count == 0)
        return;
    // The array starts with null entries and holds borrowed pointers: the destructor frees the
    // array, not the elements.
    elements_ = new (std::nothrow) SlgElementActive*[count]();
    if (!elements_)
        return;
    count_ = count;
    interval_ = interval;
    // Starting with a full interval makes the first Tick with a positive step fire without
    // waiting.
    timer_ = interval;
    running_ = 1;
}

SlgEffectSpawner::~SlgEffectSpawner() {
    delete[] elements_;
}

void SlgEffectSpawner::SetElement(int i, SlgElementActive* element) {
    if (i >= 0 && i < count_)
        elements_[i] = element;
}

void SlgEffectSpawner::Tick(float dt) {
    if (!running_)
        return;
    timer_ += dt;
    if (timer_ <= interval_)
        return;
    // The surplus is kept, so the average rate holds: with interval 0.5, a first step of 0.1
    // leaves 0.1. The interval is used up even if no element is idle.
    timer_ -= interval_;
    for (int i = 0; i < count_; ++i)
        if (elements_[i] && !elements_[i]->active) {
            elements_[i]->active = 1;
            elements_[i]->age = 0.0f;
            // One element at most starts per call; after a long step the rest of the time is left
            // for the following calls.
            return;
        }
}

// ---- The base of the general effects ----

SlgSoftEffect::SlgSoftEffect() {
    SvMtxIdentity(&matrix);
}

SlgSoftEffect::~SlgSoftEffect() {
    // The component chains belong to the elements and are freed first, while the array that points
    // to them still exists.
    for (int32_t i = 0; elements && i < elementCount; ++i)
        if (elements[i].components)
            SlgComponentNode::Free(elements[i].components);
    delete[] elements;
    if (spawners) {
        for (int32_t i = 0; i < spawnerCount; ++i)
            delete spawners[i];
        delete[] spawners;
    }
}

void SlgSoftEffect::UpdateElements(float dt) {
    for (int32_t i = 0; elements && i < elementCount; ++i) {
        SlgSoftElement& e = elements[i];
        if (!e.state.active || !e.components)
            continue;
        SlgElementState& s = e.transform;
        s.active = 1;
        s.age = e.state.age;
        // Starting again from base each step keeps the components' changes to the matrix from
        // piling up over the frames.
        s.matrix = s.base;
        s.components = e.components;
        SlgComponentNode::ApplyAll(e.components, &s, dt);
    }
}

// Replaces the elements and their components, so earlier pointers into the array become invalid.
// Returns 0 only when the allocation fails, and elementCount is then 0; asking for none succeeds.
int SlgSoftEffect::AllocElements(int32_t n) {
    for (int32_t i = 0; elements && i < elementCount; ++i)
        if (elements[i].components)
            SlgComponentNode::Free(elements[i].components);
    delete[] elements;
    elements = n > 0 ? new (std::nothrow) SlgSoftElement[size_t(n)]() : nullptr;
    elementCount = elements ? n : 0;
    for (int32_t i = 0; i < elementCount; ++i)
        elements[i].transform.Init();
    return elements || n <= 0 ? 1 : 0;
}

// The list removes an effect whose Update returns 0, so a kind that should live longer has to
// override this.
int SlgSoftEffect::Update(float) {
    return 0;
}

void SlgSoftEffect::SetResources(SvObject* t, SvModel* m) {
    texture = t;
    model = m;
}

void SlgSoftEffect::Reset(uint8_t mode) {
    // The bits are added to those already set; none are cleared.
    stateFlags |= mode;
    age = 0.0f;
}

// Answers 0 when there is no owner, the hooks are not installed or the unit is not found, so such
// an effect does not count as held.
int SlgSoftEffect::IsHeldByOwner(int32_t, int32_t) {
    const SlgEffectUnitHooks& units = SlgGetEffectUnitHooks();
    if (owner == -1 || !units.findUnit)
        return 0;
    KdEntity* unit = units.findUnit(owner);
    return unit && units.hidesEffects ? units.hidesEffects(unit) : 0;
}

void SlgSoftEffect::SetPosition(const SvVector* v) {
    position = {v->x, v->y, v->z, 1.0f};
}

void SlgSoftEffect::BuildQuads(SlgQuadList* lists, const SvVector* eye, const SvVector* up) {
    SvVector toEye;
    SvVec3Diff(&toEye, eye, &position);
    toEye.w = 0.0f;
    SvVec3Normalize(&toEye, nullptr);
    SvMatrix basis;
    // One basis serves all elements: it faces the eye from the effect's position, and roll then
    // turns it.
    SlgMakeBasis(&toEye, up, &basis);
    SvMtxRotateZ(&basis, &basis, roll);
    for (int32_t i = 0; i < elementCount; ++i) {
        const SlgSoftElement& e = elements[i];
        // An element with a list number outside the range, such as -1, adds no quad.
        if (e.list < 0 || e.list >= kQuadLists)
            continue;
        // Moves the quad along the line to the eye, so a positive offset of 2 brings it 2 units
        // nearer. Offsets within 0.001 count as none.
        const bool moves = e.depthOffset < -0.001f || e.depthOffset > 0.001f;
        const float o = moves ? e.depthOffset : 0.0f;
        SlgEmitQuad(&lists[e.list], position, basis, e.halfWidth, e.halfHeight,
                    {toEye.x * o, toEye.y * o, toEye.z * o, 0.0f}, e.colour);
    }
}

// ---- The general effect list ----

void SlgGeneralEffectList::SetMaker(SlgGeneralEffectMaker maker) {
    // Null restores the default maker, so g_maker can be called without a test.
    g_maker = maker ? maker : &SlgMakeGeneralEffect;
}

SlgGeneralEffectList::SlgGeneralEffectList() {
    // Each list in a double-buffered vertex buffer of its own; a list whose buffer could not be
    // made takes no quads.
    for (int i = 0; i < SlgSoftEffect::kQuadLists; ++i) {
        lists_[i].capacity = kCapacities[i];
        buffers_[i] = SlgMakeVertexBuffer(uint32_t(kCapacities[i]));
    }
}

SlgGeneralEffectList::~SlgGeneralEffectList() {
    Clear();
    for (SvVertexBuffer*& b : buffers_) {
        SlgReleaseObject(b);
        b = nullptr;
    }
}

// Returns -1 on failure. For a reusable kind the owner's existing effect is resumed and its old
// handle returned, so two calls can yield the same handle.
int32_t SlgGeneralEffectList::Create(int32_t kind, int32_t owner) {
    SlgDesignedEffects& designed = SlgGetDesignedEffects();
    if (!designed.Exists())
        return -1;
    if (reusable(kind))
        for (Entry* e = head_; e; e = e->next)
            if (e->kind == kind && e->effect->owner == owner) {
                e->effect->Resume();
                // Clearing the flags also drops kFinished, so an effect that has ended but is not
                // yet removed survives the next Update's check.
                e->effect->stateFlags = 0;
                return e->handle;
            }
    SlgSoftEffect* effect = g_maker(kind, owner);
    if (!effect)
        return -1;
    void* p = FrAlloc(sizeof(Entry));
    if (!p) {
        // No entry owns the effect yet, so it has to be deleted here.
        delete effect;
        return -1;
    }
    effect->owner = owner;
    const int32_t handle = designed.NewHandle();
    // The effect keeps the pointers bound at this moment; a later BindResources does not reach
    // effects that already exist.
    effect->SetResources(texture_, model_);
    head_ = new (p) Entry{handle, kind, effect, head_};
    return handle;
}

// prev must be the entry just before e, or null when e is the head; otherwise the unlinking would
// cut the list in the wrong place.
void SlgGeneralEffectList::remove(Entry* e, Entry* prev) {
    (prev ? prev->next : head_) = e->next;
    delete e->effect;
    FrFree(e);
}

void SlgGeneralEffectList::Update(float dt) {
    Entry* prev = nullptr;
    for (Entry* e = head_; e;) {
        Entry* next = e->next;
        // The flag is tested first, so a finished effect is removed without another Update. next
        // was read beforehand because remove frees the entry.
        if ((e->effect->stateFlags & SlgSoftEffect::kFinished) || !e->effect->Update(dt))
            remove(e, prev);
        else
            prev = e;
        e = next;
    }
}

void SlgGeneralEffectList::Draw() {
    SvVector eye, up;
    SlgEffectEyeAndUp(&eye, &up);
    for (int i = 0; i < SlgSoftEffect::kQuadLists; ++i) {
        // The lists are refilled from empty every frame. A failed lock leaves vertices null, and
        // that list stays empty.
        lists_[i].count = 0;
        lists_[i].vertices = SlgLockVertices(buffers_[i]);
    }
    for (Entry* e = head_; e; e = e->next) {
        if (e->effect->stateFlags & SlgSoftEffect::kHidden)
            continue;
        // Models and each effect's own drawing are issued here, ahead of the shared quads, which
        // are submitted after the loop.
        e->effect->DrawModel();
        e->effect->Draw();
        e->effect->BuildQuads(lists_, &eye, &up);
    }
    // Unlocking comes before the batch, which reads these buffers, and before the early return, so
    // they are released even if Begin fails.
    for (int i = 0; i < SlgSoftEffect::kQuadLists; ++i)
        SlgUnlockVertices(buffers_[i]);
    SlgQuadBatch& batch = SlgGetQuadBatch();
    if (!batch.Begin(1))
        return;
    // Blend and texture entry of lists 0..4; list 5 keeps what was set before it.
    static constexpr int32_t kBlend[SlgSoftEffect::kQuadLists] = {3, 4, 4, 4, 4, -1};
    static constexpr int32_t kEntry[SlgSoftEffect::kQuadLists] = {11, 2, 13, 9, 14, -1};
    // The lists go out in index order whatever order the effects were in, and empty ones are
    // skipped.
    for (int i = 0; i < SlgSoftEffect::kQuadLists; ++i)
        if (lists_[i].count > 0)
            batch.DrawList(buffers_[i], lists_[i].count, kBlend[i], texture_, kEntry[i]);
    batch.End();
}

int SlgGeneralEffectList::Stop(int32_t handle) {
    Entry* prev = nullptr;
    for (Entry* e = head_; e; prev = e, e = e->next)
        if (e->handle == handle) {
            // A nonzero answer means the effect is still ending and stays listed until Update
            // removes it; zero removes it now. The caller gets 1 in both cases.
            if (!e->effect->RequestStop())
                remove(e, prev);
            return 1;
        }
    return 0;
}

// The list keeps ownership, so the pointer is valid only until the effect is removed.
SlgSoftEffect* SlgGeneralEffectList::Find(int32_t handle) const {
    for (Entry* e = head_; e; e = e->next)
        if (e->handle == handle)
            return e->effect;
    return nullptr;
}

int SlgGeneralEffectList::SetPosition(int32_t handle, const SvVector* v) {
    SlgSoftEffect* effect = v ? Find(handle) : nullptr;
    if (!effect)
        return 0;
    effect->SetPosition(v);
    return 1;
}

int SlgGeneralEffectList::Contains(int32_t handle) const {
    // -1 is what Create returns on failure, so a failed handle can be passed in and counts as
    // absent.
    return handle != -1 && Find(handle) ? 1 : 0;
}

int SlgGeneralEffectList::Count() const {
    return SlgCountLinked(head_);
}

void SlgGeneralEffectList::Clear() {
    while (head_)
        remove(head_, nullptr);
}

void SlgGeneralEffectList::BindResources(KdContainer* data) {
    // Null data unbinds both. Draw passes this texture with the shared quads, so a change affects
    // the quads of existing effects too.
    texture_ = data ? SlgSoftEffectTexture(data) : nullptr;
    model_ = data ? SlgSoftEffectModel(data, 5) : nullptr;
}
