#pragma once
// GameAfterScoreScreen: the score sheet of the match result (pack 168, the markers of pack 153):
// the score part by match kind (plain, shoot-out, either leg of a two-legged tie), both clubs'
// places in the competition and the list of match events (goals, cards, substitutions and player
// events with their condition marker), five rows shown.
// Module of the match menus; it uses the match result's list screens and rows.
#include <cstdint>

#include "standard/menu/match/GameAfterListScreen.h"
#include "standard/menu/match/GameAfterRows.h"

struct SquadRecord;

// What the match result controller hands the score sheet: the result block, both clubs' places,
// first-leg scores (side 0, side 1), kit colours and match squads, the leg value.
struct MatchResultSheet {
    const MatchResultBlock* block;
    int32_t places[2];
    int32_t firstLeg[2];
    int32_t kitColours[2];
    const SquadRecord* squads[2];
    int32_t legValue;
};

class GameAfterScoreScreen : public GameAfterListScreen {
  public:
    static constexpr int32_t kConditionPack = 153;
    static constexpr int32_t kRows = 128;

    GameAfterScoreScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : GameAfterListScreen(owner, id, heap, kConditionPack, 0, true) {}
    ~GameAfterScoreScreen() override { ReleaseParts(); }

    // {club 0, club 1, competition kind}.
    void SetParams(int32_t club0, int32_t club1, int32_t kind);
    void SetSheet(const MatchResultSheet& sheet);
    void OnStart() override;

    int32_t EventCount() const { return eventCount_; }
    const MatchResultEvent& Event(int32_t i) const { return events_[i]; }
    int32_t RowCount() const { return rowCount_; }
    const ScoreSheetRow& Row(int32_t i) const { return rows_[i]; }
    const ScoreSheetScore& Score() const { return score_; }
    int32_t TwoLegValue() const { return twoLeg_; }

  protected:
    void ReleaseParts() override;

  private:
    int32_t clubs_[2] = {};
    int32_t kind_ = 0;
    int32_t places_[2] = {};
    int32_t players_[2][23] = {};
    MatchResultEvent events_[64] = {};
    int32_t eventCount_ = 0;
    ScoreSheetRow rows_[kRows] = {};
    int32_t rowCount_ = 0;
    ScoreSheetScore score_ = {};
    int32_t twoLeg_ = 0;
    CommonPackLayout condition_;
    ListPart scorePart_;
    ListPart placeParts_[2];
    ListPart rowParts_[kRows];
    int32_t made_ = 0;
    bool fixedMade_ = false;
};
