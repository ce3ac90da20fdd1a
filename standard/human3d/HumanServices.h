#pragma once
// The least of the 3D presentation that the application object creates: the photo renderer,
// stepped once a frame, and the emblem and face edit managers. The 3D presentation issue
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
    // Renders a requested photo by creating scene slot 7 for one frame; none is requested yet.
    void Update() {}

  private:
    int32_t initialised_ = 0;
};

class EditEmblemManager {
  public:
    DECLARE_HEAP_ALLOCATED
    virtual ~EditEmblemManager() = default;
    void Init() {}
    void Term() {}
    static constexpr uint32_t GetSmallEmblemSize(int) { return 4128; }
    // The small emblem image of emblem slot 0 (null while the emblem editor has built none).
    const uint8_t* GetSmallEmblem(int /*slot*/) const { return nullptr; }
};

class EditFaceManager {
  public:
    DECLARE_HEAP_ALLOCATED
    virtual ~EditFaceManager() = default;
    void Init() {}
    void Term() {}
};
