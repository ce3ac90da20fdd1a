#pragma once
// SceneModelObject: a model object with its own draw lists, bound from a model and its texture
// table with pass flags, placed through a local matrix and updated at its animation time before
// and after the caller adjusts its placement.
// Module of the 3D presentation.
#include <cstdint>

#include "standard/human3d/ModelObject.h"

class SceneModelObject : public ModelObject {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr uint32_t kListBytes = 1024;
    SceneModelObject() = default;
    ~SceneModelObject() override { Unbind(); }

    // `model`: a 3D-library object; `textures`: its texture table (may be null). False (left
    // unbound) without a model.
    bool Bind(const void* model, const void* textures, int32_t passFlags, const WqMatrix* local);
    void Unbind();
    bool Bound() const { return bound_; }
    void SetTime(float t) { time_ = t; }
    float Time() const { return time_; }
    // The world matrix from the local one at the animation time.
    void Update() { ComputeWorld(&updated_); }
    const WqMatrix& Updated() const { return updated_; }

  private:
    alignas(16) uint8_t list_[kListBytes];
    alignas(16) WqMatrix updated_;
    float time_ = 0.0f;
    bool bound_ = false;
};
