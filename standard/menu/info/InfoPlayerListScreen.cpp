/*
 * Takes a list's pack, opens its layouts and builds the header and footer from them; OpenLayouts
 * has to run before AddHeader and AddFooter, which both take their items from parts_.
 */
#include "standard/menu/info/InfoPlayerListScreen.h"

namespace {

constexpr int32_t kCommonPack = 155;

}  // namespace

InfoPlayerListScreen::~InfoPlayerListScreen() {
    InfoPlayerListScreen::ReleaseResources();
}

void InfoPlayerListScreen::AcquireResources() {
    pack_.Acquire(*this, packId_);
}

void InfoPlayerListScreen::ReleaseResources() {
    // The control goes first because it was handed pointers to the header and footer; the parts
    // follow, then the layouts they were created from, and the pack last.
    control.Release();
    for (int32_t i = 0; i < made_; ++i) {
        rowParts_[i].Release();
    }
    // With the count back at 0, a second release from the destructor skips the rows.
    made_ = 0;
    header_.Release();
    footer_.Release();
    main_.Close();
    parts_.Close();
    icons_.Close();
    cursor_.Close();
    pack_.Release(*this);
}

void InfoPlayerListScreen::OpenLayouts() {
    main_.OpenIn(pack_.File(), "list_layout", heap);
    parts_.OpenIn(pack_.File(), "list_parts", heap);
    icons_.Open(kCommonPack, "position_icon", heap);
    cursor_.Open(kCommonPack, "cursor", heap);
}

void InfoPlayerListScreen::AddHeader(int32_t partsItem, int32_t place) {
    header_.Create(parts_.Item(partsItem), parts_.Set(), heap);
    control.AddFixedPart(place, &header_, 0, 0);
}

void InfoPlayerListScreen::AddFooter(int32_t partsItem, int32_t place) {
    footer_.Create(parts_.Item(partsItem), parts_.Set(), heap);
    control.AddFixedPart(place, &footer_, 0, 0);
}
