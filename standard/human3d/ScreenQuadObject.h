#pragma once
// ScreenQuadObject: a textured rectangle in screen coordinates drawn through the 3D library's
// screen-space primitives. ScreenDiscObject: a disc of 16 wedges with a colour per wedge corner,
// drawn as pre-transformed 2D triangles. Both report their own sort key.
// Module of the 3D presentation; it uses the 3D library, the texture manager and the screen
// framework's scene objects.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/ui/SceneObject.h"
#include "standard/wq/wqTexture.h"

// Textured screen point: colour with red in bits 24-31.
struct ScreenQuadVertex {
    float x, y;
    uint32_t colour;
    float u, v;
};

struct ScreenQuadConfig {
    int32_t textureId = -1;
    float imageWidth = 0.0f;
    float imageHeight = 0.0f;
    int32_t blend = 0;
    int32_t sortKey = 0;
    float depth = -1.0f;
};

struct ScreenQuadRect {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};

class ScreenQuadObject {
  public:
    DECLARE_HEAP_ALLOCATED
    class Quad : public SceneObject {
      public:
        explicit Quad(int layer) : SceneObject(layer) {}
        uint32_t GetSortKey() const override { return static_cast<uint32_t>(sortKey); }
        void Draw() override;
        int32_t textureId = -1;
        int32_t vertexMode = 0;
        int32_t strip = 0;
        const ScreenQuadVertex* vertices = nullptr;
        int32_t count = 0;
        int32_t blend = 0;
        int32_t sortKey = 0;
        float depth = -1.0f;
        // The texture as the 3D library binds it (its own GE list), made from the registered
        // texture's image at set-up, and its one-entry table (count 0: none).
        WqTexture libraryTexture = {};
        WqTextureTable libraryTable = {0, 0};
    };

    explicit ScreenQuadObject(int layer) : quad_(layer) {}
    virtual ~ScreenQuadObject() = default;

    void Setup(const ScreenQuadConfig& config, const ScreenQuadRect& rect);
    void Hide() { group_.Remove(&quad_); }
    void SetRect(float x0, float y0, float x1, float y1);
    void SetVertexColour(int32_t i, uint32_t colour);
    void SetTexels(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom);
    void LinkToScene() { group_.AddToScene(); }

    const ScreenQuadVertex& Vertex(int32_t i) const { return vertices_[i]; }
    const Quad& QuadObject() const { return quad_; }

  private:
    ScreenQuadVertex vertices_[4] = {};
    ScreenQuadConfig config_;
    ScreenQuadRect rect_;
    DrawObjectGroup group_;
    Quad quad_;
};

// 2D vertex of the disc (GE vertex type 0x11C): colour, then x, y, depth.
struct ScreenDiscVertex {
    uint32_t colour;
    int16_t x, y, z;
    int16_t pad;
};
static_assert(sizeof(ScreenDiscVertex) == 12);

class ScreenDiscObject {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kWedges = 16;
    class Disc : public SceneObject {
      public:
        explicit Disc(int layer);
        uint32_t GetSortKey() const override { return static_cast<uint32_t>(sortKey); }
        void Draw() override;
        // The 48 vertices of the 16 wedges.
        void Fill(ScreenDiscVertex* out) const;
        int16_t centreX = 240;
        int16_t centreY = 136;
        int16_t depth = -1;
        int16_t radius = 100;
        int32_t sortKey = 0;
        uint32_t colours[kWedges][3];
    };

    explicit ScreenDiscObject(int layer) : disc_(layer) {}
    virtual ~ScreenDiscObject() = default;

    void Show() {
        group_.Remove(&disc_);
        group_.Append(&disc_);
    }
    void Hide() { group_.Remove(&disc_); }
    void SetCentre(int16_t x, int16_t y) {
        disc_.centreX = x;
        disc_.centreY = y;
    }
    void SetDepth(int16_t z) { disc_.depth = z; }
    void SetRadius(int16_t r) { disc_.radius = r; }
    void SetSortKey(int32_t key) { disc_.sortKey = key; }
    void SetWedgeColour(int32_t wedge, int32_t corner, uint32_t colour);
    void LinkToScene() { group_.AddToScene(); }
    const Disc& DiscObject() const { return disc_; }

  private:
    DrawObjectGroup group_;
    Disc disc_;
};
