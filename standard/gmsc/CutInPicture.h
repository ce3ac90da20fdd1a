#pragma once
// CutInPicture: the cut-in picture, capture texture B (the cut-in view, 210 x 100) drawn as the
// frame strip of CutInFrame by one CutInPictureDrawable on draw layer 13, held in a draw group.
// Module of the match scene scripts.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/gmsc/SceneDrawables.h"
#include "standard/ui/SceneObject.h"

struct WqTextureTable;

// {texture, count}: the texture table (its entry 0) and the number of pictures.
struct CutInPictureBinding {
    const WqTextureTable* texture = nullptr;
    int32_t count = 0;
};

// Draws `count` pictures of `strips` strips of 4 vertices with its texture.
class CutInPictureDrawable : public SceneObject {
  public:
    DECLARE_HEAP_ALLOCATED
    CutInPictureDrawable() : SceneObject(13) {}
    void Set(const WqTextureTable* texture, const CutInVertex* vertices, int32_t strips,
             int32_t count);
    uint32_t GetSortKey() const override { return key_; }
    void Draw() override;
    bool IsEnabled() const override { return vertices_ != nullptr && count_ > 0; }
    void SetSortKey(uint32_t key) { key_ = key; }
    const WqTextureTable* Texture() const { return texture_; }
    int32_t Count() const { return count_; }
    int32_t StripLength() const { return strips_; }

  private:
    const WqTextureTable* texture_ = nullptr;
    const CutInVertex* vertices_ = nullptr;
    int32_t count_ = 0;
    int32_t strips_ = 0;
    uint32_t key_ = 0;
};

class CutInPicture {
  public:
    DECLARE_HEAP_ALLOCATED
    CutInPicture() = default;
    ~CutInPicture() { Unbind(); }
    CutInPicture(const CutInPicture&) = delete;
    CutInPicture& operator=(const CutInPicture&) = delete;

    // Once; null, or a texture without a size, leaves it unbound.
    void Bind(const CutInPictureBinding* binding);
    void Unbind();
    void SetPosition(float x, float y);
    void SetSortKey(uint32_t key);
    // Links the picture into the current scene while bound.
    void Draw();
    int32_t Bound() const { return frame_.Bound(); }
    const CutInFrame& Frame() const { return frame_; }
    const CutInPictureDrawable& Drawable() const { return drawable_; }

  private:
    DrawObjectGroup group_;
    CutInPictureDrawable drawable_;
    CutInFrame frame_;
};
