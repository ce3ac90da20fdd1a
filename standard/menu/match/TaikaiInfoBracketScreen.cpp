#include "standard/menu/match/TaikaiInfoBracketScreen.h"

#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kMainParts[4] = {301, 259, 176, 176};
// The view's answer mode by half.
constexpr int32_t kAnswerMode[3] = {4, 10, 9};

}  // namespace

void TaikaiInfoBracketScreen::SetParams(int32_t competition, int32_t sizeClass, int32_t half) {
    competition_ = competition;
    sizeClass_ = sizeClass < 0 || sizeClass > 3 ? 0 : sizeClass;
    half_ = half < 0 || half > 2 ? 0 : half;
}

void TaikaiInfoBracketScreen::SetData(const CompeInfoTable& table) {
    count_ = CompeInfoBracketSlots(table, sizeClass_, half_, slots_);
}

void TaikaiInfoBracketScreen::AcquireResources() {
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    if (pack_ != nullptr) {
        AddResourceWait(pack_);
    }
    emblems_ = ScreenAcquireFile(owner, kEmblems, heap);
    if (emblems_ != nullptr) {
        AddResourceWait(emblems_);
    }
}

void TaikaiInfoBracketScreen::ReleaseResources() {
    control.Release();
    main_.Close();
    parts_.Close();
    for (FileBase** f : {&pack_, &emblems_}) {
        if (*f != nullptr) {
            ScreenReleaseResource(owner, *f);
            *f = nullptr;
        }
    }
}

void TaikaiInfoBracketScreen::OnStart() {
    HeapScope scope(heap);
    if (!main_.OpenIn(pack_, "taikai_info_layout", heap) ||
        !parts_.OpenIn(pack_, "taikai_info_parts", heap)) {
        return;
    }
    control.Create(parts_.Item(kMainParts[sizeClass_]), parts_.Set(), Input(), 0,
                   kAnswerMode[half_], heap);
}
