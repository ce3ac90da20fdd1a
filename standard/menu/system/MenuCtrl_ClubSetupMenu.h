#pragma once
// MenuCtrl_ClubSetupMenu: the controller of "CLUB_RECORD", the menu of the new-game set-up from
// which the steps are opened again: 0 options ("START_OPTION"), 1 club editor ("CLUB_EDIT"),
// 2 manager or, for an existing club, first squad ("STARTMANAGER"), 3 rival club
// ("STARTRIVAL"), 4 finish (the club set-up event). The chosen step replaces this menu; any
// other decision reopens the menu. The help line is message 2600 + cursor of file 417.
// Module of the start and system menus.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;

class MenuCtrl_ClubSetupMenu : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 417;
    static constexpr int32_t kHelpBase = 2600;

    MenuCtrl_ClubSetupMenu(TaskBase* owner, CHeap* heap);

    void CreateScreens() override;
    void SetLayer(int32_t priority) override;
    void Open() override { OpenScreens(); }
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetStep() const { return step_; }
    int32_t GridHandle() const { return grid_; }
    // The help message shown, -1 before any; and how many times one was sent.
    int32_t HelpMessage() const { return help_; }
    int32_t HelpSends() const { return helpSends_; }

  private:
    void MenuStep();
    bool OpenEntry(int32_t decision);

    int32_t step_ = 0;
    int32_t layer_ = 0;
    int32_t help_ = -1;
    int32_t helpSends_ = 0;
    int32_t reopenRequest_ = 0;
    int32_t reopenPending_ = 0;
    FileBase* textFile_ = nullptr;
    int32_t grid_ = -1;
    int32_t messageWindow_ = -1;
    MessageTable table_;
    MessageWindow::Message message_;
};
