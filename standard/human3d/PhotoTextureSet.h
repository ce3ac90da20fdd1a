#pragma once
// PhotoTextureSet: ten player photos at once for a list screen. It asks the photo renderer for
// one player after another in photo slot 0 and copies each finished photo into a texture of its
// own; entries without a player (0 or 0xFFFF) keep a cleared image.
// Module of the 3D presentation; it uses the photo renderer and the texture manager.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/sys/TextureManager.h"

class PhotoTextureSet {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kEntries = 10;
    static constexpr uint32_t kImageBytes = 16416;

    PhotoTextureSet() = default;
    virtual ~PhotoTextureSet() = default;

    void Init();
    void Term() {}
    // Clears the ten images and starts on the first entry with a player.
    void Start(const int32_t ids[kEntries]);
    void Step();
    // The texture id of entry i (clamped to 0..9).
    int32_t GetTextureId(int32_t i) const;

    int32_t Current() const { return current_; }
    const uint8_t* Image(int32_t i) const { return images_[Clamp(i)]; }

  private:
    static int32_t Clamp(int32_t i) { return i < 0 ? 0 : (i > kEntries - 1 ? kEntries - 1 : i); }
    static bool HasPlayer(int32_t id) { return id != 0 && id != 0xFFFF; }
    // Requests the photo of the first entry from `from` on with a player; idle when none.
    void RequestFrom(int32_t from);

    alignas(16) uint8_t images_[kEntries][kImageBytes] = {};
    Texture textures_[kEntries];
    int32_t ids_[kEntries] = {};
    int32_t current_ = -1;
};
