#pragma once
// The least of the screen framework that the application object creates: the camera set and
// light records of the scenes' light sets, the shared 2D draw context, the palette slots and the
// image set. The screen framework issue completes them.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/ui/CameraSet.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/ImageSetKinds.h"
#include "standard/ui/PaletteSlots.h"
#include "standard/wq/wqMath.h"

// The current 2D draw depth that the scene kinds set on the GE frame manager; the application
// gives its reader. -1 (the frame manager's first depth) while none is given.
void ScreenDrawDepthSetSource(float (*depth)());
float ScreenDrawDepth();

// Links a list of scene objects into the current scene's layers (the scene manager, which the
// application gives); nothing while none is given.
struct IntrusiveList;
void ScreenSceneLinkSetSource(void (*link)(const IntrusiveList& objects));
void ScreenSceneLink(const IntrusiveList& objects);

// The shared 2D draw context (the application's; a context of this module's own while there is
// none).
Draw2DContext& ScreenDraw2D();

// One light of a scene's light set: a directional light description (type 0x10000; the
// words from `reserved` on are the 3D library's description of that type) and whether the
// light is used (exactly 1).
class LightRecord {
  public:
    DECLARE_HEAP_ALLOCATED
    LightRecord() { Reset(); }
    virtual ~LightRecord() = default;
    void Reset();
    // The library's light description: the words from `reserved` on.
    const void* Desc() const { return &reserved; }

    int32_t type;
    int32_t reserved;
    int32_t components;
    float direction[3];
    float ambient[3];
    float diffuse[3];
    float specular[3];
    float alpha;
    float intensity;
    int32_t enabled = 0;
};
