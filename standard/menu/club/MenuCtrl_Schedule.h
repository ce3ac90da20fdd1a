#pragma once
// MenuCtrl_Schedule: screen id "SCHEDULE", the club's month calendar. From its command menu the
// player browses the season's months (fixtures, opponents, promotion entries, camps), talks to a
// player (SCHEDULE_TALK, once a month), books a friendly into a free step or a training camp
// into free steps (the camp charged cost x 1000 under category 18 once the calendar took it),
// and cancels what was booked (a camp refunded). The club list and the match-day menu are its
// children; CAMP and TEAMDETAILOTHER are pushed over it and leave its screens alive.
// Module of the club management menus; it uses the screen framework, the schedule screens and
// the season data's calendar, bookings and funds.
#include <cstdint>

#include "standard/menu/club/ScheduleMenuScreens.h"
#include "standard/menu/club/ScheduleMessages.h"
#include "standard/ui/MenuCtrl.h"

class ScheduleMonthScreen;
class ScheduleMonthSelectScreen;
class MenuCtrl_ScheduleTeamList;
class MenuCtrl_ScheduleMatchDay;
class MenuCtrl_PromoCalendar;

class MenuCtrl_Schedule : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 391;
    static constexpr int32_t kCommentFile = 392;
    // The resource sets taken for the controller's life: the calendar's packs and files, and
    // the match-day child's.
    static constexpr int32_t kScheduleSet = 284;
    static constexpr int32_t kMatchDaySet = 285;
    static constexpr int32_t kFriendlyCompetition = 23;
    static constexpr uint32_t kTalkUsedFlag = 1;
    // Messages of file 391.
    static constexpr int32_t kPromptText = 20000;
    static constexpr int32_t kNoStartStep = 10000;
    static constexpr int32_t kNothingToCancel = 10001;
    static constexpr int32_t kNoCampOfKind = 10002;
    enum Screen : int32_t { kMenu = 0, kMonth = 1, kPrompt = 2, kSelect = 3, kCampKind = 4 };
    enum Entry : int32_t {
        kView = 0,
        kTalk = 1,
        kPromotion = 2,
        kFriendly = 3,
        kCamp = 4,
        kCancel = 5,
        kLeave = 6,
    };

    using MenuCtrl::MenuCtrl;
    ~MenuCtrl_Schedule() override;

    // The eight words of ScheduleArgs; then the screens.
    void Setup(const void* block, uint32_t size);
    void Init() override;
    void Terminate() override;
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // What the children report.
    void SetPromotionChanged() { promotionChanged_ = 1; }
    // The promotion calendar (child 0): redraw the month after a change of its slots, and the
    // player left its cancel without cancelling.
    void RedrawCalendar() { RefreshMonth(); }
    void SetBackedOut() { backedOut_ = 1; }
    int32_t BackedOut() const { return backedOut_; }
    // 0 back to the menu, 1 a competition entry under way, 2 pick a step for a friendly: 1 when
    // the calendar has no step to pick (nothing changed), else 0 with the calendar ready.
    int32_t SetMatchDayResult(int32_t code);
    void ShowCompetitionSteps(int32_t competition, int32_t month);
    void RefreshMonth();
    void SetFriendlyOpponent(int32_t club) { friendlyOpponent_ = club; }
    void SetCampOpponent(int32_t club) { campOpponent_ = club; }
    void SetDetailClub(int32_t club) { detailClub_ = club; }

    int32_t GetState() const { return state_; }
    int32_t Handle(Screen s) const { return handles_[s]; }
    const ScheduleArgs& Args() const { return args_; }
    int32_t ShownMonth() const { return shownMonth_; }
    int32_t ChosenCamp() const { return chosenCamp_; }
    ScheduleMonthScreen* Month() const;
    ScheduleMonthSelectScreen* Selector() const;
    ScheduleMenuScreen* Menu() const;
    MenuCtrl_ScheduleTeamList* TeamList() const { return teamList_; }
    MenuCtrl_ScheduleMatchDay* MatchDay() const { return matchDay_; }
    MenuCtrl_PromoCalendar* PromoCalendarChild() const { return calendar_; }

  private:
    void Reopen(int32_t handle);
    void ReopenMenu();
    void Show(int32_t handle);
    void Hide(int32_t handle);
    void MenuInactive();
    void CalendarInactive();
    void OpenBrowse();
    void LeaveToMenu();
    bool Push(const char* screenId, uint32_t kb, const char* className, const void* block,
              uint32_t size, int32_t background, uint32_t flags);
    void OpenCampChoice();
    void OpenCampView(int32_t step);
    bool OpenDetail(int32_t club);
    void RunTeamList(int32_t index);
    int32_t ChildIndex(const MenuCtrl* child) const;
    void UpdateMenu();
    void UpdateBrowse();
    void UpdateCancelPick();
    void AnswerPrompt();
    void UpdateStepPick();
    void UpdateFriendlyList();
    void UpdateCampStart();
    void UpdateCampList();
    // The promotion entries of a step, and of every step a camp covers from its start.
    void ClearStepPromotions(int32_t week, int32_t half);
    void ClearCampPromotions(int32_t week, int32_t half, int32_t camp);

    int32_t state_ = 0;
    int32_t setsTaken_ = 0;
    uint8_t shownMonth_ = 0;
    ScheduleArgs args_;
    ScheduleMessages messages_;
    ScheduleMessages comments_;
    int32_t handles_[5] = {-1, -1, -1, -1, -1};
    MenuCtrl_ScheduleTeamList* teamList_ = nullptr;
    MenuCtrl_ScheduleMatchDay* matchDay_ = nullptr;
    MenuCtrl_PromoCalendar* calendar_ = nullptr;
    int32_t backedOut_ = 0;
    int32_t layer_ = 0;
    int32_t promotionChanged_ = 0;
    int32_t detailClub_ = 0;
    int32_t matchDayResult_ = 0;
    int32_t friendlyOpponent_ = 0;
    int32_t campOpponent_ = 0;
    int32_t chosenCamp_ = 0;
    int32_t friendlyCell_ = -1;
    int32_t cancelCell_ = -1;
    int32_t campKind_ = 0;
    int32_t campWeek_ = 0;
    int32_t campHalf_ = 0;
};
