/*
 * Shows one secretary's texts and animated pictures on a layout built once. AcquireResources
 * requests the two files, OnStart builds boxes and picture parts from them, and ShowSecretary then
 * only exchanges contents. A table number from TableOf selects both the text table and the
 * animations, so the two stay in step.
 */
#include "standard/menu/club/SecretaryProfileScreen.h"

#include <cstdio>

#include "standard/app/MenuTextFile.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kTextChars = 18;
constexpr int32_t kPictureItem = 21;
constexpr int32_t kFirstAnimation = 22;
// Each picture takes seven consecutive items: the part itself, then six animations. Picture 1 is
// item 28 with animations 29 to 34.
constexpr int32_t kStep = 7;

}  // namespace

int32_t SecretaryProfileScreen::TableOf(int32_t k) {
    // Secretary order differs from table order: secretary 1 uses table 5, and secretary 5 uses
    // table 1.
    static constexpr int32_t kTables[6] = {0, 5, 3, 4, 2, 1};
    return k >= 0 && k < 6 ? kTables[k] : -1;
}

void SecretaryProfileScreen::AcquireResources() {
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    profiles_ = ScreenAcquireFile(owner, kProfileFile, heap);
    for (FileBase* f : {pack_, profiles_}) {
        if (f != nullptr) {
            AddResourceWait(f);
        }
    }
}

void SecretaryProfileScreen::ReleaseResources() {
    HeapScope scope(heap);
    // The control and layouts go before the pack they were opened from. Cleared pointers let the
    // destructor call this again without a second release.
    control.Release();
    layout_.Close();
    parts_.Close();
    for (FileBase** f : {&pack_, &profiles_}) {
        if (*f != nullptr) {
            ScreenReleaseResource(owner, *f);
            *f = nullptr;
        }
    }
    for (const char16_t*& t : texts_) {
        t = nullptr;
    }
    built_ = false;
}

void SecretaryProfileScreen::OnStart() {
    HeapScope scope(heap);
    if (!layout_.OpenIn(pack_, "layout", heap) || !parts_.OpenIn(pack_, "parts", heap)) {
        std::fprintf(stderr, "secretary profile: pack %d lacks its layouts\n",
                     static_cast<int>(kPack));
        return;
    }
    control.Create(parts_.Item(0), parts_.Set(), Input(), 0, 0, heap);
    control.CreatePartsInstance(layout_.Item(0), layout_.Set(), 1);
    control.AllocAttachSlots(11);
    control.AllocTextBoxes(kTexts);
    for (int32_t i = 0; i < kTexts; ++i) {
        // Each text takes two neighbouring layout items: text 0 uses 5 and 6, text 7 uses 19 and
        // 20.
        control.AddEmptyTextBox(2 * i + 5, 2 * i + 6, 0, kTextChars);
        if (i < 3) {
            control.SetTextBoxFontSize(i, 0);
        }
    }
    control.AllocPartSlots(kPictures);
    for (int32_t i = 0; i < kPictures; ++i) {
        control.AddPartInstance(i + 2, parts_.Item(kPictureItem + kStep * i), parts_.Set(), 0);
    }
    // Must be set before ShowSecretary, which otherwise records the number and returns without
    // touching the control.
    built_ = true;
    ShowSecretary(0);
}

void SecretaryProfileScreen::ShowSecretary(int32_t k) {
    const int32_t m = TableOf(k);
    if (m < 0) {
        std::fprintf(stderr, "secretary profile: no secretary %d\n", static_cast<int>(k));
        return;
    }
    shown_ = k;
    if (!built_) {
        return;
    }
    for (int32_t i = 0; i < kPictures; ++i) {
        // For secretary 1, table 5 gives animations 27, 34 and 41 for the three pictures.
        animations_[i] = kFirstAnimation + kStep * i + m;
        control.PlayPartAnimation(i, animations_[i]);
    }
    const MessageTable table = PackMessageTable(profiles_, static_cast<uint32_t>(m));
    for (int32_t i = 0; i < kTexts; ++i) {
        texts_[i] = MessageTableGetTextOrBlank(table, i);
        control.SetText(i, texts_[i]);
    }
}
