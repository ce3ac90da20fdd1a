/*
 * Turns one cell state into motions on up to three sprite layers. SetState creates the layers it
 * needs, starts their motions and sets the mask of stopped layers; AdvanceAnimation moves the
 * running ones and decides what follows when a motion ends; Draw skips the stopped ones.
 */
#include "tarn/if/slg/SlgIfGaugeCell.h"

#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"

namespace {

constexpr int32_t kLayerScenes[3] = {2, 3, 4};
// Layers above the first stand this much nearer the viewer each.
constexpr float kLayerStep = 0.125f;
constexpr uint32_t kStop0 = 0x1, kStop1 = 0x2, kStop2 = 0x4;

}  // namespace

SlgIfGaugeCell::SlgIfGaugeCell(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture)
    : IfParts(id, owner, kIfKindSprite), spriteData_(sprite), texture_(texture) {}

SlgIfGaugeCell::~SlgIfGaugeCell() {
    for (int32_t i = 0; i < kLayers; ++i)
        deleteLayer(i);
}

// Creates the layer on first use. The result is null without sprite data or when no instance could
// be made, so SetState checks it before playing.
SvSpriteObject* SlgIfGaugeCell::layer(int32_t i) {
    if (!layers_[i] && spriteData_) {
        layers_[i] = NewSpriteInstance(spriteData_, texture_);
        if (layers_[i])
            layers_[i]->SetScene(kLayerScenes[i]);
    }
    return layers_[i];
}

void SlgIfGaugeCell::deleteLayer(int32_t i) {
    if (layers_[i])
        layers_[i]->Release();
    layers_[i] = nullptr;
}

void SlgIfGaugeCell::play(int32_t i, int32_t motion) {
    if (SvSpriteObject* l = layers_[i]) {
        l->SetSceneMotion(kLayerScenes[i], motion);
        l->SetFrame(0.0f);
    }
}

void SlgIfGaugeCell::SetState(int32_t state) {
    state_ = state;
    if (!layer(0) || !layer(1))
        return;
    switch (state) {
        case 0:
        case 1:
        case 2:
            play(0, state == 0 ? 1 : state == 1 ? 4 : 3);
            stopped_ = kStop1 | kStop2;
            break;
        case 3:
            play(0, 0);
            play(1, 0);
            stopped_ = kStop2;
            break;
        // Consuming is the only state that uses layer 2, which is deleted at the end of the
        // animation and made again here.
        case 5:
            play(0, 2);
            play(1, 2);
            if (!layer(2))
                return;
            play(2, 0);
            stopped_ = 0;
            break;
        case 6:
            play(0, 1);
            play(1, 1);
            stopped_ = kStop2;
            break;
        default:
            // A state without motions stops all three layers, so nothing of the cell is drawn.
            stopped_ = kStop0 | kStop1 | kStop2;
            break;
    }
}

// A motion that reaches its end restarts at frame 0, so states 0 and 6 loop. States 1 and 3 pass
// to rest when layer 0 ends, and state 2 hides the cell. In state 5 layers 0 and 1 stop one by
// one, and the end of layer 2 hides the cell and clears kIfPlaying.
void SlgIfGaugeCell::AdvanceAnimation() {
    for (int32_t i = 0; i < kLayers; ++i) {
        SvSpriteObject* l = layers_[i];
        if (!l || (stopped_ & (1u << i)))
            continue;
        const float next = l->frame + IfFrameTime();
        const float end = SvSprite::GetLastFrameOfMotion(l->sprite, l->scene, l->motion);
        if (next < end) {
            l->SetFrame(next);
            continue;
        }
        l->SetFrame(0.0f);
        if (i == 0) {
            if (state_ == 1 || state_ == 3) {
                ClearFlag(kIfPlaying);
                SetState(0);
            } else if (state_ == 2) {
                ClearFlag(kIfPlaying);
                SetFlag(kIfNoDraw);
            } else if (state_ == 5) {
                stopped_ |= kStop0;
            }
        } else if (i == 1) {
            if (state_ == 3 || state_ == 5)
                stopped_ |= kStop1;
        } else if (state_ == 5) {
            ClearFlag(kIfPlaying);
            SetFlag(kIfNoDraw);
            deleteLayer(2);
        }
    }
}

void SlgIfGaugeCell::Draw(const SvVector* colour, float alpha) {
    SvMatrix m;
    SvMtxIdentity(&m);
    const SvVector& at = GetWorldPosition();
    m.m[3][0] = at.x;
    m.m[3][1] = at.y;
    m.m[3][2] = at.z;
    for (int32_t i = 0; i < kLayers; ++i) {
        // The offset is added even when a layer is stopped, so layer 2 keeps its 0.25 distance
        // from layer 0.
        if (i > 0)
            m.m[3][2] += kLayerStep;
        if (layers_[i] && !(stopped_ & (1u << i)))
            DrawSpriteInstance(layers_[i], colour, alpha, &m);
    }
}
