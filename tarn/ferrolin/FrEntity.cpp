/*
 * Runs one entity of an effect from its start delay to its end. Update starts the entity, works
 * out its base matrix, culls, spawns what is due and passes matrices down the element trees.
 * Advance does nothing before that start; it moves the elements and clocks, deletes finished
 * elements and ends the entity at its lifetime. Draw uses the cull flags left by the last Update,
 * and draws kind-8 elements last, sorted through a list. The block shared with the elements
 * carries the clock and base matrix. Once teardown has run, a null roots_ and kFrFinished turn
 * later calls into no-ops.
 */
#include "tarn/ferrolin/FrEntity.h"

#include <cstring>

#include "tarn/ferrolin/FrLibrary.h"
#include "tarn/ferrolin/FrModelHolder.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/object/SvSpriteRun.h"
#include "tarn/sv/system/SvGraphicsState.h"
#include "tarn/sv/texture/SvTexture.h"

namespace {

// Translation sits in row 3, so spawnCount and cull read a position from m[3][0] to m[3][2].
const SvMatrix kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
FrStartObjectFn g_startObject = nullptr;
FrStartMotionSourceFn g_startMotionSource = nullptr;

// Room for at least one item is requested even when n is 0, so an entity definition without
// elements is not mistaken for a failed allocation. The zero fill matters: null roots and cleared
// started flags mean that nothing has spawned yet.
template <class T>
T* allocArray(uint32_t n) {
    auto* p = static_cast<T*>(FrAlloc(uint32_t(sizeof(T) * (n ? n : 1)), 0));
    if (p)
        std::memset(p, 0, sizeof(T) * (n ? n : 1));
    return p;
}

}  // namespace

// The hook is read on every Update of an entity with attach mode 1, so a change also affects
// entities that already exist.
void FrSetStartObjectHook(FrStartObjectFn fn) {
    g_startObject = fn;
}

// The constructor alone asks this hook, so it has to be set before an entity is made; existing
// entities keep the source they have.
void FrSetStartMotionSourceHook(FrStartMotionSourceFn fn) {
    g_startMotionSource = fn;
}

// Builds the shared block and the per-definition arrays. Without a definition or context, or when
// an allocation fails, the entity still exists but carries kFrBroken, which Advance, Update and
// Draw test before they touch either pointer. The destructor then frees whatever was allocated.
FrEntity::FrEntity(FrEffectContext* c, const FrEntityDef* d, FrEntity** slots,
                   const SvMatrix* placement)
    : placement_(placement ? *placement : kIdentity),
      block_{},
      bit11Clear_(d && !(d->flags & 0x800) ? 1 : 0),
      context_(c),
      library_(c ? c->library : nullptr),
      def_(d),
      slots_(slots) {
    FrCountLive(FrLive::Entity, 1);
    block_.base = kIdentity;
    block_.def = d;
    block_.entity = this;
    block_.motionSource = nullptr;
    if (placement)
        entityFlags_ |= kHasPlacement;
    if (!d || !c) {
        flags |= kFrBroken;
        return;
    }
    block_.word52 = d->word52;
    block_.flagBit2 = (d->flags >> 2) & 1;
    block_.flagBit9 = (d->flags >> 9) & 1;
    block_.startValue = c->startValue;
    block_.startAux = c->startAux;
    // A start value of 0 means there is none, so the hook is not asked.
    if (c->startValue && g_startMotionSource)
        block_.motionSource = g_startMotionSource(c->startValue);
    n_ = d->elementCount;
    roots_ = allocArray<FrElement*>(n_);
    elementClocks_ = allocArray<float>(n_);
    accumulators_ = allocArray<float>(n_);
    started_ = allocArray<uint32_t>(n_);
    layerSlots_ = allocArray<LayerSlot>(n_);
    if (!roots_ || !elementClocks_ || !accumulators_ || !started_ || !layerSlots_) {
        flags |= kFrBroken;
        return;
    }
    // An id of -1 marks a slot without a layer selection. Left at zero, the slot would look like a
    // selection for element id 0.
    for (uint32_t i = 0; i < n_; ++i)
        layerSlots_[i].elementId = -1;
}

