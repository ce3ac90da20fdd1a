#pragma once
// MenuCtrl_EvTutorial: the tutorial talk of "EV_TUTORIAL", opened over the calling controller
// with a script id of the tutorial file (80, messages 322) and a return tag (0: it pops only
// itself). It plays that one script, then ends.
// Module of the event menus.
#include <cstdint>

#include "standard/menu/event/MenuCtrl_EventTalkBase.h"

class MenuCtrl_EvTutorial : public MenuCtrl_EventTalkBase {
  public:
    static constexpr int32_t kScriptFile = 80;
    static constexpr int32_t kMessageFile = 322;

    MenuCtrl_EvTutorial(TaskBase* owner, CHeap* heap);

    // Block {script id, return tag}; a shorter block keeps the missing words 0.
    void Setup(const void* block, uint32_t size);
    void CreateEventScreens() override;
    void StartEvent() override { done_ = 0; }
    void ChooseScript() override;

    int32_t ScriptId() const { return scriptId_; }

  private:
    int32_t scriptId_ = 0;
    int32_t done_ = 0;
};
