#pragma once
// SceneProp: the object an event scene's actor carries, a model object with its own draw lists
// bound with pass flags 263, drawn through its local matrix (0.02 x its placement in match
// units) and stepped at the scene's looping time.
// Module of the match scene scripts.
#include <cstdint>

#include "standard/human3d/SceneModelObject.h"
#include "standard/ui/ResourceSet.h"
#include "standard/wq/wqMath.h"

class SceneProp : public SceneModelObject {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kFlags = 263;
    SceneProp();
    ~SceneProp() override { Unbind(); }

    // Once; null or no model leaves it unbound.
    void Bind(const ResourceSetModel* binding);
    void Unbind();
    // Local matrix = scale 0.02 x m (m in match units).
    void SetMatrix(const WqMatrix& m);
    void Step();
    void Draw();
    int32_t Bound() const { return bound_; }
    const WqMatrix& Local() const { return local_; }

  private:
    alignas(16) WqMatrix local_;
    int32_t bound_ = 0;
};

// A 24-byte object item of an event motion: {model index int16, actor item int16, x, y, z
// floats, angle int32 (16-bit units), flags int32}.
struct GmscPropItem {
    int32_t model = -1;
    int32_t actor = -1;
    float position[3] = {};
    int32_t angle = 0;
    int32_t flags = 0;
};
// Item i of `count` items in `bytes` bytes of item data: 0 when it lies past the data.
int32_t GmscReadPropItem(const uint8_t* items, uint32_t bytes, int32_t i, GmscPropItem* out);
