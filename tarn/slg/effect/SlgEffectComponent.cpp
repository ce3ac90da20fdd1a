/*
 * Turns component descriptions into live objects and runs them on an effect element step by step.
 * SlgAppendComponents builds each object through SlgMakeComponent and hangs it on the element's
 * list; SlgStepPlane then rebuilds the element's matrix from its base and lets the list change the
 * shared SlgElementState in order. SlgAgeElement advances the times that the next pass reads. List
 * order matters, because each Apply works on the matrix the earlier ones left. Several components
 * keep drawn values or timers of their own, so a list belongs to a single element.
 */
#include "tarn/slg/effect/SlgEffectComponent.h"

#include <cmath>
#include <new>

#include "tarn/framework/KdEntity.h"
#include "tarn/slg/effect/SlgEffectHooks.h"
#include "tarn/sv/model/SvFacing.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvModel.h"

namespace {

// Angles are integers with 65536 units to a full turn: 65536 / 360 = 182.04445, so 90 degrees
// becomes 16384.
constexpr float kUnitsPerDegree = 182.04445f;

bool atBirth(const SlgElementState* s) {
    // The age is compared with a tolerance, not a flag, so every step taken while the age is still
    // about 0 counts as birth and draws again.
    return std::fabs(s->age) <= 0.001f;
}

float random(float a, float b) {
    return a + SvRandFloat(b - a);
}

// The segment of the keys at time t: the earlier key, the later one and the fraction; false
// for "the last key" (t at or beyond the sum, or a sum too small when it is checked).
template <class Key>
bool findSegment(const Key* keys, int n, float t, bool checkSum, int* from, float* f) {
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        sum += keys[i].duration;
    // Written as !(t < sum) so that a NaN time also falls back to the last key.
    if (!(t < sum) || (checkSum && std::fabs(sum) < 0.001f))
        return false;
    float total = 0.0f;
    int i = 0;
    // Passes every key whose start time is reached, so key i - 1 is the one being approached. With
    // durations 0, 10, 20 and t = 15 the loop ends at i = 3 and total = 30; the segment runs from
    // key 1 to key 2 and f = (15 - 10) / 20 = 0.25.
    while (i < n && t >= total)
        total += keys[i++].duration;
    // Fewer than two keys passed means there is no earlier key to blend from, as with a negative
    // t; the callers then use the last key.
    if (i < 2)
        return false;
    const float length = keys[i - 1].duration;
    *from = i - 2;
    *f = length != 0.0f ? (t - (total - length)) / length : 0.0f;
    return true;
}

}  // namespace

// Sets the list pointer to null without freeing anything, so it must run before components are
// attached. Life 0 makes the element endless until the owner sets one.
void SlgElementState::Init() {
    active = 1;
    total = 0.0f;
    age = 0.0f;
    life = 0.0f;
    SvMtxIdentity(&matrix);
    SvMtxIdentity(&base);
    colour = 0xFFFFFFFFu;
    umin = vmin = 0.0f;
    umax = vmax = 1.0f;
    components = nullptr;
}

void SlgElementState::SetUvRange(float a, float b) {
    umin = vmin = a;
    umax = vmax = b;
}

SlgComponentNode* SlgComponentNode::Make() {
    auto* n = new (std::nothrow) SlgComponentNode;
    if (n)
        n->Init();
    return n;
}

void SlgComponentNode::Init() {
    component = nullptr;
    next = prev = nullptr;
}

// The first component goes into the head node itself and allocates nothing; later ones get a new
// node at the tail, which keeps the list in the order of the calls.
int SlgComponentNode::Append(SlgComponentNode* head, SlgEffectComponent* c) {
    if (!head || !c)
        return 0;
    if (!head->component) {
        head->component = c;
        return 1;
    }
    SlgComponentNode* last = head;
    while (last->next)
        last = last->next;
    SlgComponentNode* n = Make();
    if (!n) {
        // The list was to own the component, so it is deleted here when no node can hold it; the
        // caller must not use it after a 0.
        delete c;
        return 0;
    }
    n->component = c;
    n->prev = last;
    last->next = n;
    return 1;
}

