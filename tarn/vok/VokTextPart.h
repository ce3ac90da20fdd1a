#pragma once
// The text part: a batched 2D part (layer 2) that draws a list of text boxes, font slot by font
// slot, with the glyph sprites of all its boxes in one vertex array per glyph kind. With state
// bit 8 it keeps the sprites in vertex buffers once every box has settled.
#include <cstdint>

#include "tarn/vok/VokGlyphCache.h"
#include "tarn/vok/VokParts.h"

class SvTextureSurface;
class SvVertexBuffer;
class VokTextBox;

class VokTextPart : public VokParts, public VokGlyphCache {
  public:
    static constexpr uint32_t kCache = 8u;

    VokTextBox* boxes = nullptr;

    VokTextPart();
    ~VokTextPart() override;

    void Draw() override;
    // Appends the box to the list (it leaves another part's list first).
    void AddBox(VokTextBox* box);
    void RemoveBox(VokTextBox* box);
    void DropCache();
};
