#pragma once
// Ties an effect instance to a node of an entity, so that the effect follows it; in the weapon
// mode the entity is a unit and the node is one of its weapon model's.
#include <cstddef>
#include <cstdint>

#include "tarn/sv/SvMath.h"

class BmUnit;
class KdEntity;

class BmCoordinateEntity {
  public:
    static constexpr int32_t kWeaponMode = 1;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    BmCoordinateEntity(KdEntity* entity, int32_t mode, int32_t node);
    virtual ~BmCoordinateEntity() = default;

    KdEntity* GetEntity() const { return entity_; }
    int32_t GetMode() const { return mode_; }
    int32_t GetNode(int32_t index) const { return nodes_[index & 1]; }
    void SetNode(int32_t index, int32_t node) { nodes_[index & 1] = node; }
    int32_t GetNodeCount() const;
    // World matrix of coordinate node n; 1, or 0 (reported) when there is none.
    int GetNodeWorldMatrix(SvMatrix* out, int32_t n) const;
    // The unit in the weapon mode (null otherwise, or when the entity is no unit).
    BmUnit* GetUnit() const { return unit_; }
    // The weapon object effect nodes are built with (null outside the weapon mode).
    const void* GetWeaponObject() const;
    // 0 when the followed entity (outside the weapon mode) is a unit that is not drawn.
    int IsEntityDrawn() const;

  private:
    KdEntity* entity_;
    BmUnit* unit_ = nullptr;
    int32_t mode_;
    int32_t nodes_[2];
};
