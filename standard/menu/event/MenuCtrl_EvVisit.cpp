/*
 * Plays a visitor talk for one season event: Setup copies the event, the first ChooseScript turns
 * it into a scene script, and the second selects nothing, so the base finishes.
 */
#include "standard/menu/event/MenuCtrl_EvVisit.h"

#include <cstring>

#include "standard/human3d/EventSceneTable.h"

MenuCtrl_EvVisit::MenuCtrl_EvVisit(TaskBase* owner, CHeap* heap)
    : MenuCtrl_EventTalkBase(owner, heap) {
    talkKind_ = 3;
}

void MenuCtrl_EvVisit::Setup(const void* block, uint32_t size) {
    event_ = SimEvent{};
    if (block != nullptr) {
        std::memcpy(&event_, block, size < sizeof event_ ? size : sizeof event_);
    }
    CreateScreens();
}

void MenuCtrl_EvVisit::CreateEventScreens() {
    LoadEventFiles(kScriptFile, kMessageFile);
    MenuCtrl_EventTalkBase::CreateEventScreens();
}

void MenuCtrl_EvVisit::ChooseScript() {
    if (done_ != 0) {
        return;
    }
    done_ = 1;
    const int32_t scene = EventSceneTable::VisitScene(event_);
    // Scene 0 selects no script; script_ then stays null and Update finishes the event.
    if (scene != 0) {
        SelectScript(static_cast<uint32_t>(scene), 1);
        SetTalkCastByScript();
        SetEventArguments(event_);
    }
}
