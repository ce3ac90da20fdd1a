#pragma once
// The root part of a product (kind 2): passes the pad input on to the product's main part and
// runs the product's opening and closing transitions, a fade or a slide chosen per state from
// eleven steps (the state's stateMotion is the transition number). A transition lasts 40
// frame units (20 frames at 30 frames a second).
#include <cstdint>

#include "tarn/if/IfParts.h"

class IfPartsRoot : public IfParts {
  public:
    static constexpr int kTransitions = 11;

    IfPartsRoot(IfProduct* owner, int16_t id);
    ~IfPartsRoot() override = default;

    int Update() override;
    void AdvanceAnimation() override;
    void SetUserValue(int32_t value) override { productId_ = value; }
    int32_t GetUserValue() override { return productId_; }

    float GetProgress() const { return progress_; }
    // One step of transition `number`; 1 when it ended (numbers outside 0-10: 0).
    int StepTransition(int32_t number);

  private:
    int advance();
    int fade(float alphaAtEnd, float alphaAtStart);
    int slide(float offset, bool alongY, bool in);

    float progress_ = 0.0f;
    int32_t productId_ = 0;
    float start_[2] = {};  // where the running slide began
};
