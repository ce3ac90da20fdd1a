#pragma once
// AddSystemScreen: a screen of class T made a node of the controller's owner task on the
// controller's heap and listed among its handles; its handle, or -1.
// Module of the application frame; it uses the screen framework's controller base.
#include <cstdint>

#include "standard/ui/MenuCtrl.h"

template <class T>
int32_t AddSystemScreen(MenuCtrl& ctrl) {
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    if (hooks.addNode == nullptr) {
        return -1;
    }
    const int32_t id =
        hooks.addNode(ctrl.Owner(), ctrl.Heap(), [](TaskBase* task, int32_t nodeId, CHeap* heap) {
            return static_cast<TaskNode*>(new T(task, nodeId, heap));
        });
    if (id >= 0) {
        ctrl.AddScreenHandle(id);
    }
    return id;
}