FrEntity::~FrEntity() {
    teardown();
    FrCountLive(FrLive::Entity, -1);
}

int FrEntity::IsModeActive() {
    return def_ && (def_->flags & 0x400) && FrGetMode() == 1 ? 1 : 0;
}

const FrElementDef* FrEntity::elementDef(uint32_t i) const {
    return i < n_ ? FrPtrAt<const FrElementDef>(def_->elements, i) : nullptr;
}

// Finds the first scratch record that names this entity's group and the given element. With
// several matches the earliest in the list wins, both for spawning and for the matrix in
// updateTree.
const FrScratchRecord* FrEntity::request(int32_t elementId) const {
    for (const FrScratchRecord* r = context_->scratch; r; r = r->next)
        if (r->groupId == def_->groupId && r->elementId == elementId)
            return r;
    return nullptr;
}

// Decides whether definition i spawns now. The caller supplies the clock and the repeat state: the
// entity's own for roots, the parent element's for children. That lets every parent element run
// its own repeat schedule.
bool FrEntity::spawnTest(uint32_t i, float clock, float& accumulator, uint32_t& started) {
    const FrElementDef* d = elementDef(i);
    if (!d)
        return false;
    // Request-driven definitions ignore start time, interval and emission state: they spawn on
    // each pass that finds a matching record.
    if (d->flags & 0x2000) {
        if (!request(d->elementId))
            return false;
        started = 1;
        return true;
    }
    if (clock < d->start)
        return false;
    // The first spawn after the start time needs neither an elapsed interval nor kEmitting, so
    // stopping emission early does not suppress it.
    if (!started) {
        started = 1;
        return true;
    }
    if (!(d->repeatInterval > 0.0f) || accumulator < d->repeatInterval)
        return false;
    // The interval is paid before the emission test, so stopped emission still uses up intervals
    // instead of saving them for a later burst. One call takes one interval: with an interval of
    // 5, an accumulator of 12 drops to 7 and the next pass can spawn again.
    accumulator -= d->repeatInterval;
    if (!(entityFlags_ & kEmitting))
        return false;
    // A negative duration means no limit. With start 10 and duration 30, a repeat at clock 39
    // passes (30 > 29) and one at clock 40 does not.
    if (d->repeatDuration >= 0.0f && !(d->repeatDuration > clock - d->start))
        return false;
    return SvRandFloat(1.0f) < d->chance;
}

// Picks how many elements one spawn makes; 0 is a normal result. The near values apply below
// nearDistance, the far values from farDistance on, and a linear blend in between. A negative
// distance in the definition, or a missing camera, turns the blend off.
int32_t FrEntity::spawnCount(const FrElementDef* d) {
    float chance = d->chance;
    float count = float(d->count);
    float range = float(d->countRange);
    if (d->nearDistance >= 0.0f && d->farDistance >= 0.0f && context_->camera) {
        SvVector eye;
        context_->camera->GetPosition(&eye);
        const float dx = block_.base.m[3][0] - eye.x, dy = block_.base.m[3][1] - eye.y,
                    dz = block_.base.m[3][2] - eye.z;
        // This is the squared distance, so nearDistance and farDistance are compared as squared
        // values too.
        const float dist = dx * dx + dy * dy + dz * dz;
        if (dist >= d->farDistance) {
            chance = d->farChance;
            count = float(d->farCount);
            range = float(d->farCountRange);
        } else if (dist >= d->nearDistance && d->farDistance > d->nearDistance) {
            // The branch condition keeps the divisor above zero. With near 100, far 400 and dist
            // 250, t is 0.5, and a count of 10 with a far count of 4 becomes 7.
            const float t = (dist - d->nearDistance) / (d->farDistance - d->nearDistance);
            chance += (d->farChance - chance) * t;
            count += (float(d->farCount) - count) * t;
            range += (float(d->farCountRange) - range) * t;
        }
    }
    if (SvRandFloat(100.0f) > chance)
        return 0;
    // The blended count loses its fraction here, so 7.9 gives 7 before the random part is added.
    int32_t n = int32_t(count);
    if (range >= 0.0f)
        n += int32_t(SvRandInt(uint32_t(range) + 1));
    return n < 0 ? 0 : n;
}

