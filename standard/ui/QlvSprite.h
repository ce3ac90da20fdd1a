#pragma once
// The scene objects of a layout instance: the quad of a part's picture or sub-picture
// (`QlvSpriteQuad`), the part's sprite node that draws its quads in layer 13 by its sort key
// (`QlvSpriteNode`), the attachment that draws a foreign object at a part's place in the sort
// order (`QlvAttachment`, for `AttachedDrawable`s), and the proxy that draws a held object in a
// layer of its own (`SceneDrawProxy`).
// Module of the screen framework; quads go out through the shared sprite batch.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/SceneObject.h"
#include "standard/ui/SpriteBatch.h"

class QlvTextureSet;

// The base of the objects an attachment draws at a part's place (text boxes and the like).
class AttachedDrawable {
  public:
    virtual ~AttachedDrawable() = default;
    virtual void Draw() {}
};

class QlvSpriteQuad {
  public:
    QlvSpriteQuad();
    // A fixed quad from a 56-byte sub-picture record: corners, colours (converted to
    // 0xRRGGBBAA at once), flags, texture coordinates through the rotation, texture slot of the
    // record's image id, own colour.
    void SetupFromRecord(const QlvTextureSet* set, const uint8_t* record);
    // Quad flags: bits 0-2 additive, 6-7 corner rotation, 8-9 linear, 10-11 clamp u, 12-13
    // clamp v.
    void SetFlags(uint16_t flags);
    // Corner texture coordinates (u, v of corners 0..3), taken through the corner rotation.
    void SetTexCoords(const float* uv8);
    // Fixed quads each frame: colour = own colour x the state's colour / 255, corners = the
    // record's corners through the state's matrix and translation.
    void Update(const Draw2DState& state);
    void Draw() const;

    const QlvTextureSet* textureSet = nullptr;
    SpriteVertex vertices[4];
    int32_t textureSlot = 0;
    int32_t blend = 1;
    int32_t clampU = 0;
    int32_t clampV = 0;
    int32_t rotation = 0;
    int32_t filter = 0;
    const uint8_t* record = nullptr;
    float colour[4] = {0, 0, 0, 0};
};

class QlvSpriteNode : public SceneObject {
  public:
    DECLARE_HEAP_ALLOCATED
    QlvSpriteNode() : SceneObject(13) {}
    uint32_t GetSortKey() const override { return key_; }
    bool IsEnabled() const override { return enabled_; }
    void Draw() override;

    void SetSortKey(uint32_t key) { key_ = key; }
    void SetSortOrder(uint8_t b) { SetByte(1, b); }
    void SetSortPriority(uint8_t b) { SetByte(2, b); }
    void SetSortLayer(uint8_t b) { SetByte(3, b); }
    void SetSortByte(int32_t n, uint8_t b) { SetByte(n, b); }
    void SetEnabled(bool on) { enabled_ = on; }
    // On the main quad, when there is one.
    void SetCorners(const Draw2DPoint* corners4);
    void GetCorners(Draw2DPoint* corners4) const;
    void SetCornerColours(const uint32_t* rgba4);
    void SetTexCoords(const float* uv8);
    // The slot of an image id through the texture set; -1 or an id the set lacks: no texture.
    void SetImage(int32_t imageId);
    void SetFlags(uint16_t flags);
    void UpdateFixedQuads(const Draw2DState& state);
    void SetQuads(QlvSpriteQuad* main, QlvSpriteQuad* fixed, int32_t count);

    QlvSpriteQuad* MainQuad() const { return main_; }
    QlvSpriteQuad* FixedQuads() const { return fixed_; }
    int32_t FixedCount() const { return fixedCount_; }

  private:
    void SetByte(int32_t n, uint8_t b) {
        const uint32_t shift = 8u * static_cast<uint32_t>(n & 3);
        key_ = (key_ & ~(0xFFu << shift)) | uint32_t(b) << shift;
    }
    uint32_t key_ = 0;
    bool enabled_ = true;
    QlvSpriteQuad* main_ = nullptr;
    QlvSpriteQuad* fixed_ = nullptr;
    int32_t fixedCount_ = 0;
};

class QlvAttachment : public SceneObject {
  public:
    DECLARE_HEAP_ALLOCATED
    QlvAttachment() : SceneObject(13) {}
    uint32_t GetSortKey() const override { return key_; }
    bool IsEnabled() const override { return enabled_; }
    // The attached object between a suspend and a reset of the sprite batch.
    void Draw() override;

    void SetSortByte0(uint8_t b) { SetSortByte(0, b); }
    void SetSortByte1(uint8_t b) { SetSortByte(1, b); }
    void SetSortByte2(uint8_t b) { SetSortByte(2, b); }
    void SetSortByte3(uint8_t b) { SetSortByte(3, b); }
    void SetSortByte(int32_t n, uint8_t b);
    void SetObject(AttachedDrawable* object) { object_ = object; }
    AttachedDrawable* GetObject() const { return object_; }
    void SetEnabled(bool on) { enabled_ = on; }

  private:
    uint32_t bytes_[4] = {};
    uint32_t key_ = 0;
    bool enabled_ = true;
    AttachedDrawable* object_ = nullptr;
};

class SceneDrawProxy : public SceneObject {
  public:
    DECLARE_HEAP_ALLOCATED
    SceneDrawProxy(int layer, AttachedDrawable* object) : SceneObject(layer), object_(object) {}
    uint32_t GetSortKey() const override { return key_; }
    void SetSortKey(uint32_t key) { key_ = key; }
    void Draw() override {
        if (object_ != nullptr) {
            object_->Draw();
        }
    }

  private:
    AttachedDrawable* object_;
    uint32_t key_ = 0;
};
