/*
 * Keeps a linked list of short-lived muzzle flashes, at most one per unit id, and draws them with
 * a model plus an eye-facing quad (types 0 to 6) or sprite elements (types 7 to 9). Create
 * restarts the unit's entry if there is one; otherwise it builds, starts and links a new one, with
 * a designed effect where wanted. Update recomputes the look, ages the entries and frees expired
 * ones. Draw uses that look but fetches the muzzle matrix itself, finding the unit again by its
 * id.
 */
#include "tarn/slg/effect/SlgGunFireEffectList.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/framework/KdEntity.h"
#include "tarn/slg/effect/SlgEffectHooks.h"
#include "tarn/slg/effect/SlgSoftEffectSystem.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvModel.h"

namespace {

// A full turn is 65536 integer angle units: 360 * 182.04445 is about 65536, so 90 degrees becomes
// 16384.
constexpr float kUnitsPerDegree = 182.04445f;
constexpr int32_t kMuzzle = 0x4432001;

// Per type: the model slot (models 0, 1, 2, 3, 7), the lives of a new and a restarted entry,
// the roll range in degrees and the designed part.
struct GunFireType {
    int32_t slot;
    float life, restartLife;
    float rollMin, rollMax;
    int32_t designed;
};
// Indexed by type, which Create limits to 0 to 9. Types 4 to 6 repeat the slots, lives and rolls
// of types 0 to 2; they differ in the designed part and in the colours ageLook gives them.
constexpr GunFireType kTypes[10] = {
    {0, 4, 4, 0, 0, 0x30001},        {1, 4, 4, -8, 8, 0x10001},
    {2, 4, 4, -15, 15, 0x20001},     {3, 4, 4, 0, 360, 0xb0001},
    {0, 4, 4, 0, 0, 0x30002},        {1, 4, 4, -8, 8, 0x10002},
    {2, 4, 4, -15, 15, 0x20002},     {4, 8, 10, -30, 30, 0x10d0001},
    {4, 8, 10, -90, 130, 0x10d0002}, {4, 10, 10, -20, 20, 0x10c0001},
};
// Maps a slot to its model number, so slot 4, used by types 7 to 9, is model 7.
constexpr int32_t kModelIndex[SlgGunFireEffectList::kModelSlots] = {0, 1, 2, 3, 7};

// The sprite elements of types 7 to 9: kind, starting age, life and component list. The
// components a type shares between two elements all go to the first one's list.
struct ElementDesc {
    int32_t kind;
    // A negative starting age delays the element: Update does not step it until its age reaches 0.
    // The second spark of type 8 starts at -1, that of type 9 at -2.
    float age, life;
    const SlgComponentDesc* components;
    int count;
};
constexpr SlgComponentDesc kFlashCore[] = {
    SlgFxNodeFollow(kMuzzle, 0, 0, -1),
    SlgFxScale(5, 5, 1.5f),
    SlgFxBillboard(1, 3),
    SlgFxColorKey({{0, 255, 255, 179, 255},
                   {2, 204, 255, 179, 255},
                   {5, 98, 150, 179, 255},
                   {3, 77, 128, 179, 0}}),
};
constexpr SlgComponentDesc kFlashGlow[] = {
    SlgFxNodeFollow(kMuzzle, 0, 0, -1),
    SlgFxScale(30, 30, 30),
    SlgFxBillboard(1, 5),
    SlgFxColorKey({{0, 255, 255, 179, 128}, {2, 204, 255, 179, 255}, {3, 51, 90, 179, 0}}),
};
constexpr SlgComponentDesc kSparkShared[] = {
    SlgFxNodeFollow(kMuzzle, 0, 0, -1),
    SlgFxColorKey({{0, 255, 77, 255, 192}}),
};
constexpr SlgComponentDesc kSpark[] = {
    SlgFxRandOffset(0, 0, 2, -2, 2, -2, 10, -5),
    SlgFxScale(10, 10, 10),
    SlgFxBillboard(1, 5),
    SlgFxRandRotZ(),
    SlgFxTexAnim(2, 2, 0, 3, 1, 1, 2),
};
constexpr SlgComponentDesc kType9Core[] = {
    SlgFxNodeFollow(kMuzzle, 0, 0, -1),
    SlgFxScale(5, 5, 5),
    SlgFxScale(1, 1.1f, 0.3f),
    SlgFxBillboard(1, 3),
    SlgFxColorKey({{0, 255, 255, 179, 255},
                   {2, 204, 255, 179, 255},
                   {5, 98, 150, 179, 255},
                   {3, 77, 128, 179, 0}}),
};
constexpr SlgComponentDesc kType9SparkShared[] = {
    SlgFxNodeFollow(2, 1, 0, -1),
    SlgFxColorKey({{0, 255, 77, 255, 192}}),
};
constexpr SlgComponentDesc kType9Spark[] = {
    SlgFxRandOffset(0, 1, 2, -2, 2, -2, -25, 0),
    SlgFxScale(15, 15, 15),
    SlgFxBillboard(1, 5),
    SlgFxRandRotZ(),
    SlgFxTexAnim(2, 2, 0, 3, 1, 1, 2),
};
constexpr SlgComponentDesc kType9Glow[] = {
    SlgFxNodeFollow(kMuzzle, 0, 0, -1),
    SlgFxScale(40, 40, 40),
    SlgFxBillboard(1, 4),
    SlgFxColorKey({{0, 255, 255, 179, 128}, {4, 255, 204, 255, 255}, {2, 51, 90, 255, 0}}),
};
constexpr SlgComponentDesc kType9Jet[] = {
    SlgFxNodeFollow(kMuzzle, 0, 0, -1),
    SlgFxOffset(0, 0, -10),
    SlgFxMove(0, 0, -0.5f),
    SlgFxScale(6, 6, 6),
    SlgFxScale(1.5f, 1.5f, 5),
    SlgFxGrow(0, 0.012f, 0.012f, 0.018f, -1),
    SlgFxBillboard(1, 5),
    SlgFxColorKey({{0, 115, 128, 255, 64}, {4, 115, 128, 255, 255}, {6, 115, 128, 255, 0}}),
};
// N is deduced from the array, so the count follows when a component is added to a list. Only the
// pointer is kept, so the list must have static storage.
template <size_t N>
constexpr ElementDesc el(int32_t kind, float age, float life, const SlgComponentDesc (&c)[N]) {
    return {kind, age, life, c, int(N)};
}
// Shared lists go to `sharedTo`, own lists to each element.
struct TypeElements {
    const ElementDesc* elements;
    int count;
    int sharedTo;  // -1: none
    const SlgComponentDesc* shared;
    int sharedCount;
    int sharedFrom, sharedTo2;  // the elements whose shared components go to `sharedTo`
};
constexpr ElementDesc kType7[] = {el(0, 0, 5, kFlashCore), el(0, 0, 10, kFlashGlow)};
constexpr ElementDesc kType8[] = {el(0, 0, 5, kFlashCore), el(0, 0, 10, kFlashGlow),
                                  el(1, 0, 3, kSpark), el(1, -1, 2, kSpark)};
constexpr ElementDesc kType9[] = {el(3, 0, 5, kType9Core), el(1, 0, 4, kType9Spark),
                                  el(1, -2, 2, kType9Spark), el(0, 0, 5, kType9Glow),
                                  el(2, 0, 10, kType9Jet)};
// Indexed by type - 7. The element count must match the array beside it, since buildElements sizes
// its allocations from it.
constexpr TypeElements kTypeElements[3] = {
    {kType7, 2, -1, nullptr, 0, 0, 0},
    {kType8, 4, 2, kSparkShared, 2, 2, 3},
    {kType9, 5, 1, kType9SparkShared, 2, 1, 2},
};

// Kind 1 has no test of its own and takes the final 9, as would any kind not named here.
int32_t spriteEntry(int32_t kind) {
    return kind == 0 ? 2 : kind == 2 ? 13 : kind == 3 ? 19 : 9;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// Negative values become 0, but values above 255 wrap through the mask (256 gives 0). The fades in
// ageLook start at 255 or less and fall with age, so they meet only the lower bound.
uint32_t byte(float v) {
    return uint32_t(std::max(0, int32_t(v))) & 0xFFu;
}

}  // namespace

SlgGunFireEffectList::SlgGunFireEffectList() : buffer_(SlgMakeVertexBuffer(kFlashVertices)) {}

SlgGunFireEffectList::~SlgGunFireEffectList() {
    Clear();
    SlgReleaseObject(buffer_);
    buffer_ = nullptr;
}

// Null data unbinds everything. The models are read when an entry is created, so a new binding
// does not change the model object of an entry already in the list; the quads and sprites use the
// new texture at the next Draw.
void SlgGunFireEffectList::BindResources(KdContainer* data) {
    texture_ = data ? SlgSoftEffectTexture(data) : nullptr;
    for (int i = 0; i < kModelSlots; ++i)
        models_[i] = data ? SlgSoftEffectModel(data, kModelIndex[i]) : nullptr;
}

SlgGunFireEntry* SlgGunFireEffectList::Find(int32_t handle) const {
    for (SlgGunFireEntry* e = head_; e; e = e->next)
        if (e->handle == handle)
            return e;
    return nullptr;
}

// The caller must have unlinked the entry, or never linked it. FrFree runs no destructor, so
// everything the entry owns is given back by hand, the component lists before the array that holds
// their heads.
void SlgGunFireEffectList::release(SlgGunFireEntry* e) {
    for (int i = 0; e->elements && i < e->elementCount; ++i)
        SlgComponentNode::Free(e->elements[i].state.components);
    delete[] e->elements;
    delete[] e->vertices;
    SlgReleaseObject(e->model);
    FrFree(e);
}

// Gives a look to an entry drawn before its first Update. For types 0 to 3 the values equal
// ageLook at age 0; types 4 to 6 get their own colours at the next Update.
void SlgGunFireEffectList::setColours(SlgGunFireEntry* e) {
    if (e->type >= 7) {
        for (float& c : e->colour)
            c = 1.0f;
        return;
    }
    const float c[4] = {1.0f, 0.8039f, 0.2f, 0.8f};
    std::copy(c, c + 4, e->colour);
    // Packed with the first component in the low byte and alpha in the high one, here 0xCC40FFFF.
    // Types 7 to 9 return before this because Draw makes no flash quad for them.
    e->flashColour = 255u | 255u << 8 | 64u << 16 | 204u << 24;
}

void SlgGunFireEffectList::restart(SlgGunFireEntry* e, KdEntity* unit, bool wantDesigned,
                                   bool isNew) {
    // The entry's own type counts, not the one passed to Create: a unit whose type 1 flash is
    // still listed restarts it as type 1 even when type 2 was asked for.
    const GunFireType& t = kTypes[e->type];
    SlgDesignedEffects& designed = SlgGetDesignedEffects();
    // With a length of 10, a part at time 6 is played from 0 again and one at time 4 is left
    // running. Either way wantDesigned is cleared so that no second part is made.
    if (!isNew && wantDesigned && e->designed != -1 && !designed.IsEffectEnd(e->designed)) {
        // A part still playing is not made again; past half its length it starts over.
        if (designed.GetTime(e->designed) > designed.GetLength(e->designed) * 0.5f)
            designed.Play(e->designed, 0.0f);
        wantDesigned = false;
    }
    e->age = 0.0f;
    e->life = isNew ? t.life : t.restartLife;
    // For type 1 the range is -8 to 8 degrees, or about -1456 to 1456 angle units. The roll stays
    // fixed until the next restart.
    e->roll = int32_t((t.rollMin + SvRandFloat(t.rollMax - t.rollMin)) * kUnitsPerDegree);
    int32_t made = -1;
    if (wantDesigned)
        made = designed.CreateEffectByParam(t.designed, resourceId_, 1, 0, 0);
    // A restarted entry keeps its placed flag, so it can still be drawn at its last muzzle if the
    // unit is no longer found.
    if (isNew)
        e->placed = 0;
    setColours(e);
    // If no part was made, the old handle stays in the entry, so a part still playing is not lost
    // track of.
    if (made != -1) {
        e->designed = made;
        designed.SetCoordinateEntity(made, unit, 1, 0);
        designed.Play(made, 0.0f);
    }
}

// Returns 0 when memory or a component list fails and leaves the partly built entry for the caller
// to release. Types 0 to 6 have no elements and succeed at once.
int SlgGunFireEffectList::buildElements(SlgGunFireEntry* e, KdEntity* unit) {
    if (e->type < 7)
        return 1;
    const TypeElements& t = kTypeElements[e->type - 7];
    const SlgEffectUnitHooks& units = SlgGetEffectUnitHooks();
    const int32_t unitId = units.unitId ? units.unitId(unit) : -1;
    e->elements = new (std::nothrow) SlgGunFireElement[size_t(t.count)];
    e->vertices = new (std::nothrow) SlgQuadVertex[size_t(t.count) * 4]();
    if (!e->elements || !e->vertices)
        return 0;
    // Set only after both allocations succeeded and before any component is appended, so release
    // walks exactly the elements whose lists may hold something.
    e->elementCount = uint8_t(t.count);
    SvMatrix base;
    SvMtxIdentity(&base);
    // Needs unitId and type to be set already. Create calls restart afterwards, so the random roll
    // is not yet in this base matrix. If the unit gives no muzzle, the base stays identity.
    place(e);
    if (e->placed)
        base = e->muzzle;
    e->placed = 0;
    for (int i = 0; i < t.count; ++i) {
        SlgGunFireElement& g = e->elements[i];
        g.kind = t.elements[i].kind;
        g.state.Init();
        g.state.age = t.elements[i].age;
        g.state.life = t.elements[i].life;
        g.state.base = base;
    }
    // A separate pass, so that every element is initialised before the first append can fail and
    // send the entry to release.
    for (int i = 0; i < t.count; ++i) {
        SlgElementState& s = e->elements[i].state;
        // For type 8 the target is element 2 and the sources are 2 and 3. Element 2 therefore gets
        // the shared list, its own, then the shared list again, while element 3 gets only its own.
        if (t.sharedTo >= 0 && (i == t.sharedFrom || i == t.sharedTo2) &&
            !SlgAppendComponents(&e->elements[t.sharedTo].state.components, t.shared, t.sharedCount,
                                 unitId, nullptr))
            return 0;
        if (!SlgAppendComponents(&s.components, t.elements[i].components, t.elements[i].count,
                                 unitId, nullptr))
            return 0;
    }
    return 1;
}

// Returns the handle of the new or restarted entry, or -1 for a null unit, a type outside 0 to 9,
// missing designed effects or failed memory.
int32_t SlgGunFireEffectList::Create(int32_t type, KdEntity* unit, int repeat) {
    SlgDesignedEffects& designed = SlgGetDesignedEffects();
    if (!unit || !designed.Exists() || type < 0 || type > 9)
        return -1;
    // A repeated shot, or a list without a resource id, gets the flash but no designed part.
    const bool wantDesigned = repeat == 0 && resourceId_ != 0;
    const SlgEffectUnitHooks& units = SlgGetEffectUnitHooks();
    const int32_t unitId = units.unitId ? units.unitId(unit) : -1;
    // One entry per unit id: a second shot reuses the entry and its handle, and nothing is
    // allocated for it here.
    for (SlgGunFireEntry* e = head_; e; e = e->next)
        if (e->unitId == unitId) {
            restart(e, unit, wantDesigned, false);
            return e->handle;
        }
    // Before the file is bound the model object has no model and draws nothing.
    SvModel* model = models_[kTypes[type].slot];
    void* p = FrAlloc(sizeof(SlgGunFireEntry));
    if (!p)
        return -1;
    // Built inside FrAlloc memory, so it must go back through FrFree and never through delete.
    auto* e = new (p) SlgGunFireEntry{};
    e->model = new (std::nothrow) SvModelObject(model, texture_);
    if (!e->model) {
        FrFree(e);
        return -1;
    }
    e->model->SetTextureIndex(0);
    SvMtxIdentity(&e->drawMatrix);
    SvMtxIdentity(&e->muzzle);
    e->handle = designed.NewHandle();
    e->type = type;
    e->unitId = unitId;
    e->designed = -1;
    // The entry is not linked yet, so releasing it is enough.
    if (!buildElements(e, unit)) {
        release(e);
        return -1;
    }
    restart(e, unit, wantDesigned, true);
    // After the first entry of the same type, or at the front.
    SlgGunFireEntry* same = head_;
    // Keeps entries of one type next to each other. With types 1, 2 in the list, a new type 1
    // entry goes between them; a new type 3 entry goes to the front.
    while (same && same->type != type)
        same = same->next;
    if (same) {
        e->next = same->next;
        same->next = e;
    } else {
        e->next = head_;
        head_ = e;
    }
    return e->handle;
}

int SlgGunFireEffectList::Remove(int32_t handle) {
    SlgGunFireEntry* prev = nullptr;
    for (SlgGunFireEntry* e = head_; e; prev = e, e = e->next)
        if (e->handle == handle) {
            (prev ? prev->next : head_) = e->next;
            release(e);
            return 1;
        }
    return 0;
}

int SlgGunFireEffectList::Contains(int32_t handle) const {
    // Create returns -1 on failure, so that value never counts as a live handle.
    return handle != -1 && Find(handle) ? 1 : 0;
}

int SlgGunFireEffectList::Count() const {
    return SlgCountLinked(head_);
}

void SlgGunFireEffectList::Clear() {
    while (head_) {
        // Read before release frees the node that holds it.
        SlgGunFireEntry* next = head_->next;
        release(head_);
        head_ = next;
    }
}

// Scale and colours by age t: the sprite flashes grow, the flashes fade from yellow.
void SlgGunFireEffectList::ageLook(SlgGunFireEntry* e, float t) {
    float scale[3] = {1.0f, 1.0f, 1.0f};
    // Types 0 to 6 stay at scale 1. Type 7 widens from 0.25 at age 0 to 0.37 at age 8, and type 9
    // from 0.3 to 0.9 at age 10.
    if (e->type == 7 || e->type == 8) {
        scale[0] = scale[1] = 0.25f + 0.015f * t;
        scale[2] = 0.6f + 0.02f * t;
    } else if (e->type == 9) {
        scale[0] = scale[1] = 0.3f + 0.06f * t;
        scale[2] = 0.75f + 0.09f * t;
    }
    std::copy(scale, scale + 3, e->scale);
    float c[4];
    if (e->type >= 4 && e->type <= 6) {
        c[0] = (255.0f - 32.0f * t) / 255.0f;
        // Passes 1 after about 1.44 ticks (at t = 2 it is 280 / 255), so the clamp at the end is
        // needed here.
        c[1] = (191.0f + 44.5f * t) / 255.0f;
        c[2] = 1.0f;
        c[3] = (204.0f - 51.0f * t) / 255.0f;
        e->flashColour = byte(255.0f - 12.8f * t) | byte(128.0f - 18.0f * t) << 8 |
                         byte(191.0f - 30.6f * t) << 16 | byte(216.0f - 43.2f * t) << 24;
    } else if (e->type >= 7) {
        // (d, e, f): white to 1, then to (90, 166, 255) at 3, to (0, 90, 102) at 5, then out.
        float d = 255.0f, g = 255.0f, f = 255.0f;
        // The alpha reaches 0 at t = 6 and would go negative after that; the clamp holds it at 0
        // for the rest of the entry's life.
        if (t > 5.0f) {
            d = 0.0f;
            g = 90.0f;
            f = 102.0f - 102.0f * (t - 5.0f);
        } else if (t > 3.0f) {
            d = 90.0f - 45.0f * (t - 3.0f);
            g = 166.0f - 38.0f * (t - 3.0f);
            f = 255.0f - 76.5f * (t - 3.0f);
        } else if (t > 1.0f) {
            d = 255.0f - 82.5f * (t - 1.0f);
            g = 255.0f - 44.5f * (t - 1.0f);
        }
        c[0] = d / 255.0f;
        c[1] = g / 255.0f;
        // Blue stays full throughout; the third value of the curve above, f, goes to alpha
        // instead.
        c[2] = 1.0f;
        c[3] = f / 255.0f;
    } else {
        c[0] = 1.0f;
        c[1] = (205.0f - 64.5f * t) / 255.0f;
        c[2] = (51.0f + 12.5f * t) / 255.0f;
        c[3] = (204.0f - 51.0f * t) / 255.0f;
        e->flashColour = 255u | byte(255.0f - 43.4f * t) << 8 | byte(64.0f - 5.2f * t) << 16 |
                         byte(204.0f - 40.8f * t) << 24;
    }
    for (int k = 0; k < 4; ++k)
        e->colour[k] = clamp01(c[k]);
}

void SlgGunFireEffectList::Update(float dt) {
    for (SlgGunFireEntry* e = head_; e; e = e->next)
        for (int i = 0; e->elements && i < e->elementCount; ++i) {
            SlgElementState& s = e->elements[i].state;
            if (!s.active || s.age < 0.0f || !s.components)
                continue;
            SlgStepPlane(&s, dt);
        }
    SlgGunFireEntry* prev = nullptr;
    for (SlgGunFireEntry* e = head_; e;) {
        SlgGunFireEntry* next = e->next;
        // Uses the age before this step, so the look drawn next is one step behind e->age.
        ageLook(e, e->age);
        // Tested before ageing: with life 4 and dt 1 the entry reaches age 4 on the fourth Update
        // and is released on the fifth.
        if (e->age < e->life) {
            e->age += dt;
            prev = e;
        } else {
            (prev ? prev->next : head_) = next;
            release(e);
            e = next;
            continue;
        }
        for (int i = 0; e->elements && i < e->elementCount; ++i)
            SlgAgeElement(&e->elements[i].state, dt);
        e = next;
    }
}

// The muzzle from the unit (its weapon's muzzle, the second one for type 3), turned about Z by
// the entry's roll; a unit gone from the battle or without a weapon model keeps the last one.
int SlgGunFireEffectList::place(SlgGunFireEntry* e) {
    const SlgEffectUnitHooks& units = SlgGetEffectUnitHooks();
    KdEntity* unit = units.findUnit ? units.findUnit(e->unitId) : nullptr;
    SvMatrix m;
    // On failure neither the muzzle nor the placed flag is touched, so an entry placed earlier
    // goes on being drawn where it was.
    if (!unit || !units.muzzleMatrix || !units.muzzleMatrix(unit, e->type == 3, &m))
        return 0;
    SvMtxRotateZ(&e->muzzle, &m, e->roll);
    e->placed = 1;
    return 1;
}

void SlgGunFireEffectList::Draw() {
    // Cleared before the early return, so an empty list does not keep the count of the last frame.
    flashCount_ = 0;
    if (!head_)
        return;
    SlgQuadBatch& batch = SlgGetQuadBatch();
    for (SlgGunFireEntry* e = head_; e; e = e->next) {
        // Types 7 and 8 take the muzzle only while their age is 0, so the flash model stays where
        // the shot was fired; a restart sets the age to 0 and places it again. The other types
        // follow the muzzle at each Draw.
        if (!((e->type == 7 || e->type == 8) && e->age != 0.0f))
            place(e);
        e->drawMatrix = e->muzzle;
        // Scales the three axis rows and leaves row 3, the position, alone, so the model grows
        // about the muzzle along its own axes. The unscaled muzzle is kept for the flash quads.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                e->drawMatrix.m[r][c] *= e->scale[r];
        if (e->placed && e->model->block.model)
            batch.DrawModel(e->model, &e->drawMatrix, e->colour, e->type >= 7 ? 4 : 3);
    }
    // The flash quads of types 0 to 6, facing the eye, 40 at most.
    SvVector eye, up;
    SlgEffectEyeAndUp(&eye, &up);
    SlgQuadList flashes{SlgLockVertices(buffer_), 0, kFlashVertices};
    for (SlgGunFireEntry* e = head_; e && flashes.vertices; e = e->next) {
        if (!e->placed || e->type > 6)
            continue;
        if (!flashes.HasRoom(4))
            break;
        // Half the side of the quad: 15 units across for type 3, 7 for types 0 and 4, and 10 for
        // the rest.
        const float half = e->type == 3 ? 7.5f : (e->type == 0 || e->type == 4) ? 3.5f : 5.0f;
        const float forward = e->type == 3 ? 2.0f : 1.0f;
        const float* z = e->muzzle.m[2];
        SvVector centre = {e->muzzle.m[3][0] + z[0] * forward, e->muzzle.m[3][1] + z[1] * forward,
                           e->muzzle.m[3][2] + z[2] * forward, 1.0f};
        SvVector toEye;
        SvVec3Diff(&toEye, &eye, &centre);
        toEye.w = 0.0f;
        // Unit length makes the factor below a distance: the centre shifts 2 units against this
        // direction.
        SvVec3Normalize(&toEye, nullptr);
        centre.x -= toEye.x * 2.0f;
        centre.y -= toEye.y * 2.0f;
        centre.z -= toEye.z * 2.0f;
        SvMatrix basis;
        SlgMakeBasis(&toEye, &up, &basis);
        const SvVector none = {0.0f, 0.0f, 0.0f, 0.0f};
        SlgEmitQuad(&flashes, centre, basis, half, half, none, e->flashColour);
    }
    // The quads' texture rows run bottom-up.
    for (int32_t i = 0; i < flashes.count; ++i)
        flashes.vertices[i].v = 1.0f - flashes.vertices[i].v;
    // The corners, including the flipped v, must be written before this, and the buffer is
    // unlocked before the batch draws from it.
    SlgUnlockVertices(buffer_);
    flashCount_ = flashes.count / 4;
    if (batch.Begin(1)) {
        if (flashes.count > 0) {
            batch.SetBlend(4);
            batch.SetTexture(texture_, 2);
            batch.AddVertexBuffer(buffer_, 0, flashes.count, 4);
        }
        batch.End();
    }
    // The sprites of types 7 to 9, each through its element matrix.
    for (SlgGunFireEntry* e = head_; e; e = e->next) {
        // Begin comes last in the test, so an entry without elements opens no batch and needs no
        // End.
        if (!e->elements || !batch.Begin(1))
            continue;
        batch.SetBlend(4);
        for (int i = 0; i < e->elementCount; ++i) {
            const SlgElementState& s = e->elements[i].state;
            if (!s.active)
                continue;
            // Each element has its own four vertices in the entry's array, so no sprite overwrites
            // the corners of another in the same batch.
            SlgQuadVertex* q = e->vertices + 4 * i;
            SlgWriteUnitQuad(q, s);
            batch.SetTexture(texture_, spriteEntry(e->elements[i].kind));
            batch.AddVertices(q, 4, 4, &s.matrix);
        }
        batch.End();
    }
}
