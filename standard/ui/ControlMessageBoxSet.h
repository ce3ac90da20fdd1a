#pragma once
// ControlMessageBoxSet: the message boxes of a cursor control, a fixed number allocated on the
// control's heap. The control finds the part and the attachment; the set owns the boxes and
// their windows, and an index past the boxes added is ignored.
// Module of the screen framework; it uses the message windows of the system services.
#include <cstdint>

#include "standard/ui/ControlMessageBox.h"

class CHeap;
class MessageTable;
class MessageTextWindow;
class QlvPart;

class ControlMessageBoxSet {
  public:
    ControlMessageBoxSet() = default;
    ControlMessageBoxSet(const ControlMessageBoxSet&) = delete;
    ControlMessageBoxSet& operator=(const ControlMessageBoxSet&) = delete;

    // Room for n boxes on the heap; the boxes held before are released.
    void Alloc(CHeap* heap, int32_t n);
    // The boxes' windows and the boxes themselves, freed on the heap they came from.
    void Release(CHeap* heap);
    bool Allocated() const { return boxes_ != nullptr; }
    bool Full() const { return count_ >= capacity_; }
    int32_t Count() const { return count_; }
    int32_t Capacity() const { return capacity_; }
    // The next box, at the part, its window created on the heap in cursor mode. Only when
    // not Full().
    ControlMessageBox& Add(QlvPart* part, CHeap* heap, int32_t fontSize);
    void SetMessage(int32_t index, const MessageTable* table, int32_t firstId, int32_t page);
    void SetFontSize(int32_t index, int32_t size);
    void SetStyle(int32_t index, int32_t style);
    const MessageTextWindow* Window(int32_t index) const;
    // Every box moved to its part for this frame.
    void Place();

  private:
    bool Has(int32_t index) const { return index >= 0 && index < count_; }
    ControlMessageBox* boxes_ = nullptr;
    int32_t capacity_ = 0;
    int32_t count_ = 0;
};
