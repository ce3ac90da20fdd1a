#pragma once
// MenuCtrl_ScheduleMatchDay: the schedule's match-day child: the match-day menu (enter one of
// the month's competitions, or arrange a friendly, which hands the calendar over for picking a
// step), a competition's information, or the pre-match or result panel of one fixture. Its
// results go to the schedule.
// Module of the club management menus; it uses the match-day screens and the season data's
// competition offers and entries.
#include <cstdint>

#include "standard/menu/club/ScheduleMessages.h"
#include "standard/sim/sim_competition.h"
#include "standard/ui/MenuCtrl.h"

class MenuCtrl_Schedule;

class MenuCtrl_ScheduleMatchDay : public MenuCtrl {
  public:
    static constexpr int32_t kMaxCompetitions = 13;
    static constexpr int32_t kGuideMenu = 202;
    static constexpr int32_t kGuideList = 203;
    static constexpr int32_t kGuidePanel = 204;
    static constexpr int32_t kGuideInfo = 205;
    static constexpr int32_t kNoCompetition = 10003;
    static constexpr int32_t kNoFriendlyStep = 10000;
    enum Mode : int32_t { kMenuMode = 0, kCompetitionMode = 1, kMatchMode = 2 };
    enum Screen : int32_t {
        kMenu = 0,
        kList = 1,
        kInfoB = 2,
        kInfoA = 3,
        kBeforeA = 4,
        kBeforeB = 5,
        kEndA = 6,
        kEndB = 7,
        kScreens = 8,
    };

    using MenuCtrl::MenuCtrl;
    ~MenuCtrl_ScheduleMatchDay() override;

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;
    int32_t IsIdle() override { return state_ == 10 ? 1 : 0; }

    void SetModeMenu() { mode_ = kMenuMode; }
    // A competition id outside 0..23 (save data) is taken as 0.
    void SetModeCompetition(int32_t competition);
    void SetModeMatch(int32_t competition, const FixtureRecord& fixture);
    // The competition's name on its end row and over its calendar steps (0 clears them).
    void SetHighlight(int32_t competition);

    int32_t GetMode() const { return mode_; }
    int32_t GetState() const { return state_; }
    int32_t Value() const { return value_; }
    int32_t CompetitionCount() const { return count_; }
    int32_t Competition(int32_t i) const { return i >= 0 && i < count_ ? competitions_[i] : 0; }
    int32_t RowEnabled(int32_t row) const { return rowEnabled_[row == 1 ? 1 : 0]; }
    int32_t Handle(Screen s) const { return handles_[s]; }
    int32_t ShownPanel() const { return shownPanel_; }

  private:
    MenuCtrl_Schedule* Schedule() const;
    void UpdateMenu();
    void UpdateList();

    int32_t mode_ = kMenuMode;
    int32_t state_ = 0;
    ScheduleMessages messages_;
    int32_t handles_[kScreens] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t shownPanel_ = -1;
    int32_t layer_ = 0;
    int32_t rowEnabled_[2] = {0, 1};
    int32_t competitions_[kMaxCompetitions] = {};
    int32_t count_ = 0;
    int32_t value_ = 0;
    FixtureRecord fixture_{};
    int32_t highlight_ = -1;
};
