#pragma once
// MissionWeek (kind 9, request 15): the week hub. One pass is one half-week of the season: it
// runs the season's half-week processing in its fixed order, shows a screen for each kind of
// news it left, the main menu and, on a match day, hands over to the match mission; at the
// end of the pass it loops, or leaves for the month end (request 16) or the year end (17).
// A step whose test finds nothing to show continues in the same frame.
#include <cstdint>

#include "standard/app/MissionBase.h"

// Whether the promotion result screen has anything to report (mode 0 the off-day promotions,
// 1 the match-day ones), as the promotion menus decide; without a query, any promotion of
// that kind in the current half-week.
void SetPromoResultQuery(bool (*query)(int32_t mode));
// Whether the topic step opens the topic menu, as the topic menu decides; without a query, any
// pending topic on the board.
void SetTopicsToShowQuery(bool (*query)());

class MissionWeek : public MissionBase {
  public:
    void Init() override;
    void Term() override;
    void Update() override;

    int32_t step = 0;
    int32_t webPageRequested = 0;

  private:
    // Runs the current step; true when the frame's work is done.
    bool RunStep();
    // A screen of steps first..first+2 shown when `shows` holds, else step `skipTo` at once.
    bool Screen(int32_t first, int32_t menu, bool plain, bool shows, int32_t skipTo);
    bool MatchDay();
    bool EndOfPass();
};
