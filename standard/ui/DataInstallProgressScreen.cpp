/*
 * Requests the install pack, waits for it, and on start builds the percent display from two of its
 * layouts.
 */
#include "standard/ui/DataInstallProgressScreen.h"

#include <cstdio>

#include "standard/ui/ScreenResources.h"

DataInstallProgressScreen::~DataInstallProgressScreen() {
    ReleaseResources();
}

void DataInstallProgressScreen::AcquireResources() {
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    if (pack_ != nullptr) {
        AddResourceWait(pack_);
    }
}

void DataInstallProgressScreen::ReleaseResources() {
    // The display was built on the control and the layout items, so it is cleared while they still
    // exist; the pack goes after the layouts opened from it.
    display_.Clear();
    control.Release();
    layout_.Close();
    parts_.Close();
    ScreenReleaseResource(owner, pack_);
    pack_ = nullptr;
}

void DataInstallProgressScreen::OnStart() {
    HeapScope scope(heap);
    if (!layout_.OpenIn(pack_, "layout", heap) || !parts_.OpenIn(pack_, "parts", heap)) {
        std::fprintf(stderr, "install pack %d lacks its layouts\n", static_cast<int>(kPack));
    }
    display_.Build(control, parts_.Item(0), parts_.Set(), layout_.Item(0), layout_.Set(),
                   parts_.Item(6), Input(), heap);
}