// Makes one burst of definition i and appends it to chain, which is either a root chain or the
// child chain of parent.
void FrEntity::spawn(uint32_t i, FrElement* parent, FrElement** chain) {
    const FrElementDef* d = elementDef(i);
    if (!d)
        return;
    // The callback runs before the count is drawn, so it is also told of bursts that end up with
    // no elements.
    if ((d->flags & 0x1) && context_->callback)
        context_->callback(2, d->notifyA, d->notifyB, block_.clock, 0.0f);
    const int32_t count = spawnCount(d);
    LayerSlot& slot = layerSlots_[i];
    for (int32_t k = 0; k < count; ++k) {
        // An element whose resources are not all loaded is skipped, unless the slot supplies an
        // object of its own.
        if (!slot.object && !FrCheckElementResources(library_, d))
            continue;
        const FrSpawnInfo info{uint16_t(count),    uint16_t(k),        int32_t(i),
                               slot.spawnBytes[0], slot.spawnBytes[1], slot.object};
        auto* e = new FrElement(context_, &block_, d, info);
        if (!e)
            return;
        e->parent = parent;
        // New elements go to the tail, so the head stays the oldest one. Model, Advance and the
        // attachment code below all read the head of a root chain.
        FrElement** tail = chain;
        FrElement* before = nullptr;
        while (*tail) {
            before = *tail;
            tail = &(*tail)->nextSibling;
        }
        *tail = e;
        e->prev = before;
        // A layer chosen earlier through SelectLayer also reaches elements spawned later; -1 is
        // passed when none was chosen for this id.
        e->SetLayer(slot.elementId == d->elementId ? slot.layerId : -1);
        if (d->kind == 8) {
            // The count covers kind-8 elements at every depth and sizes the draw list, so each
            // place that creates or deletes one must change it and mark the list dirty.
            ++kind8Count_;
            drawListDirty_ = 1;
        }
        if (d->flags & 0x200) {
            // In hierarchy mode the target is the nearest ancestor with the wanted spawn number;
            // in flat mode it is the head of another root chain. It stays null when no such
            // element exists, and the new element then follows its usual matrix.
            FrElement* target = nullptr;
            if (def_->flags & 0x100) {
                for (FrElement* a = parent; a && !target; a = a->parent)
                    if (a->block.spawnNumber == uint16_t(d->attachSpawn))
                        target = a;
            } else if (d->attachSpawn >= 0 && uint32_t(d->attachSpawn) < n_)
                target = roots_[d->attachSpawn];
            // A model under a model: the target's holder takes the new model object and draws
            // it; other kinds follow the target's matrix.
            FrModelHolder* into = target ? target->ModelHolder() : nullptr;
            FrModelHolder* mine = e->ModelHolder();
            if (!(into && mine && mine->GetInstance() && into->AttachChild(mine->GetInstance())))
                e->attachTarget = target;
        }
    }
}

void FrEntity::spawnUnder(uint32_t i, FrElement* parent) {
    // Definition i spawns under every element of definition i - 1, depth first.
    for (FrElement* e = parent; e; e = e->nextSibling) {
        // The started flag lives in the parent's passFlags, and is copied out and back because
        // spawnTest works on a plain integer.
        uint32_t started = (e->passFlags & FrElement::kRepeatStarted) ? 1 : 0;
        if (spawnTest(i, e->clock, e->repeatAccumulator, started))
            spawn(i, e, &e->firstChild);
        if (started)
            e->passFlags |= FrElement::kRepeatStarted;
        // Children made just above are visited in this same pass, so several levels can appear in
        // one Update. The depth is bounded by n_, as each level uses the next definition.
        if (i + 1 < n_ && e->firstChild)
            spawnUnder(i + 1, e->firstChild);
    }
}

