#pragma once
// The collision object: a unit entity of the battle map with hidden flags (2 and 4) and a
// registration switch. Battle units and gimmick entities derive from it.
#include <cstdint>

#include "tarn/framework/BmUnit.h"

class SlgCollisionObject : public BmUnit {
  public:
    static constexpr uint32_t kHidden2 = 0x2;
    static constexpr uint32_t kHidden4 = 0x4;
    // The unit flag that keeps an object from being drawn.
    static constexpr uint32_t kNoDraw = 0x10;

    explicit SlgCollisionObject(Task* parent);

    virtual int IsUnit() { return 0; }
    // Not hidden by flags 2 and 4 and the unit's no-draw flag clear.
    virtual int IsVisible() const;
    void SetRegistered(int on) { registered_ = on; }
    int IsRegistered() const { return registered_; }
    uint32_t GetHiddenFlags() const { return hidden_; }
    void SetHiddenFlags(uint32_t bits) { hidden_ |= bits; }
    void ClearHiddenFlags(uint32_t bits) { hidden_ &= ~bits; }

  private:
    uint32_t hidden_ = 0;
    int registered_ = 0;
};