void SlgComponentNode::Free(SlgComponentNode* head) {
    if (!head)
        return;
    SlgComponentNode* last = head;
    while (last->next)
        last = last->next;
    // Walks backwards from the tail, reading prev before the node is deleted. The head is left out
    // of the loop and goes last, since it is the loop's end mark.
    for (SlgComponentNode* n = last; n != head;) {
        SlgComponentNode* prev = n->prev;
        delete n->component;
        delete n;
        n = prev;
    }
    delete head->component;
    delete head;
}

void SlgComponentNode::ApplyAll(const SlgComponentNode* head, SlgElementState* s, float dt) {
    // A null head is an empty list, and a head made but not yet filled has a null component, hence
    // both checks.
    for (const SlgComponentNode* n = head; n; n = n->next)
        if (n->component)
            n->component->Apply(s, dt);
}

void SlgStepPlane(SlgElementState* s, float dt, int32_t roll) {
    s->SetUvRange(0.0f, 1.0f);
    // Starting from the base on every step keeps transforms from piling up, which is why
    // components apply absolute values, not increments. The copy is made before the components
    // run, so a base written by SlgNodeFollowComponent reaches the matrix on the following step.
    // The colour is not reset and keeps its last value.
    s->matrix = s->base;
    if (roll != 0)
        SvMtxRotateZ(&s->matrix, &s->matrix, roll);
    SlgComponentNode::ApplyAll(s->components, s, dt);
}

void SlgAgeElement(SlgElementState* s, float dt) {
    s->total += dt;
    // The test uses the age before this step, so the age may pass the life once. With life 10 and
    // dt 4 the age goes 4, 8, 12, and the fourth call clears active and leaves the age at 12.
    if (s->life <= 0.0f || s->life >= s->age)
        s->age += dt;
    else
        s->active = 0;
}

void SlgTranslate(SvMatrix* m, float x, float y, float z) {
    const SvVector v = {x, y, z, 1.0f};
    SvMtxTranslate(m, m, &v);
}

// The order Z, Y, X is fixed; rotations do not commute, so changing it would turn every element
// that uses two or more angles differently. Angles are in 65536ths of a turn.
void SlgRotate(SvMatrix* m, int32_t x, int32_t y, int32_t z) {
    SvMtxRotateZ(m, m, z);
    SvMtxRotateY(m, m, y);
    SvMtxRotateX(m, m, x);
}

void SlgScale(SvMatrix* m, float x, float y, float z) {
    const float f[3] = {x, y, z};
    // Only the three axis rows are scaled. Row 3 holds the translation and stays, so the element
    // grows about its own position.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            m->m[r][c] *= f[r];
}

SlgScaleGrowComponent::SlgScaleGrowComponent(uint8_t mode, float x, float y, float z, float limit)
    : mode_(mode), rate_{x, y, z, 0.0f}, limit_(limit) {}

void SlgScaleGrowComponent::Apply(SlgElementState* s, float) {
    // A negative limit means growth without end. Otherwise the scale is recomputed until the age
    // reaches the limit, and scale_ then holds the last value. The birth test guarantees one
    // computation even with limit 0.
    if (s->age < limit_ || atBirth(s) || limit_ < 0.0f) {
        // Mode 0 grows with the age and mode 1 with the total time; other modes give t = 0 and so
        // a scale of 1. A rate of 0.5 at age 4 gives 1 + 0.5 * 4 = 3.
        const float t = mode_ == 0 ? s->age : mode_ == 1 ? s->total : 0.0f;
        scale_ = {1.0f + rate_.x * t, 1.0f + rate_.y * t, 1.0f + rate_.z * t, 1.0f};
    }
    SlgScale(&s->matrix, scale_.x, scale_.y, scale_.z);
}

