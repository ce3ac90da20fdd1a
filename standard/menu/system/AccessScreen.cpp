/*
 * Both screens build a back and a front instance from one pack in OnStart, then let Update move a
 * phase number on as animations end. SetPhase stores the phase and starts its animation on
 * whichever instance the constructor chose. Open and Close only switch to the opening or closing
 * phase; the Updates that follow play it out, and GetStatus reports the phase once the screen has
 * started.
 */
#include "standard/menu/system/AccessScreen.h"

#include "standard/app/TaskBase.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/ScreenFrameworkServices.h"

namespace {

// Loading and ready pass through as the screen's own state, a started screen shows its phase, and
// any other state reads as idle (7).
int32_t StatusOf(int32_t state, int32_t phase) {
    if (state == MenuScreen::kStarted) {
        return phase;
    }
    return state == MenuScreen::kLoading || state == MenuScreen::kReady ? state
                                                                        : AccessPhase::kIdle;
}

FileBase* AcquirePack(TaskBase* owner, int32_t id, CHeap* heap) {
    return owner != nullptr ? owner->AcquireResource(id, heap, 0) : nullptr;
}

// Takes the pointer by reference and clears it even without an owner, so a second call finds null
// and releases nothing.
void ReleasePack(TaskBase* owner, FileBase*& pack) {
    if (owner != nullptr && pack != nullptr) {
        owner->ReleaseResource(pack);
    }
    pack = nullptr;
}

}  // namespace

int32_t AccessAdvanceAnimation(DrawObjectQlvBase* instance, bool loop) {
    // A missing instance counts as ended, so the phases still move on: with no back instance the
    // access screen goes from 2 to 3 on its first Update rather than hanging.
    if (instance == nullptr) {
        return 1;
    }
    instance->Update();
    if (instance->Advance(0) == 0) {
        return 0;
    }
    if (!loop) {
        return 1;
    }
    switch (instance->GetAnimationId()) {
        case 0x10002:
        case 0x10006:
            DrawObjectQlvBase::PlayAnimation(instance, 0x10001);
            break;
        case 0x10004:
            DrawObjectQlvBase::PlayAnimation(instance, 0x10005);
            break;
        case 0x1000C:
            DrawObjectQlvBase::PlayAnimation(instance, 0x1000D);
            break;
        default:
            // The rest animation 0x10001 lands here, so an opening that ended and moved on to its
            // rest then repeats that rest from time 0.
            instance->SetTime(0);
            break;
    }
    return 1;
}

// What both share.

void AccessScreenBase::AcquireResources() {
    packFile_ = AcquirePack(owner, pack_, heap);
    if (packFile_ != nullptr) {
        HeapScope scope(heap);
        AddResourceWait(packFile_);
    }
}

void AccessScreenBase::ReleaseResources() {
    // Instances go before the layouts they were created from, and the pack goes last. The
    // destructor runs this again after an explicit release, which is why the pointers are cleared.
    // anchor_ points at a part found in back_, so it is cleared and not destroyed.
    DrawObjectQlvBase::Destroy(back_);
    DrawObjectQlvBase::Destroy(front_);
    back_ = front_ = nullptr;
    anchor_ = nullptr;
    layout_.Close();
    parts_.Close();
    ReleasePack(owner, packFile_);
}

void AccessScreenBase::CreateInstances(int32_t partsItem) {
    layout_.Open(pack_, layoutName_, heap);
    parts_.Open(pack_, partsName_, heap);
    back_ = layout_.Create(0, heap);
    front_ = parts_.Create(partsItem, heap);
    if (front_ != nullptr) {
        front_->SetPartsSortPriority(0);
    }
    anchor_ = back_ != nullptr ? back_->FindPartById(1) : nullptr;
}

// Phases 4, 6 and 7 have no animation here: they change the number only, and whatever is playing
// carries on.
void AccessScreenBase::SetPhase(int32_t phase) {
    phase_ = phase;
    DrawObjectQlvBase* instance = phasesFront_ ? front_ : back_;
    switch (phase) {
        case AccessPhase::kOpening:
            DrawObjectQlvBase::PlayAnimation(instance, AccessPhase::kAnimOpen);
            break;
        case AccessPhase::kOpen:
            DrawObjectQlvBase::PlayAnimation(instance, AccessPhase::kAnimRest);
            break;
        case AccessPhase::kClosing:
            DrawObjectQlvBase::PlayAnimation(instance, AccessPhase::kAnimClose);
            break;
        default:
            break;
    }
}

