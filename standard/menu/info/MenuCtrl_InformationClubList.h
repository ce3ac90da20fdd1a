#pragma once
// MenuCtrl_InformationClubList (INFORMATION_CLUBLIST): the regular clubs of one region (club
// 228 only while the season's extra-club flag is set) beside the detail of the club under the
// cursor, another club's detail run as its child; a club opens its player list
// (PLAYERLIST_OTR). It closes itself on its return once the exit word is set.
// Module of the information and records menus; it uses the screen framework's club list, the
// player lists, the menu task's push and the season data.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;
class TeamSelectScreen;

struct InformationClubListParams {
    int32_t* exitAll;
    int32_t region;
};

class MenuCtrl_InformationClubList : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 335;
    static constexpr int32_t kStartMessage = 151;
    static constexpr int32_t kPlayersMessage = 152;
    static constexpr int32_t kResourceSet = 278;
    static constexpr int32_t kMaxClubs = 50;

    using MenuCtrl::MenuCtrl;
    ~MenuCtrl_InformationClubList() override;

    void Setup(const void* block, uint32_t size);
    void SetParams(const InformationClubListParams& params);

    void Init() override;
    void Terminate() override;
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t Region() const { return region_; }
    int32_t ListHandle() const { return list_; }
    int32_t ClubCount() const { return count_; }
    int32_t ClubAt(int32_t i) const { return i >= 0 && i < count_ ? clubs_[i] : 0; }

  private:
    TeamSelectScreen* List() const;
    void ShowClub(int32_t row);
    bool OpenPlayerList(int32_t row);

    int32_t state_ = 0;
    int32_t list_ = -1;
    int32_t region_ = 0;
    int32_t cursorRow_ = 0;
    int32_t layer_ = 0;
    int32_t* exitAll_ = nullptr;
    int32_t shownRow_ = -1;
    int32_t clubs_[kMaxClubs] = {};
    int32_t count_ = 0;
    FileBase* messageFile_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_{};
};
