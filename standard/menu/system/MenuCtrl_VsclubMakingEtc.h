#pragma once
// MenuCtrl_VsclubMakingEtc: the finishing menu of versus club making ("VSCLUB_MAKING_ETC"):
// formation and tactics (the tactics task in its versus mode), shirt numbers
// ("SEBANGO_SETTING"), storing the club as a versus team (the save menu, request type 8) and
// finishing. The first three push their controller above the menu and come back to it; finish,
// confirmed on the prompt, leaves the menu task without a controller, which ends versus club
// making. Cancel in the menu moves the cursor to the finish entry.
// Module of the start and system menus; it uses the screen controller base, the tactics task,
// the menu list of the settings menu's kind, the yes/no prompt, the save menu and file 347.
#include <cstdint>

#include "standard/menu/system/MenuGuideFile.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/ui/MenuCtrl.h"

class TaskMenuTactics;

class MenuCtrl_VsclubMakingEtc : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 347;
    static constexpr int32_t kTacticsRow = 3;
    enum Entry : int32_t { kTactics = 0, kShirtNumbers = 1, kStore = 2, kFinish = 3 };

    MenuCtrl_VsclubMakingEtc(TaskBase* owner, CHeap* heap);

    // The factory's set-up: the work area's image.
    void Setup(const void* block, uint32_t size);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Start() override;
    void Open() override;
    void ReleaseScreens() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t GetGuide() const { return guide_; }
    int32_t ListHandle() const { return list_; }
    int32_t PromptHandle() const { return prompt_; }

  private:
    TaskMenuTactics* Tactics() const;
    void SetTacticsHidden(bool hidden);
    bool OpenShirtNumbers();
    bool OpenSaveMenu();

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t list_ = -1;
    int32_t prompt_ = -1;
    VersusSideImage* record_ = nullptr;
    int32_t guide_ = -1;
    int32_t layer_ = 0;
    MenuGuideFile messages_;
};
