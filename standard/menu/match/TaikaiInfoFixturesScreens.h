#pragma once
// The fixtures lists of one round: TaikaiInfoLeagueFixturesScreen (a league's ties),
// TaikaiInfoGroupFixturesScreen (one row a group with its two ties) and
// TaikaiInfoKnockoutFixturesScreen (a knockout's ties with both legs, the aggregate and the
// shoot-out). Each row shows the clubs' names and, for played matches, the score as digits.
// Module of the match menus; it uses the list screens of the competition information.
#include <cstdint>

#include "standard/menu/match/TaikaiInfoListScreen.h"
#include "standard/menu/match/TaikaiInfoRows.h"
#include "standard/ui/QlvPartModifiers.h"

class TaikaiInfoFixturesScreen : public TaikaiInfoListScreen, public TaikaiInfoFixturesSink {
  public:
    TaikaiInfoFixturesScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : TaikaiInfoListScreen(owner, id, heap, kMediumEmblems) {}
    ~TaikaiInfoFixturesScreen() override { ReleaseParts(); }

    void OnStart() override;

    int32_t RowCount() const { return count_; }
    const CompeInfoFixtureRow& Row(int32_t i) const { return rows_[i]; }
    // The round label of the header.
    const char16_t* RoundLabel() const { return label_; }

  protected:
    void ReleaseParts() override;

    CompeInfoFixtureRow rows_[16] = {};
    int32_t count_ = 0;
    int32_t kind_ = 0;
    char16_t label_[32] = {};

  private:
    ListPart rowParts_[16];
    QlvPartColorModifier colours_[16][2];
    int32_t made_ = 0;
};

class TaikaiInfoLeagueFixturesScreen : public TaikaiInfoFixturesScreen {
  public:
    using TaikaiInfoFixturesScreen::TaikaiInfoFixturesScreen;
    void SetData(const CompeInfoFixtures& fixtures) override;
};

class TaikaiInfoKnockoutFixturesScreen : public TaikaiInfoFixturesScreen {
  public:
    using TaikaiInfoFixturesScreen::TaikaiInfoFixturesScreen;
    void SetData(const CompeInfoFixtures& fixtures) override;
};

class TaikaiInfoGroupFixturesScreen : public TaikaiInfoFixturesScreen {
  public:
    using TaikaiInfoFixturesScreen::TaikaiInfoFixturesScreen;
    ~TaikaiInfoGroupFixturesScreen() override { ReleaseParts(); }
    void SetData(const CompeInfoFixtures& fixtures) override;
    // One row a group with its two ties.
    void OnStart() override;
    void Update() override;
    int32_t GroupCount() const { return groups_; }
    int32_t GroupRowCount(int32_t g) const { return groupCounts_[g]; }
    const CompeInfoFixtureRow& GroupRow(int32_t g, int32_t k) const { return groupRows_[g][k]; }

  protected:
    void ReleaseParts() override;

  private:
    CompeInfoFixtureRow groupRows_[4][2] = {};
    int32_t groupCounts_[4] = {};
    int32_t groups_ = 0;
    ListPart groupParts_[4];
    QlvPartColorModifier groupColours_[4][4];
    int32_t groupsMade_ = 0;
    int32_t labelRow_ = -1;
};
