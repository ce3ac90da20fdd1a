#pragma once
// MissionMatch (kind 12, request 19): the own club's match of the day. It creates the match
// heaps, shows the pre-match menu with the tactics screens while the squads' resources and the
// match layouts load, covers what is still missing with the loading screen, runs the match task
// (row 6) until the match has ended, applies the result to the season data, releases everything
// and goes back to the week hub with entry 63, or to the ending (request 24) when the won match
// completes the game.
// Module of the application frame; the match resource manager and the match task come from the
// match interface (MatchLinks.h).
#include <cstdint>

#include "standard/app/MissionBase.h"

class MatchResourceLink;
class MatchTaskLink;

class MissionMatch : public MissionBase {
  public:
    void Init() override;
    void Term() override;
    void Update() override;

    // The load polls: true once the group has loaded (and from then on).
    bool PollLayouts();
    bool PollScene();
    bool PollSceneSet();
    bool PollModels();
    bool PollEffects();
    // The successor test of step 10: true when it issued the ending request.
    bool ResultRequest();

    int32_t GetStep() const { return step; }
    int32_t GetResultFlag() const { return resultFlag; }

    int32_t step = 0;
    MatchTaskLink* matchTask = nullptr;
    int32_t resultFlag = 0;
    // The competition of the prepared fixture (0 without one).
    int32_t competition = 0;

  private:
    bool PollGroup(int32_t group);
    bool PollSceneGroups();
    void Silence();

    MatchResourceLink* resources_ = nullptr;
    bool layoutsRequested_ = false;
    bool pollsDone_[4] = {false, false, false, false};
};