void AccessScreenBase::DrawContents() {
    DrawObjectQlvBase::AddToScene(back_);
    DrawObjectQlvBase::AddToScene(front_);
}

int32_t AccessScreenBase::GetStatus() {
    return StatusOf(state, phase_);
}

void AccessScreenBase::Open() {
    // Opening from 5 cuts the closing short and starts the open animation at once. In phases 2 to
    // 4 the call does nothing, so repeated calls don't restart the animation.
    if (phase_ == 1 || phase_ == AccessPhase::kClosing || phase_ == AccessPhase::kClosed) {
        SetPhase(AccessPhase::kOpening);
    }
}

void AccessScreenBase::Close() {
    // The range test relies on the order of the enum: 2, 3 and 4 can close, while 5, 6 and 7 are
    // left as they are.
    if (phase_ >= AccessPhase::kOpening && phase_ <= AccessPhase::kResting) {
        SetPhase(AccessPhase::kClosing);
    }
}

// The layer isn't stored, so it reaches only instances that exist at the time of the call; set it
// after OnStart. Only its low 8 bits are kept.
void AccessScreenBase::SetSortLayer(int32_t layer) {
    if (back_ != nullptr) {
        back_->SetPartsSortLayer(static_cast<uint8_t>(layer));
    }
    if (front_ != nullptr) {
        front_->SetPartsSortLayer(static_cast<uint8_t>(layer));
    }
}

// Access screen.

void AccessScreen::OnStart() {
    HeapScope scope(heap);
    CreateInstances(0);
    // The window starts opening by itself; no call to Open is needed for the first showing.
    SetPhase(AccessPhase::kOpening);
}

void AccessScreen::Update() {
    ScreenDraw2D().ResetTransform();
    if (back_ != nullptr) {
        back_->Update();
    }
    switch (phase_) {
        case AccessPhase::kOpening:
            if (AccessAdvanceAnimation(back_, false) != 0) {
                SetPhase(AccessPhase::kOpen);
            }
            break;
        // Phase 3 lasts a single Update. The change to 4 starts no animation, so the rest begun on
        // entering 3 plays on.
        case AccessPhase::kOpen:
            AccessAdvanceAnimation(back_, true);
            SetPhase(AccessPhase::kResting);
            break;
        case AccessPhase::kResting:
            AccessAdvanceAnimation(back_, false);
            break;
        case AccessPhase::kClosing:
            if (AccessAdvanceAnimation(back_, false) != 0) {
                SetPhase(AccessPhase::kClosed);
            }
            break;
        default:
            break;
    }
    // Leaves the transform of the back's part 1 in the drawing context, so the front updated next
    // is placed on it. It has to follow the back's own update and come before the front's.
    if (back_ != nullptr) {
        back_->ApplyPartTransformById(1, static_cast<uint32_t>(-1));
    }
    AccessAdvanceAnimation(front_, false);
}

// Access indicator.

void AccessIndicatorScreen::OnStart() {
    HeapScope scope(heap);
    CreateInstances(VariantItem());
    // The phases play on the front instance here, so the back gets its animation once and keeps it
    // through opening and closing.
    DrawObjectQlvBase::PlayAnimation(back_, AccessPhase::kAnimCircle);
    SetPhase(AccessPhase::kOpening);
}

void AccessIndicatorScreen::Update() {
    ScreenDraw2D().ResetTransform();
    if (back_ != nullptr) {
        back_->Update();
    }
    ScreenDraw2D().ResetTransform();
    if (back_ != nullptr) {
        back_->ApplyPartTransformById(1, static_cast<uint32_t>(-1));
    }
    switch (phase_) {
        // The phase stays 2 for as long as the mark is shown, so a caller must not wait for status
        // 3 or 4 on this screen.
        case AccessPhase::kOpening:
            // The open animation runs on into the looping rest until the mark is closed.
            AccessAdvanceAnimation(front_, true);
            break;
        case AccessPhase::kResting:
            AccessAdvanceAnimation(front_, false);
            break;
        case AccessPhase::kClosing:
            if (AccessAdvanceAnimation(front_, false) != 0) {
                SetPhase(AccessPhase::kClosed);
            }
            break;
        default:
            break;
    }
}
