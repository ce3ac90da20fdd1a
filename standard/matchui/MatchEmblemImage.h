#pragma once
// MatchEmblemImage: a side's team emblem as a 24 x 24 image attached at a layout part: the
// emblem's picture (its image corner of the texture) drawn with its top-left corner at the
// part's position, in the part's colour. It binds the emblem's texture once the emblem is
// loaded; before that, and without an emblem, it draws nothing.
// Module of the match interface.
#include <cstdint>

#include "standard/ui/CardPartModifier.h"
#include "standard/ui/QlvTextureSet.h"

class CHeap;
class PkbResourceManager;

class MatchEmblemImage : public CardPartModifier {
  public:
    static constexpr float kSize = 24.0f;

    ~MatchEmblemImage() override;
    // The side's emblem of the resource manager (none without one); its texture is bound on
    // the heap once the emblem has loaded.
    void SetEmblem(const PkbResourceManager* resources, int32_t side, CHeap* heap);
    void Release();
    void Apply(QlvPart* anchor, QlvPart* second) override;
    void DrawContents() const override;

    bool IsBound() const { return texture_ != nullptr; }
    int32_t GetTextureId() const { return texture_ != nullptr ? texture_->GetImage() : -1; }
    // Quads drawn since the last release.
    int32_t GetDraws() const { return draws_; }

  private:
    bool BindWhenReady() const;

    const PkbResourceManager* resources_ = nullptr;
    int32_t side_ = -1;
    CHeap* heap_ = nullptr;
    mutable QlvSingleTexture* texture_ = nullptr;
    // The image's corner of the texture.
    mutable float u_ = 0, v_ = 0;
    float x_ = 0, y_ = 0;
    float tint_[4] = {255, 255, 255, 255};
    mutable int32_t draws_ = 0;
};
