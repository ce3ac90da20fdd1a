/*
 * Runs the life of a resident background as a state machine stepped once per Update: idle,
 * loading, fading in, shown, fading out. Derived screens choose the pack and build or destroy the
 * objects, and the base owns the pack reference, the fade and the black quad. A new request is
 * looked at only when idle or shown, so one made during a load or fade waits its turn.
 * DrawContents adds either the shown object or the quad, not both.
 */
#include "standard/ui/ResidentScreenBase.h"

#include <cstdio>

#include "standard/sys/FileBase.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/ui/ScreenResources.h"
#include "standard/wq/wqPrim.h"

namespace {

constexpr uint32_t kPackFlags = 16;

struct QuadVertex {
    float x, y;
    uint32_t colour;
};

}  // namespace

void ResidentQuad::Draw() {
    const QuadVertex v[4] = {
        {0, 0, colour}, {0, 272, colour}, {480, 0, colour}, {480, 272, colour}};
    wqSetPrimBlendMode(1);
    wqBeginPrim(1, 1);
    // At the slot's 2D depth, as the background it stands in for: what the slot's views and
    // screens draw after it passes the depth test over it.
    wqDrawPrimPolygon(1, v, 4, ScreenDrawDepth());
    wqEndPrim();
    ++draws;
}

// Behind everything: drawn with scene slot 0, before the 3D views of slot 1 and the menus of 6.
ResidentScreenBase::ResidentScreenBase(TaskBase* owner, int32_t id, CHeap* heap)
    : MenuScreen(owner, id, heap) {
    drawLayer = 0;
}

// Releases the pack directly because ReleaseBackground calls DestroyBackground, which is pure
// virtual once the derived part is gone.
ResidentScreenBase::~ResidentScreenBase() {
    // The derived screens have destroyed their instances already.
    ScreenReleaseResource(owner, pack_);
    quadGroup_.Remove(quad_);
    delete quad_;
    quad_ = nullptr;
}

void ResidentScreenBase::AcquireResources() {
    if (quad_ == nullptr) {
        HeapScope scope(heap);
        quad_ = new ResidentQuad;
        quadGroup_.Append(quad_);
        // Applies a layer that was set before the quad existed.
        SetSortLayer(sortLayer_);
    }
}

void ResidentScreenBase::ReleaseResources() {
    ReleaseBackground();
    bgState_ = kIdle;
    fade_ = 0;
    if (quad_ != nullptr) {
        HeapScope scope(heap);
        quadGroup_.Remove(quad_);
        delete quad_;
        quad_ = nullptr;
    }
}

// The objects go before the pack they were built from. requested_ is left alone, so the idle state
// can pick up the next number.
void ResidentScreenBase::ReleaseBackground() {
    DestroyBackground();
    ScreenReleaseResource(owner, pack_);
    pack_ = nullptr;
    loadedPackId_ = -1;
    current_ = 0;
}

int32_t ResidentScreenBase::GetStatus() {
    // Started, it stays in its shown phase (status 3).
    return KindStatus(1);
}

void ResidentScreenBase::SetSortLayer(int32_t layer) {
    sortLayer_ = layer;
    if (quad_ != nullptr) {
        // The layer takes the top byte of the key and the rest is kept: layer 5 turns 0x00001234
        // into 0x05001234.
        quad_->sortKey = (quad_->sortKey & 0x00FFFFFFu) | static_cast<uint32_t>(layer & 0xFF) << 24;
    }
    if (DrawObjectQlvBase* shown = ShownObject()) {
        shown->SetPartsSortLayer(static_cast<uint8_t>(layer));
    }
}

// Also 1 while a pack is loading or after a build that made no object.
int32_t ResidentScreenBase::HasNoBackground() const {
    return ShownObject() == nullptr && quad_ != nullptr ? 1 : 0;
}

void ResidentScreenBase::Update() {
    switch (bgState_) {
        case kIdle:
            if (IsPendingRequest()) {
                const int32_t packId = PackIdOf(requested_);
                if (packId < 0) {
                    std::fprintf(stderr, "resident background %d has no pack: not shown\n",
                                 static_cast<int>(requested_));
                    // Clearing the request keeps the message from repeating every frame.
                    requested_ = 0;
                    break;
                }
                // The number is fixed here, so a request that changes during the load does not
                // alter what gets built.
                current_ = requested_;
                HeapScope scope(heap);
                pack_ = ScreenAcquirePack(owner, packId, heap, kPackFlags);
                loadedPackId_ = packId;
                bgState_ = kLoadingBackground;
            }
            break;
        case kLoadingBackground:
            if (FileBase::IsLoaded(pack_)) {
                HeapScope scope(heap);
                BuildBackground();
                bgState_ = kFadingIn;
            }
            break;
        case kFadingIn:
            // Steps of 85 take the fade through 85, 170 and 255, so the third frame reaches
            // kShown.
            fade_ += kFadeStep;
            if (fade_ >= 255.0f) {
                fade_ = 255.0f;
                bgState_ = kShown;
            }
            break;
        case kShown:
            if (ShouldLeave()) {
                bgState_ = kFadingOut;
            }
            break;
        case kFadingOut:
            fade_ -= kFadeStep;
            if (fade_ <= 0.0f) {
                fade_ = 0.0f;
                ReleaseBackground();
                bgState_ = kIdle;
            }
            break;
        default:
            break;
    }
    DrawObjectQlvBase* shown = ShownObject();
    if (shown == nullptr) {
        return;
    }
    Draw2DContext& ctx = ScreenDraw2D();
    ctx.ResetTransform();
    PlaceBackground();
    ctx.PushTransform();
    Draw2DState& s = ctx.CurrentTransform();
    // Only the colours are scaled and alpha stays full, so the picture darkens to black, matching
    // the quad that replaces it. The push keeps these values off the transform that
    // PlaceBackground set.
    s.red = s.green = s.blue = fade_;
    s.alpha = 255.0f;
    shown->Update();
    if (shown->Advance() != 0) {
        shown->SetTime(0);  // the background loops
    }
    ctx.PopTransform();
}

void ResidentScreenBase::DrawContents() {
    if (DrawObjectQlvBase* shown = ShownObject()) {
        DrawObjectQlvBase::AddToScene(shown);
    } else if (quad_ != nullptr) {
        quadGroup_.AddToScene();
    }
}
