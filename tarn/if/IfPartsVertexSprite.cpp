/*
 * Runs the base draw first, then draws the sprite or, without one, a rectangle in the colour word.
 */
#include "tarn/if/IfPartsVertexSprite.h"

#include "tarn/sv/SvPrim.h"

void IfPartsVertexSprite::Draw(const SvVector* colour, float alpha) {
    IfParts::Draw(colour, alpha);
    if (GetSprite()) {
        DrawSprite(colour, alpha);
        return;
    }
    if (GetWidth() <= 0.0f || GetHeight() <= 0.0f)
        return;
    // The colour word's alpha byte scaled by the walk's alpha.
    uint32_t c = GetColour();
    // Colour 0x80FFFFFF at alpha 0.5 gives 128 * 0.5 = 64, drawn as 0x40FFFFFF.
    const float a = float(c >> 24) * (alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha);
    c = (c & 0x00FFFFFFu) | (uint32_t(a) << 24);
    SvColouredVertex v[4];
    DrawRect(v, c, GetWidth(), GetHeight());
}
