#pragma once
// MenuCtrl_MainMenu: the controller of "MAINMENU", the club's hub menu during the season: the
// seven office entries (advance, personnel, training, schedule, construction, information,
// settings; four of them locked until their game area opens), the club status panel, the
// notice icons, the shortcut list (opened with R) to what is new and the two help buttons
// (team detail, member list). Every area opens above it; advancing leaves it.
// Module of the start and system menus; it uses the screen controller base, the main menu
// screens, panels and shortcut entries, the controller factory, the menu task, the tutorial
// trigger, the season data's event queue, topic board, fixtures and date and the main menu
// message file (339).
#include <cstdint>

#include "standard/menu/system/MainMenuShortcuts.h"
#include "standard/menu/system/MenuGuideFile.h"
#include "standard/sim/sim_types.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class MenuCtrl_MainMenu : public MenuCtrl {
  public:
    static constexpr int32_t kTextFile = 339;
    static constexpr int32_t kMaxVisits = 64;

    MenuCtrl_MainMenu(TaskBase* owner, CHeap* heap);

    void SetLayer(int32_t priority) override;
    void CreateScreens() override;
    void Open() override { OpenScreens(); }
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;
    int32_t GetTag() override { return 1; }

    static void ClearVisitSeenFlags();

    int32_t GetStep() const { return step_; }
    int32_t GetLock(int32_t id) const { return id >= 0 && id < 7 ? locks_[id] : 0; }
    int32_t GetGuidePage() const { return guidePage_; }
    int32_t GetLastTimedMessage() const { return lastTimed_; }
    int32_t NoticeSoundsPlayed() const { return noticeSounds_; }
    int32_t ShortcutCount() const { return shortcutCount_; }
    const MainMenuShortcut& Shortcut(int32_t i) const { return shortcuts_[i]; }
    int32_t OfficeHandle() const { return office_; }
    int32_t ShortcutListHandle() const { return list_; }
    int32_t StatusHandle() const { return status_; }
    int32_t ShortcutButtonHandle() const { return button_; }
    int32_t ShortcutFrameHandle() const { return frame_; }
    int32_t NoticeIconsHandle() const { return icons_; }
    // Tutorial events this controller opened.
    int32_t TutorialsOpened() const { return tutorialsOpened_; }

    // The own club's division (or its lower league) plays or played a match within the last
    // three steps of this or (in week 0) the previous month: its competition id, else 0.
    static int32_t RecentDivisionCompetition();
    // The own club plays in the current step.
    static bool OwnMatchThisStep();

  private:
    void Guide(int32_t page);
    void Timed(int32_t page);
    bool OpenArea(const char* screenId, uint32_t kb, const char* className, int32_t background,
                  const void* block, uint32_t size);
    void OpenShortcut(const MainMenuShortcut& s);
    void OfficeStep();
    bool AdvanceHeldByTutorial();
    void ShowShortcutButton();
    void SetBackdrop(int32_t layer, int32_t topBar);

    int32_t locks_[7] = {};
    int32_t office_ = -1;
    int32_t list_ = -1;
    int32_t status_ = -1;
    int32_t button_ = -1;
    int32_t frame_ = -1;
    int32_t icons_ = -1;
    int32_t tutorialsOpened_ = 0;
    int32_t cursor_ = 0;
    int32_t shortcutDecision_ = -1;
    int32_t layer_ = 0;
    int32_t step_ = 0;
    int32_t noticeDone_ = 0;
    int32_t noticePending_ = 0;
    MainMenuShortcut shortcuts_[kMainMenuShortcutMax] = {};
    int32_t shortcutCount_ = 0;
    MenuGuideFile text_;
    SimEvent visits_[kMaxVisits] = {};
    int32_t visitCount_ = 0;
    int32_t specialVisitDone_ = 0;
    int32_t guidePage_ = -1;
    int32_t lastTimed_ = -1;
    int32_t noticeSounds_ = 0;
};
