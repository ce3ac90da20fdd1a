/*
 * Plays one looping layout animation out of a resource pack. AcquireResources requests the pack
 * and registers a wait for it, OnStart builds the instance from it, and Update and DrawContents
 * then place and submit that instance.
 */
#include "standard/ui/LoadingScreen.h"

#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kAnimLoop = 0x10000;
constexpr int32_t kItem = 0;

}  // namespace

LoadingScreen::LoadingScreen(TaskBase* owner, int32_t id, CHeap* heap)
    : MenuScreen(owner, id, heap) {}

LoadingScreen::~LoadingScreen() {
    ReleaseResources();
}

void LoadingScreen::AcquireResources() {
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    AddResourceWait(pack_);
}

// The instance goes before the layout it was created from, and the pack last. The pointers are
// cleared because the destructor calls this again.
void LoadingScreen::ReleaseResources() {
    DrawObjectQlvBase::Destroy(instance_);
    instance_ = nullptr;
    layout_.Close();
    ScreenReleaseResource(owner, pack_);
    pack_ = nullptr;
}

void LoadingScreen::OnStart() {
    HeapScope scope(heap);
    // Drops an earlier instance, so a repeated start does not leak one.
    DrawObjectQlvBase::Destroy(instance_);
    instance_ = layout_.OpenIn(pack_, "loading", heap) ? layout_.Create(kItem, heap) : nullptr;
    DrawObjectQlvBase::PlayAnimation(instance_, kAnimLoop);
}

void LoadingScreen::Update() {
    Draw2DContext& ctx = ScreenDraw2D();
    ctx.ResetTransform();
    ctx.Translate(offset_[0], offset_[1]);
    DrawObjectQlvBase::UpdateAtPart(nullptr, instance_, true);
}

void LoadingScreen::DrawContents() {
    DrawObjectQlvBase::AddToScene(instance_);
}

int32_t LoadingScreen::GetStatus() {
    // Started, it stays in its shown phase (status 3).
    return KindStatus(1);
}

void LoadingScreen::SetSortLayer(int32_t layer) {
    // Not stored: a layer set before OnStart is lost, whereas SetOffset's values are kept.
    if (instance_ != nullptr) {
        instance_->SetPartsSortLayer(static_cast<uint8_t>(layer));
    }
}

void LoadingScreen::SetOffset(const float point[2]) {
    offset_[0] = point[0];
    offset_[1] = point[1];
}
