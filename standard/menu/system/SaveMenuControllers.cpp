/*
 * Registers the menu controllers under text names. Five need only their type; the text input also
 * gets a maker and a setup function that turns a raw word block into its parameters.
 */
#include "standard/menu/system/SaveMenuControllers.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"

#include "standard/app/MenuCtrlFactory.h"
#include "standard/menu/system/MenuCtrl_MainMenu.h"
#include "standard/menu/system/MenuCtrl_OptMenu.h"
#include "standard/menu/system/MenuCtrl_ScreenShot.h"
#include "standard/menu/system/MenuCtrl_SettingSave.h"
#include "standard/menu/system/MenuCtrl_SettingsMenu.h"
#include "standard/menu/system/MenuCtrl_TextInput.h"

namespace {

// The text input as menus of other folders open it: a block of ten words {0, result address,
// buffer address, length, keyboard limit, kind, 0, 0, initial text address, 0}.
void SetupTextInputFromBlock(MenuCtrl* ctrl, const void* block, uint32_t size) {
    // Zeroed first, so a block under 40 bytes leaves its missing words 0: with size 24 only w[0]
    // to w[5] are filled and w[8] gives no initial text.
    uint32_t w[10] = {};
    std::memcpy(w, block, size < sizeof w ? size : sizeof w);
    TextInputParams params;
    // The block holds 32-bit guest addresses, so they are turned into host pointers; 0 is kept
    // apart and stays null.
    params.result = w[1] != 0 ? static_cast<int32_t*>(guest::toHost(w[1])) : nullptr;
    params.output = w[2] != 0 ? static_cast<uint16_t*>(guest::toHost(w[2])) : nullptr;
    params.maxLength = static_cast<int32_t>(w[3]);
    params.keyboardLimit = static_cast<int32_t>(w[4]);
    params.kind = static_cast<int32_t>(w[5]);
    params.inputType = 0;
    params.initialText = w[8] != 0 ? static_cast<const uint16_t*>(guest::toHost(w[8])) : nullptr;
    // The cast holds because this function is registered beside the maker that returns a
    // MenuCtrl_TextInput.
    static_cast<MenuCtrl_TextInput*>(ctrl)->Setup(params);
}

}  // namespace

void RegisterSaveMenuControllers() {
    RegisterMenuController<MenuCtrl_SettingSave>("MenuCtrl_SettingSave");
    RegisterMenuController<MenuCtrl_ScreenShot>("MenuCtrl_ScreenShot");
    RegisterMenuController<MenuCtrl_OptMenu>("MenuCtrl_OptMenu");
    RegisterMenuController<MenuCtrl_SettingsMenu>("MenuCtrl_SettingsMenu");
    RegisterMenuController<MenuCtrl_MainMenu>("MenuCtrl_MainMenu");
    RegisterMenuController(
        "MenuCtrl_TextInput",
        [](TaskBase* owner, CHeap* heap) -> MenuCtrl* {
            return new MenuCtrl_TextInput(owner, heap);
        },
        SetupTextInputFromBlock);
}
