#pragma once
// The photo renderer as the screens of this folder reach it. The renderer belongs to the 3D
// presentation, above the screen framework: it installs itself here while it runs.
#include <cstdint>

class PhotoSource {
  public:
    virtual ~PhotoSource() = default;
    // Queues the player's photo for a slot 0..7 (others are ignored).
    virtual void RequestPlayerPhoto(int32_t slot, int32_t playerId) = 0;
    // The texture id of a slot's photo: -1 while the renderer has made none.
    virtual int32_t GetSlotTextureId(int32_t slot) const = 0;
};

// The running photo renderer; null while none runs.
PhotoSource* GetPhotoSource();
void SetPhotoSource(PhotoSource* source);
