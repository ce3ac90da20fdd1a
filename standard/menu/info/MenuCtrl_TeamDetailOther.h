#pragma once
// MenuCtrl_TeamDetailOther: screen id "TEAMDETAILOTHER", the detail of a club other than the
// player's. This least form shows the club's name in the message window, under the opener's
// guide message when it names one ({club id, mode, guide file, guide message}); confirm or
// cancel closes it. As a child of a club list it shows the club it is given and finishes
// instead of leaving the menu. The detail view and the comment view are later work.
// Module of the information and records menus; it uses the screen framework and the club
// names.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;

struct TeamDetailOtherParams {
    int32_t club = 0;
    int32_t mode = 0;
    int32_t guideFile = 0;  // 0: no guide
    int32_t guideMessage = 0;
};

class MenuCtrl_TeamDetailOther : public MenuCtrl {
  public:
    enum State : int32_t { kLoading = 0, kShowing = 1, kClosing = 2, kFinished = 6 };

    using MenuCtrl::MenuCtrl;
    ~MenuCtrl_TeamDetailOther() override;

    // The factory's set-up: the four words of TeamDetailOtherParams.
    void Setup(const void* block, uint32_t size);
    // Keeps the words and creates the screens.
    void SetParams(const TeamDetailOtherParams& params);
    // Shows the club (a club id outside 1..237 shows none).
    void SetClub(int32_t club);
    bool IsFinished() const { return state_ == kFinished; }

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;
    int32_t IsIdle() override { return IsFinished() ? 1 : 0; }

    int32_t GetState() const { return state_; }
    int32_t Club() const { return params_.club; }
    const char16_t* ShownText() const { return text_; }

  private:
    void Show();

    TeamDetailOtherParams params_;
    int32_t state_ = kLoading;
    FileBase* guideFile_ = nullptr;
    MessageTable guides_;
    MessageWindow::Message guide_;
    char16_t text_[64] = {};
};
