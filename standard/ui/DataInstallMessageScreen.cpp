/*
 * Puts one text on a notice built from two layouts of a shared pack. The pack is requested first
 * and waited for, and OnStart then opens the layouts and builds the control. The text lives in the
 * screen itself, so it can be set before the control exists.
 */
#include "standard/ui/DataInstallMessageScreen.h"

#include <cstdio>

#include "standard/ui/NoticeText.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kNoticeItem = 6;
constexpr int32_t kNoticeCarrier = 2;

}  // namespace

DataInstallMessageScreen::~DataInstallMessageScreen() {
    ReleaseResources();
}

void DataInstallMessageScreen::AcquireResources() {
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    if (pack_ != nullptr) {
        AddResourceWait(pack_);
    }
}

void DataInstallMessageScreen::ReleaseResources() {
    // Teardown runs against the build order: the control before the layouts whose items it uses,
    // the pack last.
    control.Release();
    layout_.Close();
    parts_.Close();
    ScreenReleaseResource(owner, pack_);
    pack_ = nullptr;
    started_ = false;
}

void DataInstallMessageScreen::OnStart() {
    HeapScope scope(heap);
    if (!layout_.OpenIn(pack_, "layout", heap) || !parts_.OpenIn(pack_, "parts", heap)) {
        std::fprintf(stderr, "message pack %d lacks its layouts\n", static_cast<int>(kPack));
    }
    CreateNoticeText(control, parts_.Item(kNoticeItem), parts_.Set(), layout_.Item(kNoticeCarrier),
                     layout_.Set(), Input(), 0, heap, kMaxChars);
    started_ = true;
    // Delivers a text set before the start, which SetText could only store.
    control.SetText(0, text_);
}

void DataInstallMessageScreen::SetText(const char16_t* text) {
    CopyNoticeText(text_, text, kMaxChars);
    if (started_) {
        control.SetText(0, text_);
    }
}
