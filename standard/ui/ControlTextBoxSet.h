#pragma once
// ControlTextBoxSet: the text boxes of a cursor control or layout part, a fixed number
// allocated on the owner's heap. The owner finds the parts and the attachment; the set owns
// the boxes and their fonts, and an index past the boxes added is ignored.
// Module of the screen framework; it uses the fonts.
#include <cstdint>

#include "standard/ui/ControlTextBox.h"

class CHeap;
class ControlAttachSlots;
class DrawObjectQlvBase;
class Font;
class QlvPart;

class ControlTextBoxSet {
  public:
    ControlTextBoxSet() = default;
    ControlTextBoxSet(const ControlTextBoxSet&) = delete;
    ControlTextBoxSet& operator=(const ControlTextBoxSet&) = delete;

    // Room for n boxes on the heap, in place of the boxes held before.
    void Alloc(CHeap* heap, int32_t n);
    // The fonts' blocks only, the boxes kept (for an owner that frees more in between).
    void ReleaseFonts();
    // The fonts and the boxes, freed on the heap they came from.
    void Release(CHeap* heap);
    bool Allocated() const { return boxes_ != nullptr; }
    bool Full() const { return count_ >= capacity_; }
    int32_t Count() const { return count_; }
    int32_t Capacity() const { return capacity_; }
    // The next box, between parts a and b, its font of maxChars created on the heap with the
    // text, aligned and shown up to maxChars. Only when not Full().
    ControlTextBox& Add(QlvPart* a, QlvPart* b, CHeap* heap, const char16_t* text, int32_t align,
                        int32_t maxChars);
    // The next box between parts partA and partB of `main`, checked: none without `main` or
    // either part, nor (with `owner`'s refusal line) when the boxes or `slots` are full. The
    // caller attaches it at the next of `slots`.
    ControlTextBox* AddBetweenParts(DrawObjectQlvBase* main, const ControlAttachSlots& slots,
                                    const char* owner, int32_t partA, int32_t partB, CHeap* heap,
                                    const char16_t* text, int32_t align, int32_t maxChars);
    ControlTextBox* At(int32_t index) { return Has(index) ? &boxes_[index] : nullptr; }
    Font* FontAt(int32_t index) { return Has(index) ? &boxes_[index].font : nullptr; }
    const Font* FontAt(int32_t index) const { return Has(index) ? &boxes_[index].font : nullptr; }
    // The box's text replaced; the font's result (0 for no box).
    int32_t SetText(int32_t index, const char16_t* text);
    // The box's text replaced and shown to the font's capacity.
    void ShowText(int32_t index, const char16_t* text);
    void SetFontSize(int32_t index, int32_t size);
    // Every box moved to its parts for this frame.
    void Place();

  private:
    bool Has(int32_t index) const { return index >= 0 && index < count_; }
    ControlTextBox* boxes_ = nullptr;
    int32_t capacity_ = 0;
    int32_t count_ = 0;
};
