#pragma once
// The magazine's pages: sub-controllers the magazine creates up front and runs one at a time
// as its active child, each showing the current article. MenuCtrl_MagazinePage is the
// one-screen page (its screen class a template argument); the rookie page lists the rookies
// other clubs signed; the league table page shows a forecast of the first division's final
// table beside the current one; the competition page is the competition information reading
// its competition from the article; the ranking page is the month-end ranking of the division.
// Module of the information and records menus; it uses the match menus' article screens and
// competition information, the player menus' rookie list and the event menus' rankings.
#include <cstdint>

#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/event/MenuCtrl_MonthendRanking.h"
#include "standard/menu/match/CompeInfoRecords.h"
#include "standard/menu/match/MenuCtrl_MatchCompeInfo.h"
#include "standard/menu/player/RookieRecord.h"
#include "standard/ui/MenuCtrl.h"

// The page behaviour; the screen is made by the derived page.
class MenuCtrl_MagazinePage : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;
    int32_t IsIdle() override { return state_ == 4 ? 1 : 0; }
    int32_t State() const { return state_; }
    int32_t ScreenHandle() const { return screen_; }

  protected:
    virtual int32_t MakeScreen() = 0;
    virtual void BeforeStart() {}
    int32_t state_ = 0;
    int32_t screen_ = -1;
    int32_t layer_ = 0;
};

template <class Screen>
class MenuCtrl_MagazinePageOf : public MenuCtrl_MagazinePage {
  public:
    using MenuCtrl_MagazinePage::MenuCtrl_MagazinePage;

  protected:
    int32_t MakeScreen() override { return AddSystemScreen<Screen>(*this); }
};

class MenuCtrl_MagazineRookiePage : public MenuCtrl_MagazinePage {
  public:
    using MenuCtrl_MagazinePage::MenuCtrl_MagazinePage;
    int32_t RookieCount() const { return count_; }

  protected:
    int32_t MakeScreen() override;
    void BeforeStart() override;

  private:
    int32_t count_ = 0;
    RookieRecord records_[rookie::kMaxCandidates] = {};
};

// The forecast of the league table page (month 2 from a template, else from the live table of
// competition 1); stream 5 seeded with year + month; the live league block is not written.
void BuildLeagueForecast(CompeInfoTable* table);

class MenuCtrl_MagazineLeaguePage : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;
    int32_t IsIdle() override { return state_ == 4 ? 1 : 0; }
    const CompeInfoTable& Table() const { return table_; }
    int32_t State() const { return state_; }

  private:
    int32_t state_ = 0;
    int32_t table_handle_ = -1;
    int32_t view_ = -1;
    int32_t layer_ = 0;
    CompeInfoTable table_{};
};

class MenuCtrl_MagazineCompeInfoPage : public MenuCtrl_MatchCompeInfo {
  public:
    using MenuCtrl_MatchCompeInfo::MenuCtrl_MatchCompeInfo;
    void SelectCompetition() override;
    int32_t CreateTabScreen() override;
    int32_t IsDerived() override { return 1; }
};

class MenuCtrl_MagazineRankingPage : public MenuCtrl_MonthendRankingMagazine {
  public:
    using MenuCtrl_MonthendRankingMagazine::MenuCtrl_MonthendRankingMagazine;
};
