#pragma once
// The menu controller factory. standard/app cannot link the menu folders, so each controller
// class is reached through a registry by its class name: every standard/menu/<area> folder
// registers its classes at start (its Register<Area>MenuControllers()). A class that is not
// registered is built as the generic stand-in (MenuCtrlStandIn), which closes at once.
#include <cstdint>
#include <type_traits>

#include "standard/core/MemoryManager.h"

class MenuCtrl;
class TaskBase;

// Allocates and constructs the controller with (owner task, heap); the heap is current.
using MenuCtrlMake = MenuCtrl* (*)(TaskBase* owner, CHeap* heap);
// The class's set-up with the block its opener built (`size` bytes; never null). It keeps what
// it needs and creates its screens itself. Classes without one get MenuCtrl::CreateScreens.
using MenuCtrlSetup = void (*)(MenuCtrl* ctrl, const void* block, uint32_t size);

// Registers (or replaces) the maker of a class. False for a null name or maker, a name of 48
// characters or more, or a full registry (each logged).
bool RegisterMenuController(const char* className, MenuCtrlMake make, MenuCtrlSetup setup);

// Registers class T: constructed with (owner, heap); its Setup(const void*, uint32_t), when it
// has one, is the set-up.
template <class T>
bool RegisterMenuController(const char* className) {
    static_assert(std::is_base_of_v<MenuCtrl, T>, "a menu controller class");
    MenuCtrlSetup setup = nullptr;
    if constexpr (requires(T & t, const void* b, uint32_t n) { t.Setup(b, n); }) {
        setup = [](MenuCtrl* ctrl, const void* block, uint32_t size) {
            static_cast<T*>(ctrl)->Setup(block, size);
        };
    }
    return RegisterMenuController(
        className, [](TaskBase* owner, CHeap* heap) -> MenuCtrl* { return new T(owner, heap); },
        setup);
}

bool IsMenuControllerRegistered(const char* className);
// Forgets every registration (tests).
void ClearMenuControllers();

// The factory: with `heap` current, makes the class (the stand-in when it is not registered),
// binds it to a pad state of its own, runs Init, the set-up with the block (null: an all-zero
// block of `size` bytes, at most 256) and StartSound, then restores the heap. Null when the
// object does not fit the heap.
MenuCtrl* CreateMenuCtrl(const char* className, TaskBase* menuTask, const void* block,
                         uint32_t size, CHeap* heap);