void SlgMoveComponent::Apply(SlgElementState* s, float) {
    // The distance is rate times age from the base, so it does not depend on how the time was cut
    // into steps: a rate of 2 at age 3 gives 6.
    SlgTranslate(&s->matrix, v_.x * s->age, v_.y * s->age, v_.z * s->age);
}

void SlgAgeDirectionComponent::Apply(SlgElementState* s, float) {
    // For a positive age the vector only gets longer and keeps the direction of rate_; at age 0 it
    // is the zero vector.
    SvVector d = {rate_.x * s->age, rate_.y * s->age, rate_.z * s->age, 0.0f};
    SvRot r;
    SvRotFromDir(&r, &d);
    SlgRotate(&s->matrix, r.x, r.y, r.z);
}

SlgColorKeyComponent::SlgColorKeyComponent(uint8_t count)
    : count_(count), keys_(count ? new (std::nothrow) SlgColorKey[count]() : nullptr) {
    // Without memory the count drops to 0, which makes SetKey and Apply do nothing, so no other
    // method has to test keys_.
    if (!keys_)
        count_ = 0;
}

SlgColorKeyComponent::~SlgColorKeyComponent() {
    delete[] keys_;
}

void SlgColorKeyComponent::SetKey(int index, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                                  float duration) {
    if (index < 0 || index >= count_)
        return;
    // The first key's duration is forced to 0 so the sequence starts at age 0 and findSegment
    // passes key 0 at once. Keys never set stay all zero.
    keys_[index] = {index == 0 ? 0.0f : duration, {r, g, b, a}};
}

void SlgColorKeyComponent::Apply(SlgElementState* s, float) {
    if (!count_ || s->age < 0.0f)
        return;
    // The last key is the default: it serves a single key, any age past the end and a failed
    // segment lookup.
    const uint8_t* c = keys_[count_ - 1].rgba;
    uint8_t mixed[4];
    int from = 0;
    float f = 0.0f;
    if (count_ > 1 && findSegment(keys_, count_, s->age, true, &from, &f)) {
        for (int k = 0; k < 4; ++k) {
            const float diff = float(keys_[from + 1].rgba[k]) - float(keys_[from].rgba[k]);
            // The product is truncated toward zero before it is added: from 200 to 100 at f = 0.25
            // gives 200 + (-25) = 175.
            mixed[k] = uint8_t((int32_t(keys_[from].rgba[k]) + int32_t(diff * f)) & 0xFF);
        }
        c = mixed;
    }
    s->colour = uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | uint32_t(c[3]) << 24;
}

SlgVectorKeyComponent::SlgVectorKeyComponent(uint8_t count, bool scale)
    : count_(count),
      scale_(scale),
      keys_(count ? new (std::nothrow) SlgVectorKey[count]() : nullptr) {
    if (!keys_)
        count_ = 0;
}

SlgVectorKeyComponent::~SlgVectorKeyComponent() {
    delete[] keys_;
}

void SlgVectorKeyComponent::SetKey(int index, float duration, float x, float y, float z) {
    if (index < 0 || index >= count_)
        return;
    // Unlike colour keys, a later key with a zero or negative duration gets 1, so each later
    // segment has a positive length.
    keys_[index] = {index == 0 ? 0.0f : duration <= 0.0f ? 1.0f : duration, {x, y, z, 1.0f}};
}

void SlgVectorKeyComponent::Apply(SlgElementState* s, float) {
    if (!count_)
        return;
    // A single position key applies at any age.
    if (s->age < 0.0f && (scale_ || count_ >= 2))
        return;
    SvVector v = keys_[count_ - 1].value;
    int from = 0;
    float f = 0.0f;
    // Only position keys ask for the sum check: if their durations add up to less than 0.001 they
    // jump to the last key, while scale keys still interpolate.
    if (count_ > 1 && findSegment(keys_, count_, s->age, !scale_, &from, &f))
        SvVec3Lerp(&v, &keys_[from].value, &keys_[from + 1].value, f);
    if (scale_)
        SlgScale(&s->matrix, v.x, v.y, v.z);
    else
        SlgTranslate(&s->matrix, v.x, v.y, v.z);
}

