#pragma once
// MenuBackdrop: the half-transparent black quad the menu task lays behind its front screens,
// on scene layer 13, sorted by a key whose top byte is the layer it lies at.
#include <cstdint>

#include "standard/ui/SceneObject.h"

class MenuBackdrop : public SceneObject {
  public:
    MenuBackdrop() : SceneObject(13) {}

    uint32_t GetSortKey() const override { return sortKey; }
    void Draw() override;
    bool IsEnabled() const override { return enabled != 0; }

    uint32_t sortKey = 0;
    uint32_t colour = 0x00000080;  // 0xRRGGBBAA: black at alpha 128
    int32_t enabled = 0;
};
