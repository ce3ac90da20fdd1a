/*
 * Manages an array of text boxes that fills from the front, each with its own font stretched
 * between two layout parts. AddBetweenParts is the checked way in and ends in Add, which does no
 * checks itself. Place and the indexed calls touch only the boxes added so far.
 */
#include "standard/ui/ControlTextBoxSet.h"

#include "standard/core/MemoryManager.h"
#include "standard/ui/CapacityRefusal.h"
#include "standard/ui/ControlAttachSlots.h"
#include "standard/ui/DrawObjectQlvBase.h"

void ControlTextBoxSet::Alloc(CHeap* heap, int32_t n) {
    HeapScope scope(heap);
    delete[] boxes_;
    boxes_ = n > 0 ? new ControlTextBox[static_cast<size_t>(n)] : nullptr;
    capacity_ = n > 0 ? n : 0;
    count_ = 0;
}

void ControlTextBoxSet::ReleaseFonts() {
    for (int32_t k = 0; k < count_; ++k) {
        boxes_[k].font.Release();
    }
}

void ControlTextBoxSet::Release(CHeap* heap) {
    if (boxes_ != nullptr) {
        HeapScope scope(heap);
        // The fonts are members of the boxes, so their blocks must be released before the array is
        // deleted.
        ReleaseFonts();
        delete[] boxes_;
    }
    boxes_ = nullptr;
    count_ = capacity_ = 0;
}

ControlTextBox& ControlTextBoxSet::Add(QlvPart* a, QlvPart* b, CHeap* heap, const char16_t* text,
                                       int32_t align, int32_t maxChars) {
    ControlTextBox& box = boxes_[count_++];
    box.a = a;
    box.b = b;
    box.font.Create(heap, maxChars, 4);
    box.font.SetText(text);
    box.font.SetAlign(align);
    box.font.SetVisibleLength(maxChars);
    return box;
}

int32_t ControlTextBoxSet::SetText(int32_t index, const char16_t* text) {
    if (!Has(index)) {
        return 0;
    }
    // The visible length stays as it was, unlike in ShowText, which raises it to the font's
    // capacity.
    boxes_[index].font.Clear();
    return boxes_[index].font.SetText(text);
}

void ControlTextBoxSet::ShowText(int32_t index, const char16_t* text) {
    if (Has(index)) {
        Font& font = boxes_[index].font;
        font.Clear();
        font.SetText(text);
        font.SetVisibleLength(font.GetCapacity());
    }
}

void ControlTextBoxSet::SetFontSize(int32_t index, int32_t size) {
    if (Has(index)) {
        boxes_[index].font.SetSize(size);
    }
}

void ControlTextBoxSet::Place() {
    for (int32_t k = 0; k < count_; ++k) {
        boxes_[k].Place();
    }
}

ControlTextBox* ControlTextBoxSet::AddBetweenParts(DrawObjectQlvBase* main,
                                                   const ControlAttachSlots& slots,
                                                   const char* owner, int32_t partA, int32_t partB,
                                                   CHeap* heap, const char16_t* text, int32_t align,
                                                   int32_t maxChars) {
    if (main == nullptr) {
        return nullptr;
    }
    QlvPart* a = main->FindPartById(partA);
    QlvPart* b = main->FindPartById(partB);
    // Place() reads both parts without a test, so a box with a missing part must never enter the
    // set.
    if (a == nullptr || b == nullptr) {
        return nullptr;
    }
    if (Full()) {
        LogCapacityRefused(owner, "text box", capacity_);
        return nullptr;
    }
    // Checked before Add, because Add counts the box at once: without a free slot it would be
    // placed each frame but have no attachment to draw it. The slot itself is not taken here.
    if (slots.Full()) {
        LogCapacityRefused(owner, "attachment", slots.Capacity());
        return nullptr;
    }
    return &Add(a, b, heap, text, align, maxChars);
}
