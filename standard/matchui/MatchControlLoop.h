#pragma once
// MatchControlLoop: the in-match controls' part of the match task's play step: the pending
// request handled (its answer the next focus), the focus moved and activated, the pick lists
// checked while the match state is 6, then the frame's visibility and input, which may leave
// a request and a next focus for the next frame. A request filled by a forced close is marked
// for the resume that follows it.
// Module of the match interface.
#include <cstdint>

#include "standard/matchui/MatchControlRoster.h"
#include "standard/matchui/MatchRequest.h"
#include "standard/matchui/MatchRequestRouter.h"

class PkbMatchCore;
class PkbSystem;
struct MatchDayHeader;

class MatchControlLoop {
  public:
    MatchControlLoop();

    MatchControlRoster& Roster() { return roster_; }
    MatchRequestRouter& Router() { return router_; }

    // Binds the engine and the controls (the roster's controls set first) at match start.
    void Start(PkbSystem* engine, PkbMatchCore* core, const MatchDayHeader* setup);
    // A request to handle in the next frame (the tactics menu's confirmed substitutions), with
    // the focus it names (-1 none).
    void Queue(const MatchRequest& request, int32_t nextFocus = -1);
    // One frame; true when the tactics menu was asked for.
    bool Frame();

    // The focus the next frame moves to (-1 none).
    void SetNextFocus(int32_t nextFocus) { nextFocus_ = nextFocus; }
    bool IsRequestPending() const { return requestPending_ != 0; }
    int32_t GetNextFocus() const { return nextFocus_; }

  private:
    MatchControlRoster roster_;
    MatchRequestRouter router_;
    PkbMatchCore* core_ = nullptr;
    MatchRequest request_{};
    int32_t nextFocus_ = -1;
    int32_t requestPending_ = 0;
    bool forcedClose_ = false;
};