// Flag 0x100 selects hierarchy mode, where definition 0 alone fills a root chain. Otherwise each
// definition has its own root chain and runs on the entity's clock.
void FrEntity::spawnPass() {
    if (def_->flags & 0x100) {
        if (n_ == 0)
            return;
        if (spawnTest(0, block_.clock, accumulators_[0], started_[0]))
            spawn(0, nullptr, &roots_[0]);
        if (n_ > 1 && roots_[0])
            spawnUnder(1, roots_[0]);
        return;
    }
    for (uint32_t i = 0; i < n_; ++i)
        if (spawnTest(i, block_.clock, accumulators_[i], started_[i]))
            spawn(i, nullptr, &roots_[i]);
}

void FrEntity::advanceTree(FrElement* e) {
    for (; e; e = e->nextSibling) {
        e->Advance();
        advanceTree(e->firstChild);
    }
}

// Deletes a whole chain with everything below it, children before their parent. The next pointer
// is read first because e is gone after the delete.
void FrEntity::destroyTree(FrElement* e) {
    while (e) {
        FrElement* next = e->nextSibling;
        destroyTree(e->firstChild);
        e->firstChild = nullptr;
        if (e->def && e->def->kind == 8)
            --kind8Count_, drawListDirty_ = 1;
        delete e;
        e = next;
    }
}

// Unlinks and deletes finished elements, deepest first. A finished parent stays while any child
// remains, and goes in the same pass in which its last child goes.
void FrEntity::removeFinished(FrElement** chain) {
    for (FrElement** at = chain; *at;) {
        FrElement* e = *at;
        removeFinished(&e->firstChild);
        if ((e->flags & kFrFinished) && !e->firstChild) {
            *at = e->nextSibling;
            if (e->nextSibling)
                e->nextSibling->prev = e->prev;
            // Scanning the root chains is enough. In flat mode all elements are roots; in
            // hierarchy mode a target is an ancestor, which cannot be removed while it still has
            // descendants. A pointer left behind would make updateTree read a deleted matrix.
            for (uint32_t i = 0; i < n_; ++i)
                for (FrElement* r = roots_[i]; r; r = r->nextSibling)
                    if (r->attachTarget == e)
                        r->attachTarget = nullptr;
            if (e->def && e->def->kind == 8)
                --kind8Count_, drawListDirty_ = 1;
            delete e;
            // The link at already points to the following element, so moving on here would skip
            // one.
            continue;
        }
        at = &e->nextSibling;
    }
}

// Elements advance first, then finished ones are removed, and the entity's clocks move last.
// Spawning is left to Update, which therefore sees the clocks as this call leaves them.
void FrEntity::Advance() {
    if (!(flags & kStarted) || (flags & (kFrFinished | kFrBroken | kSuspended)) || !roots_)
        return;
    for (uint32_t i = 0; i < n_; ++i)
        advanceTree(roots_[i]);
    // The matrix has to be saved before removeFinished may delete this element. Placement then
    // returns it, and Update uses it as the base if the entity was given a placement.
    if (n_ > 0 && roots_[0] && (roots_[0]->flags & kFrFinished))
        placement_ = roots_[0]->world;
    for (uint32_t i = 0; i < n_; ++i)
        removeFinished(&roots_[i]);
    const float step = context_->frameStep;
    // Very small steps leave the clocks alone, so a paused effect neither repeats nor ages.
    if (step < 0.01f)
        return;
    for (uint32_t i = 0; i < n_; ++i) {
        const FrElementDef* d = elementDef(i);
        if (!d || block_.clock < d->start)
            continue;
        float dt = step;
        // The speed of the chain's first element scales the repeat timing of its whole definition:
        // at speed 2 and step 1, the accumulator gains 2. The entity's clock below is not scaled.
        if (FrElement* r = roots_[i])
            if (r->block.flags & kFrElementSpeedOn)
                dt *= r->block.speed;
        elementClocks_[i] += dt;
        if (started_[i])
            accumulators_[i] += dt;
    }
    block_.clock += step;
    // A negative lifetime means no limit. This must come last, because teardown frees the arrays
    // used above.
    if (def_->lifetime >= 0.0f && block_.clock >= def_->lifetime)
        teardown();
}

