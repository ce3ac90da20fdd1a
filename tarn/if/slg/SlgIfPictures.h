#pragma once
// The pictures a battle screen hands its layout from a model's texture objects ("HTEX"): each
// becomes a texture surface sharing the object's first entry, kept by the set and freed with it.
#include <cstdint>

class SvTexture;
class SvTextureSurface;

class SlgIfPictures {
  public:
    static constexpr int32_t kCapacity = 8;

    SlgIfPictures() = default;
    ~SlgIfPictures();
    SlgIfPictures(const SlgIfPictures&) = delete;
    SlgIfPictures& operator=(const SlgIfPictures&) = delete;

    // The surface of `texture`'s first entry; null for no texture, one without entries, or when
    // the set is full (logged once).
    SvTextureSurface* Surface(const SvTexture* texture);

  private:
    SvTextureSurface* made_[kCapacity] = {};
    int32_t count_ = 0;
    bool fullLogged_ = false;
};
