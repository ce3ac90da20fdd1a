#pragma once
// The sprite part (kind 3) of the basic factory and the base of every picture part: the
// kind's settings (width, height, colour) and the size, image, scale, face and canvas
// operations its kinds fill in. It draws nothing beyond the base's debug marker.
#include "tarn/if/IfParts.h"

class SvTexture;

class IfPartsSpriteBase : public IfParts {
  public:
    IfPartsSpriteBase(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture)
        : IfParts(id, owner, kIfKindSprite, sprite, texture) {}

    virtual void SetPartWidth(float) {}
    virtual float GetPartWidth() { return 0.0f; }
    virtual void SetPartHeight(float) {}
    virtual float GetPartHeight() { return 0.0f; }
    virtual void SetImageIndex(int32_t) {}
    virtual void SetScaleVector(const SvVector&) {}
    virtual int QuerySprite() { return 0; }
    // Face kinds: the face texture of a member kind (0 character, 1 vehicle) and number.
    virtual void SetFaceTexture(int32_t, int32_t) {}
    virtual void SetCanvasArgs(int32_t) {}
    virtual void SetupCanvas(uint32_t, uint32_t) {}
    virtual void RequestRedraw() {}
    virtual SvTexture* GetCanvasTexture() { return nullptr; }
};
