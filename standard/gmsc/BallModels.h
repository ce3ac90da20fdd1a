#pragma once
// BallModels: the scene's ball and its ground shadow, two model objects bound once from the
// stadium resources' records 0 and 1, placed every frame from the ball's matrix in match units
// (scaled by 0.02 into the 3D library's) and linked into the scene being drawn.
// Module of the match scene scripts; it uses the 3D presentation's model object.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/ModelObject.h"
#include "standard/ui/ResourceSet.h"
#include "standard/wq/wqMath.h"

class BallModels {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr uint32_t kListBytes = 512;
    BallModels();
    ~BallModels() { Unbind(); }
    BallModels(const BallModels&) = delete;
    BallModels& operator=(const BallModels&) = delete;

    // Once, from {ball, shadow}; 0 (left unbound) without both models.
    int32_t Bind(const ResourceSetModel records[2]);
    void Unbind();
    int32_t Bound() const { return bound_; }
    // `placement`: the ball's position and turn in match units. The shadow lies under it.
    void Place(const WqMatrix& placement);
    void Draw();
    const WqMatrix& BallMatrix() const { return ballMatrix_; }
    const WqMatrix& ShadowMatrix() const { return shadowMatrix_; }
    const ModelObject& Ball() const { return ball_; }
    const ModelObject& Shadow() const { return shadow_; }

  private:
    ModelObject ball_;
    ModelObject shadow_;
    alignas(16) WqMatrix ballMatrix_;
    alignas(16) WqMatrix shadowMatrix_;
    alignas(16) uint8_t ballList_[kListBytes];
    alignas(16) uint8_t shadowList_[kListBytes];
    int32_t bound_ = 0;
};
