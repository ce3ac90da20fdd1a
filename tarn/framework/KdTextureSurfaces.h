#pragma once
// Texture surfaces over the first entries of texture objects ("HTEX"), for the parts that draw
// from a surface: one per object, made on first ask and freed with the set.
#include <cstdint>

class SvTexture;
class SvTextureSurface;

class KdTextureSurfaces {
  public:
    explicit KdTextureSurfaces(int32_t capacity) : capacity_(capacity < 0 ? 0 : capacity) {}
    ~KdTextureSurfaces();
    KdTextureSurfaces(const KdTextureSurfaces&) = delete;
    KdTextureSurfaces& operator=(const KdTextureSurfaces&) = delete;

    // The surface of `texture`'s first entry; null for no texture, one whose entry cannot be
    // shared (its error reported once), or when the set is full (logged once).
    SvTextureSurface* Surface(const SvTexture* texture);

  private:
    struct Made {
        const SvTexture* texture;
        SvTextureSurface* surface;
    };
    Made* made_ = nullptr;
    int32_t count_ = 0;
    int32_t capacity_;
    bool fullLogged_ = false;
};