// Sets the two cull flags afresh on each call. Each test runs only if the definition uses its
// result: 0x8 and 0x40 skip updating, 0x10 and 0x80 skip drawing.
void FrEntity::cull() {
    entityFlags_ &= ~(kViewCulled | kDistanceCulled);
    const SvVector at{block_.base.m[3][0], block_.base.m[3][1], block_.base.m[3][2], 1.0f};
    if ((def_->flags & 0x18) && context_->camera && context_->projection &&
        !SvIsSphereInView(&context_->projection->projection, context_->camera->GetViewMatrix(), &at,
                          def_->viewRadius))
        entityFlags_ |= kViewCulled;
    if ((def_->flags & 0xC0) && def_->distanceLimit > 0.0f && context_->camera) {
        SvVector eye;
        context_->camera->GetPosition(&eye);
        const float dx = at.x - eye.x, dy = at.y - eye.y, dz = at.z - eye.z;
        // The squared distance is compared directly, so distanceLimit is a squared value: 2500
        // culls beyond 50 units.
        if (dx * dx + dy * dy + dz * dz > def_->distanceLimit)
            entityFlags_ |= kDistanceCulled;
    }
}

// A model node of the parent's kind object, or a node of a kind-4 parent's sprite (by index, or
// by id with byte 154), combined with the parent's world matrix unless byte 155 takes it alone;
// false without such a node.
bool FrEntity::parentNodeMatrix(const FrElement* e, SvMatrix* out) const {
    FrModelHolder* h = e->parent->ModelHolder();
    if (!h) {
        SvMatrix node;
        if (!e->parent->SpriteNodeMatrix(e->def->nodeIndex, e->def->bytes152[2] == 1, &node))
            return false;
        if (e->def->bytes152[3])
            *out = node;
        else
            SvMtxMultiply(out, &node, &e->parent->world);
        return true;
    }
    // A negative index, whether looked up or taken from the definition, yields false, and
    // updateTree then falls back on the parent's matrix.
    const int index = e->def->bytes152[2] == 1 ? h->FindNodeIndex(uint32_t(e->def->nodeIndex))
                                               : e->def->nodeIndex;
    if (index < 0)
        return false;
    return e->def->bytes152[3] ? h->CopyNodeMatrix(out, index) != 0
                               : h->TransformNodeMatrix(out, &e->parent->world, index) != 0;
}

// Picks the matrix each element follows, with later choices overriding earlier ones: the inherited
// matrix, the request's matrix on a root's first update, a node of the parent, then the attach
// target. An element is updated before its children because they receive its world matrix.
void FrEntity::updateTree(FrElement* e, const SvMatrix* parentMatrix) {
    for (; e; e = e->nextSibling) {
        const SvMatrix* m = parentMatrix;
        if (!e->parent && (e->passFlags & FrElement::kFirstUpdate) && (e->def->flags & 0x2000))
            if (const FrScratchRecord* r = request(e->def->elementId))
                m = &r->matrix;
        SvMatrix node;
        if (e->parent && e->def->bytes152[1] == 1 && parentNodeMatrix(e, &node))
            m = &node;
        if ((e->def->flags & 0x200) && e->attachTarget)
            m = &e->attachTarget->world;
        e->Update(m);
        updateTree(e->firstChild, &e->world);
    }
}

