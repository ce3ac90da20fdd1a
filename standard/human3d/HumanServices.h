#pragma once
// The least of the 3D presentation that the application object creates: the photo renderer,
// stepped once a frame, and the emblem and face edit managers. The 3D presentation issue
// completes them.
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
};

class EditFaceManager {
  public:
    DECLARE_HEAP_ALLOCATED
    virtual ~EditFaceManager() = default;
    void Init() {}
    void Term() {}
};
