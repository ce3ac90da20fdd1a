#pragma once
// MenuCtrl_SettingsMenu: the controller of "SETTINGS_MENU", the system menu of the season: save
// or load, the versus sub-menu (register the own club as a versus team, the player directory),
// the screenshot, the options, the installed-data setting and the return to the title (two
// confirmations, then game-flow request 3).
// Module of the start and system menus; it uses the screen controller base, the settings
// screens, the save prompt, the controller factory, the menu task, the game-flow request, the
// file layer's installed-data mode and the season data.
#include <cstdint>

#include "standard/menu/system/MenuGuideFile.h"
#include "standard/ui/MenuCtrl.h"

class MenuCtrl_SettingsMenu : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 341;

    MenuCtrl_SettingsMenu(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) { musicId = 8; }

    void SetLayer(int32_t priority) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t GetGuide() const { return guide_.Page(); }
    int32_t GetLastNotice() const { return lastNotice_; }
    int32_t GetLastPrompt() const { return lastPrompt_; }
    int32_t ListHandle() const { return list_; }
    int32_t SubMenuHandle() const { return sub_; }
    int32_t DialogHandle() const { return dialog_; }
    int32_t PromptHandle() const { return prompt_; }

  private:
    // Opens a menu above this one: its slot, the factory's controller, the push.
    bool OpenAbove(const char* screenId, uint32_t heapBytes, const char* className,
                   const void* block, uint32_t size, uint32_t flags);
    void OpenSaveMenu(int32_t type);

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t action_ = -1;
    int32_t list_ = -1;
    int32_t prompt_ = -1;
    int32_t sub_ = -1;
    int32_t dialog_ = -1;
    MenuGuideFile guide_;
    int32_t layer_ = 0;
    int32_t secondConfirmation_ = 0;
    int32_t decision_ = -1;
    int32_t subDecision_ = -1;
    float cursorPos_[2] = {0, 0};
    int32_t lastNotice_ = -1;
    int32_t lastPrompt_ = -1;
};
