/*
 * Turns texture objects into surfaces up to a fixed capacity and records each one made in a list
 * the destructor destroys. Callers get a borrowed pointer, or null for an empty texture, a full
 * set or a failed creation.
 */
#include "tarn/if/slg/SlgIfPictures.h"

#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/yq/YqLog.h"

SlgIfPictures::~SlgIfPictures() {
    for (int32_t i = 0; i < count_; ++i)
        SvTextureSurfaceDestroy(made_[i], 1);
}

SvTextureSurface* SlgIfPictures::Surface(const SvTexture* texture) {
    if (!texture || texture->count <= 0)
        return nullptr;
    if (count_ == kCapacity) {
        if (!fullLogged_)
            YqPrintWarning("[SIFP]no room for picture %d\n", int(count_));
        fullLogged_ = true;
        return nullptr;
    }
    SvTextureSurface* s = SvTextureSurfaceCreateFromTexture(texture, 0);
    if (s)
        made_[count_++] = s;
    return s;
}
