#pragma once
// TaikaiInfoLeagueScreen and TaikaiInfoGroupScreen: the league table (one row a club, six rows
// shown) and the four group tables (one row a group of four clubs), with ranks, points, the
// figures and the movement mark against the previous round, the own club highlighted. They show
// the order they are given.
// Module of the match menus; it uses the list screens of the competition information.
#include <cstdint>

#include "standard/menu/match/TaikaiInfoListScreen.h"
#include "standard/menu/match/TaikaiInfoRows.h"
#include "standard/ui/QlvPartModifiers.h"

class TaikaiInfoLeagueScreen : public TaikaiInfoListScreen, public TaikaiInfoTableSink {
  public:
    TaikaiInfoLeagueScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : TaikaiInfoListScreen(owner, id, heap, kSmallEmblems) {}
    ~TaikaiInfoLeagueScreen() override { ReleaseParts(); }

    void SetData(const CompeInfoTable& table) override;
    void OnStart() override;

    int32_t RowCount() const { return count_; }
    const CompeInfoTableRow& Row(int32_t i) const { return rows_[i]; }

  protected:
    void ReleaseParts() override;

  private:
    CompeInfoTableRow rows_[20] = {};
    int32_t count_ = 0;
    ListPart rowParts_[20];
    QlvPartColorModifier colours_[20];
    int32_t made_ = 0;
};

class TaikaiInfoGroupScreen : public TaikaiInfoListScreen, public TaikaiInfoTableSink {
  public:
    TaikaiInfoGroupScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : TaikaiInfoListScreen(owner, id, heap, kSmallEmblems) {}
    ~TaikaiInfoGroupScreen() override { ReleaseParts(); }

    void SetData(const CompeInfoTable& table) override;
    void OnStart() override;
    void Update() override;

    int32_t GroupCount() const { return groups_; }
    int32_t RowCount(int32_t g) const { return counts_[g]; }
    const CompeInfoTableRow& Row(int32_t g, int32_t k) const { return rows_[g][k]; }

  protected:
    void ReleaseParts() override;

  private:
    CompeInfoTableRow rows_[4][4] = {};
    int32_t counts_[4] = {};
    int32_t groups_ = 0;
    ListPart rowParts_[4];
    QlvPartColorModifier colours_[4][4];
    int32_t made_ = 0;
    int32_t labelRow_ = -1;
};
