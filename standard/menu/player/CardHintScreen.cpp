/*
 * Draws a prompt bar and turns the START and SELECT buttons into a decision of 0 or 1. OnStart
 * builds the instances from a pack acquired earlier, then Update moves the phase from opening to
 * waiting to decided as animations end and buttons are pressed. SetOffer chooses which hint is
 * drawn and which buttons count. The user of the screen reads the decision and the status, then
 * calls Open to wait again or Close to play the bar out.
 */
#include "standard/menu/player/CardHintScreen.h"

#include "standard/app/TaskBase.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/ScreenFrameworkServices.h"

namespace {

constexpr int32_t kShowAnimation = 0x10000;
constexpr int32_t kIdleAnimation = 0x10001;
constexpr int32_t kOpenAnimation = 0x10002;
constexpr int32_t kCloseAnimation = 0x10003;
constexpr int32_t kHintAItem = 302;
constexpr int32_t kHintBItem = 301;
constexpr int32_t kHintAnchor = 10;

}  // namespace

CardHintScreen::CardHintScreen(TaskBase* owner, int32_t id, CHeap* heap)
    : MenuScreen(owner, id, heap) {}

CardHintScreen::~CardHintScreen() {
    ReleaseResources();
}

void CardHintScreen::AcquireResources() {
    // A second call while the pack is held does nothing, so the pack is acquired once and released
    // once.
    if (pack_ != nullptr || owner == nullptr) {
        return;
    }
    pack_ = owner->AcquireResource(kPack, heap, 0);
    if (pack_ != nullptr) {
        HeapScope scope(heap);
        AddResourceWait(pack_);
    }
}

void CardHintScreen::DestroyInstances() {
    // The instances go before the layouts they were created from are closed, and the nulled
    // pointers let this run again.
    for (DrawObjectQlvBase** o : {&bar_, &hintA_, &hintB_}) {
        DrawObjectQlvBase::Destroy(*o);
        *o = nullptr;
    }
    layout_.Close();
    parts_.Close();
}

void CardHintScreen::ReleaseResources() {
    DestroyInstances();
    if (pack_ != nullptr && owner != nullptr) {
        owner->ReleaseResource(pack_);
    }
    pack_ = nullptr;
}

void CardHintScreen::OnStart() {
    HeapScope scope(heap);
    DestroyInstances();
    layout_.OpenIn(pack_, "layout", heap);
    parts_.OpenIn(pack_, "parts", heap);
    bar_ = layout_.Create(0, heap);
    hintA_ = parts_.Create(kHintAItem, heap);
    hintB_ = parts_.Create(kHintBItem, heap);
    DrawObjectQlvBase::PlayAnimation(bar_, kShowAnimation);
    // SetSortLayer may have been called before the instances existed, so the remembered layer is
    // applied to them now.
    SetSortLayer(layer_);
    Open();
}

void CardHintScreen::PlayAll(int32_t animation) {
    for (DrawObjectQlvBase* o : {bar_, hintA_, hintB_}) {
        DrawObjectQlvBase::PlayAnimation(o, animation);
    }
}

void CardHintScreen::SetOffer(int32_t offer) {
    offer_ = (offer == 0 || offer == 1) ? offer : -1;
}

int32_t CardHintScreen::DrawnHint() const {
    return offer_;
}

void CardHintScreen::Open() {
    // From waiting or closing the call has no effect: a bar that is playing out must reach closed
    // before it can open again.
    if (phase_ == kOpening || phase_ == kClosed) {
        decided_ = -1;
        PlayAll(kOpenAnimation);
        phase_ = kOpening;
    } else if (phase_ == kDecided) {
        decided_ = -1;
        phase_ = kWaiting;
    }
}

void CardHintScreen::Close() {
    PlayAll(kCloseAnimation);
    phase_ = kClosing;
}

int32_t CardHintScreen::GetStatus() {
    if (state == kLoading || state == kReady) {
        return state;
    }
    // Phases begin at 2, so they can't be mistaken for the two earlier states returned above.
    return state == kStarted ? phase_ : 7;
}

void CardHintScreen::Update() {
    Draw2DContext& ctx = ScreenDraw2D();
    ctx.ResetTransform();
    ctx.Translate(offset_[0], offset_[1]);
    // The bar is advanced first because both hints are placed at one of its parts. Both hints
    // advance although one is drawn, so a change of offer finds the other in the same animation.
    const int32_t barDone = DrawObjectQlvBase::UpdateAtPart(nullptr, bar_, false);
    const QlvPart* anchor = bar_ != nullptr ? bar_->FindPartById(kHintAnchor) : nullptr;
    const int32_t aDone = DrawObjectQlvBase::UpdateAtPart(anchor, hintA_, false);
    const int32_t bDone = DrawObjectQlvBase::UpdateAtPart(anchor, hintB_, false);
    // A missing instance counts as finished.
    const bool finished = (barDone != 0 || bar_ == nullptr) && (aDone != 0 || hintA_ == nullptr) &&
                          (bDone != 0 || hintB_ == nullptr);
    switch (phase_) {
        case kOpening:
            if (finished) {
                PlayAll(kIdleAnimation);
                phase_ = kWaiting;
            }
            break;
        case kWaiting:
            if (TestFlags(kFlagInputOff) != 0 || offer_ < 0) {
                break;
            }
            // SELECT is tested first, so pressing both buttons under offer 1 decides 1; under
            // offer 0 SELECT is ignored.
            if (offer_ == 1 && input.IsPressed(kPadSelect)) {
                decided_ = 1;
            } else if (input.IsPressed(kPadStart)) {
                decided_ = 0;
            }
            if (decided_ >= 0) {
                MenuPlaySe(0);
                phase_ = kDecided;
            }
            break;
        case kClosing:
            if (finished) {
                phase_ = kClosed;
            }
            break;
        default:
            break;
    }
}

void CardHintScreen::DrawContents() {
    if (phase_ == kClosed || offer_ < 0) {
        return;
    }
    DrawObjectQlvBase::AddToScene(bar_);
    DrawObjectQlvBase::AddToScene(offer_ == 0 ? hintA_ : hintB_);
}

void CardHintScreen::SetSortLayer(int32_t layer) {
    layer_ = layer;
    for (DrawObjectQlvBase* o : {bar_, hintA_, hintB_}) {
        if (o != nullptr) {
            o->SetPartsSortLayer(static_cast<uint8_t>(layer));
        }
    }
}

void CardHintScreen::SetOffset(const float point[2]) {
    offset_[0] = point[0];
    offset_[1] = point[1];
}
