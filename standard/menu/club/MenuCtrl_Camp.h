#pragma once
// MenuCtrl_Camp: screen id "CAMP": choosing a training camp from those offered (the domestic
// ones by place, the overseas ones by country; the camp's panel follows the cursor), or viewing
// one booked camp. The chosen camp id (0 when cancelled) goes through the caller's result
// pointer; a camp the club cannot pay for is refused with a notice. The caller books and
// charges it.
// Module of the club management menus; it uses the screen framework, the player screens'
// nation list and the season data's camp offers and funds.
#include <cstdint>

#include "standard/menu/club/ScheduleMessages.h"
#include "standard/ui/MenuCtrl.h"

class CampPhotoView;

// The set-up block: mode (0 choosing, 1 viewing), the domestic flag, the result and the camp
// to view.
struct CampSetupBlock {
    int32_t mode = 0;
    int32_t domestic = 0;
    int32_t* result = nullptr;
    int32_t campToView = 0;
};

class MenuCtrl_Camp : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 391;
    static constexpr int32_t kGuideChoosing = 102;
    static constexpr int32_t kNoFunds = 104;
    static constexpr int32_t kGuideViewing = 105;
    static constexpr int32_t kMaxCamps = 22;
    enum State : int32_t {
        kLoading = 0,
        kChoosing = 1,
        kViewing = 6,
        kClosing = 7,
        kFinished = 8,
    };

    using MenuCtrl::MenuCtrl;
    ~MenuCtrl_Camp() override;

    void Setup(const void* block, uint32_t size);
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override { OpenScreens(); }
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t CampCount() const { return campCount_; }
    int32_t Camp(int32_t i) const { return i >= 0 && i < campCount_ ? camps_[i] : 0; }
    int32_t ActiveList() const { return activeList_; }
    int32_t PlaceListHandle() const { return placeList_; }
    int32_t NationListHandle() const { return nationList_; }
    int32_t PhotoHandle() const { return photo_; }
    CampPhotoView* Photo() const;

  private:
    int32_t ListHandle() const { return activeList_ == 0 ? placeList_ : nationList_; }
    void Leave(int32_t chosen);

    int32_t mode_ = 0;
    int32_t state_ = kLoading;
    int32_t domestic_ = 0;
    int32_t* result_ = nullptr;
    int32_t campToView_ = 0;
    int32_t activeList_ = 0;
    ScheduleMessages messages_;
    int32_t placeList_ = -1;
    int32_t nationList_ = -1;
    int32_t photo_ = -1;
    int32_t layer_ = 0;
    int32_t camps_[kMaxCamps] = {};
    int32_t campCount_ = 0;
};
