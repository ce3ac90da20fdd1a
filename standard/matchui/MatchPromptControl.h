#pragma once
// MatchPromptControl (control 12): the small prompt of match state 10. Enter asks for code 26
// in state 10, else 7, plays the decide sound and hands the focus back to control 0; up and
// down (pressed or repeating, not with cancel) ask for codes 24 and 25 and keep the focus.
// It reads nothing while both sides are coached automatically, nor while the input lock is set
// outside state 10. Its forced close asks for code 26 while the match is closing, else 18.
// It draws nothing.
// Module of the match interface.
#include <cstdint>

#include "standard/matchui/MatchControl.h"

class MatchPromptControl : public MatchControl {
  public:
    using MatchControl::MatchControl;

    void Activate() override { TakePad(); }
    int32_t Poll(MatchRequest& request, int32_t& nextFocus) override;
    void Step() override { StartWhenReady(); }
    int32_t Finish(MatchRequest& request, int32_t& nextFocus) override;
};
