#pragma once
// GameAfterRatingListScreen: one club's players who took part in the match (seven rows shown):
// position icon, name, the rating in tenths and a short comment of the rating text file 359
// (with its count where the comment names one), under a header with the club's name.
// Module of the match menus; it uses the match result's list screens and rows.
#include <cstdint>

#include "standard/menu/match/GameAfterListScreen.h"
#include "standard/menu/match/GameAfterRows.h"
#include "standard/sys/MessageTable.h"

// {best player's person id, his club id, the club shown, its place code, its kit colour index}.
struct RatingListParams {
    int32_t bestPlayer;
    int32_t bestClub;
    int32_t club;
    int32_t place;
    int32_t kitColour;
};

class GameAfterRatingListScreen : public GameAfterListScreen {
  public:
    static constexpr int32_t kRatingText = 359;

    GameAfterRatingListScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : GameAfterListScreen(owner, id, heap, kRatingText, 19) {}
    ~GameAfterRatingListScreen() override { ReleaseParts(); }

    void SetParams(const RatingListParams& params) { params_ = params; }
    // The side's 23 player records grouped by position line, with their line indices.
    void SetPlayers(const MatchResultPlayer records[23], const int32_t lines[23]);
    void OnStart() override;

    int32_t RowCount() const { return count_; }
    const RatingRow& Row(int32_t i) const { return rows_[i]; }

  protected:
    void ReleaseParts() override;

  private:
    RatingListParams params_ = {};
    RatingRow rows_[23] = {};
    int32_t count_ = 5;
    ListPart rowParts_[23];
    MessageTable ratingTable_;
    int32_t made_ = 0;
};
