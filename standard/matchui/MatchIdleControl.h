#pragma once
// MatchIdleControl (control 6): a control that takes no input and draws nothing; it only
// starts itself.
// Module of the match interface.
#include <cstdint>

#include "standard/matchui/MatchControl.h"

class MatchIdleControl : public MatchControl {
  public:
    using MatchControl::MatchControl;

    void Step() override { StartWhenReady(); }
    void OnStart() override { started = 1; }

    int32_t started = 0;
};
