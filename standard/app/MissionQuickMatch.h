#pragma once
// MissionQuickMatch (kind 14; no request selects it): a match between two clubs drawn from a
// default game. It starts a new game with a stock club, draws two different clubs, builds
// their squads and the set-up record of competition 23, loads the match behind the loading
// screen, runs the match task until it ends and releases everything; then it idles.
// Module of the application frame; the match resource manager and the match task come from the
// match interface (MatchLinks.h).
#include <cstdint>

#include "standard/app/MissionBase.h"
#include "standard/sim/sim_own_match.h"

class MatchResourceLink;
class MatchTaskLink;

class MissionQuickMatch : public MissionBase {
  public:
    static constexpr int32_t kCompetition = 23;
    static constexpr int32_t kClubs = 224;

    // The two clubs 1..224 of two draws; the second moves on to the next club (224 wraps to 1)
    // when both give the same one.
    static void DrawClubs(uint32_t drawB, uint32_t drawC, int32_t* b, int32_t* c);

    void Init() override;
    void Term() override;
    void Update() override;

    int32_t GetStep() const { return step; }
    int32_t GetClub(int32_t side) const { return (side == 0 || side == 1) ? clubs_[side] : 0; }
    const MatchDayHeader& GetSetup() const { return setup_; }

    int32_t step = 0;
    MatchTaskLink* matchTask = nullptr;

  private:
    void BuildMatch();

    MatchResourceLink* resources_ = nullptr;
    MatchDayHeader setup_ = {};
    int32_t clubs_[2] = {0, 0};
};