void FrEntity::Update() {
    if ((flags & (kFrFinished | kFrBroken)) || !roots_)
        return;
    if (!(flags & kStarted)) {
        // The delay counts Update calls' frame steps, even while suspended. With a delay of 2 and
        // a step of 1, two calls only count and the third starts the entity and carries on.
        if (delayClock_ < def_->startDelay) {
            delayClock_ += context_->frameStep;
            return;
        }
        flags |= kStarted;
    }
    if (flags & kSuspended)
        return;
    // The base is chosen in rising priority: identity or the context's world, then the given
    // placement, then the attached node. If the attachment finds nothing, the earlier choice
    // stands.
    block_.base = (def_->flags & 0x2) ? kIdentity : context_->world;
    if (entityFlags_ & kHasPlacement)
        block_.base = placement_;
    if (def_->attachMode == 1 || def_->attachMode == 2) {
        SvMatrix m = kIdentity;
        bool found = false;
        if (def_->attachMode == 1)
            found = g_startObject && g_startObject(context_->startValue, def_->attachNode, &m);
        else if (slots_ && def_->attachSlot >= 0 && context_->def &&
                 uint32_t(def_->attachSlot) < context_->def->entityCount) {
            // The slot may be empty or hold this very entity, and the other entity may have no
            // elements yet or be torn down; in all these cases found stays false.
            FrEntity* other = slots_[def_->attachSlot];
            if (other && other != this && other->n_ > 0 && other->roots_ && other->roots_[0]) {
                // The model node of its kind object; the element itself without a model.
                const FrElement* root = other->roots_[0];
                if (!root->WorldNodeMatrix(def_->attachNode, &m))
                    m = root->world;
                found = true;
            }
        }
        if (found) {
            if (!def_->keepRotation)
                FrResetRotation(&m);
            block_.base = m;
        }
    }
    cull();
    // Skipping here stops spawning and matrix updates, while Advance keeps the clocks running.
    // Intervals that pass meanwhile pile up in the accumulators.
    if (((def_->flags & 0x8) && (entityFlags_ & kViewCulled)) ||
        ((def_->flags & 0x40) && (entityFlags_ & kDistanceCulled)))
        return;
    spawnPass();
    for (uint32_t i = 0; i < n_; ++i) {
        FrElement* r = roots_[i];
        if (!r)
            continue;
        LayerSlot& slot = layerSlots_[i];
        // Brings a flagged selection to elements that already live, once. With an empty chain the
        // loop has moved on before this point, so the flag waits until there are elements.
        if (slot.flag & 1) {
            for (FrElement* e = r; e; e = e->nextSibling)
                if (e->def->elementId == slot.elementId)
                    e->SetLayer(slot.layerId);
        }
        // In hierarchy mode only chain 0 holds roots; children follow their parents.
        updateTree(r, &block_.base);
        slot.flag &= uint8_t(~1u);
    }
}

// Draws the tree parent first, but only collects kind-8 elements, which Draw handles after
// sorting. The bound check keeps the list from overflowing, and finished or broken elements take
// no place in it.
void FrEntity::drawTree(FrElement* e) {
    for (; e; e = e->nextSibling) {
        if (e->def->kind == 8) {
            if (drawList_ && collected_ < drawCount_ && !(e->flags & (kFrFinished | kFrBroken)))
                drawList_[collected_++] = {e, e->CameraDistanceSq()};
        } else
            e->Draw(&e->world);
        drawTree(e->firstChild);
    }
}

