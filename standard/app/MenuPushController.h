#pragma once
// MenuPushController: opens another menu from a controller: a menu slot of its own on the
// owner menu task, the controller the factory makes for the class name (given the set-up
// block), pushed with the background mode and cover flags. On any failure the controller and
// the slot are given back and false returned (a missing slot is logged with `who`).
// Module of the application frame; it uses the menu task and the controller factory.
#include <cstdint>

class MenuCtrl;

struct MenuPushRequest {
    const char* screenId;
    uint32_t heapBytes;
    const char* className;
    const void* block = nullptr;
    uint32_t size = 0;
    int32_t background = 39;
    uint32_t flags = 0;
};

bool MenuPushController(MenuCtrl& from, const char* who, const MenuPushRequest& request);
