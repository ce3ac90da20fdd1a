#include "standard/menu/system/AccessScreen.h"

#include "standard/app/TaskBase.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/ScreenFrameworkServices.h"

namespace {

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

void ReleasePack(TaskBase* owner, FileBase*& pack) {
    if (owner != nullptr && pack != nullptr) {
        owner->ReleaseResource(pack);
    }
    pack = nullptr;
}

}  // namespace

int32_t AccessAdvanceAnimation(DrawObjectQlvBase* instance, bool loop) {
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
            instance->SetTime(0);
            break;
    }
    return 1;
}

// Access screen.

void AccessScreen::AcquireResources() {
    pack_ = AcquirePack(owner, kPack, heap);
    if (pack_ != nullptr) {
        HeapScope scope(heap);
        AddResourceWait(pack_);
    }
}

void AccessScreen::ReleaseResources() {
    DrawObjectQlvBase::Destroy(window_);
    DrawObjectQlvBase::Destroy(content_);
    window_ = content_ = nullptr;
    anchor_ = nullptr;
    layout_.Close();
    parts_.Close();
    ReleasePack(owner, pack_);
}

void AccessScreen::OnStart() {
    HeapScope scope(heap);
    layout_.Open(kPack, "layout", heap);
    parts_.Open(kPack, "parts", heap);
    window_ = layout_.Create(0, heap);
    content_ = parts_.Create(0, heap);
    if (content_ != nullptr) {
        content_->SetPartsSortPriority(0);
    }
    anchor_ = window_ != nullptr ? window_->FindPartById(1) : nullptr;
    SetPhase(AccessPhase::kOpening);
}

void AccessScreen::SetPhase(int32_t phase) {
    phase_ = phase;
    switch (phase) {
        case AccessPhase::kOpening:
            DrawObjectQlvBase::PlayAnimation(window_, AccessPhase::kAnimOpen);
            break;
        case AccessPhase::kOpen:
            DrawObjectQlvBase::PlayAnimation(window_, AccessPhase::kAnimRest);
            break;
        case AccessPhase::kClosing:
            DrawObjectQlvBase::PlayAnimation(window_, AccessPhase::kAnimClose);
            break;
        default:
            break;
    }
}

void AccessScreen::Update() {
    ScreenDraw2D().ResetTransform();
    if (window_ != nullptr) {
        window_->Update();
    }
    switch (phase_) {
        case AccessPhase::kOpening:
            if (AccessAdvanceAnimation(window_, false) != 0) {
                SetPhase(AccessPhase::kOpen);
            }
            break;
        case AccessPhase::kOpen:
            AccessAdvanceAnimation(window_, true);
            SetPhase(AccessPhase::kResting);
            break;
        case AccessPhase::kResting:
            AccessAdvanceAnimation(window_, false);
            break;
        case AccessPhase::kClosing:
            if (AccessAdvanceAnimation(window_, false) != 0) {
                SetPhase(AccessPhase::kClosed);
            }
            break;
        default:
            break;
    }
    if (window_ != nullptr) {
        window_->ApplyPartTransformById(1, static_cast<uint32_t>(-1));
    }
    AccessAdvanceAnimation(content_, false);
}

void AccessScreen::DrawContents() {
    DrawObjectQlvBase::AddToScene(window_);
    DrawObjectQlvBase::AddToScene(content_);
}

int32_t AccessScreen::GetStatus() {
    return StatusOf(state, phase_);
}

void AccessScreen::Open() {
    if (phase_ == 1 || phase_ == AccessPhase::kClosing || phase_ == AccessPhase::kClosed) {
        SetPhase(AccessPhase::kOpening);
    }
}

void AccessScreen::Close() {
    if (phase_ >= AccessPhase::kOpening && phase_ <= AccessPhase::kResting) {
        SetPhase(AccessPhase::kClosing);
    }
}