void FrEntity::Draw() {
    if (!(flags & kStarted) || (flags & (kFrFinished | kFrBroken | kSuspended)) || !roots_)
        return;
    SvEnv* env = context_->env ? context_->env : SvGetCurrentEnv();
    // The attributes are written before the cull test, so a culled entity changes them as well.
    if (SvRenderAttr* a = SvEnv::GetWritableAttr(env)) {
        if (!(def_->flags & 0x4))
            a->flags = (a->flags & ~0x4u) | (block_.flagBit9 ? 0x4u : 0u);
        a->flags = bit11Clear_ ? (a->flags | 0x80u) : (a->flags & ~0x80u);
    }
    if (((def_->flags & 0x10) && (entityFlags_ & kViewCulled)) ||
        ((def_->flags & 0x80) && (entityFlags_ & kDistanceCulled)))
        return;
    // The list is reallocated only after a kind-8 element was added or removed. If the allocation
    // fails, drawCount_ is 0 and drawTree collects nothing.
    if (drawListDirty_) {
        FrFree(drawList_);
        drawList_ = kind8Count_ > 0 ? allocArray<DrawPair>(uint32_t(kind8Count_)) : nullptr;
        drawCount_ = drawList_ ? kind8Count_ : 0;
        drawListDirty_ = 0;
    }
    collected_ = 0;
    for (uint32_t i = 0; i < n_; ++i)
        drawTree(roots_[i]);
    // Billboards in ascending depth order (stable: equal keys keep their tree order).
    for (int32_t i = 1; i < collected_; ++i) {
        const DrawPair p = drawList_[i];
        int32_t j = i - 1;
        for (; j >= 0 && drawList_[j].key > p.key; --j)
            drawList_[j + 1] = drawList_[j];
        drawList_[j + 1] = p;
    }
    for (int32_t i = 0; i < collected_; ++i)
        drawList_[i].element->Draw(&drawList_[i].element->world);
    drawQuads(env);
}

// The collected kind-8 elements as sprite runs under the identity, in their sorted order: one
// run for each stretch of the same texture and wrap.
void FrEntity::drawQuads(SvEnv* env) {
    if (collected_ == 0 || !env)
        return;
    // One buffer serves all runs: pending never exceeds the number of elements visited, so
    // collected_ entries are enough.
    auto* quads = static_cast<SvBillboard*>(
        SvFrameAlloc(uint32_t(collected_) * uint32_t(sizeof(SvBillboard))));
    if (!quads)
        return;
    SvEnv::PushMatrix(env);
    SvMatrix identity;
    SvMtxIdentity(&identity);
    SvEnv::SetMatrix(env, &identity);
    if (SvPrimBatchBegin(2)) {
        SvPrimBatchSetKind(23);
        if (def_->spriteBlend)
            SvPrimBatchSetBlendMode(def_->spriteWord);
        const SvTexture* bound = nullptr;
        int32_t boundEntry = -1, boundWrap = -1, pending = 0;
        auto flush = [&] {
            SvSpriteRunBegin();
            SvSpriteRunAddRotated(quads, pending, nullptr);
            SvSpriteRunFinish();
            pending = 0;
        };
        for (int32_t i = 0; i < collected_; ++i) {
            const SvTexture* t = nullptr;
            int32_t wrap = 0;
            const FrElement* e = drawList_[i].element;
            if (!e->BillboardQuad(&quads[pending], &t, &wrap))
                continue;
            const int32_t entry = e->block.textureEntry;
            if (t != bound || entry != boundEntry || wrap != boundWrap) {
                // The new quad was written behind the pending ones but belongs to the next run. It
                // is copied first because flush resets pending, and the quad must then move to
                // index 0.
                const SvBillboard q = quads[pending];
                if (pending > 0) {
                    flush();
                    quads[0] = q;
                }
                if (boundWrap >= 0)
                    SvPrimBatchSetKind(23);  // a packet of its own for the new settings
                SvPrimBatchSetTextureWrap(wrap);
                SvPrimBatchSetTexture(t->images[entry], t->cluts[entry]);
                bound = t;
                boundEntry = entry;
                boundWrap = wrap;
            }
            ++pending;
        }
        if (pending > 0)
            flush();
        SvPrimBatchEnd();
    }
    SvEnv::PopMatrix(env);
}

