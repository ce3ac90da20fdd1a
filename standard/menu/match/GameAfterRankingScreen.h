#pragma once
// GameAfterRankingScreen: a league's top-10 player ranking after a league match (six rows
// shown): rank (ties share the first rank of their run), trend arrow against the previous
// ranking, position icon, name, club and the value; the own club's rows coloured. Its three
// kinds differ in the value caption and text: GameAfterRanking1Screen and
// GameAfterRanking2Screen show whole numbers, GameAfterRanking3Screen tenths.
// Module of the match menus; it uses the match result's list screens and rows.
#include <cstdint>

#include "standard/menu/match/GameAfterListScreen.h"
#include "standard/menu/match/GameAfterRows.h"
#include "standard/ui/QlvPartModifiers.h"

class QlvSingleTexture;
class TeamEmblemTextureS;

// Ten rows, the ten entries of the previous ranking and the league's round byte.
struct RankingWork {
    RankingInput rows[10];
    RankingInput previous[10];
    int32_t roundByte;
};

class GameAfterRankingScreen : public GameAfterListScreen {
  public:
    GameAfterRankingScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : GameAfterListScreen(owner, id, heap, 20, 0) {}
    ~GameAfterRankingScreen() override { ReleaseParts(); }

    void SetRanking(const RankingWork& work);
    void OnStart() override;

    // The value caption (a text of system message table 16) and the value as text.
    virtual const char16_t* ValueCaption() const = 0;
    virtual void ValueText(char16_t* out, int32_t capacity, int32_t value) const;

    int32_t RowCount() const { return count_; }
    const RankingRow& Row(int32_t i) const { return rows_[i]; }

  protected:
    void ReleaseParts() override;

  private:
    RankingRow rows_[10] = {};
    int32_t count_ = 0;
    ListPart rowParts_[10];
    QlvPartColorModifier colours_[10];
    // Each row's club emblem from the small emblem file, in game memory (the GE reads it).
    TeamEmblemTextureS* emblems_ = nullptr;
    QlvSingleTexture* emblemSets_[10] = {};
    int32_t made_ = 0;
};

class GameAfterRanking1Screen : public GameAfterRankingScreen {
  public:
    using GameAfterRankingScreen::GameAfterRankingScreen;
    const char16_t* ValueCaption() const override;
};

class GameAfterRanking2Screen : public GameAfterRankingScreen {
  public:
    using GameAfterRankingScreen::GameAfterRankingScreen;
    const char16_t* ValueCaption() const override;
};

class GameAfterRanking3Screen : public GameAfterRankingScreen {
  public:
    using GameAfterRankingScreen::GameAfterRankingScreen;
    const char16_t* ValueCaption() const override;
    void ValueText(char16_t* out, int32_t capacity, int32_t value) const override;
};
