/*
 * Draws a team emblem as one tinted quad, binding its texture late, from inside the draw path.
 * SetEmblem only records the source and drops the old texture, Apply stores position and tint, and
 * DrawContents binds if needed before it submits the quad. Because binding happens in a const
 * draw, the texture, its coordinates and the draw count are mutable.
 */
#include "standard/matchui/MatchEmblemImage.h"

#include "standard/core/MemoryManager.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/SpriteBatch.h"

MatchEmblemImage::~MatchEmblemImage() {
    Release();
}

void MatchEmblemImage::SetEmblem(const PkbResourceManager* resources, int32_t side, CHeap* heap) {
    Release();
    resources_ = resources;
    side_ = side;
    heap_ = heap;
}

// Keeps resources_, side_ and heap_, so the next draw can bind the same emblem again.
void MatchEmblemImage::Release() {
    delete texture_;
    texture_ = nullptr;
    draws_ = 0;
}

bool MatchEmblemImage::BindWhenReady() const {
    if (texture_ != nullptr) {
        return true;
    }
    const int32_t id = resources_ != nullptr ? resources_->GetEmblemTextureId(side_) : -1;
    const ImageSetTexture* emblem = id >= 0 ? resources_->GetEmblem(side_) : nullptr;
    // Zero texture sizes are refused because they are divisors below. A refusal changes nothing,
    // so the next draw tries again.
    if (emblem == nullptr || emblem->ready != 1 || heap_ == nullptr || emblem->textureWidth == 0 ||
        emblem->textureHeight == 0) {
        return false;
    }
    HeapScope scope(heap_);
    auto* texture = new QlvSingleTexture;
    if (!texture->Bind(id, heap_)) {
        delete texture;
        return false;
    }
    // An image 48 wide in a texture 64 wide gives u_ = 0.75.
    u_ = static_cast<float>(emblem->imageWidth) / emblem->textureWidth;
    v_ = static_cast<float>(emblem->imageHeight) / emblem->textureHeight;
    texture_ = texture;
    return true;
}

void MatchEmblemImage::Apply(QlvPart* anchor, QlvPart*) {
    anchor->GetPosition(&x_, &y_);
    PartTint(anchor, tint_);
}

void MatchEmblemImage::DrawContents() const {
    if (!BindWhenReady()) {
        return;
    }
    // The image fills the top-left corner of its texture.
    const float u = u_;
    const float v = v_;
    uint32_t colour = 0;
    for (int32_t k = 0; k < 4; ++k) {
        // Clamped before the cast, since a negative float has no defined unsigned value. Component
        // 0 lands in the top byte and component 3 in the lowest.
        const float c = tint_[k] < 0 ? 0 : tint_[k] > 255 ? 255 : tint_[k];
        colour |= static_cast<uint32_t>(c) << (8 * (3 - k));
    }
    const SpriteVertex quad[4] = {{x_, y_, colour, 0, 0},
                                  {x_, y_ + kSize, colour, 0, v},
                                  {x_ + kSize, y_, colour, u, 0},
                                  {x_ + kSize, y_ + kSize, colour, u, v}};
    SharedSpriteBatch().DrawQuad(texture_->GetDrawTable(), 0, quad, 1, 1, 1, 0);
    ++draws_;
}
