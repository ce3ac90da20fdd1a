#pragma once
// Ties an effect instance to a node of an entity, so that the effect follows it; in the weapon
// mode the entity is a unit and the node is one of its weapon model's. It holds the followed
// entity's model instance when the entity has one (else one of its own); motion and frame go to
// the entity itself.
#include <cstddef>
#include <cstdint>

#include "tarn/ferrolin/FrModelHolder.h"
#include "tarn/sv/SvMath.h"

class BmUnit;
class KdEntity;

class BmCoordinateEntity : public FrModelHolder {
  public:
    static constexpr int32_t kWeaponMode = 1;

    BmCoordinateEntity(KdEntity* entity, int32_t mode, int32_t node);

    int Draw() override { return 0; }
    SvMotion* GetMotion() override;
    void SetMotion(SvMotion* motion) override;
    void SetFrame(float frame) override;
    float GetFrame() override;
    // The end frame of the entity's motion; 0 without one.
    float GetLastFrame() override;
    // The world matrix of coordinate node i (as GetNodeWorldMatrix).
    int CopyNodeMatrix(SvMatrix* out, int i) override;
    // Node i's matrix through this entity's own CopyNodeMatrix, then `m`; out untouched on 0.
    int TransformNodeMatrix(SvMatrix* out, const SvMatrix* m, int i) override;

    KdEntity* GetEntity() const { return entity_; }
    int32_t GetMode() const { return mode_; }
    int32_t GetNode(int32_t index) const { return nodes_[index & 1]; }
    void SetNode(int32_t index, int32_t node) { nodes_[index & 1] = node; }
    int32_t GetNodeCount() const override;
    // World matrix of coordinate node n; 1, or 0 (reported) when there is none.
    int GetNodeWorldMatrix(SvMatrix* out, int32_t n) const;
    // The unit in the weapon mode (null otherwise, or when the entity is no unit).
    BmUnit* GetUnit() const { return unit_; }
    // The weapon object effect nodes are built with (null outside the weapon mode).
    const void* GetWeaponObject() const;
    // The owner's ids from its unit's collision actor: the unit id (0; -1 without one) and the
    // unit's collision group (1; 0 without one).
    int32_t GetOwnerId(int32_t i) const;
    // 0 when the followed entity (outside the weapon mode) is a unit that is not drawn.
    int IsEntityDrawn() const;

  private:
    KdEntity* entity_;
    BmUnit* unit_ = nullptr;
    int32_t mode_;
    int32_t nodes_[2];
};
