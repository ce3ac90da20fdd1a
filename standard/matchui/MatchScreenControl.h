#pragma once
// MatchScreenControl (control 0): holds the focus during play and turns the buttons into match
// commands for the user's side, one a frame, the first that holds of: enter (code 4, flag 1),
// cancel (21), L (2) and R (1) unless the match is a versus match (then L ends the frame's
// buttons), triangle (0), square (10). Nothing while both sides are coached automatically, no
// button while the input lock is set or the pad block is 1. The match state then forces its
// request over the button's: 10 code 20 (focus 12, the prompt), 4 code 13 (the tactics menu),
// 7 code 17 (focus 10) unless held, 5 code 6 (focus 1) unless the alternate resume is set; a
// forced request gives the pad state back. Its forced close asks for code 26 while the match
// is closing, else 8, focus 0.
// Module of the match interface.
#include <cstdint>

#include "standard/matchui/MatchControl.h"

class MatchScreenControl : public MatchControl {
  public:
    using MatchControl::MatchControl;

    void Activate() override { TakePad(); }
    int32_t Poll(MatchRequest& request, int32_t& nextFocus) override;
    void Step() override { StartWhenReady(); }
    int32_t Finish(MatchRequest& request, int32_t& nextFocus) override;

    // The input step of a running control.
    int32_t InputStep(MatchRequest& request, int32_t& nextFocus);
};
