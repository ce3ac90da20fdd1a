#include "standard/ui/DataInstallMessageScreen.h"

#include <cstdio>

#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kNoticeItem = 6;
constexpr int32_t kNoticeCarrier = 2;
constexpr int32_t kCarrierPart = 3;
constexpr int32_t kTextFrom = 8;
constexpr int32_t kTextTo = 9;
// Enter answers 0, cancel 1.
constexpr int32_t kAnswerEnterOrCancel = 5;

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
    control.Create(parts_.Item(kNoticeItem), parts_.Set(), Input(), 0, kAnswerEnterOrCancel, heap);
    control.CreatePartsInstance(layout_.Item(kNoticeCarrier), layout_.Set(), kCarrierPart);
    control.AllocAttachSlots(1);
    control.AllocTextBoxes(1);
    control.AddEmptyTextBox(kTextFrom, kTextTo, 1, kMaxChars);
    started_ = true;
    control.SetText(0, text_);
}

void DataInstallMessageScreen::SetText(const char16_t* text) {
    int32_t n = 0;
    for (; text != nullptr && n < kMaxChars && text[n] != 0; ++n) {
        text_[n] = text[n];
    }
    text_[n] = 0;
    if (started_) {
        control.SetText(0, text_);
    }
}
