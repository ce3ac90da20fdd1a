#pragma once
// ScreenFan: a 16-segment fan in screen pixels on a draw layer: each segment a triangle of the
// centre and two rim points, with a colour per vertex (0xAABBGGRR), drawn blended, textured
// when its texture value names a registered texture. Linked into the current scene while drawn.
// Module of the 3D presentation; it uses the screen framework's scene objects, the texture
// manager and the 3D library's screen primitives.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/ui/SceneObject.h"

// {texture word, texture value (a registered texture id, -1 none), base colour}.
struct ScreenFanBinding {
    uint32_t texture = 0;
    int32_t value = -1;
    uint32_t colour = 0;
};

class ScreenFan {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kSegments = 16;
    explicit ScreenFan(int32_t layer) : piece_(layer, *this) {}
    virtual ~ScreenFan() { Release(); }
    ScreenFan(const ScreenFan&) = delete;
    ScreenFan& operator=(const ScreenFan&) = delete;

    void Bind();
    void Release();
    // Links the fan into the current scene; nothing before Bind or with radius 0.
    void Draw();
    void SetVertexColour(int32_t segment, int32_t vertex, uint32_t colour);
    uint32_t VertexColour(int32_t segment, int32_t vertex) const;
    void SetTexture(uint32_t texture, int32_t value) {
        texture_ = texture;
        value_ = value;
    }
    void SetCentre(int32_t x, int32_t y) {
        centre_[0] = x;
        centre_[1] = y;
    }
    void SetRadius(int32_t radius) { radius_ = radius; }
    int32_t CentreX() const { return centre_[0]; }
    int32_t CentreY() const { return centre_[1]; }
    int32_t Radius() const { return radius_; }
    uint32_t TextureWord() const { return texture_; }
    int32_t TextureValue() const { return value_; }
    int32_t Layer() const { return piece_.GetLayer(); }

  private:
    class Piece : public SceneObject {
      public:
        Piece(int32_t layer, const ScreenFan& owner) : SceneObject(layer), owner_(owner) {}
        void Draw() override;

      private:
        const ScreenFan& owner_;
    };
    DrawObjectGroup group_;
    Piece piece_;
    uint32_t colours_[kSegments][3] = {};
    uint32_t texture_ = 0;
    int32_t value_ = -1;
    int32_t centre_[2] = {0, 0};
    int32_t radius_ = 0;
};
