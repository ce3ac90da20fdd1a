/*
 * Plays one tutorial script per opening: Setup takes the id from the opener's block, the first
 * ChooseScript selects it, and the second selects nothing, which makes the base finish the event.
 */
#include "standard/menu/event/MenuCtrl_EvTutorial.h"

#include <cstring>

MenuCtrl_EvTutorial::MenuCtrl_EvTutorial(TaskBase* owner, CHeap* heap)
    : MenuCtrl_EventTalkBase(owner, heap) {
    talkKind_ = 10;
    screenFlags_ = 0x18F;
}

void MenuCtrl_EvTutorial::Setup(const void* block, uint32_t size) {
    int32_t words[2] = {};
    if (block != nullptr) {
        // Copies two words at most, so a longer block cannot overrun the array.
        std::memcpy(words, block, size < sizeof words ? size : sizeof words);
    }
    scriptId_ = words[0];
    SetReturnTag(words[1]);
    CreateScreens();
}

void MenuCtrl_EvTutorial::CreateEventScreens() {
    LoadEventFiles(kScriptFile, kMessageFile);
    MenuCtrl_EventTalkBase::CreateEventScreens();
}

void MenuCtrl_EvTutorial::ChooseScript() {
    if (done_ != 0) {
        return;
    }
    done_ = 1;
    SelectScript(static_cast<uint32_t>(scriptId_), 0);
    SetTalkCastByScript();
}
