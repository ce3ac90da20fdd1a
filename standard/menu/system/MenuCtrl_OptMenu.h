#pragma once
// MenuCtrl_OptMenu: the controller of "OPTMENU": a top menu of two rows that opens the game
// settings page or the sound settings page, with a help line for each row and page state; a
// cancel in the top menu closes everything and pops the menu.
// Module of the start and system menus; it uses the screen controller base, the option
// pages, the menu task and the menu message file (341).
#include <cstdint>

#include "standard/menu/system/MenuGuideFile.h"
#include "standard/ui/MenuCtrl.h"

class MenuCtrl_OptMenu : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 341;

    MenuCtrl_OptMenu(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    void SetLayer(int32_t priority) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t GetHelp() const { return help_.Page(); }
    int32_t TopHandle() const { return top_; }
    int32_t SettingsHandle() const { return settings_; }
    int32_t VolumeHandle() const { return volume_; }

  private:
    void ShowPage(int32_t handle);

    int32_t state_ = 0;
    int32_t topDecision_ = -1;
    int32_t top_ = -1;
    int32_t settings_ = -1;
    int32_t volume_ = -1;
    int32_t layer_ = 0;
    MenuGuideFile help_;
};
