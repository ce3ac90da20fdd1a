#pragma once
// MenuCtrl_TeamDetailOther: screen id "TEAMDETAILOTHER", the detail of a club other than the
// player's: the club detail view for other clubs, the comment view of clubs 37, 38 and 39
// (start opens it), and the club's player list ("PLAYERLIST_OTR") from the help window. Opened
// with {club id, mode, guide file, guide message}: mode 2 runs it as the child of a club list,
// which tells it its club and which it finishes without leaving the menu; other modes are a
// menu of their own that a decision pops.
// Module of the information and records menus; it uses the screen framework, the club menus'
// detail view, the menu task's push, the player lists and the season data.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;
class TeamDetailOtherScreen;
class ClubCommentScreen;

struct TeamDetailOtherParams {
    int32_t club = 0;
    int32_t mode = 0;
    int32_t guideFile = 339;  // 0: no guide
    int32_t guideMessage = 2000;
};

class MenuCtrl_TeamDetailOther : public MenuCtrl {
  public:
    static constexpr int32_t kChildMode = 2;

    using MenuCtrl::MenuCtrl;
    ~MenuCtrl_TeamDetailOther() override;

    // The factory's set-up: the four words of TeamDetailOtherParams.
    void Setup(const void* block, uint32_t size);
    // Keeps the words and creates the screens.
    void SetParams(const TeamDetailOtherParams& params);
    // Shows the club (a club id outside 1..237 shows none).
    void SetClub(int32_t club);
    bool IsFinished() const { return state_ == 6; }

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;
    int32_t IsIdle() override { return IsFinished() ? 1 : 0; }

    int32_t GetState() const { return state_; }
    int32_t Club() const { return params_.club; }
    int32_t Mode() const { return params_.mode; }
    TeamDetailOtherScreen* Detail() const;
    ClubCommentScreen* Comment() const;
    int32_t DetailHandle() const { return detail_; }
    int32_t CommentHandle() const { return comment_; }

  private:
    bool OpenPlayerList();

    TeamDetailOtherParams params_;
    int32_t state_ = 0;
    int32_t listResult_ = 0;
    int32_t detail_ = -1;
    int32_t comment_ = -1;
    int32_t layer_ = 0;
    FileBase* guideFile_ = nullptr;
    MessageTable guides_;
    MessageWindow::Message guide_;
};