// Records the layer for every definition with this id. Elements spawned later take it in spawn;
// those already living change only if flag is set, on the next Update that reaches them.
void FrEntity::SelectLayer(int32_t elementId, int32_t layerId, int flag) {
    if ((flags & kFrBroken) || !layerSlots_)
        return;
    for (uint32_t i = 0; i < n_; ++i) {
        const FrElementDef* d = elementDef(i);
        if (d && d->elementId == elementId) {
            layerSlots_[i].elementId = elementId;
            layerSlots_[i].layerId = layerId;
            if (flag)
                layerSlots_[i].flag |= 1;
        }
    }
}

// Ends repeats of root definitions through kEmitting and passes the stop on to the element trees.
// First spawns and request-driven spawns still happen.
void FrEntity::StopEmission() {
    entityFlags_ &= ~kEmitting;
    for (uint32_t i = 0; roots_ && i < n_; ++i)
        for (FrElement* e = roots_[i]; e; e = e->nextSibling)
            e->StopEmissionTree();
}

void FrEntity::StartEmission() {
    entityFlags_ |= kEmitting;
    for (uint32_t i = 0; roots_ && i < n_; ++i)
        for (FrElement* e = roots_[i]; e; e = e->nextSibling)
            e->StartEmissionTree();
}

// Ends the entity for good rather than restarting it: teardown sets kFrFinished, and nothing here
// clears that.
void FrEntity::Reset() {
    teardown();
}

FrModelHolder* FrEntity::Model() const {
    const FrElement* first = Root(0);
    return first ? first->ModelHolder() : nullptr;
}

// Writes to out in every case, so the caller can use the matrix without checking the result. A
// null base also gives the identity and 0.
int FrEntity::GetNodeMatrix(SvMatrix* out, int32_t index, const SvMatrix* base) const {
    FrModelHolder* h = Model();
    if (h && base && h->TransformNodeMatrix(out, base, index))
        return 1;
    SvMtxIdentity(out);
    return 0;
}

int FrEntity::HasElements() const {
    for (uint32_t i = 0; roots_ && i < n_; ++i)
        if (roots_[i])
            return 1;
    return 0;
}

int FrEntity::HasPendingElements() const {
    for (uint32_t i = 0; roots_ && i < n_; ++i) {
        const FrElementDef* d = elementDef(i);
        if (d && (d->start > block_.clock || (!started_[i] && !(d->flags & 0x2000))))
            return 1;
    }
    return 0;
}

int FrEntity::HasLiveElements() const {
    for (uint32_t i = 0; roots_ && i < n_; ++i)
        for (FrElement* e = roots_[i]; e; e = e->nextSibling)
            if (!(e->flags & kFrFinished))
                return 1;
    return 0;
}

void FrEntity::SetParameter(int32_t, float, int) {}

// Reached from Reset, from the end of the lifetime and from the destructor, so tornDown_ makes it
// run once. n_ keeps its value, which is why loops elsewhere test roots_ before indexing.
void FrEntity::teardown() {
    if (tornDown_)
        return;
    tornDown_ = true;
    // Definitions with links keep the last world matrix of the first element, read here because
    // the element is deleted just below.
    if (def_ && def_->linkCount > 0 && roots_ && n_ > 0 && roots_[0])
        placement_ = roots_[0]->world;
    for (uint32_t i = 0; roots_ && i < n_; ++i) {
        destroyTree(roots_[i]);
        roots_[i] = nullptr;
    }
    FrFree(drawList_);
    FrFree(elementClocks_);
    FrFree(accumulators_);
    FrFree(started_);
    FrFree(roots_);
    FrFree(layerSlots_);
    drawList_ = nullptr;
    elementClocks_ = accumulators_ = nullptr;
    started_ = nullptr;
    roots_ = nullptr;
    layerSlots_ = nullptr;
    drawCount_ = collected_ = 0;
    flags |= kFrFinished;
}
