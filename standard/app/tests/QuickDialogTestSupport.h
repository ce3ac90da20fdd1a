#pragma once
// Test support: a system message dialog that answers with its first button at its first
// update, and a count of the dialogs it opened.
#include <cstdint>
#include <cstring>

#include "standard/app/TaskManager.h"

struct QuickDialogState {
    int opened = 0;
    int status = 0;
    uint8_t* block = nullptr;
};

inline QuickDialogState& QuickDialogs() {
    static QuickDialogState state;
    return state;
}

inline MsgDialogApi QuickDialog() {
    MsgDialogApi api;
    api.initStart = [](void* block) {
        ++QuickDialogs().opened;
        QuickDialogs().block = static_cast<uint8_t*>(block);
        QuickDialogs().status = TaskManager::kStatusVisible;
        return 0;
    };
    api.update = [](int) {
        const int32_t first = 1;
        std::memcpy(QuickDialogs().block + 576, &first, 4);  // the button pressed
        QuickDialogs().status = TaskManager::kStatusNone;
        return 0;
    };
    api.abort = []() { return 0; };
    api.shutdownStart = []() { return 0; };
    api.getStatus = []() { return QuickDialogs().status; };
    return api;
}
