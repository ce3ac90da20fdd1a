/*
 * Holds a shared pack and a text file for the screen and builds one control from them, then fills
 * its text boxes from copies kept in the view. AcquireResources has to run before OnStart, because
 * both layouts are opened inside pack_. ReleaseResources undoes both steps, and the null checks in
 * DropFile let it run again from the destructor.
 */
#include "standard/menu/club/ConstructionInfoView.h"

#include "standard/core/MemoryManager.h"
#include "standard/menu/club/ConstructionTexts.h"
#include "standard/ui/ScreenResources.h"

ConstructionInfoView::ConstructionInfoView(TaskBase* owner, int32_t id, CHeap* heap,
                                           int32_t variant, int32_t pack, int32_t partsItem,
                                           int32_t childPart)
    : MenuViewScreen(owner, id, heap),
      variant_(variant),
      packId_(pack),
      partsItem_(partsItem),
      childPart_(childPart) {}

ConstructionInfoView::~ConstructionInfoView() {
    // Named with its class, since the derived part of the object is already gone here.
    ConstructionInfoView::ReleaseResources();
}

void ConstructionInfoView::TakeFile(FileBase*& file, int32_t id, bool pack) {
    if (file != nullptr) {
        return;
    }
    HeapScope scope(heap);
    file = pack ? ScreenAcquirePack(owner, id, heap) : ScreenAcquireFile(owner, id, heap);
    if (file != nullptr) {
        AddResourceWait(file);
    }
}

void ConstructionInfoView::DropFile(FileBase*& file) {
    if (file != nullptr) {
        ScreenReleaseResource(owner, file);
        file = nullptr;
    }
}

void ConstructionInfoView::AcquireResources() {
    TakeFile(pack_, packId_, true);
    TakeFile(text_, construction::kTextFile, false);
}

void ConstructionInfoView::ReleaseResources() {
    HeapScope scope(heap);
    // The control goes first: it was created from the layouts and pack given up below.
    control.Release();
    DropFile(pack_);
    DropFile(text_);
    layout_.Close();
    parts_.Close();
    built_ = false;
}

void ConstructionInfoView::OnStart() {
    HeapScope scope(heap);
    layout_.OpenIn(pack_, "layout", heap);
    parts_.OpenIn(pack_, "parts", heap);
    control.Create(parts_.Item(partsItem_), parts_.Set(), Input(), 0, 0, heap);
    control.CreatePartsInstance(layout_.Item(0), layout_.Set(), childPart_);
    control.AllocAttachSlots(10);
    built_ = true;
}

void ConstructionInfoView::PutText(int32_t k, const char16_t* text) {
    if (k < 0 || k >= kTexts) {
        return;
    }
    int32_t n = 0;
    // Stops at 31 units to leave room for the ending zero in the 32-unit buffer; null text gives
    // an empty box.
    for (; text != nullptr && text[n] != 0 && n < 31; ++n) {
        texts_[k][n] = text[n];
    }
    texts_[k][n] = 0;
    control.SetText(k, texts_[k]);
}
