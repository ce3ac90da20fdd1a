/*
 * Manages an array of message boxes that fills from the front: Alloc makes the room, Add takes the
 * next box and creates its window, and the indexed calls reach only boxes already added. Place
 * moves those same boxes to their parts.
 */
#include "standard/ui/ControlMessageBoxSet.h"

#include "standard/core/MemoryManager.h"

void ControlMessageBoxSet::Alloc(CHeap* heap, int32_t n) {
    HeapScope scope(heap);
    Release(heap);
    boxes_ = n > 0 ? new ControlMessageBox[static_cast<size_t>(n)] : nullptr;
    capacity_ = n > 0 ? n : 0;
}

void ControlMessageBoxSet::Release(CHeap* heap) {
    if (boxes_ != nullptr) {
        HeapScope scope(heap);
        // Only the first count_ boxes had a window created by Add; the unused rest goes with the
        // array.
        for (int32_t k = 0; k < count_; ++k) {
            boxes_[k].window.Release();
        }
        delete[] boxes_;
    }
    boxes_ = nullptr;
    count_ = capacity_ = 0;
}

ControlMessageBox& ControlMessageBoxSet::Add(QlvPart* part, CHeap* heap, int32_t fontSize) {
    // Raising count_ here is what makes Has() accept the new index and Place() include the box.
    ControlMessageBox& box = boxes_[count_++];
    box.part = part;
    box.window.Create(heap, fontSize);
    box.window.SetMode(MessageTextWindow::kModeCursor);
    return box;
}

void ControlMessageBoxSet::SetMessage(int32_t index, const MessageTable* table, int32_t firstId,
                                      int32_t page) {
    if (Has(index)) {
        boxes_[index].SetMessage(table, firstId, page);
    }
}

void ControlMessageBoxSet::SetFontSize(int32_t index, int32_t size) {
    if (Has(index)) {
        boxes_[index].window.SetSize(size);
    }
}

void ControlMessageBoxSet::SetStyle(int32_t index, int32_t style) {
    if (Has(index)) {
        boxes_[index].window.SetLineHeightKind(style);
    }
}

const MessageTextWindow* ControlMessageBoxSet::Window(int32_t index) const {
    return Has(index) ? &boxes_[index].window : nullptr;
}

void ControlMessageBoxSet::Place() {
    for (int32_t k = 0; k < count_; ++k) {
        boxes_[k].Place();
    }
}
