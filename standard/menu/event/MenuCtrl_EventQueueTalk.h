#pragma once
// MenuCtrl_EventQueueTalk: the base of the talks that tell queued season events of one
// category. At the start of the event (or with its screens) it copies the queued events of its
// category; each script choice takes the next one its family's table gives a script,
// skippable when the row is marked, and fills the cast and placeholders from it. With none
// left the event ends.
// Module of the event menus.
#include <cstdint>

#include "standard/menu/event/MenuCtrl_EventTalkBase.h"
#include "standard/sim/sim_types.h"

class MenuCtrl_EventQueueTalk : public MenuCtrl_EventTalkBase {
  public:
    using SceneOf = int32_t (*)(const SimEvent& event);
    struct Family {
        int32_t category;
        int32_t scriptFile;
        int32_t messageFile;
        SceneOf scene;
        SceneOf mark;
        bool collectAtCreate;  // collect with the screens rather than at the start
    };

    MenuCtrl_EventQueueTalk(TaskBase* owner, CHeap* heap, int32_t talkKind, const Family& family);

    void CreateEventScreens() override;
    void StartEvent() override;
    void ChooseScript() override;

    int32_t EventCount() const { return count_; }
    const SimEvent& CurrentEvent() const { return current_; }

  private:
    void Collect();

    Family family_;
    SimEvent events_[kSimEventSlots] = {};
    int32_t count_ = 0;
    int32_t next_ = 0;
    SimEvent current_{};
};
