#pragma once
// ScreenPolygon: a textured rectangle in screen pixels on a draw layer, bound from a binding
// record (the texture table, the picture's size, its mode word and view depth) and linked into
// the current scene while it is drawn.
// Module of the 3D presentation; it uses the screen framework's scene objects and the 3D
// library's screen primitives.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/ui/SceneObject.h"

struct WqTextureTable;

// {texture, picture width, height, entry count, mode word, view depth}.
struct ScreenPolygonBinding {
    const WqTextureTable* texture = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t count = 0;
    uint32_t mode = 0;
    float depth = -1.0f;
};

// Draws `strips` triangle strips of `length` textured screen points {x, y, 0xRRGGBBAA, u, v}
// with entry 0 of `texture`, blended, clamped, at a view depth.
void ScreenDrawTexturedStrips(const WqTextureTable* texture, const void* points, int32_t strips,
                              int32_t length, float depth);

class ScreenPolygon {
  public:
    DECLARE_HEAP_ALLOCATED
    explicit ScreenPolygon(int32_t layer) : piece_(layer, *this) {}
    virtual ~ScreenPolygon() { Release(); }
    ScreenPolygon(const ScreenPolygon&) = delete;
    ScreenPolygon& operator=(const ScreenPolygon&) = delete;

    void Bind(const ScreenPolygonBinding& binding);
    // The texture given back; the rectangle is kept.
    void Release();
    // Links the polygon into the current scene; nothing without a texture or an area.
    void Draw();
    void SetRect(float x0, float y0, float x1, float y1);
    const ScreenPolygonBinding& Binding() const { return binding_; }
    const float* Rect() const { return rect_; }
    int32_t Layer() const { return piece_.GetLayer(); }

  private:
    class Piece : public SceneObject {
      public:
        Piece(int32_t layer, const ScreenPolygon& owner) : SceneObject(layer), owner_(owner) {}
        void Draw() override;

      private:
        const ScreenPolygon& owner_;
    };
    DrawObjectGroup group_;
    Piece piece_;
    ScreenPolygonBinding binding_;
    float rect_[4] = {};
};
