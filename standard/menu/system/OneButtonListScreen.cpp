/*
 * Waits for one pack, builds a single-row list with its button from the item numbers in the layout
 * description, and gives everything back on release.
 */
#include "standard/menu/system/OneButtonListScreen.h"

#include "standard/app/TaskBase.h"

void OneButtonListScreen::AcquireResources() {
    pack_ = owner != nullptr ? owner->AcquireResource(desc_.pack, heap, 0) : nullptr;
    if (pack_ != nullptr) {
        HeapScope scope(heap);
        AddResourceWait(pack_);
    }
}

void OneButtonListScreen::ReleaseResources() {
    // The button and the list were created from the opened layouts, so they are released before
    // those close and before the pack goes.
    button_.Release();
    control.Release();
    layout_.Close();
    parts_.Close();
    if (owner != nullptr && pack_ != nullptr) {
        owner->ReleaseResource(pack_);
    }
    // Clearing the pointer lets the destructor release again without returning the pack twice.
    pack_ = nullptr;
}

void OneButtonListScreen::OnStart() {
    HeapScope scope(heap);
    layout_.Open(desc_.pack, "layout", heap);
    parts_.Open(desc_.pack, "parts", heap);
    control.Create(parts_.Item(desc_.listItem), parts_.Set(), &input, desc_.listFlags, 1, 1, 1,
                   10000, heap);
    control.CreateFrameLayout(layout_.Item(desc_.frameItem), layout_.Set(), desc_.frameAnchor);
    control.AddRow(desc_.rowPart, 0, 0);
    button_.Create(parts_.Item(desc_.buttonItem), parts_.Set(), heap);
    button_.SetCursorLayout(desc_.cursorPart, parts_.Item(desc_.cursorItem), parts_.Set());
    control.AttachRowPart(&button_, 0);
}
