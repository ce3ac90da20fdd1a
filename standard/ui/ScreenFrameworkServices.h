#pragma once
// The least of the screen framework that the application object creates: the camera set and
// light set table by scene slot, the shared 2D draw context, the palette slots and the image
// set. The screen framework issue completes them.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/wq/wqMath.h"

class Camera3D;
class LightSet;

class CameraSet {
  public:
    DECLARE_HEAP_ALLOCATED
    CameraSet();
    virtual ~CameraSet() = default;
    void SetCamera(int slot, Camera3D* camera);
    // Makes camera n the 3D library's camera and gives its view matrix.
    const WqMatrix& Apply(int slot);

  private:
    Camera3D* cameras_[8] = {};
    WqMatrix view_;
};

class LightSetTable {
  public:
    DECLARE_HEAP_ALLOCATED
    virtual ~LightSetTable() = default;
    void SetLights(int slot, LightSet* set);
    void Apply(int slot);

  private:
    LightSet* sets_[8] = {};
};

class Draw2DContext {
  public:
    DECLARE_HEAP_ALLOCATED
    Draw2DContext() { ResetTransform(); }
    virtual ~Draw2DContext() = default;
    void ResetTransform() { wqMatIdentity(&transform_); }
    const WqMatrix& Transform() const { return transform_; }

  private:
    WqMatrix transform_;
};

class PaletteSlots {
  public:
    DECLARE_HEAP_ALLOCATED
    virtual ~PaletteSlots() = default;
    void Init() { initialised_ = 1; }
    void Term() { initialised_ = 0; }

  private:
    int32_t initialised_ = 0;
};

class ImageSet {
  public:
    DECLARE_HEAP_ALLOCATED
    virtual ~ImageSet() = default;
    void Init() { initialised_ = 1; }
    void Term() { initialised_ = 0; }

  private:
    int32_t initialised_ = 0;
};
