/*
 * Moves a pointer by the analogue stick, scrolls a view after it and lets it settle on entries of
 * registered lists. The navigator's Update reads the pad and HandleInput picks one of three paths:
 * a direction press jumps the pointer, a stick move frees it, and rest lets Snap glide it onto an
 * entry. UpdateTransform makes the view chase the pointer's point. View, pointer and lists have
 * the navigator's relay as owner, so their messages come back through OnMessage, which puts the
 * pointer on a newly selected entry before passing the message on. Setup has to run before
 * AddList.
 */
#include "tarn/if/IfPartsPointer.h"

#include <cmath>
#include <new>

#include "tarn/framework/BmPad.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfSound.h"

namespace {

constexpr float kDegree = 3.14159265f / 180.0f;
constexpr float kRampLimit = 80.0f;
constexpr float kIdleReset = 120.0f;
constexpr uint32_t kNoSnap = 0x200000;
constexpr int32_t kSnapSound = 3;

float clampf(float v, float lo, float hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

float length2(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// The 2D difference of two world positions (z 0).
SvVector diff(const SvVector& to, const SvVector& from) {
    return {to.x - from.x, to.y - from.y, 0.0f, 0.0f};
}

BmPad* routedPad() {
    return g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
}

}  // namespace

// A full turn is 65536, so 0x2000 is 45 degrees. Opposite buttons together, such as 0x3, and three
// at once match no case and count as no direction.
int32_t IfDirectionAngle(uint32_t pressed) {
    switch (pressed & 0xFu) {
        case 0x8:
            return 0;
        case 0x1:
            return 0x4000;
        case 0x4:
            return 0x8000;
        case 0x2:
            return 0xC000;
        case 0x9:
            return 0x2000;
        case 0x5:
            return 0x6000;
        case 0x6:
            return 0xA000;
        case 0xA:
            return 0xE000;
        default:
            return -1;
    }
}

// ---- IfPartsPointer ----

void IfPartsPointer::Draw(const SvVector* colour, float alpha) {
    DrawSprite(colour, alpha);
}

void IfPartsPointer::SetBounds(float minX, float minY, float maxX, float maxY) {
    bounds_[0] = minX;
    bounds_[1] = minY;
    bounds_[2] = maxX;
    bounds_[3] = maxY;
}

// The clamp comes first, so pushing against a bound leaves the point where it was and raises no
// message.
void IfPartsPointer::MoveTo() {
    point_.x = clampf(point_.x, bounds_[0], bounds_[2]);
    point_.y = clampf(point_.y, bounds_[1], bounds_[3]);
    point_.z = 100.0f;
    SetPosition(point_.x, point_.y, point_.z);
    // previous_ starts with z 0 while the point's z is 100 here, so the first call announces the
    // point even when x and y are 0.
    if (length2(point_.x - previous_.x, point_.y - previous_.y) >= 0.001f ||
        std::fabs(point_.z - previous_.z) >= 0.001f) {
        IfMessage m(kIfMsgPointerMoved);
        m.vector[0] = point_.x;
        m.vector[1] = point_.y;
        m.vector[2] = point_.z;
        m.vector[3] = point_.w;
        Notify(&m);
    }
    // Stored even after a move too small to announce, so such moves do not add up to a later
    // message.
    previous_ = point_;
    for (int i = 0; i < 4; ++i)
        announced_[i] = bounds_[i];
    announced_[4] = speed_;
}

int IfPartsPointer::Update() {
    BmVec4 v{0, 0, 0, 0};
    if (BmPad* pad = routedPad())
        pad->GetStick(&v, stick_);
    return Step(v.x, v.y);
}

// ramp_ has two uses, told apart by moving_: with the stick held it is the acceleration angle in
// degrees, at rest it is the idle time. It returns to 0 whenever one use gives way to the other.
int IfPartsPointer::Step(float stickX, float stickY) {
    const float t = IfFrameTime();
    if (length2(stickX, stickY) < 0.001f) {
        if (moving_) {
            moving_ = 0;
            ramp_ = 0.0f;
        } else {
            ramp_ += t;
            // After 120 frame units at rest a stopped animation starts again in state 0. State 4,
            // which OnMessage sets for a pointer on an entry, is left alone.
            if (ramp_ >= kIdleReset && !HasFlag(kIfPlaying) && GetState() != 4) {
                ramp_ = 0.0f;
                SetState(0);
                SetFlag(kIfLoopState0 | kIfPlaying);
            }
        }
        return 0;
    }
    if (moving_) {
        // The ramp takes 90 frame units to climb from 0 to 80.
        ramp_ += 80.0f / 90.0f * t;
        if (ramp_ > kRampLimit)
            ramp_ = kRampLimit;
    } else {
        moving_ = 1;
        ramp_ = 0.0f;
    }
    // The factor runs from sin 10 degrees, about 0.17, to sin 90 degrees, which is 1. At speed 4
    // and frame time 2 a full push moves about 1.4 units on the first frame and 8 at the end of
    // the ramp.
    const float k = speed_ * t * std::sin((ramp_ + 10.0f) * kDegree);
    point_.x += stickX * k;
    // The stick's y points up, the point's y down.
    point_.y -= stickY * k;
    MoveTo();
    ClearFlag(kIfPlaying);
    return 1;
}

// ---- IfPartsViewPoint ----

void IfPartsViewPoint::SetBounds(float minX, float minY, float maxX, float maxY) {
    bounds_[0] = minX;
    bounds_[1] = minY;
    bounds_[2] = maxX;
    bounds_[3] = maxY;
}

void IfPartsViewPoint::Clamp(float* x, float* y) const {
    *x = clampf(*x, bounds_[0], bounds_[2]);
    *y = clampf(*y, bounds_[1], bounds_[3]);
}

// The content moves against the point: point (100, 50) puts this part at (-100, -50), which brings
// that spot to the parent's origin. Unlike the pointer's MoveTo, this sends its message even when
// nothing moved.
void IfPartsViewPoint::SetPoint() {
    Clamp(&point_.x, &point_.y);
    point_.x = std::trunc(point_.x);
    point_.y = std::trunc(point_.y);
    point_.z = std::trunc(point_.z);
    SetPosition(-point_.x, -point_.y, -point_.z);
    IfMessage m(kIfMsgViewMoved);
    m.vector[0] = GetPosition().x;
    m.vector[1] = GetPosition().y;
    m.vector[2] = GetPosition().z;
    m.vector[3] = 1.0f;
    Notify(&m);
}

// ---- IfPartsPointerNav ----

IfPartsPointerNav::IfPartsPointerNav(int16_t id, IfProduct* owner, SvSprite* sprite,
                                     SvObject* texture)
    : IfParts(id, owner, kIfKindPointerNav, sprite, texture), relay_(this) {
    SetFlag(kIfLoopState0 | kIfPlaying);
}

// relay_ is a member and is gone before the base destructor runs, so the children that have it as
// owner are deleted here.
IfPartsPointerNav::~IfPartsPointerNav() {
    DeleteChildren();
    dropLists();
}

// Frees the nodes but not the groups they point to.
void IfPartsPointerNav::dropLists() {
    while (lists_) {
        ListNode* n = lists_;
        lists_ = n->next;
        delete n;
    }
}

// Adds at the tail, so a list keeps its position and the one from Setup stays at 0. A failed
// allocation returns 0 and leaves the chain as it was.
int IfPartsPointerNav::appendList(IfPartsGroup* list) {
    auto* node = new (std::nothrow) ListNode{nullptr, list};
    if (!node)
        return 0;
    ListNode** at = &lists_;
    while (*at)
        at = &(*at)->next;
    *at = node;
    return 1;
}

IfPartsGroup* IfPartsPointerNav::GetList(int32_t position) const {
    ListNode* n = lists_;
    for (int32_t i = 0; n && i < position; ++i)
        n = n->next;
    return position >= 0 && n ? n->list : nullptr;
}

int32_t IfPartsPointerNav::GetListCount() const {
    int32_t c = 0;
    for (ListNode* n = lists_; n; n = n->next)
        ++c;
    return c;
}

// Looks at position 0 alone, the list SetSelected writes to. With no lists the result is 0, not
// -1.
int32_t IfPartsPointerNav::GetSelected() {
    return lists_ ? lists_->list->GetSelected() : 0;
}

void IfPartsPointerNav::tell(int32_t value, const SvVector& v) {
    IfMessage m(kIfMsgPointerState);
    m.value.i = value;
    m.vector[0] = v.x;
    m.vector[1] = v.y;
    m.vector[2] = v.z;
    m.vector[3] = v.w;
    Notify(&m);
}

// The first list is attached to the view before the pointer, which leaves the pointer as the last
// child; AddList counts on that order.
void IfPartsPointerNav::Setup(const IfPointerNavSetup& s) {
    dropLists();
    view_ = s.view;
    pointer_ = s.pointer;
    if (s.firstList)
        appendList(s.firstList);
    if (view_) {
        view_->SetOwner(&relay_);
        view_->Attach(this, 0, 0);
    }
    if (s.firstList && view_) {
        s.firstList->SetOwner(&relay_);
        s.firstList->Attach(view_, 0, 0);
        s.firstList->SetFlag(kIfNoDraw);
        s.firstList->SetWrap(1);
        s.firstList->SetSelected(-1);
    }
    if (pointer_) {
        pointer_->SetOwner(&relay_);
        if (view_)
            pointer_->Attach(view_, 0, 0);
    }
    // Bounds go in before the start point: they begin as zeros, and SetPoint and MoveTo would
    // otherwise clamp the start to (0, 0).
    if (view_) {
        view_->SetSpeed(s.viewSpeed);
        view_->SetBounds(s.viewBounds[0], s.viewBounds[1], s.viewBounds[2], s.viewBounds[3]);
        if (IfParts* frame = view_->GetFramePart()) {
            frame->SetWidth(s.frameValues[0]);
            frame->SetHeight(s.frameValues[1]);
        }
        view_->Point() = {s.start[0], s.start[1], s.start[2], s.start[3]};
        view_->SetPoint();
    }
    if (pointer_) {
        pointer_->SetSpeed(s.pointerSpeed);
        pointer_->SetBounds(s.pointerBounds[0], s.pointerBounds[1], s.pointerBounds[2],
                            s.pointerBounds[3]);
        pointer_->Point() = {s.start[0], s.start[1], s.start[2], s.start[3]};
        pointer_->MoveTo();
        pointer_->SetFlag(kIfLoopState0 | kIfLoopState4);
        pointer_->SetState(0);
        pointer_->SetFlag(kIfPlaying);
    }
    snapRadius_ = s.snapRadius;
    snapSpeed_ = s.snapSpeed;
}

// Does nothing until Setup has supplied a view and a first list. appendList stands last in the
// test, so a rejected call registers nothing.
void IfPartsPointerNav::AddList(IfPartsGroup* list) {
    if (!list || !view_ || !lists_ || !appendList(list))
        return;
    list->SetOwner(&relay_);
    // Just before the view's last child (the pointer stays on top).
    list->AttachAt(view_, view_->GetChildren().GetCount() - 2, 0, 0);
    list->SetFlag(kIfNoDraw);
    list->SetWrap(1);
    list->SetSelected(-1);
}

// The world difference is added straight to the local point, which relies on the pointer's parents
// adding no rotation or scale. MoveTo still clamps, so an entry outside the pointer bounds is
// reached only as far as the bound, and the result is 1 all the same.
int IfPartsPointerNav::SnapPointerTo(IfParts* part) {
    if (!part || !pointer_ || !view_)
        return 0;
    const SvVector d = diff(part->GetWorldPosition(), pointer_->GetWorldPosition());
    pointer_->Point().x += d.x;
    pointer_->Point().y += d.y;
    pointer_->MoveTo();
    SetFlag(kIfPlaying);
    return 1;
}

void IfPartsPointerNav::MovePointerBy(IfParts*, const SvVector& d) {
    if (!pointer_)
        return;
    pointer_->Point().x += d.x;
    pointer_->Point().y += d.y;
    pointer_->MoveTo();
    // The old selection goes once the pointer has left it. Snap can then find the entry now under
    // the pointer and select it.
    SetSelected(-1);
}

// The frame that covers the last stretch still returns 0; the next call, with the distance
// measured anew, returns 1 without moving.
int IfPartsPointerNav::GlidePointer(const SvVector& d, float distance, float speed) {
    if (std::fabs(distance) < 1.0f)
        return 1;
    if (!pointer_)
        return 0;
    SvVector step = d;
    const float limit = speed * IfFrameTime();
    // With d (30, 40), distance 50, speed 10 and frame time 2 the limit is 20, k is 0.4 and the
    // step is (12, 16). A shorter distance is covered whole, which avoids overshooting.
    if (distance > limit) {
        const float len = length2(d.x, d.y);
        const float k = len > 0.0f ? limit / len : 0.0f;
        step.x = d.x * k;
        step.y = d.y * k;
    }
    pointer_->Point().x += step.x;
    pointer_->Point().y += step.y;
    pointer_->MoveTo();
    return 0;
}

// Jumps to the nearest entry across all lists whose bearing from the pointer lies within the
// tolerance. Selected entries are passed over, and with no match the pointer stays put.
void IfPartsPointerNav::FindInDirection(int32_t angle, int32_t tolerance) {
    if (!pointer_)
        return;
    IfParts* best = nullptr;
    SvVector bestD{0, 0, 0, 0};
    float bestLen = 4294967296.0f;
    for (ListNode* n = lists_; n; n = n->next) {
        IfPartsGroup* l = n->list;
        const int32_t count = l->GetEntryCount();
        for (int32_t i = 0; i < count; ++i) {
            IfParts* e = l->GetEntryPart(i);
            if (!e || i == l->GetSelected())
                continue;
            const SvVector d = diff(e->GetWorldPosition(), pointer_->GetWorldPosition());
            const float len = length2(d.x, d.y);
            // An entry right under the pointer has no usable bearing.
            if (len < 0.001f)
                continue;
            // The factor is 65536 / (2 pi), from radians to 16-bit angles. d.y is negated because
            // y grows downwards while 0x4000 means up.
            const auto a = int32_t(std::lround(std::atan2(-d.y, d.x) * 10430.378f));
            // Wraps the difference into -32768..32767. For down-right, angle is 0xE000 (57344) and
            // an exact match gives a = -8192; the difference -65536 wraps to 0.
            const int32_t off = int16_t(uint16_t(uint32_t(a - angle) & 0xFFFFu));
            // The limit itself is excluded: with tolerance 8192 an entry at exactly 45 degrees
            // answers to the diagonal, not to plain right or up.
            if ((off < 0 ? -off : off) >= tolerance)
                continue;
            if (len < bestLen) {
                bestLen = len;
                best = e;
                bestD = d;
            }
        }
    }
    if (best)
        MovePointerBy(best, bestD);
}

// suppress_ makes OnMessage drop the selection messages raised in this loop, so clearing neither
// resets the pointer's state nor reaches the owner.
void IfPartsPointerNav::ClearSelections() {
    suppress_ = 1;
    for (ListNode* n = lists_; n; n = n->next)
        n->list->SetSelected(-1);
    suppress_ = 0;
}

// Clears the other lists first, so at most one is left selected. suppress_ is back to 0 for the
// SetSelected here, so its message is handled. An unknown position just clears.
void IfPartsPointerNav::SelectEntry(int32_t listPosition, int32_t entry) {
    ClearSelections();
    if (IfPartsGroup* l = GetList(listPosition))
        l->SetSelected(entry);
    SetFlag(kIfPlaying);
}

// An existing selection comes first: the pointer glides to that entry and nothing else is
// searched. Without one, the nearest entry within snapRadius_ is approached and then selected.
// snapped_ keeps the on-entry message from repeating each frame.
void IfPartsPointerNav::Snap() {
    if (!pointer_)
        return;
    for (ListNode* n = lists_; n; n = n->next) {
        IfParts* e = n->list->GetEntryPart(n->list->GetSelected());
        if (!e)
            continue;
        const SvVector d = diff(e->GetWorldPosition(), pointer_->GetWorldPosition());
        if (!GlidePointer(d, length2(d.x, d.y), snapSpeed_))
            return;
        SnapPointerTo(e);
        if (!snapped_) {
            tell(kIfPointerOnEntry, e->GetPosition());
            snapped_ = 1;
        }
        return;
    }
    IfParts* best = nullptr;
    int32_t bestList = 0, bestEntry = 0;
    float bestLen = snapRadius_;
    SvVector bestD{0, 0, 0, 0};
    int32_t position = 0;
    for (ListNode* n = lists_; n; n = n->next, ++position) {
        const int32_t count = n->list->GetEntryCount();
        for (int32_t i = 0; i < count; ++i) {
            IfParts* e = n->list->GetEntryPart(i);
            if (!e)
                continue;
            const SvVector d = diff(e->GetWorldPosition(), pointer_->GetWorldPosition());
            const float len = length2(d.x, d.y);
            // The radius counts as inside for the first candidate; after that an entry must be
            // strictly nearer, so a tie keeps the earlier one.
            if (len <= bestLen && (!best || len < bestLen)) {
                best = e;
                bestLen = len;
                bestD = d;
                bestList = position;
                bestEntry = i;
            }
        }
    }
    if (!best) {
        bestDistance_ = 1000.0f;
        tell(kIfPointerFree, {0, 0, 0, 0});
        snapped_ = 0;
        return;
    }
    // After HandleInput resets the count, the first call with an entry in range just counts and
    // the glide begins with the second.
    if (++restFrames_ < 2)
        return;
    bestDistance_ = bestLen;
    if (GlidePointer(bestD, bestLen, snapSpeed_)) {
        SelectEntry(bestList, bestEntry);
        IfPlaySe(kSnapSound);
        bestDistance_ = 1000.0f;
        tell(kIfPointerOnEntry, best->GetPosition());
        snapped_ = 1;
    }
}

// The view's target is the pointer's point clamped to the view bounds, so near an edge the pointer
// moves on while the view stops.
void IfPartsPointerNav::UpdateTransform(const SvVector* parent, int32_t parentAngle) {
    if (view_ && pointer_) {
        SvVector& vp = view_->Point();
        float tx = pointer_->Point().x, ty = pointer_->Point().y;
        view_->Clamp(&tx, &ty);
        const float dx = tx - vp.x, dy = ty - vp.y;
        const float len = length2(dx, dy);
        if (len >= 0.001f) {
            const float e = view_->GetSpeed() * IfFrameTime();
            float move;
            // e is one frame's travel. With e = 4 and the pointer at rest, a gap of 20 moves 4, a
            // gap of 8 moves 4 x sin 30 degrees = 2, and a gap of 4 about 1, a soft stop. A moving
            // pointer closes a short gap at once. With e = 0 this first branch is taken, which
            // keeps the division below from being by zero.
            if (len > 2.0f * e)
                move = e;
            else if (!pointer_->IsMoving())
                move = e * std::sin(len / (2.0f * e) * 30.0f * kDegree);
            else
                move = len;
            vp.x += dx / len * move;
            vp.y += dy / len * move;
        } else {
            vp.x = tx;
            vp.y = ty;
            ClearFlag(kIfPlaying);
        }
        view_->SetPoint();
    }
    // Half of the 480 by 272 that IfPartsRoot slides by: the view's point appears at the screen's
    // centre.
    SetPosition(240.0f, 136.0f, 0.0f);
    IfParts::UpdateTransform(parent, parentAngle);
}

int IfPartsPointerNav::Update() {
    BmPad* pad = routedPad();
    BmVec4 v{0, 0, 0, 0};
    uint32_t pressed = 0;
    if (pad) {
        pressed = pad->GetPressed();
        if (pointer_)
            pad->GetStick(&v, 1);
    }
    // Also runs without a pad, with zero input, so a glide under way goes on.
    return HandleInput(pressed, v.x, v.y);
}

// A direction press takes the whole frame, and the stick is not looked at. Otherwise a stick move
// ends a selection, and Snap gets its turn when the pointer rests.
int IfPartsPointerNav::HandleInput(uint32_t pressed, float stickX, float stickY) {
    const int32_t angle = IfDirectionAngle(pressed);
    if (angle >= 0) {
        FindInDirection(angle, 8192);
        SetFlag(kIfLoopState0 | kIfPlaying);
        return 1;
    }
    if (pointer_ && pointer_->Step(stickX, stickY)) {
        SetFlag(kIfLoopState0 | kIfPlaying);
        bool selection = false;
        for (ListNode* n = lists_; n; n = n->next)
            selection = selection || n->list->GetSelected() >= 0;
        // Tested first so that a long push reports the pointer free once, not on each frame.
        if (selection) {
            SetSelected(-1);
            tell(kIfPointerFree, {0, 0, 0, 0});
            restFrames_ = 0;
            snapped_ = 0;
        }
        return 0;
    }
    if (!HasFlag(kNoSnap))
        Snap();
    return IfParts::Update();
}

// Messages other than a selection go to the owner with their original sender.
int IfPartsPointerNav::OnMessage(IfParts* sender, IfMessage* message) {
    if (message->id != kIfMsgSelection)
        return GetOwner() ? GetOwner()->OnMessage(sender, message) : 0;
    if (suppress_)
        return 0;
    auto* list = dynamic_cast<IfPartsGroup*>(sender);
    if (list) {
        const int32_t s = list->GetSelected();
        // An index outside the list is replaced by -1 and not passed on. Should that raise a
        // message in turn, -1 passes this test, so it ends there.
        if (s < -1 || s >= list->GetEntryCount()) {
            list->SetSelected(-1);
            return 0;
        }
        if (pointer_) {
            const int ok = SnapPointerTo(list->GetEntryPart(s));
            pointer_->SetFlag(kIfPlaying);
            pointer_->SetState(ok ? 4 : 0);
        }
    }
    return GetOwner() ? GetOwner()->OnMessage(sender, message) : 0;
}
