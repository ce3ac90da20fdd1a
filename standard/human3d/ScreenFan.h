#pragma once
// ScreenFan: the 16-segment fan draw object over the screen disc: bound (shown) and released,
// a colour per segment vertex (0xAABBGGRR), centre and radius in screen pixels, and the texture
// word and value of its binding; linked into the current scene while drawn.
// Module of the 3D presentation.
#include <cstdint>

#include "standard/human3d/ScreenQuadObject.h"

// {texture word, texture value, base colour}.
struct ScreenFanBinding {
    uint32_t texture = 0;
    int32_t value = -1;
    uint32_t colour = 0;
};

class ScreenFan : public ScreenDiscObject {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kSegments = kWedges;
    explicit ScreenFan(int32_t layer) : ScreenDiscObject(layer) {}
    ~ScreenFan() override { Release(); }

    void Bind() { Show(); }
    void Release();
    // Links the fan into the current scene; nothing unless bound with a radius.
    void Draw();
    void SetVertexColour(int32_t segment, int32_t vertex, uint32_t colour) {
        SetWedgeColour(segment, vertex, colour);
    }
    uint32_t VertexColour(int32_t segment, int32_t vertex) const;
    void SetTexture(uint32_t texture, int32_t value) {
        texture_ = texture;
        value_ = value;
    }
    int32_t CentreX() const { return DiscObject().centreX; }
    int32_t CentreY() const { return DiscObject().centreY; }
    int32_t Radius() const { return DiscObject().radius; }
    uint32_t TextureWord() const { return texture_; }
    int32_t TextureValue() const { return value_; }
    int32_t Layer() const { return DiscObject().GetLayer(); }

  private:
    uint32_t texture_ = 0;
    int32_t value_ = -1;
};
