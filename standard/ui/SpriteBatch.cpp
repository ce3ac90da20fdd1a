/*
 * Keeps one primitive open across DrawQuad calls and ends it when a quad needs other state or
 * Suspend is called. The members mirror the state last sent to the library. Reset forgets an open
 * primitive without ending it, so Suspend has to come first.
 */
#include "standard/ui/SpriteBatch.h"

#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/wq/wqPrim.h"
#include "standard/wq/wqPrimSprite.h"

SpriteBatch& SharedSpriteBatch() {
    static SpriteBatch batch;
    return batch;
}

void SpriteBatch::Reset() {
    table_ = nullptr;
    slot_ = -1;
    blend_ = 1;
    clampU_ = 1;
    clampV_ = 1;
    filter_ = 0;
    suspended_ = true;
}

void SpriteBatch::Suspend() {
    if (!suspended_) {
        wqEndPrim();
        suspended_ = true;
    }
}

void SpriteBatch::DrawQuad(const WqTextureTable* table, int32_t slot, const SpriteVertex* v4,
                           int32_t blend, int32_t clampU, int32_t clampV, int32_t filter) {
    if ((v4[0].colour & 0xFF) == 0 && (v4[1].colour & 0xFF) == 0 && (v4[2].colour & 0xFF) == 0 &&
        (v4[3].colour & 0xFF) == 0) {
        return;
    }
    const bool textured = table != nullptr && slot >= 0;
    // Normalising both values lets untextured quads match each other whatever slot the callers
    // passed.
    if (!textured) {
        table = nullptr;
        slot = -1;
    }
    // A suspended batch always starts anew, even with equal state, because other drawing may have
    // changed the library's state meanwhile.
    if (suspended_ || table != table_ || slot != slot_ || blend != blend_ || clampU != clampU_ ||
        clampV != clampV_ || filter != filter_) {
        if (!suspended_) {
            wqEndPrim();
        }
        table_ = table;
        slot_ = slot;
        blend_ = blend;
        clampU_ = clampU;
        clampV_ = clampV;
        filter_ = filter;
        if (textured) {
            wqSetPrimTexture(table, slot);
            wqSetPrimTexMode(0, 0, clampU, clampV);
            wqSetPrimBlendMode(blend);
            wqBeginPrim(2, 1);
            wqSetPrimTexFilter(filter);
        } else {
            wqSetPrimTexture(nullptr, -1);
            wqSetPrimBlendMode(blend);
            wqBeginPrim(1, 1);
        }
        ++batches_;
    }
    suspended_ = false;
    ++quads_;
    const float depth = ScreenDrawDepth();
    if (textured) {
        wqDrawPrimPolygon(1, v4, 4, depth);
        return;
    }
    // Untextured vertices carry no u and v, so position and colour are repacked without them.
    struct Plain {
        float x, y;
        uint32_t colour;
    } plain[4];
    for (int32_t i = 0; i < 4; ++i) {
        plain[i] = {v4[i].x, v4[i].y, v4[i].colour};
    }
    wqDrawPrimPolygon(1, plain, 4, depth);
}
