#pragma once
// MatchControlRoster: the thirteen in-match controls of the match task by number (0 the
// play-time control ... 12 the prompt) and the one that has the focus. At match start each is
// bound to the match core and set-up (the substitution controls 2, 3, 4, 5 and 11 to the
// substitution too), the focused one is activated and all are shown. Each frame, while the
// core's HUD mode is 1, controls 1-12 are hidden and only the focused one is polled; otherwise
// all are shown, the focused one is polled (closed by force while the match state is 14) and
// every other one steps. A control number the frame names as the next focus takes the focus
// and is activated.
// Module of the match interface.
#include <cstdint>

#include "standard/matchui/MatchRequest.h"

class MatchControlProtocol;
class PkbMatchCore;
struct MatchDayHeader;
struct SubstitutionState;

class MatchControlRoster {
  public:
    static constexpr int32_t kControls = 13;

    // Control n of the roster (null: none; the steps skip it).
    void Set(int32_t number, MatchControlProtocol* control);
    MatchControlProtocol* Get(int32_t number) const;

    void Start(PkbMatchCore* core, const MatchDayHeader* setup, const SubstitutionState* state);
    // Moves the focus to a control number 0-12 and activates it; -1 and other values change
    // nothing.
    void MoveFocus(int32_t number);
    int32_t GetFocus() const { return focus_; }
    // The visibility of the frame, by the core's HUD mode.
    void ApplyVisibility();
    // Hides or shows all thirteen.
    void SetAllHidden(bool hidden);
    // The input of the frame: the focused control's answer (1 when it filled the request);
    // `forced` tells whether it was closed by force.
    int32_t RunInput(MatchRequest& request, int32_t& nextFocus, bool& forced);

  private:
    MatchControlProtocol* controls_[kControls] = {};
    PkbMatchCore* core_ = nullptr;
    int32_t focus_ = 0;
};
