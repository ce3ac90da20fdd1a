/*
 * Setup fixes the mode before the screens are created, because the mode decides which event files
 * are loaded.
 */
#include "standard/menu/event/MenuCtrl_EvOther.h"

#include <cstring>

void MenuCtrl_EvOther::Setup(const void* block, uint32_t size) {
    int32_t mode = 0;
    if (block != nullptr && size >= sizeof mode) {
        std::memcpy(&mode, block, sizeof mode);
    }
    mode_ = mode >= 0 && mode <= 3 ? mode : 0;
    CreateScreens();
}

void MenuCtrl_EvOther::CreateEventScreens() {
    if (mode_ == 1) {
        LoadEventFiles(76, 318);
    } else if (mode_ >= 2) {
        LoadEventFiles(79, 321);
    }
    MenuCtrl_EventTalkBase::CreateEventScreens();
}

void MenuCtrl_EvOther::ChooseScript() {
    static constexpr uint32_t kScripts[4] = {0, 1, 85, 86};
    if (mode_ != 0) {
        SelectScript(kScripts[mode_], 0);
    }
    // Clearing the mode ends the talk: the next call finds 0 and selects nothing. Mode() also
    // reads 0 from then on.
    mode_ = 0;
}
