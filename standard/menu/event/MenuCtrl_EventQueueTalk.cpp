/*
 * Queued season events are copied once into a fixed array and told one per script choice, with a
 * cursor that moves past each event it examines so that none is told twice.
 */
#include "standard/menu/event/MenuCtrl_EventQueueTalk.h"

#include "standard/sim/sim_event.h"

MenuCtrl_EventQueueTalk::MenuCtrl_EventQueueTalk(TaskBase* owner, CHeap* heap, int32_t talkKind,
                                                 const Family& family)
    : MenuCtrl_EventTalkBase(owner, heap), family_(family) {
    talkKind_ = talkKind;
}

void MenuCtrl_EventQueueTalk::CreateEventScreens() {
    LoadEventFiles(family_.scriptFile, family_.messageFile);
    if (family_.collectAtCreate) {
        Collect();
    }
    MenuCtrl_EventTalkBase::CreateEventScreens();
}

void MenuCtrl_EventQueueTalk::StartEvent() {
    if (!family_.collectAtCreate) {
        Collect();
    }
}

void MenuCtrl_EventQueueTalk::Collect() {
    next_ = 0;
    sim_collect_events(&count_, events_, family_.category);
}

void MenuCtrl_EventQueueTalk::ChooseScript() {
    while (next_ < count_ && next_ < kSimEventSlots) {
        const SimEvent& event = events_[next_++];
        // The cursor has already moved on, so an event whose scene is 0 is dropped for good, not
        // retried at the next choice.
        const int32_t script = family_.scene(event);
        if (script != 0) {
            current_ = event;
            SelectScript(static_cast<uint32_t>(script), family_.mark(event));
            SetTalkCastByScript();
            SetEventArguments(event);
            return;
        }
    }
}
