#pragma once
// MenuCtrl_JinjiClubList ("JINJI_CLUBLIST" of the personnel area): the other clubs of one area
// (at most 50, in id order) beside the club detail panel of the cursor row's club. A row opens
// that club's players ("PLAYERLIST_OTR", where an offer can be made); square opens the player
// search; cancel goes back to the area choice. Opened with {leave flag, area}: once an offer
// has set the leave flag, the list closes itself when it resumes.
// Module of the player management menus; the detail panel is the information area's
// "MenuCtrl_TeamDetailOther", made through the controller factory and told its club through
// the hook the program installs.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;

struct JinjiClubListParams {
    int32_t* leave;  // shared with the area choice; may be null
    int32_t area;
};

// Shows another club on the detail panel child.
void SetClubDetailHook(void (*setClub)(MenuCtrl* detail, int32_t club));
// The club detail panel as the owner's next child, on {club, mode 2}; none when the factory
// cannot make it or the owner has no child room.
void AddClubDetailChild(MenuCtrl& owner, int32_t club);
// Tells the panel child another club through the hook (without one, logged once).
void ShowClubDetail(MenuCtrl* detail, int32_t club);

class MenuCtrl_JinjiClubList : public MenuCtrl {
  public:
    static constexpr int32_t kMaxClubs = 50;
    static constexpr int32_t kMessageFile = 337;
    static constexpr int32_t kMessageId = 600;
    static constexpr int32_t kPlayersMessage = 1001;

    MenuCtrl_JinjiClubList(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    void Setup(const void* block, uint32_t size);
    void SetParams(const JinjiClubListParams& params);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t ListHandle() const { return list_; }
    int32_t ClubCount() const { return count_; }
    int32_t ClubAt(int32_t i) const { return i >= 0 && i < count_ ? clubs_[i] : 0; }
    int32_t DetailRow() const { return detailRow_; }
    int32_t Area() const { return area_; }
    int32_t* LeaveFlag() const { return leave_; }

  private:
    void CollectClubs();
    bool OpenPlayers(int32_t row);
    bool OpenSearch();
    void ShowDetail(int32_t row);

    int32_t state_ = 0;
    int32_t list_ = -1;
    int32_t clubs_[kMaxClubs] = {};
    int32_t count_ = 0;
    int32_t area_ = 0;
    int32_t restoreRow_ = 0;
    int32_t layer_ = 0;
    int32_t* leave_ = nullptr;
    int32_t detailRow_ = -1;
    FileBase* messages_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;
};
