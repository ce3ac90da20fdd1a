#pragma once
// ControlAttachSlots: the attachment slots of a control's or part's main instance, taken in
// order. The owner refuses (and logs) when they are full; the slots only count.
// Module of the screen framework.
#include <cstdint>

class CHeap;
class DrawObjectQlvBase;

class ControlAttachSlots {
  public:
    // n slots created on `main` on the heap, numbered from 0 again. Nothing without `main`.
    void Alloc(DrawObjectQlvBase* main, CHeap* heap, int32_t n);
    bool Full() const { return next_ >= capacity_; }
    int32_t Capacity() const { return capacity_; }
    // The next slot; only when not Full().
    int32_t Take() { return next_++; }
    void Reset() { next_ = capacity_ = 0; }

  private:
    int32_t next_ = 0;
    int32_t capacity_ = 0;
};