void SlgOffsetComponent::Apply(SlgElementState* s, float) {
    SlgTranslate(&s->matrix, v_.x, v_.y, v_.z);
}

SlgRotateComponent::SlgRotateComponent(float x, float y, float z)
    : angles_{int32_t(x * kUnitsPerDegree), int32_t(y * kUnitsPerDegree),
              int32_t(z * kUnitsPerDegree)} {}

void SlgRotateComponent::Apply(SlgElementState* s, float) {
    SlgRotate(&s->matrix, angles_[0], angles_[1], angles_[2]);
}

void SlgScaleComponent::Apply(SlgElementState* s, float) {
    SlgScale(&s->matrix, v_.x, v_.y, v_.z);
}

SlgTexAnimComponent::SlgTexAnimComponent(uint8_t columns, uint8_t rows, uint8_t, uint8_t last,
                                         int32_t, int32_t randomStart, float frameTime)
    : columns_(columns ? columns : 1),
      rows_(rows ? rows : 1),
      last_(last),
      frameTime_(frameTime),
      frame_(randomStart ? int32_t(SvRandFloat(float(last) + 1.0f)) : 0) {}

void SlgTexAnimComponent::Apply(SlgElementState* s, float dt) {
    accumulator_ += dt;
    // At most one frame is advanced per step. The frame time is subtracted, not cleared, so the
    // remainder carries over and the average pace holds.
    if (accumulator_ > frameTime_) {
        frame_ = frame_ >= last_ ? 0 : frame_ + 1;
        accumulator_ -= frameTime_;
    }
    // Frames are numbered along the rows. With 4 columns and 2 rows, frame 5 is column 1 of row 1:
    // u runs 0.25 to 0.5 and v 0.5 to 1. The last frame must be below columns * rows for the
    // rectangle to stay within 0..1.
    s->umin = float(frame_ % columns_) / float(columns_);
    s->vmin = float(frame_ / columns_) / float(rows_);
    s->umax = s->umin + 1.0f / float(columns_);
    s->vmax = s->vmin + 1.0f / float(rows_);
}

SlgRandomRotateComponent::SlgRandomRotateComponent(uint8_t mode, float minX, float maxX, float minY,
                                                   float maxY, float minZ, float maxZ)
    : mode_(mode), range_{minX, maxX, minY, maxY, minZ, maxZ} {}

void SlgRandomRotateComponent::Apply(SlgElementState* s, float) {
    if (atBirth(s) || mode_ == 1)
        for (int k = 0; k < 3; ++k)
            angles_[k] = int32_t(random(range_[2 * k], range_[2 * k + 1]) * kUnitsPerDegree);
    SlgRotate(&s->matrix, angles_[0], angles_[1], angles_[2]);
}

SlgRandomVectorComponent::SlgRandomVectorComponent(bool scale, uint8_t uniform, uint8_t mode,
                                                   const float range[6])
    : scale_(scale), uniform_(uniform), mode_(mode) {
    for (int k = 0; k < 6; ++k)
        range_[k] = range[k];
    // The neutral value, 1 for a scale and 0 for an offset, applies until the first draw; a zero
    // scale would flatten the element.
    const float start = scale ? 1.0f : 0.0f;
    v_ = {start, start, start, 1.0f};
}

void SlgRandomVectorComponent::Apply(SlgElementState* s, float) {
    if (atBirth(s) || mode_ == 1) {
        v_.x = random(range_[0], range_[1]);
        // A uniform component draws once, from the first range, and ignores the other two;
        // separate draws would distort a scale.
        v_.y = uniform_ ? v_.x : random(range_[2], range_[3]);
        v_.z = uniform_ ? v_.x : random(range_[4], range_[5]);
    }
    if (scale_)
        SlgScale(&s->matrix, v_.x, v_.y, v_.z);
    else
        SlgTranslate(&s->matrix, v_.x, v_.y, v_.z);
}

