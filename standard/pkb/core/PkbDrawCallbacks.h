#pragma once
// The in-match interface's draw callbacks: part modifiers that the head-up display and the scene
// control hang into the scene's layers, each drawing one thing when its part is drawn (a text
// window, a text at the current 2D draw depth, a textured quad, a 2D draw object).
// They draw through the match draw services below, which the application installs at start-up
// (the frame manager's draw depth, the text window, the texture selection and the 2D quad); a
// service that is not installed draws nothing and is said once on the error output.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/ui/PartModifier.h"

class Font;
class MessageTextWindow;
struct DrawObject2D;
struct WqTextureTable;

struct PkbDrawServices {
    // The current 2D draw depth.
    float (*drawDepth)() = nullptr;
    void (*drawTextWindow)(MessageTextWindow* window) = nullptr;
    // Makes texture `index` of the set the current one for the following 2D draws.
    void (*selectTexture)(const WqTextureTable* set, int32_t index) = nullptr;
    // One 2D quad with the current texture: corners (x0, y0) and (x1, y1), texture coordinates
    // (u0, v0) and (u1, v1), colour 0xRRGGBBAA, at the depth.
    void (*drawTexturedQuad)(uint32_t colour, float x0, float y0, float x1, float y1, float u0,
                             float v0, float u1, float v1, float depth) = nullptr;
    // The same quad with a colour per corner, in the order top left, top right, bottom left,
    // bottom right.
    void (*drawTexturedQuadCorners)(const uint32_t colours[4], float x0, float y0, float x1,
                                    float y1, float u0, float v0, float u1, float v1,
                                    float depth) = nullptr;
    void (*drawObject2D)(const DrawObject2D* object) = nullptr;
    // The stored width and height of texture `index` of the set; 0 when it has none. The quads
    // take texture coordinates over that size (0..1), so texel rectangles are scaled by it.
    int32_t (*textureSize)(const WqTextureTable* set, int32_t index, int32_t* width,
                           int32_t* height) = nullptr;
};

// Installs a copy of the services (null removes them all).
void PkbSetDrawServices(const PkbDrawServices* services);
const PkbDrawServices& PkbGetDrawServices();

class TextWindowCallback : public PartModifier {
  public:
    DECLARE_HEAP_ALLOCATED
    // Keeps the previous target when given null.
    void SetTarget(MessageTextWindow* window) {
        if (window != nullptr) {
            target_ = window;
        }
    }
    void SetEnabled(bool enabled) { enabled_ = enabled ? 1 : 0; }
    MessageTextWindow* GetTarget() const { return target_; }
    void Apply(QlvPart* part) override;

  private:
    MessageTextWindow* target_ = nullptr;
    uint8_t enabled_ = 1;
};

class FontCallback : public PartModifier {
  public:
    DECLARE_HEAP_ALLOCATED
    void SetTarget(Font* text) { target_ = text; }
    void SetEnabled(bool enabled) { enabled_ = enabled ? 1 : 0; }
    Font* GetTarget() const { return target_; }
    // Gives the text the draw depth current now, then draws it.
    void Apply(QlvPart* part) override;

  private:
    Font* target_ = nullptr;
    uint8_t enabled_ = 1;
};

class SpriteCallback : public PartModifier {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr float kDefaultDepth = -1000.0f;
    static constexpr uint32_t kColour = 0xFFFFFFFFu;
    void SetPosition(int32_t x, int32_t y) {
        x_ = x;
        y_ = y;
    }
    void SetImage(int32_t width, int32_t height, const WqTextureTable* set, int32_t index,
                  float depth) {
        width_ = width;
        height_ = height;
        set_ = set;
        index_ = index;
        depth_ = depth;
    }
    // With a texture set and an index other than -1: the quad centred on the position.
    void Apply(QlvPart* part) override;

  private:
    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    const WqTextureTable* set_ = nullptr;
    int32_t index_ = -1;
    float depth_ = kDefaultDepth;
};

class DrawObjectCallback : public PartModifier {
  public:
    DECLARE_HEAP_ALLOCATED
    void SetTarget(DrawObject2D* object) { target_ = object; }
    void SetEnabled(bool enabled) { enabled_ = enabled ? 1 : 0; }
    DrawObject2D* GetTarget() const { return target_; }
    void Apply(QlvPart* part) override;

  private:
    DrawObject2D* target_ = nullptr;
    uint8_t enabled_ = 1;
};
