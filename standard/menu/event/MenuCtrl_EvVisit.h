#pragma once
// MenuCtrl_EvVisit: the visitor talk of "EV_VISIT" for one season event (the opener's 68-byte
// record): the visit family's scene of the event's type as the script of file 81
// (messages 323), skippable; an event type without a scene ends the event at once.
// Module of the event menus.
#include <cstdint>

#include "standard/menu/event/MenuCtrl_EventTalkBase.h"
#include "standard/sim/sim_types.h"

class MenuCtrl_EvVisit : public MenuCtrl_EventTalkBase {
  public:
    static constexpr int32_t kScriptFile = 81;
    static constexpr int32_t kMessageFile = 323;

    MenuCtrl_EvVisit(TaskBase* owner, CHeap* heap);

    // Block: one SimEvent (a shorter block is zero-filled).
    void Setup(const void* block, uint32_t size);
    void CreateEventScreens() override;
    void StartEvent() override { done_ = 0; }
    void ChooseScript() override;

    const SimEvent& Event() const { return event_; }

  private:
    SimEvent event_{};
    int32_t done_ = 0;
};