SlgDirectionComponent::SlgDirectionComponent(const SvVector& direction) {
    // The direction is turned into angles once, so later changes to the caller's vector have no
    // effect.
    SvRot r;
    SvRotFromDir(&r, &direction);
    angles_[0] = r.x;
    angles_[1] = r.y;
    angles_[2] = r.z;
}

void SlgDirectionComponent::Apply(SlgElementState* s, float) {
    SlgRotate(&s->matrix, angles_[0], angles_[1], angles_[2]);
}

void SlgUvScrollComponent::Apply(SlgElementState* s, float) {
    s->umin = s->umax = s->age * u_;
    s->vmin = s->vmax = s->age * v_;
}

SlgNodeFollowComponent::SlgNodeFollowComponent(int32_t unitId, int32_t nodeId, uint8_t byIndex,
                                               uint8_t positionOnly, float limit)
    : unitId_(unitId), positionOnly_(positionOnly), limit_(limit) {
    // The node index is resolved only here. If the unit is not found, node_ stays -1 and Apply
    // does nothing for the component's whole life. The hooks are optional, so each is tested
    // before it is called.
    const SlgEffectUnitHooks& units = SlgGetEffectUnitHooks();
    KdEntity* unit = units.findUnit ? units.findUnit(unitId) : nullptr;
    if (!unit)
        return;
    // Tested before the index flag, so this id selects the weapon even when byIndex is set.
    if (nodeId == kWeaponMuzzle) {
        weapon_ = true;
        SvModelObject* w = units.weaponModel ? units.weaponModel(unit) : nullptr;
        if (w && w->block.model)
            node_ = w->block.model->FindNodeIndex(uint32_t(nodeId));
    } else if (byIndex) {
        node_ = nodeId;
    } else if (unit->GetModel()) {
        node_ = unit->GetModel()->FindNodeIndex(uint32_t(nodeId));
    }
}

void SlgNodeFollowComponent::Apply(SlgElementState* s, float dt) {
    const SlgEffectUnitHooks& units = SlgGetEffectUnitHooks();
    KdEntity* unit = units.findUnit && node_ != -1 ? units.findUnit(unitId_) : nullptr;
    if (!unit)
        return;
    // The age >= dt part lets the first step through whatever the limit. With limit 0 and dt 1,
    // age 0 still places the element, and from age 1 on the base stays where it was put.
    if (limit_ >= 0.0f && s->age >= dt && s->age >= limit_)
        return;
    SvMatrix place;
    if (weapon_) {
        SvModelObject* w = units.weaponModel ? units.weaponModel(unit) : nullptr;
        const SvMatrix* node = w ? w->GetNodeMatrix(node_) : nullptr;
        if (!node)
            return;
        SvMatrix attach;
        SvMtxIdentity(&attach);
        if (units.weaponAttachMatrix)
            units.weaponAttachMatrix(unit, &attach);
        SvMtxMultiply(&place, node, &attach);
        // Here the unit's position is simply added to the weapon node's translation, so the unit's
        // rotation does not turn that offset. The plain node case below takes the translation
        // after the unit's matrix has been multiplied in.
        if (positionOnly_) {
            const SvVector* at = unit->GetPositionRef();
            SvMtxIdentity(&s->base);
            SlgTranslate(&s->base, at->x + place.m[3][0], at->y + place.m[3][1],
                         at->z + place.m[3][2]);
            return;
        }
        SvMtxMultiply(&place, &place, unit->GetMatrix());
    } else {
        const SvMatrix* node = unit->GetNodeMatrix(node_);
        if (!node)
            return;
        SvMtxMultiply(&place, node, unit->GetMatrix());
    }
    if (positionOnly_) {
        // Starts from identity so the element takes the place but none of the node's rotation or
        // scale.
        SvMtxIdentity(&s->base);
        SlgTranslate(&s->base, place.m[3][0], place.m[3][1], place.m[3][2]);
    } else {
        s->base = place;
    }
}

