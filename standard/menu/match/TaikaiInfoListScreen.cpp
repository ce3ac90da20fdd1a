/*
 * Provides what the list screens share: holding the pack and emblem archive, opening the layouts
 * and making emblem textures. AcquireResources takes both files and adds them to the waits; a
 * subclass's OnStart then calls OpenLayouts and builds its parts, and ReleaseResources takes
 * everything down. ClubEmblemPictures owns the images and their texture sets, so it must not be
 * emptied while parts still show them.
 */
#include "standard/menu/match/TaikaiInfoListScreen.h"

#include <new>
#include "standard/app/TaskBase.h"
#include "standard/sim/sim_ids.h"

#include "standard/sys/FileBase.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kCommonPack = 155;

}  // namespace

void TaikaiInfoListScreen::AcquireResources() {
    // A held pack marks the resources as taken, so a repeated call does not acquire them twice.
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    if (pack_ != nullptr) {
        AddResourceWait(pack_);
    }
    emblems_ = ScreenAcquireFile(owner, emblemFile_, heap);
    if (emblems_ != nullptr) {
        AddResourceWait(emblems_);
    }
}

// Row parts go before the emblem textures they show, and the files go last, after the layouts
// opened from the pack. Everything released is marked as such, so the destructor can safely repeat
// the call.
void TaikaiInfoListScreen::ReleaseResources() {
    ReleaseParts();
    ReleaseEmblems();
    if (headerMade_) {
        header_.Release();
        headerMade_ = false;
    }
    control.Release();
    main_.Close();
    parts_.Close();
    emblemForm_.Close();
    if (pack_ != nullptr) {
        ScreenReleaseResource(owner, pack_);
        pack_ = nullptr;
    }
    if (emblems_ != nullptr) {
        ScreenReleaseResource(owner, emblems_);
        emblems_ = nullptr;
    }
}

bool TaikaiInfoListScreen::OpenLayouts() {
    HeapScope scope(heap);
    // Both layouts are tried even when the first fails, and the emblem form's result does not
    // affect the return value.
    const bool main = main_.OpenIn(pack_, "taikai_info_layout", heap);
    const bool parts = parts_.OpenIn(pack_, "taikai_info_parts", heap);
    emblemForm_.Open(kCommonPack, "team_emblem_form", heap);
    return main && parts;
}

void TaikaiInfoListScreen::ClubColour(int32_t club, float out[4]) {
    const bool own = sim_is_own_club(club);
    out[0] = own ? 15.0f : 0.0f;
    out[1] = own ? 96.0f : 0.0f;
    out[2] = own ? 91.0f : 0.0f;
    out[3] = 255.0f;
}

// No earlier picture is looked up: a club that appears twice takes two of the 40 entries.
QlvSingleTexture* ClubEmblemPictures::Make(int32_t club, const FileBase* archive,
                                           int32_t archiveFile, CHeap* heap) {
    if (count_ >= kMax) {
        return nullptr;
    }
    HeapScope scope(heap);
    // One block size serves both emblem classes only while their sizes match.
    static_assert(sizeof(TeamEmblemTextureS) == sizeof(TeamEmblemTextureM));
    void* block = MemAllocAligned(sizeof(TeamEmblemTextureM), 16);
    if (block == nullptr) {
        return nullptr;
    }
    const void* data = FileBase::IsLoaded(archive) ? archive->GetData() : nullptr;
    ImageSetTexture* image = nullptr;
    // Any archive other than the small one is read as medium emblems.
    if (archiveFile == kSmallEmblems) {
        auto* t = new (block) TeamEmblemTextureS;
        t->LoadClubEmblemFromPack(club, data);
        image = t;
    } else {
        auto* t = new (block) TeamEmblemTextureM;
        t->LoadClubEmblemFromPack(club, data);
        image = t;
    }
    auto* set = new QlvSingleTexture;
    set->Bind(image->GetTextureId(), heap);
    images_[count_] = image;
    sets_[count_] = set;
    ++count_;
    return set;
}

// The destructor passes a null heap, in which case the memory is freed without switching heaps.
void ClubEmblemPictures::Release(CHeap* heap) {
    if (count_ == 0) {
        return;
    }
    if (heap != nullptr) {
        MemPushHeap(heap);
    }
    for (int32_t i = 0; i < count_; ++i) {
        // The set goes first because it is bound to the image's texture id. The image was built by
        // placement new in an aligned block, so it needs an explicit destructor call and then
        // MemFree, not delete.
        delete sets_[i];
        sets_[i] = nullptr;
        images_[i]->~ImageSetTexture();
        MemFree(images_[i]);
        images_[i] = nullptr;
    }
    count_ = 0;
    if (heap != nullptr) {
        MemPopHeap();
    }
}

QlvSingleTexture* TaikaiInfoListScreen::Emblem(int32_t club) {
    return emblemPictures_.Make(club, emblems_, emblemFile_, heap);
}

void TaikaiInfoListScreen::ReleaseEmblems() {
    emblemPictures_.Release(heap);
}
