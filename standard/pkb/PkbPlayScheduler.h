#pragma once
// Component 4, the play scheduler: sets the match up and tears it down for the other
// components, begins and ends the presentation objects, and runs the line-up players' stamina
// recovery and per-frame hooks. The match core calls it at its places in the match flow. The
// presentation list is not in place yet (no play is simulated to fill it).
#include <cstdint>

#include "standard/pkb/core/PkbComponent.h"

class PkbBall;
class PkbMatchCore;
class PkbPlayTimeline;

class PkbPlayScheduler : public PkbComponent {
  public:
    static constexpr int32_t kId = 4;
    static constexpr int32_t kEntries = 12;

    // Clock and pitch constants, the teams', players' and team states' match begin, the
    // elevens' begin and the play timeline's rings.
    virtual void SetupMatch();
    // The matching end steps and the timeline's release.
    virtual void EndMatch();
    // The situation's begin and the position snapshot's begin and fill.
    virtual void BeginPresentation();
    virtual void EndPresentation();
    // Every line-up player's stamina rises by 10, 5 or 2 per cent of the full 9999 for kind 0,
    // 1 or 2, scaled by the player's recovery factor; other kinds change nothing.
    virtual void RecoverStamina(int32_t kind);
    // The kick-off or restart placement: the position snapshot's restart (the elevens' and the
    // ball's placement come with the line-up and ball motion).
    virtual void PlaceRestart();
    // The teams' and line-up players' per-frame hooks, then the ball's; returns the ball.
    virtual PkbBall* FrameHooks();
    // Whether the match ends at the situation's current stoppage (restart kinds 1, 12, 13 at
    // the end of a half, of extra time, or in a shoot-out that one side can no longer draw).
    bool TestSituation();

  private:
    PkbMatchCore* Core();
    PkbPlayTimeline* Timeline();
};
