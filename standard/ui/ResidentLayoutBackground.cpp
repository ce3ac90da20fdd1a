/*
 * Supplies an animated background made of two objects: parts_, which is drawn, and layout_, which
 * only moves it. The base calls BuildBackground once the pack is loaded, then PlaceBackground each
 * frame before it steps parts_. PlaceBackground advances layout_ and makes its attach part's state
 * the current transform, which parts_ is then updated under.
 */
#include "standard/ui/ResidentLayoutBackground.h"

#include <cstdio>

#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/ResidentBackgroundTables.h"
#include "standard/ui/ScreenFrameworkServices.h"

namespace {

constexpr int32_t kAnimLoop = 0x10000;

}  // namespace

ResidentLayoutBackground::~ResidentLayoutBackground() {
    DestroyBackground();
}

void ResidentLayoutBackground::Request(int32_t number) {
    if (number == 3 || number == 4) {
        return;
    }
    requested_ = number;
}

int32_t ResidentLayoutBackground::IsShowing() const {
    return parts_ != nullptr && (bgState_ == kFadingIn || bgState_ == kShown) ? 1 : 0;
}

int32_t ResidentLayoutBackground::PackIdOf(int32_t number) const {
    return ResidentLayoutPackId(number);
}

void ResidentLayoutBackground::BuildBackground() {
    // Both layouts must open before anything is created. If only the first opens, it stays open
    // until DestroyBackground closes it.
    if (!partsLayout_.OpenIn(pack_, "parts", heap) ||
        !layoutLayout_.OpenIn(pack_, "layout", heap)) {
        std::fprintf(stderr, "background pack %d lacks its \"parts\" or \"layout\" layout\n",
                     static_cast<int>(loadedPackId_));
        return;
    }
    parts_ = partsLayout_.Create(ResidentLayoutPartsItem(current_), heap);
    DrawObjectQlvBase::PlayAnimation(parts_, kAnimLoop);
    layout_ = layoutLayout_.Create(ResidentLayoutLayoutItem(current_), heap);
    attachItem_ = ResidentLayoutAttachItem(current_);
    for (DrawObjectQlvBase* o : {parts_, layout_}) {
        if (o != nullptr) {
            o->SetPartsSortLayer(static_cast<uint8_t>(sortLayer_));
        }
    }
}

void ResidentLayoutBackground::DestroyBackground() {
    DrawObjectQlvBase::Destroy(parts_);
    DrawObjectQlvBase::Destroy(layout_);
    parts_ = layout_ = nullptr;
    partsLayout_.Close();
    layoutLayout_.Close();
}

// Without layout_ or the attach part, the transform stays as the base has just reset it. The base
// pushes its fade colours after this call, so they override the colours set here but not the
// placement.
void ResidentLayoutBackground::PlaceBackground() {
    if (layout_ == nullptr) {
        return;
    }
    layout_->Update();
    // layout_ is looped by hand here, while parts_ was started with the loop flag.
    if (layout_->Advance() != 0) {
        layout_->SetTime(0);
    }
    const QlvPart* attach = layout_->FindPartById(attachItem_);
    if (attach != nullptr) {
        ScreenDraw2D().SetTransform(attach->GetDrawnState(), 255);
    }
}
