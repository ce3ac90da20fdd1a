/*
 * Builds a one-button list from pack 242: start opens both layouts, creates the list with a single
 * row and attaches the button to it; release undoes this and hands the pack back to the owner.
 */
#include "standard/menu/system/SaveFinishButtonScreen.h"

#include "standard/app/TaskBase.h"

void SaveFinishButtonScreen::AcquireResources() {
    pack_ = owner != nullptr ? owner->AcquireResource(kPack, heap, 0) : nullptr;
    if (pack_ != nullptr) {
        HeapScope scope(heap);
        AddResourceWait(pack_);
    }
}

void SaveFinishButtonScreen::ReleaseResources() {
    button_.Release();
    control.Release();
    layout_.Close();
    parts_.Close();
    if (owner != nullptr && pack_ != nullptr) {
        owner->ReleaseResource(pack_);
    }
    // Cleared so that a repeated release does not hand the pack back twice.
    pack_ = nullptr;
}

void SaveFinishButtonScreen::OnStart() {
    HeapScope scope(heap);
    layout_.Open(kPack, "layout", heap);
    parts_.Open(kPack, "parts", heap);
    control.Create(parts_.Item(78), parts_.Set(), &input, 2, 1, 1, 1, 10000, heap);
    control.CreateFrameLayout(layout_.Item(23), layout_.Set(), 80);
    control.AddRow(80, 0, 0);
    button_.Create(parts_.Item(82), parts_.Set(), heap);
    button_.SetCursorLayout(84, parts_.Item(85), parts_.Set());
    control.AttachRowPart(&button_, 0);
}
