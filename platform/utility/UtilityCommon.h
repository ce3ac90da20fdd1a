#pragma once
// What every system utility shares: the head of each parameter block, the statuses a utility
// moves through (none, initialising, visible, quitting, finished), and the result codes of the
// common frame. One utility runs at a time.
// Part of platform/utility.
#include <cstdint>

// Statuses of the utilities' get-status calls.
constexpr int PSP_UTILITY_DIALOG_NONE = 0;
constexpr int PSP_UTILITY_DIALOG_INIT = 1;
constexpr int PSP_UTILITY_DIALOG_VISIBLE = 2;
constexpr int PSP_UTILITY_DIALOG_QUIT = 3;
constexpr int PSP_UTILITY_DIALOG_FINISHED = 4;

// Result codes of the common frame.
constexpr int kErrorUtilityInvalidStatus = static_cast<int>(0x80110001);  // busy / wrong status
constexpr int kErrorUtilityInvalidAddress = static_cast<int>(0x80110003);
constexpr int kErrorUtilityInvalidParamSize = static_cast<int>(0x80110004);
constexpr int kErrorUtilityWrongType = static_cast<int>(0x80110005);

// The head of every utility's parameter block.
struct pspUtilityDialogCommon {
    uint32_t size;  // the whole block's size
    int32_t language;
    int32_t buttonSwap;
    int32_t graphicsThread;  // thread priorities of the utility's own threads
    int32_t accessThread;
    int32_t fontThread;
    int32_t soundThread;
    int32_t result;  // written by the utility
    int32_t reserved[4];
};
static_assert(sizeof(pspUtilityDialogCommon) == 48);

namespace host {

// No utility running, every utility's state cleared (tests, platform reset).
void resetUtilities();

}  // namespace host