void AccessScreen::SetSortLayer(int32_t layer) {
    if (window_ != nullptr) {
        window_->SetPartsSortLayer(static_cast<uint8_t>(layer));
    }
    if (content_ != nullptr) {
        content_->SetPartsSortLayer(static_cast<uint8_t>(layer));
    }
}

// Access indicator.

void AccessIndicatorScreen::AcquireResources() {
    pack_ = AcquirePack(owner, kPack, heap);
    if (pack_ != nullptr) {
        HeapScope scope(heap);
        AddResourceWait(pack_);
    }
}

void AccessIndicatorScreen::ReleaseResources() {
    DrawObjectQlvBase::Destroy(circle_);
    DrawObjectQlvBase::Destroy(mark_);
    circle_ = mark_ = nullptr;
    anchor_ = nullptr;
    layout_.Close();
    parts_.Close();
    ReleasePack(owner, pack_);
}

void AccessIndicatorScreen::OnStart() {
    HeapScope scope(heap);
    layout_.Open(kPack, "circle_layout", heap);
    parts_.Open(kPack, "circle_parts", heap);
    circle_ = layout_.Create(0, heap);
    mark_ = parts_.Create(VariantItem(), heap);
    if (mark_ != nullptr) {
        mark_->SetPartsSortPriority(0);
    }
    DrawObjectQlvBase::PlayAnimation(circle_, AccessPhase::kAnimCircle);
    anchor_ = circle_ != nullptr ? circle_->FindPartById(1) : nullptr;
    SetPhase(AccessPhase::kOpening);
}

void AccessIndicatorScreen::SetPhase(int32_t phase) {
    phase_ = phase;
    switch (phase) {
        case AccessPhase::kOpening:
            DrawObjectQlvBase::PlayAnimation(mark_, AccessPhase::kAnimOpen);
            break;
        case AccessPhase::kOpen:
            DrawObjectQlvBase::PlayAnimation(mark_, AccessPhase::kAnimRest);
            break;
        case AccessPhase::kClosing:
            DrawObjectQlvBase::PlayAnimation(mark_, AccessPhase::kAnimClose);
            break;
        default:
            break;
    }
}

void AccessIndicatorScreen::Update() {
    ScreenDraw2D().ResetTransform();
    if (circle_ != nullptr) {
        circle_->Update();
    }
    ScreenDraw2D().ResetTransform();
    if (circle_ != nullptr) {
        circle_->ApplyPartTransformById(1, static_cast<uint32_t>(-1));
    }
    switch (phase_) {
        case AccessPhase::kOpening:
            // The open animation runs on into the looping rest until the mark is closed.
            AccessAdvanceAnimation(mark_, true);
            break;
        case AccessPhase::kResting:
            AccessAdvanceAnimation(mark_, false);
            break;
        case AccessPhase::kClosing:
            if (AccessAdvanceAnimation(mark_, false) != 0) {
                SetPhase(AccessPhase::kClosed);
            }
            break;
        default:
            break;
    }
}

void AccessIndicatorScreen::DrawContents() {
    DrawObjectQlvBase::AddToScene(circle_);
    DrawObjectQlvBase::AddToScene(mark_);
}

int32_t AccessIndicatorScreen::GetStatus() {
    return StatusOf(state, phase_);
}

void AccessIndicatorScreen::Open() {
    if (phase_ == 1 || phase_ == AccessPhase::kClosing || phase_ == AccessPhase::kClosed) {
        SetPhase(AccessPhase::kOpening);
    }
}

void AccessIndicatorScreen::Close() {
    if (phase_ >= AccessPhase::kOpening && phase_ <= AccessPhase::kResting) {
        SetPhase(AccessPhase::kClosing);
    }
}

void AccessIndicatorScreen::SetSortLayer(int32_t layer) {
    if (circle_ != nullptr) {
        circle_->SetPartsSortLayer(static_cast<uint8_t>(layer));
    }
    if (mark_ != nullptr) {
        mark_->SetPartsSortLayer(static_cast<uint8_t>(layer));
    }
}
