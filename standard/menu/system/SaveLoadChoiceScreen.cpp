/*
 * Builds a two-cell grid from the save pack, with the cursor taken from the common pack, and puts
 * a short text in each cell. The pack is acquired first, start opens the layouts and fills the
 * grid, and release undoes both.
 */
#include "standard/menu/system/SaveLoadChoiceScreen.h"

#include "standard/app/TaskBase.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;

// At most 10 units of a common text.
void Cut10(char16_t* out, const char16_t* text) {
    // The buffer must hold 11 units: a text of 12 keeps units 0 to 9 and the terminator goes to
    // out[10]; a null text gives an empty one.
    int32_t n = 0;
    for (; text != nullptr && n < 10 && text[n] != 0; ++n) {
        out[n] = text[n];
    }
    out[n] = 0;
}

}  // namespace

void SaveLoadChoiceScreen::AcquireResources() {
    pack_ = owner != nullptr ? owner->AcquireResource(kPack, heap, 0) : nullptr;
    if (pack_ != nullptr) {
        HeapScope scope(heap);
        AddResourceWait(pack_);
    }
}

void SaveLoadChoiceScreen::ReleaseResources() {
    for (ListPart& c : cells_) {
        c.Release();
    }
    control.Release();
    layout_.Close();
    parts_.Close();
    cursor_.Close();
    if (owner != nullptr && pack_ != nullptr) {
        owner->ReleaseResource(pack_);
    }
    pack_ = nullptr;
}

void SaveLoadChoiceScreen::OnStart() {
    HeapScope scope(heap);
    layout_.Open(kPack, "layout", heap);
    parts_.Open(kPack, "parts", heap);
    cursor_.Open(kCommonPack, "cursor", heap);
    control.Create(parts_.Item(2), parts_.Set(), &input, 0, 3, 0, 10000, 3, heap, 1);
    control.CreateCarrierLayout(layout_.Item(0), layout_.Set(), 2);
    control.AllocAttachSlots(4);
    control.AllocCells(2);
    const uint8_t* cell = cursor_.ItemByName("tactics_menu_cursor");
    for (int32_t i = 0; i < 2; ++i) {
        cells_[i].Create(cell, cursor_.Set(), heap);
        control.AddCell(i, 4 + i, &cells_[i], 4 + i, i == 0 ? 1 : 0);
    }
    control.AllocTextBoxes(2);
    control.AddEmptyTextBox(6, 7, 0, 10);
    control.AddEmptyTextBox(8, 9, 0, 10);
    // Called last because it writes to the two text boxes made above; it is virtual, so a derived
    // screen can put in its own texts.
    SetTexts();
}

void SaveLoadChoiceScreen::SetTexts() {
    char16_t text[11];
    Cut10(text, GetCommonText(164));
    control.SetText(0, text);
    Cut10(text, GetCommonText(165));
    control.SetText(1, text);
}
