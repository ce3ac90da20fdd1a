#pragma once
// The placed object of the framework as far as collision needs it: a unit with a position, a
// rotation, a lazily rebuilt world matrix, optional node matrices (one per model node) and the
// bounding radius of its graphics container. Models, poses and drawing come with the graphics
// object layer.
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/sv/SvMath.h"

class KdEntity : public KdUnit {
  public:
    explicit KdEntity(Task* parent);
    ~KdEntity() override;

    // Local reference point (the origin, w = 1, by default).
    virtual void GetLocalReferencePoint(SvVector* out);
    // Float query of the entity (1.0 by default).
    virtual float GetCollisionRadius() { return 1.0f; }

    SvVector* GetPositionRef() { return &position_; }
    SvRot* GetRotationRef() { return &rotation_; }
    // Code that moves the entity through the references marks the matrix for a rebuild.
    void MarkMatrixDirty() { worldDirty_ = 1; }
    // World matrix: translation to the position, then rotations about Z, Y and X.
    const SvMatrix* GetMatrix();
    // Node matrix of a model node; null without node matrices or for a node the entity lacks.
    SvMatrix* GetNodeMatrix(int32_t node);
    int32_t GetNodeCount() const { return nodeCount_; }
    // Gives the entity n node matrices, all identity (0 removes them); 1/0.
    int SetNodeCount(int32_t n);
    int HasModel() const { return nodeCount_ > 0; }

    // World position: the local reference point (w = 1) through the world matrix; the matrix.
    const SvMatrix* GetWorldPosition(SvVector* out);

    float GetBoundingRadius() const { return boundingRadius_; }
    void SetBoundingRadius(float r) { boundingRadius_ = r; }

  private:
    SvMatrix world_;
    SvVector position_ = {0.0f, 0.0f, 0.0f, 1.0f};
    SvRot rotation_ = {0, 0, 0, 0};
    SvMatrix* nodes_ = nullptr;
    int32_t nodeCount_ = 0;
    int32_t worldDirty_ = 1;
    float boundingRadius_ = 0.0f;
};
