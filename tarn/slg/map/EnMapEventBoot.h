#pragma once
// An event boot area ("GEBE"): an invisible box that reacts to the acting unit of the side and
// kind it asks for. Kind 0 raises its event once (the data object keeps the triggered bit, so an
// area reload binds it no more); kinds 1 and 2 send the battle result of a victory (table A) or
// defeat (table B) condition of type 7 on every qualifying contact. Its collision ("GEBC") is the
// box, built straight from the block.
#include <cstdint>

#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapEntityBase.h"
#include "tarn/slg/map/SlgMapParamBlock.h"
#include "tarn/sv/SvMath.h"

struct KdCollisionHit;

class EnMapEventBoot : public SlgMapObjectEntity {
  public:
    // Block 0: the box corner at 0 and its three edges at 16, 32 and 48; the trigger kind at
    // 64, the unit kind at 68, the unit whose member filters at 72, the event at 80, the
    // condition at 84 and the side at 88 (-1: any, for kind, unit and side).
    static constexpr uint32_t kTriggerKind = 64;
    static constexpr uint32_t kUnitKind = 68;
    static constexpr uint32_t kUnit = 72;
    static constexpr uint32_t kEvent = 80;
    static constexpr uint32_t kCondition = 84;
    static constexpr uint32_t kSide = 88;
    static constexpr int32_t kConditionType = 7;
    static constexpr int32_t kEventKind = 15;
    static constexpr int32_t kResultReason = 8;
    // The data object's state word: a one-shot boot has fired.
    static constexpr uint16_t kTriggered = 0x1;

    explicit EnMapEventBoot(Task* parent);
    static KdEntity* Create(Task* parent);
    void Kill() override;
    void OnTouch(int32_t attribute, KdCollisionHit* hit) override;
    // A unit touched the box.
    void OnTriggerContact(KdCollisionHit* hit);

    // The member ids a kind-1 boot reacts to (all units while the first is 0).
    int32_t GetFilter(int32_t i) const { return i >= 0 && i < 3 ? filter_[i] : -1; }
    const SlgMapParamBlock& GetBlock() const { return block_; }

  private:
    bool bindable();
    void bind();

    SlgMapParamBlock block_;
    int32_t filter_[3] = {-1, -1, -1};
};

class EnMapEventBootCollision : public SlgMapCollision {
  public:
    static constexpr int32_t kTriggerAttribute = 1300;
    static constexpr uint32_t kError = 0x40000000;

    EnMapEventBootCollision(int32_t instanceId, EnMapEventBoot* owner,
                            const SlgMapParamBlock& block);
    ~EnMapEventBootCollision() override;
    void DestroyOwner() override { delete this; }

    const SvVector& GetCentre() const { return centre_; }
    const SvVector& GetHalfExtents() const { return half_; }
    float GetRadius() const { return radius_; }
    int32_t GetYaw() const { return yaw_; }
    uint32_t GetObjectFlags() const { return objectFlags_; }

  private:
    SvVector centre_{};
    SvVector half_{};
    float radius_ = 0.0f;
    int32_t yaw_ = 0;
    uint32_t objectFlags_ = 0;
};

// The yaw (16-bit angle) that turns the X axis onto `edge` about Y: 0 along +X, 0x8000 along -X;
// 0 for an edge of no length.
int32_t EnMapEventBootYaw(const SvVector& edge);