void SlgBillboardComponent::Apply(SlgElementState* s, float) {
    SvCamera* camera = SlgEffectCamera();
    if (!camera || mode_ > 1)
        return;
    SvMatrix& m = s->matrix;
    const SvVector p = {m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
    SvVector eye;
    camera->GetPosition(&eye);
    SvVector w;
    SvVec3Diff(&w, &eye, &p);
    // With w = 0 the vector is a direction, so the inverse matrix below turns it without adding a
    // translation.
    w.w = 0.0f;
    if (mode_ == 0) {
        SvMatrix view;
        camera->GetViewMatrixCopy(&view);
        // Column 1 of the view matrix is the camera's up axis in world space.
        SvVector up = {view.m[0][1], view.m[1][1], view.m[2][1], 0.0f};
        SvVec3Normalize(&up, nullptr);
        SvVector d = w;
        SvVec3Normalize(&d, nullptr);
        SvVector right;
        SvVec3Cross(&right, &up, &d);
        SvVec3Normalize(&right, nullptr);
        const SvVector* rows[3] = {&right, &up, &d};
        // All three axis rows are replaced, which discards any rotation or scale applied so far.
        // Components that should scale or roll such a billboard must come after it in the list.
        for (int r = 0; r < 3; ++r) {
            m.m[r][0] = rows[r]->x;
            m.m[r][1] = rows[r]->y;
            m.m[r][2] = rows[r]->z;
            m.m[r][3] = 0.0f;
        }
        // The offset moves the element from its place toward the eye, in world units; a negative
        // one moves it away.
        m.m[3][0] = p.x + (offset_ != 0.0f ? d.x * offset_ : 0.0f);
        m.m[3][1] = p.y + (offset_ != 0.0f ? d.y * offset_ : 0.0f);
        m.m[3][2] = p.z + (offset_ != 0.0f ? d.z * offset_ : 0.0f);
        return;
    }
    SvMatrix inverse;
    // A matrix without an inverse, such as one scaled to 0 on an axis, is left as it is and gets
    // no offset either.
    if (!SvMtxInverse(&inverse, &m))
        return;
    SvVector l;
    SvMtxTransformVector(&l, &inverse, &w);
    l.w = 0.0f;
    SvVec3Normalize(&l, nullptr);
    // Builds the shortest rotation from +Z to l without trigonometry; l.z is the cosine between
    // them. For l = (1, 0, 0), sq = 1.414 and the quaternion is (0, 0.707, 0, 0.707), a quarter
    // turn about Y.
    const float sq = std::sqrt((1.0f + l.z) * 2.0f);
    SvMatrix q;
    SvMtxIdentity(&q);
    if (sq >= 0.01f) {
        // (0, 0, 1) x l = (-l.y, l.x, 0).
        SvQuat quat = {-l.y / sq, l.x / sq, 0.0f, sq * 0.5f};
        SvQuatToMatrix(&q, &quat);
    } else {
        // When l points almost straight along -Z, sq nears 0 and the division would blow up, so a
        // half turn about Y (0x8000 of 65536) is used.
        SvMtxRotateY(&q, &q, 0x8000);
    }
    // The rotation is combined with the existing matrix, so earlier scale and rotation survive,
    // unlike in mode 0.
    SvMtxMultiply(&m, &q, &m);
    if (offset_ != 0.0f) {
        SvVector n = w;
        SvVec3Normalize(&n, nullptr);
        m.m[3][0] += n.x * offset_;
        m.m[3][1] += n.y * offset_;
        m.m[3][2] += n.z * offset_;
    }
}

SlgEffectComponent* SlgMakeComponent(const SlgComponentDesc& s, int32_t unitId,
                                     const SvVector* direction) {
    using S = SlgComponentDesc;
    const float* v = s.v;
    // Goes through int32_t because converting a float outside 0..255 straight to uint8_t is
    // undefined; this way 256 wraps to 0.
    const auto u8 = [](float f) { return uint8_t(int32_t(f)); };
    switch (s.op) {
        case S::kNodeFollow:
            return new (std::nothrow)
                SlgNodeFollowComponent(unitId, s.node, u8(v[0]), u8(v[1]), v[2]);
        case S::kScale:
            return new (std::nothrow) SlgScaleComponent(v[0], v[1], v[2]);
        case S::kRotate:
            return new (std::nothrow) SlgRotateComponent(v[0], v[1], v[2]);
        case S::kOffset:
            return new (std::nothrow) SlgOffsetComponent(v[0], v[1], v[2]);
        case S::kMove:
            return new (std::nothrow) SlgMoveComponent(v[0], v[1], v[2]);
        case S::kGrow:
            return new (std::nothrow) SlgScaleGrowComponent(u8(v[0]), v[1], v[2], v[3], v[4]);
        case S::kBillboard:
            return new (std::nothrow) SlgBillboardComponent(u8(v[0]), v[1]);
        case S::kRandRot:
            return new (std::nothrow)
                SlgRandomRotateComponent(u8(v[0]), v[1], v[2], v[3], v[4], v[5], v[6]);
        case S::kRandOffset:
            // The six ranges start after the uniform and mode values, hence v + 2.
            return new (std::nothrow) SlgRandomOffsetComponent(u8(v[0]), u8(v[1]), v + 2);
        case S::kRandScale:
            return new (std::nothrow) SlgRandomScaleComponent(u8(v[0]), u8(v[1]), v + 2);
        case S::kTexAnim:
            return new (std::nothrow) SlgTexAnimComponent(u8(v[0]), u8(v[1]), u8(v[2]), u8(v[3]),
                                                          int32_t(v[4]), int32_t(v[5]), v[6]);
        case S::kAgeDir:
            return new (std::nothrow) SlgAgeDirectionComponent(v[0], v[1], v[2]);
        case S::kDirection:
            return new (std::nothrow)
                SlgDirectionComponent(direction ? *direction : SvVector{0.0f, 0.0f, 1.0f, 0.0f});
        case S::kUvScroll:
            return new (std::nothrow) SlgUvScrollComponent(v[0], v[1]);
        case S::kColorKey: {
            auto* c = new (std::nothrow) SlgColorKeyComponent(s.count);
            for (int i = 0; c && i < s.count; ++i) {
                // Each key takes five floats, so the 25 in v hold at most five keys; count must
                // not exceed that. SetKey takes the time last here but first for vector keys.
                const float* k = v + 5 * i;
                c->SetKey(i, u8(k[1]), u8(k[2]), u8(k[3]), u8(k[4]), k[0]);
            }
            return c;
        }
        case S::kScaleKey:
        case S::kPosKey: {
            // The cast gives both branches of the conditional the common base type, which two
            // sibling classes do not have by themselves.
            SlgVectorKeyComponent* c = s.op == S::kScaleKey
                                           ? static_cast<SlgVectorKeyComponent*>(
                                                 new (std::nothrow) SlgScaleKeyComponent(s.count))
                                           : new (std::nothrow) SlgPositionKeyComponent(s.count);
            for (int i = 0; c && i < s.count; ++i) {
                const float* k = v + 5 * i;
                c->SetKey(i, k[0], k[1], k[2], k[3]);
            }
            return c;
        }
        default:
            return nullptr;
    }
}

int SlgAppendComponents(SlgComponentNode** head, const SlgComponentDesc* descs, int count,
                        int32_t unitId, const SvVector* direction) {
    if (!*head)
        *head = SlgComponentNode::Make();
    if (!*head)
        return 0;
    // On failure the components added so far stay in the list, so the caller still has to free
    // *head. A kNone description yields null and ends the loop in the same way. A count of 0
    // succeeds and leaves a head with no component.
    for (int i = 0; i < count; ++i) {
        SlgEffectComponent* c = SlgMakeComponent(descs[i], unitId, direction);
        if (!c || !SlgComponentNode::Append(*head, c))
            return 0;
    }
    return 1;
}
