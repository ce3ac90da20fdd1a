/*
 * Loads the prompt's pack, builds a grid of two cells and a text box, and keeps the question in a
 * buffer of its own, so a question may be picked before or after the grid exists.
 */
#include "standard/menu/system/SaveMenuPrompt.h"

#include "standard/app/TaskBase.h"
#include "standard/sys/MessageTexts.h"

void SaveMenuPrompt::AcquireResources() {
    pack_ = owner != nullptr ? owner->AcquireResource(kPack, heap, 0) : nullptr;
    if (pack_ != nullptr) {
        HeapScope scope(heap);
        AddResourceWait(pack_);
    }
}

void SaveMenuPrompt::ReleaseResources() {
    for (ListPart& c : cells_) {
        c.Release();
    }
    control.Release();
    layout_.Close();
    parts_.Close();
    if (owner != nullptr && pack_ != nullptr) {
        owner->ReleaseResource(pack_);
    }
    pack_ = nullptr;
    started_ = false;
}

void SaveMenuPrompt::OnStart() {
    HeapScope scope(heap);
    layout_.Open(kPack, "layout", heap);
    parts_.Open(kPack, "parts", heap);
    control.Create(layout_.Item(0), layout_.Set(), &input, 0, 2, 0, 2, 3, heap, 2);
    control.AllocCells(2);
    for (int32_t i = 0; i < 2; ++i) {
        cells_[i].Create(parts_.Item(i), parts_.Set(), heap);
        control.AddCell(i, 1 + i, &cells_[i], 1 + i, 0);
    }
    control.AllocAttachSlots(1);
    control.AllocTextBoxes(1);
    control.AddEmptyTextBox(3, 4, 1, kTextUnits);
    started_ = true;
    // Shows a question that SetMessageId stored before the grid was there.
    ShowText();
}

void SaveMenuPrompt::Open() {
    MenuGridScreen::Open();
    // The start cell is applied at each opening, so SetDefaultCursor takes effect at the next
    // Open, not at once.
    control.SetCursor(defaultCursor_, 0);
}

void SaveMenuPrompt::ShowText() {
    if (started_) {
        control.SetText(0, text_);
    }
}

void SaveMenuPrompt::SetMessageId(int32_t n) {
    // Both 43 and -1 become question 0.
    messageId_ = n >= 0 && n <= 42 ? n : 0;
    const char16_t* text = SysMsgTable17Text(messageId_);
    int32_t k = 0;
    for (; text != nullptr && k < kTextUnits && text[k] != 0; ++k) {
        text_[k] = text[k];
    }
    // k is at most 63 here, the last index of text_, so a longer question is cut and still
    // terminated.
    text_[k] = 0;
    ShowText();
}
