/*
 * Draws one textured rectangle through a scene group. Bind stores the picture and SetRect the
 * corners; Draw only queues the group, and Piece::Draw reads both from the owner when the scene is
 * drawn, so they must still hold then.
 */
#include "standard/human3d/ScreenPolygon.h"

#include <cstddef>

#include "standard/ui/SpriteBatch.h"
#include "standard/wq/wqPrim.h"
#include "standard/wq/wqPrimSprite.h"
#include "standard/wq/wqTexture.h"

void ScreenPolygon::Bind(const ScreenPolygonBinding& binding) {
    binding_ = binding;
    // Binding again only swaps the picture; appending a linked piece twice would corrupt the
    // group's list.
    if (!piece_.groupLink.Linked()) {
        group_.Append(&piece_);
    }
}

void ScreenPolygon::Release() {
    binding_ = ScreenPolygonBinding{};
    // The piece leaves the scene's list as well as the group, so a queued draw does not reach it
    // after release.
    piece_.link.Unlink();
    group_.Remove(&piece_);
}

void ScreenPolygon::SetRect(float x0, float y0, float x1, float y1) {
    rect_[0] = x0;
    rect_[1] = y0;
    rect_[2] = x1;
    rect_[3] = y1;
}

void ScreenPolygon::Draw() {
    if (binding_.texture == nullptr || rect_[0] == rect_[2] || rect_[1] == rect_[3]) {
        return;
    }
    group_.AddToScene();
}

void ScreenPolygon::Piece::Draw() {
    const ScreenPolygonBinding& b = owner_.binding_;
    const WqTexture* t =
        b.texture != nullptr && b.texture->count > 0 ? wqTextureTableEntry(b.texture, 0) : nullptr;
    if (t == nullptr || t->width == 0 || t->height == 0) {
        return;
    }
    // The picture fills the rectangle; the texture's storage may be larger than the picture.
    const float u = static_cast<float>(b.width) / static_cast<float>(t->width);
    // A picture 200 high in a texture 256 high gives v = 0.78125, which keeps the unused rows out.
    const float v = static_cast<float>(b.height) / static_cast<float>(t->height);
    const float* r = owner_.rect_;
    const SpriteVertex quad[4] = {{r[0], r[1], 0xFFFFFFFFu, 0.0f, 0.0f},
                                  {r[2], r[1], 0xFFFFFFFFu, u, 0.0f},
                                  {r[0], r[3], 0xFFFFFFFFu, 0.0f, v},
                                  {r[2], r[3], 0xFFFFFFFFu, u, v}};
    ScreenDrawTexturedStrips(b.texture, quad, 1, 4, b.depth);
}

void ScreenDrawTexturedStrips(const WqTextureTable* texture, const void* points, int32_t strips,
                              int32_t length, float depth) {
    SharedSpriteBatch().Suspend();
    wqSetPrimTexture(texture, 0);
    wqSetPrimTexMode(0, 0, 1, 1);
    wqSetPrimBlendMode(1);
    wqBeginPrim(2, 1);
    const auto* p = static_cast<const SpriteVertex*>(points);
    for (int32_t i = 0; i < strips; ++i) {
        // Strips lie back to back: with length 4, strip 1 starts at point 4.
        wqDrawPrimPolygon(1, p + static_cast<ptrdiff_t>(i) * length, length, depth);
    }
    wqEndPrim();
}
