#pragma once
// MenuCtrl_VsclubMakingName: the name step of versus club making ("VSCLUB_MAKING_NAME"). The
// keyboard (the text input above this step) writes the club's name straight into the club
// image; a new name is confirmed on the prompt (no opens the keyboard again), then stored in
// the season data, the squad's two line-up sets are rebuilt and the talk screen that leads to
// the finishing menu follows. A name left as it was, a cancelled keyboard or an empty name
// goes through a talk screen back to this step.
// Module of the start and system menus; it uses the screen controller base, the text input,
// the yes/no prompt, the season data's line-ups and file 347.
#include <cstdint>

#include "standard/menu/system/MenuGuideFile.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/ui/MenuCtrl.h"

class MenuCtrl_VsclubMakingName : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 347;
    static constexpr int32_t kNameUnits = 16;

    MenuCtrl_VsclubMakingName(TaskBase* owner, CHeap* heap);

    // The factory's set-up: the work area's image.
    void Setup(const void* block, uint32_t size);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Start() override;
    void Open() override;
    void ReleaseScreens() override;
    int32_t Update() override;

    // The squad's line-up sets built again for a versus club: the active one refreshed from
    // the manager's tactics, then set 0 (3 substitutes) and set 1 (the whole squad).
    static void RebuildLineups(SquadRecord& squad);

    int32_t GetState() const { return state_; }
    int32_t GetResult() const { return result_; }
    int32_t PromptHandle() const { return prompt_; }
    // Times the prompt was opened.
    int32_t Prompts() const { return prompts_; }

  private:
    void StartTextInput();

    int32_t state_ = 0;
    int32_t prompt_ = -1;
    VersusSideImage* record_ = nullptr;
    int32_t result_ = 0;
    int32_t layer_ = 0;
    int32_t prompts_ = 0;
    uint16_t before_[kNameUnits] = {};
    MenuGuideFile messages_;
};
