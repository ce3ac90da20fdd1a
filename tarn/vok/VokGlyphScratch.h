#pragma once
// The two vertex arrays one glyph build writes into (single-byte and double-byte glyphs), room
// for `capacity` sprites each (at least one), taken from the game heap and freed with it.
#include "tarn/vok/VokTextBox.h"

class VokGlyphScratch {
  public:
    explicit VokGlyphScratch(int capacity);
    ~VokGlyphScratch();
    VokGlyphScratch(const VokGlyphScratch&) = delete;
    VokGlyphScratch& operator=(const VokGlyphScratch&) = delete;

    // False when the heap had no room for both.
    bool IsReady() const { return single_ && dbl_; }
    // Empty arrays for a build of one font slot.
    VokGlyphArrays Arrays() const { return {single_, dbl_, capacity_, 0, 0, nullptr, nullptr}; }

  private:
    int capacity_;
    SvTexturedVertex* single_;
    SvTexturedVertex* dbl_;
};
