#pragma once
// The picture parts (kind 3): the sprite animation, the textured rectangle, the unit face,
// the model sprite and the plain coloured rectangle.
#include <cstdint>

#include "tarn/if/IfPartsSpriteBase.h"

class SvObject;
struct SvColouredVertex;
struct SvTexturedVertex;

// The part's own sprite animation.
class IfPartsSprite : public IfPartsSpriteBase {
  public:
    using IfPartsSpriteBase::IfPartsSpriteBase;
    void Draw(const SvVector* colour, float alpha) override;
    IfParts* CreateSameKind(int16_t idOffset) override;
};

// The colour word with red, green and blue scaled by `scale` and the inherited colour, and
// alpha by `alphaScale` and the inherited alpha; each truncated to a byte.
uint32_t IfEffectiveColour(uint32_t word, float scale, float alphaScale, const SvVector* colour,
                           float alpha);

// The rectangle kinds: their own alpha and colour scales, and the kind words as their size.
class IfPartsSizedSprite : public IfPartsSpriteBase {
  public:
    using IfPartsSpriteBase::IfPartsSpriteBase;
    void SetAlpha(float alpha) override { alphaScale_ = alpha; }
    void SetColourScale(float scale) override { colourScale_ = scale; }
    void SetPartWidth(float w) override { SetWidth(w); }
    float GetPartWidth() override { return GetWidth(); }
    void SetPartHeight(float h) override { SetHeight(h); }
    float GetPartHeight() override { return GetHeight(); }
    float GetAlphaScale() const { return alphaScale_; }
    float GetColourScale() const { return colourScale_; }

  protected:
    // The effective colour of the part's colour word under the walk's colour and alpha.
    uint32_t effectiveColour(const SvVector* colour, float alpha) const {
        return IfEffectiveColour(GetColour(), colourScale_, alphaScale_, colour, alpha);
    }

  private:
    float alphaScale_ = 1.0f;
    float colourScale_ = 1.0f;
};

// A rectangle cut from a texture (the part's source rectangle): one quad, or two that meet at
// x = 256 for an image wider than 256 texels.
class IfPartsTexSprite : public IfPartsSizedSprite {
  public:
    IfPartsTexSprite(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture);
    ~IfPartsTexSprite() override;
    void Draw(const SvVector* colour, float alpha) override;
    IfParts* Clone(int16_t idOffset) override;
    IfParts* CreateSameKind(int16_t idOffset) override;
    void SetImageIndex(int32_t index) override { imageIndex_ = index; }

    int32_t GetImageIndex() const { return imageIndex_; }
    // The vertex buffer's size in bytes (96 or 192; 0 when it could not be made).
    uint32_t GetBufferSize() const { return bufferSize_; }
    const SvTexturedVertex* GetVertices() const { return vertices_; }
    const SvObject* GetTextureObject() const { return texture_; }

  protected:
    // Binds the texture the part shows (a surface or a texture object; not owned) and sizes
    // the vertex buffer for it.
    void bindTexture(const SvObject* texture);

  private:
    SvTexturedVertex* vertices_ = nullptr;
    uint32_t bufferSize_ = 0;
    const SvObject* texture_ = nullptr;
    int32_t imageIndex_ = 0;
};

// A unit's face: the texture the interface server loads by the face's name.
class IfPartsFaceSprite : public IfPartsTexSprite {
  public:
    using IfPartsTexSprite::IfPartsTexSprite;
    ~IfPartsFaceSprite() override;
    void Draw(const SvVector* colour, float alpha) override;
    void SetFaceTexture(int32_t memberKind, int32_t number) override;
    uint64_t GetTextureId() const { return textureId_; }

  private:
    void forget();
    uint64_t textureId_ = 0;
    SvTexture* faceTexture_ = nullptr;  // made from the loaded image, owned
};

