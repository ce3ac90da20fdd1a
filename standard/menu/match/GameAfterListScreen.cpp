/*
 * Holds the shared pack, up to two extra files and the layouts that the derived list screens draw
 * from. AcquireResources asks for the files and registers waits, OpenLayouts then opens the
 * layouts in the pack, and ReleaseResources undoes both.
 */
#include "standard/menu/match/GameAfterListScreen.h"

#include "standard/sys/FileBase.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kCommonPack = 155;

}  // namespace

void GameAfterListScreen::AcquireResources() {
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    if (pack_ != nullptr) {
        AddResourceWait(pack_);
    }
    for (int32_t k = 0; k < kMaxFiles; ++k) {
        // An id of 0 or less marks an unused slot, whose pointer stays null.
        if (fileIds_[k] <= 0) {
            continue;
        }
        files_[k] = k == 0 && file0IsPack_ ? ScreenAcquirePack(owner, fileIds_[k], heap)
                                           : ScreenAcquireFile(owner, fileIds_[k], heap);
        if (files_[k] != nullptr) {
            AddResourceWait(files_[k]);
        }
    }
}

void GameAfterListScreen::ReleaseResources() {
    // A derived class has to call ReleaseParts in its own destructor too: when the base destructor
    // gets here, the virtual call reaches the empty base version.
    ReleaseParts();
    if (headerMade_) {
        header_.Release();
        headerMade_ = false;
    }
    control.Release();
    main_.Close();
    parts_.Close();
    emblemForm_.Close();
    positionIcon_.Close();
    for (FileBase*& f : files_) {
        if (f != nullptr) {
            ScreenReleaseResource(owner, f);
            f = nullptr;
        }
    }
    if (pack_ != nullptr) {
        ScreenReleaseResource(owner, pack_);
        pack_ = nullptr;
    }
}

bool GameAfterListScreen::OpenLayouts() {
    HeapScope scope(heap);
    const bool main = main_.OpenIn(pack_, "game_after_layout", heap);
    const bool parts = parts_.OpenIn(pack_, "game_after_parts", heap);
    emblemForm_.Open(kCommonPack, "team_emblem_form", heap);
    positionIcon_.Open(kCommonPack, "position_icon", heap);
    // The two common-pack layouts do not affect the result, so a screen can start even if they
    // fail to open.
    return main && parts;
}

const void* GameAfterListScreen::FileData(int32_t k) const {
    const FileBase* f = k >= 0 && k < kMaxFiles ? files_[k] : nullptr;
    return f != nullptr && FileBase::IsLoaded(f) ? f->GetData() : nullptr;
}
