#pragma once
// MenuCtrl_ScheduleTeamList: the schedule's club list child: the clubs it is given (the friendly
// opponents, or a camp's practice-match opponents) on the common club list; the decided club
// (0 when cancelled) goes to the schedule as the friendly or camp opponent, the club under the
// cursor as the club to look at when the detail hint is pressed. A list left for a look keeps
// its rows for the return.
// Module of the club management menus; it uses the screen framework's club list.
#include <cstdint>

#include "standard/menu/club/ScheduleMessages.h"
#include "standard/ui/MenuCtrl.h"

class MenuCtrl_Schedule;

class MenuCtrl_ScheduleTeamList : public MenuCtrl {
  public:
    static constexpr int32_t kMaxClubs = 8;
    static constexpr int32_t kGuideFriendly = 200;
    static constexpr int32_t kGuideCamp = 103;
    enum State : int32_t {
        kLoading = 0,
        kStarted = 1,
        kOpening = 2,
        kChoosing = 3,
        kClosing = 4,
        kLooking = 5,
        kFinished = 7,
    };

    using MenuCtrl::MenuCtrl;
    ~MenuCtrl_ScheduleTeamList() override;

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;
    int32_t IsIdle() override { return state_ == kFinished ? 1 : 0; }

    // Up to 8 clubs, for a friendly (mode 0) or a camp's practice match (mode 1).
    void SetFriendlyClubs(const int32_t* clubs, int32_t count);
    void SetCampClubs(const int32_t* clubs, int32_t count);

    int32_t GetState() const { return state_; }
    int32_t GetMode() const { return mode_; }
    int32_t ClubCount() const { return count_; }
    int32_t ListHandle() const { return list_; }

  private:
    void SetClubs(const int32_t* clubs, int32_t count, int32_t mode);
    MenuCtrl_Schedule* Schedule() const;

    int32_t mode_ = 0;
    int32_t state_ = kLoading;
    int32_t clubs_[kMaxClubs] = {};
    int32_t count_ = 0;
    ScheduleMessages messages_;
    int32_t list_ = -1;
    int32_t layer_ = 0;
};
