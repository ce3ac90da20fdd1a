#pragma once
// The pictures a battle screen hands its layout from a model's texture objects ("HTEX"): each
// becomes a texture surface sharing the object's first entry, kept by the set and freed with it.
#include <cstdint>

#include "tarn/framework/KdTextureSurfaces.h"

class SlgIfPictures : public KdTextureSurfaces {
  public:
    static constexpr int32_t kCapacity = 8;

    SlgIfPictures() : KdTextureSurfaces(kCapacity) {}
};
