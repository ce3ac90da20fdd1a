#pragma once
// The least of the 3D presentation that the application object creates: the photo renderer,
// stepped once a frame, and the face edit manager. The 3D presentation issue
// completes them.
// Module of the 3D presentation; it may use standard/core, standard/ui, standard/wq and
// platform/mem.
#include <cstdint>

#include "standard/core/MemoryManager.h"

class RenderTextureHumanPhoto {
  public:
    DECLARE_HEAP_ALLOCATED
    virtual ~RenderTextureHumanPhoto() = default;
    void Init() { initialised_ = 1; }
    void Term() { initialised_ = 0; }
    // Renders a requested photo by creating scene slot 7 for one frame; the photo render
    // itself comes with the 3D presentation.
    void Update() {}

    static constexpr int32_t kPhotoSlots = 8;
    // Queues the player's photo for the slot (header only: the screens call it without
    // linking the 3D presentation). A slot outside 0..7 is ignored.
    void RequestPlayerPhoto(int32_t slot, int32_t playerId) {
        if (slot >= 0 && slot < kPhotoSlots) {
            requested_[slot] = playerId;
        }
    }
    int32_t GetRequestedPlayer(int32_t slot) const {
        return slot >= 0 && slot < kPhotoSlots ? requested_[slot] : -1;
    }
    // The texture id of a slot's photo: -1 while the renderer has made none.
    int32_t GetSlotTextureId(int32_t slot) const {
        return slot >= 0 && slot < kPhotoSlots ? textureIds_[slot] : -1;
    }

  private:
    int32_t initialised_ = 0;
    int32_t requested_[kPhotoSlots] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t textureIds_[kPhotoSlots] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

class EditFaceManager {
  public:
    DECLARE_HEAP_ALLOCATED
    virtual ~EditFaceManager() = default;
    void Init() {}
    void Term() {}
};