// The sprite animation scaled by its own vector.
class IfPartsModelSprite : public IfPartsSprite {
  public:
    using IfPartsSprite::IfPartsSprite;
    void Draw(const SvVector* colour, float alpha) override;
    void SetScaleVector(const SvVector& v) override { scale_ = v; }
    void SetScale(float x, float y, float z) { scale_ = {x, y, z, 1.0f}; }
    const SvVector& GetScale() const { return scale_; }

  private:
    SvVector scale_{1.0f, 1.0f, 1.0f, 1.0f};
};

// The talk system's raw picture that a talk item part owns. The folder that can make one
// installs these (a table that lives as long as the program); until then a talk item part has
// no item and draws nothing. A part keeps the table it was made with.
struct IfTalkItemHooks {
    void* (*create)();
    void (*destroy)(void* item);
    // Loads the picture of a talk resource (its first pose, unshifted, at its own size): 1, or
    // 0 when it cannot.
    int (*load)(void* item, uint64_t resource);
    void (*setColour)(void* item, uint32_t colour);
    // Draws through the open primitive batch (batch 1) or the default environment (0).
    void (*draw)(void* item, int batch, const SvMatrix* matrix);
};

// A talk picture drawn with the part's colour, the walk's alpha and its own scale.
class IfPartsTalkItem : public IfPartsSpriteBase {
  public:
    IfPartsTalkItem(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture);
    ~IfPartsTalkItem() override;
    void Draw(const SvVector* colour, float alpha) override;
    void SetScaleVector(const SvVector& v) override { scale_ = v; }
    // Loads the item's picture: 1, or 0 without an item or when the load fails.
    int LoadItem(uint64_t resource);

    void* GetItem() const { return item_; }
    const SvVector& GetScale() const { return scale_; }

    static void SetHooks(const IfTalkItemHooks* hooks);

  private:
    void* item_ = nullptr;
    const IfTalkItemHooks* hooks_ = nullptr;
    SvVector scale_{1.0f, 1.0f, 1.0f, 1.0f};
};

class SvEnv;
class SvScreen;

// A texture of its own into which its children are rendered when a redraw is asked for, then
// shown as one quad of the part's size; between requests the last rendering is shown.
class IfPartsCanvasSprite : public IfPartsTexSprite {
  public:
    using IfPartsTexSprite::IfPartsTexSprite;
    ~IfPartsCanvasSprite() override;
    void UpdateTransform(const SvVector* parentWorldPosition, int32_t parentWorldAngle) override;
    void Draw(const SvVector* colour, float alpha) override;
    // A new canvas of width x height (the old one released); 0 when it could not be made.
    void SetupCanvas(uint32_t width, uint32_t height) override;
    void RequestRedraw() override { redraw_ = 1; }
    SvTexture* GetCanvasTexture() override { return canvas_; }
    SvEnv* GetCanvasEnv() const { return env_; }
    bool IsRedrawPending() const { return redraw_ != 0; }

  private:
    void release();
    void renderChildren();
    SvTexture* canvas_ = nullptr;
    SvEnv* env_ = nullptr;
    SvScreen* screen_ = nullptr;
    SvTexturedVertex* quad_ = nullptr;  // 96 bytes, read by the GE after the call
    uint32_t canvasWidth_ = 0;
    uint32_t canvasHeight_ = 0;
    int32_t redraw_ = 0;
    SvVector savedWorld_{0, 0, 0, 1};
    SvVector savedLocal_{0, 0, 0, 1};
    int32_t saved_ = 0;
};

// A plain coloured rectangle of the part's width and height.
class IfPartsRect : public IfPartsSizedSprite {
  public:
    IfPartsRect(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture);
    ~IfPartsRect() override;
    void Draw(const SvVector* colour, float alpha) override;
    IfParts* Clone(int16_t idOffset) override;
    IfParts* CreateSameKind(int16_t idOffset) override;
    const SvColouredVertex* GetVertices() const { return vertices_; }

  private:
    SvColouredVertex* vertices_ = nullptr;
};
