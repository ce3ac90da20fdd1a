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

QlvSingleTexture* TaikaiInfoListScreen::Emblem(int32_t club) {
    if (emblemCount_ >= kMaxEmblems) {
        return nullptr;
    }
    HeapScope scope(heap);
    static_assert(sizeof(TeamEmblemTextureS) == sizeof(TeamEmblemTextureM));
    void* block = MemAllocAligned(sizeof(TeamEmblemTextureM), 16);
    if (block == nullptr) {
        return nullptr;
    }
    const void* archive = FileBase::IsLoaded(emblems_) ? emblems_->GetData() : nullptr;
    ImageSetTexture* image = nullptr;
    if (emblemFile_ == kSmallEmblems) {
        auto* t = new (block) TeamEmblemTextureS;
        t->LoadClubEmblemFromPack(club, archive);
        image = t;
    } else {
        auto* t = new (block) TeamEmblemTextureM;
        t->LoadClubEmblemFromPack(club, archive);
        image = t;
    }
    auto* set = new QlvSingleTexture;
    set->Bind(image->GetTextureId(), heap);
    emblemImages_[emblemCount_] = image;
    emblemSets_[emblemCount_] = set;
    ++emblemCount_;
    return set;
}

void TaikaiInfoListScreen::ReleaseEmblems() {
    HeapScope scope(heap);
    for (int32_t i = 0; i < emblemCount_; ++i) {
        delete emblemSets_[i];
        emblemSets_[i] = nullptr;
        emblemImages_[i]->~ImageSetTexture();
        MemFree(emblemImages_[i]);
        emblemImages_[i] = nullptr;
    }
    emblemCount_ = 0;
}
