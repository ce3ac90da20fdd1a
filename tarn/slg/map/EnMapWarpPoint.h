#pragma once
// A warp point ("GWPE"): two spots of the map a unit passes between directly, with no model.
// Its collision ("GWPC") has a trigger sphere at each end (attribute 200 the lower end, 201 the
// upper), tells a unit which end to travel to and whether an enemy stands at an end.
#include <cstdint>

#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapEntityBase.h"
#include "tarn/slg/map/SlgMapParamBlock.h"
#include "tarn/sv/SvMath.h"

class KdCollisionShape;

class EnMapWarpPoint : public SlgMapObjectEntity {
  public:
    explicit EnMapWarpPoint(Task* parent);
    static KdEntity* Create(Task* parent);
    void Kill() override;

  private:
    SlgMapParamBlock block_;
};

class SlgMapCollisionWarpPoint : public SlgMapCollision {
  public:
    static constexpr int32_t kLowerAttribute = 200;
    static constexpr int32_t kUpperAttribute = 201;
    static constexpr uint32_t kError = 0x40000000;

    // The block: end A at 0 (radius at 16), end B at 32 (radius at 48), a value at 64.
    SlgMapCollisionWarpPoint(int32_t instanceId, EnMapWarpPoint* owner,
                             const SlgMapParamBlock& block);
    ~SlgMapCollisionWarpPoint() override;
    void DestroyOwner() override { delete this; }

    // 1 when no unit of a side other than `side` stands at either end, else 0.
    int32_t IsFreeOf(int32_t side);
    // The end to travel to from a position: the upper one when the lower is as near or nearer.
    const SvVector* GetTravelEnd(const SvVector* position) const;
    const SvVector* Query6(const SvVector* position) override { return GetTravelEnd(position); }
    // The second end query: it weighs the lower end against itself, so always the upper end.
    const SvVector* GetTravelEndUpper(const SvVector* position) const;

    const SvVector& GetLower() const { return lower_; }
    const SvVector& GetUpper() const { return upper_; }
    int32_t GetValue() const { return value_; }
    uint32_t GetObjectFlags() const { return objectFlags_; }

  private:
    SvVector lower_{};
    SvVector upper_{};
    KdCollisionShape* lowerShape_ = nullptr;
    KdCollisionShape* upperShape_ = nullptr;
    int32_t value_ = 0;
    uint32_t objectFlags_ = 0;
};
