#pragma once
// Product 7: a full-screen panel whose colour runs from one colour to another over a duration
// (each byte separately), then holds it and stops updating. Whoever starts a fade sets its
// duration and colours and calls Start.
#include <cstdint>

#include "tarn/if/IfController.h"

class IfFadePanel : public IfController {
  public:
    explicit IfFadePanel(IfController* parent);
    void Phase2Begin() override;

    // Sets the fade and clears the phase-2 skip bit so it runs.
    void Start(float duration, uint32_t fromColour, uint32_t toColour);
    float GetDuration() const { return duration_; }
    float GetElapsed() const { return elapsed_; }
    uint32_t GetFromColour() const { return from_; }
    uint32_t GetToColour() const { return to_; }
    bool IsRunning() const { return (GetFlags() & kSkipPhase2) == 0; }

  private:
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    uint32_t from_ = 0;
    uint32_t to_ = 0;
};
