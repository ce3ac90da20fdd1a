#pragma once
// The base of the map chips: a picture part (kind 3) bound either to a unit id or to a map
// object's instance id.
#include <cstdint>

#include "tarn/if/IfParts.h"

class SlgIfChipBase : public IfParts {
  public:
    // Bit 0 of the target flags: the target is a map object.
    static constexpr uint32_t kTargetObject = 0x1;

    SlgIfChipBase(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture)
        : IfParts(id, owner, kIfKindSprite, sprite, texture) {}

    // -1 for a chip bound to an object.
    int32_t GetUnitId() const { return (targetFlags_ & kTargetObject) ? -1 : targetId_; }
    virtual void SetUnitId(int32_t unitId) {
        targetFlags_ &= ~kTargetObject;
        targetId_ = unitId;
    }
    // 0 for a chip bound to a unit.
    virtual int32_t GetObjectId() const { return (targetFlags_ & kTargetObject) ? targetId_ : 0; }
    virtual void SetObjectId(int32_t objectId) {
        targetId_ = objectId;
        targetFlags_ |= kTargetObject;
    }
    virtual int SetWorldPosition(const SvVector*) { return 0; }
    virtual void RefreshOwnerMark() {}

    uint32_t GetTargetFlags() const { return targetFlags_; }
    int32_t GetTargetId() const { return targetId_; }
    // The frame-gate word: the radar sets it on the unit chips it does not refresh by their own
    // timer; the chips keep it for their owner.
    int32_t GetFrameGate() const { return frameGate_; }
    void SetFrameGate(int32_t gate) { frameGate_ = gate; }

  private:
    uint32_t targetFlags_ = 0;
    int32_t targetId_ = -1;
    int32_t frameGate_ = 0;
};

// Whether a side byte is the local side: 0 own, 1 other, 2 none (-1). In a network battle on a
// machine whose member id is not 0, own and other trade places.
int32_t SlgIfSideRelation(int32_t side);
