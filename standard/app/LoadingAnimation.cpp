/*
 * Turns one item of a packed layout into a drawable object and steps it through an opening
 * animation and then a loop. Build finds the resource, checks the item and creates the layout and
 * then the object; Step advances the object once a frame. The state goes from 0 (nothing built) to
 * 1 (opening) to 2 (looping), and Destroy brings it back to 0, also when a Build fails halfway.
 */
#include "standard/app/LoadingAnimation.h"

#include <cstdio>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/FileKinds.h"
#include "standard/sys/FileManager.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenFrameworkServices.h"

namespace {

// Layout item of each kind (kinds 0 and 1 share one).
constexpr int32_t kItem[4] = {0, 0, 6, 12};
constexpr uint32_t kItemSize = 28;
constexpr int32_t kAnimLoop = 0x10001;
constexpr int32_t kAnimOpen = 0x10002;

}  // namespace

bool LoadingAnimation::Build(int32_t kind, CHeap* heap) {
    Destroy();
    const FileBase* pack = gFileManager != nullptr ? gFileManager->FindById(kCommonPack) : nullptr;
    const auto* resource = dynamic_cast<const QlvResource*>(
        FileBase::IsLoaded(pack) ? FileFindResource(pack, "QLV", "loading") : nullptr);
    const uint8_t* item = nullptr;
    // The kind is range-checked here because it indexes kItem just below.
    if (resource != nullptr && resource->layout != nullptr && kind >= 0 && kind <= 3) {
        uint32_t items;
        uint32_t count;
        // The layout begins with two 32-bit words: the guest address of its item array, then the
        // item count. Kind 2 needs a count of at least 7 and its item lies 6 * 28 = 168 bytes into
        // the array.
        std::memcpy(&items, resource->layout, 4);
        std::memcpy(&count, resource->layout + 4, 4);
        if (items != 0 && static_cast<uint32_t>(kItem[kind]) < count) {
            item = static_cast<const uint8_t*>(guest::toHost(items)) + kItemSize * kItem[kind];
        }
    }
    if (item == nullptr) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "loading animation: layout \"loading\" of pack 155 missing\n");
        }
        return false;
    }
    HeapScope scope(heap);
    layout_ = QlvManager::Instantiate(resource, heap);
    object_ = layout_ != nullptr ? QlvManager::CreateDrawObject(item, layout_, heap) : nullptr;
    // The layout may exist although the object does not, so Destroy has to run here as well.
    if (object_ == nullptr) {
        Destroy();
        return false;
    }
    object_->SetPartsSortLayer(240);
    DrawObjectQlvBase::PlayAnimation(object_, kAnimOpen);
    state_ = 1;
    return true;
}

void LoadingAnimation::Destroy() {
    // The object was created from the layout, so it goes before it.
    DrawObjectQlvBase::Destroy(object_);
    object_ = nullptr;
    if (layout_ != nullptr) {
        QlvTextureSet::Destroy(layout_);
    }
    layout_ = nullptr;
    state_ = 0;
}

void LoadingAnimation::Step() {
    if (object_ == nullptr) {
        return;
    }
    ScreenDraw2D().ResetTransform();
    // The parts take their layout positions (and this frame's channels) before they are drawn.
    object_->Update();
    const bool ended = object_->Advance() != 0;
    if (!ended) {
        return;
    }
    if (state_ == 1) {
        DrawObjectQlvBase::PlayAnimation(object_, kAnimLoop);
        state_ = 2;
    } else {
        // The loop animation is already selected in state 2; rewinding it to time 0 is what
        // repeats it.
        object_->SetTime(0);
    }
}

void LoadingAnimation::AddToScene() const {
    DrawObjectQlvBase::AddToScene(object_);
}
