#pragma once
// A watermill ("EWTM"): up to sixteen wheels, the model nodes 0x8001000..0x800100F, each turning
// about its x axis at its own period from a random start angle.
#include <cstdint>

#include "tarn/slg/map/EnMapRotator.h"

class EnMapWatermill : public EnMapRotator {
  public:
    static constexpr int32_t kWheels = 16;
    static constexpr uint32_t kFirstWheelNode = 0x8001000;
    static constexpr int32_t kBadPeriod = 5520;

    // Its block "EnMapWatermill": the period of each wheel in frame-time units a turn (the sign
    // gives the direction); a period below 1 in size is reported and becomes -1 or 1.
    explicit EnMapWatermill(Task* parent);
    static KdEntity* Create(Task* parent);

    float GetPeriod(int32_t wheel) const {
        return wheel >= 0 && wheel < kWheels ? periods_[wheel] : 0.0f;
    }
    // The model node of a wheel, -1 when the model has none.
    int32_t GetWheelNode(int32_t wheel) const {
        return wheel >= 0 && wheel < kWheels ? nodes_[wheel] : -1;
    }

  protected:
    void InitRotation() override;
    void StepRotation() override;

  private:
    void turn(int32_t wheel, int32_t angle);

    float periods_[kWheels] = {};
    int32_t nodes_[kWheels];
};
