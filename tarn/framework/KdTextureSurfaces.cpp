/*
 * Caches one surface per texture object in a fixed-capacity array that is allocated on the first
 * request. Lookup is a linear search by texture address, and the destructor destroys the surfaces
 * made.
 */
#include "tarn/framework/KdTextureSurfaces.h"

#include <new>

#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/yq/YqLog.h"

KdTextureSurfaces::~KdTextureSurfaces() {
    for (int32_t i = 0; i < count_; ++i)
        if (made_[i].surface)
            SvTextureSurfaceDestroy(made_[i].surface, 1);
    delete[] made_;
}

SvTextureSurface* KdTextureSurfaces::Surface(const SvTexture* texture) {
    if (!texture || texture->count <= 0)
        return nullptr;
    for (int32_t i = 0; i < count_; ++i)
        if (made_[i].texture == texture)
            return made_[i].surface;
    if (!made_ && capacity_ > 0)
        made_ = new (std::nothrow) Made[size_t(capacity_)];
    if (!made_ || count_ == capacity_) {
        if (!fullLogged_)
            YqPrintWarning("[KTSF]no room for texture surface %d\n", int(count_));
        fullLogged_ = true;
        return nullptr;
    }
    SvTextureSurface* s = SvTextureSurfaceCreateFromTexture(texture, 0);
    // A null result is stored as well, so a texture that failed takes a slot and is not tried
    // again.
    made_[count_++] = {texture, s};
    return s;
}
