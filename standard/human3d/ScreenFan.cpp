#include "standard/human3d/ScreenFan.h"

#include <cmath>

#include "standard/core/AppGlobals.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/SpriteBatch.h"
#include "standard/wq/wqPrim.h"
#include "standard/wq/wqPrimSprite.h"

void ScreenFan::Bind() {
    if (!piece_.groupLink.Linked()) {
        group_.Append(&piece_);
    }
}

void ScreenFan::Release() {
    piece_.link.Unlink();
    group_.Remove(&piece_);
    texture_ = 0;
    value_ = -1;
    radius_ = 0;
}

void ScreenFan::SetVertexColour(int32_t segment, int32_t vertex, uint32_t colour) {
    if (segment >= 0 && segment < kSegments && vertex >= 0 && vertex < 3) {
        colours_[segment][vertex] = colour;
    }
}

uint32_t ScreenFan::VertexColour(int32_t segment, int32_t vertex) const {
    return segment >= 0 && segment < kSegments && vertex >= 0 && vertex < 3
               ? colours_[segment][vertex]
               : 0;
}

void ScreenFan::Draw() {
    if (!piece_.groupLink.Linked() || radius_ <= 0) {
        return;
    }
    group_.AddToScene();
}

void ScreenFan::Piece::Draw() {
    const ScreenFan& f = owner_;
    const Texture* texture =
        f.value_ >= 0 && gTextureManager != nullptr ? gTextureManager->Find(f.value_) : nullptr;
    // Segment s spans the turn from s / 16 to (s + 1) / 16; the texture maps its square
    // around the centre.
    SpriteVertex v[kSegments * 3];
    const float cx = static_cast<float>(f.centre_[0]);
    const float cy = static_cast<float>(f.centre_[1]);
    const float r = static_cast<float>(f.radius_);
    for (int32_t s = 0; s < kSegments; ++s) {
        for (int32_t k = 0; k < 3; ++k) {
            float x = cx;
            float y = cy;
            if (k != 0) {
                const float a = static_cast<float>(s + k - 1) * 6.2831853f / kSegments;
                x = cx + r * std::cos(a);
                y = cy + r * std::sin(a);
            }
            // The prim takes 0xRRGGBBAA.
            const uint32_t c = __builtin_bswap32(f.colours_[s][k]);
            const float u = r > 0.0f ? 0.5f + (x - cx) / (2.0f * r) : 0.5f;
            const float w = r > 0.0f ? 0.5f + (y - cy) / (2.0f * r) : 0.5f;
            v[s * 3 + k] = {x, y, c, u, w};
        }
    }
    SharedSpriteBatch().Suspend();
    wqSetPrimBlendMode(1);
    if (texture != nullptr && texture->table != nullptr) {
        wqSetPrimTexture(TextureManager::LibraryTable(texture->table), 0);
        wqSetPrimTexMode(0, 0, 1, 1);
        wqBeginPrim(2, 1);
        wqDrawPrimPolygon(0, v, kSegments * 3, -1.0f);
    } else {
        // Untextured: {x, y, colour} points.
        struct Point {
            float x, y;
            uint32_t colour;
        };
        Point p[kSegments * 3];
        for (int32_t i = 0; i < kSegments * 3; ++i) {
            p[i] = {v[i].x, v[i].y, v[i].colour};
        }
        wqBeginPrim(1, 1);
        wqDrawPrimPolygon(0, p, kSegments * 3, -1.0f);
    }
    wqEndPrim();
}
