#pragma once
// GameAfterStatsScreen: the match figures of both clubs (pack 168, seven rows): the score and
// six figures of each side's result record, a pair where the figure has a second value.
// Module of the match menus; it uses the match result's list screens.
#include <cstdint>

#include "standard/menu/match/GameAfterListScreen.h"
#include "standard/sim/sim_match_result.h"

struct MatchFigureRow {
    int32_t value[2];
    int32_t second[2];  // -1: none
};

class GameAfterStatsScreen : public GameAfterListScreen {
  public:
    static constexpr int32_t kRows = 7;

    GameAfterStatsScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : GameAfterListScreen(owner, id, heap, 19, 0) {}
    ~GameAfterStatsScreen() override { ReleaseParts(); }

    // Each side's club id (kept when 1..237, else 0) and kit colour index.
    void SetParams(int32_t club0, int32_t club1, int32_t kit0, int32_t kit1);
    // The seven rows from both sides' records.
    void SetFigures(const MatchResultSide sides[2]);
    static void FiguresOf(const MatchResultSide sides[2], MatchFigureRow out[kRows]);
    void OnStart() override;

    int32_t Club(int32_t side) const { return clubs_[side & 1]; }
    const MatchFigureRow& Row(int32_t i) const { return rows_[i]; }

  protected:
    void ReleaseParts() override;

  private:
    int32_t clubs_[2] = {};
    float kits_[2][4] = {};
    MatchFigureRow rows_[kRows] = {};
    ListPart rowParts_[kRows];
    int32_t made_ = 0;
};
