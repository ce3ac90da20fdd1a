#pragma once
// The message dialog: an error code or a text, with an OK button or a yes/no pair, answered
// with the pad (the confirm button of system parameter 9, the other one for back).
// Part of platform/utility.
#include <cstddef>
#include <cstdint>

#include "platform/utility/UtilityCommon.h"

constexpr int PSP_UTILITY_MSGDIALOG_MODE_ERROR = 0;
constexpr int PSP_UTILITY_MSGDIALOG_MODE_TEXT = 1;

// Option bits.
constexpr int PSP_UTILITY_MSGDIALOG_OPTION_TEXT = 0x001;
constexpr int PSP_UTILITY_MSGDIALOG_OPTION_YESNO_BUTTONS = 0x010;
constexpr int PSP_UTILITY_MSGDIALOG_OPTION_OK_BUTTON = 0x020;
constexpr int PSP_UTILITY_MSGDIALOG_OPTION_NO_SOUND = 0x080;
constexpr int PSP_UTILITY_MSGDIALOG_OPTION_DEFAULT_NO = 0x100;

// Buttons pressed.
constexpr int PSP_UTILITY_MSGDIALOG_RESULT_NONE = 0;
constexpr int PSP_UTILITY_MSGDIALOG_RESULT_YES = 1;
constexpr int PSP_UTILITY_MSGDIALOG_RESULT_NO = 2;
constexpr int PSP_UTILITY_MSGDIALOG_RESULT_BACK = 3;

struct SceUtilityMsgDialogParams {
    pspUtilityDialogCommon base;
    int32_t unknown;
    int32_t mode;         // error code or text
    uint32_t errorValue;  // the error code shown in mode 0
    char message[512];    // UTF-8, zero-terminated
    int32_t options;
    int32_t buttonPressed;  // written by the dialog
    char yesText[64];       // captions of the two buttons (empty: the system's)
    char noText[64];
};
static_assert(sizeof(SceUtilityMsgDialogParams) == 708);
static_assert(offsetof(SceUtilityMsgDialogParams, mode) == 52);
static_assert(offsetof(SceUtilityMsgDialogParams, errorValue) == 56);
static_assert(offsetof(SceUtilityMsgDialogParams, message) == 60);
static_assert(offsetof(SceUtilityMsgDialogParams, options) == 572);
static_assert(offsetof(SceUtilityMsgDialogParams, buttonPressed) == 576);
static_assert(offsetof(SceUtilityMsgDialogParams, yesText) == 580);
static_assert(offsetof(SceUtilityMsgDialogParams, noText) == 644);

int sceUtilityMsgDialogInitStart(SceUtilityMsgDialogParams* params);
int sceUtilityMsgDialogGetStatus();
// Steps the dialog: reads the pad and draws its overlay into the current frame.
int sceUtilityMsgDialogUpdate(int frames);
int sceUtilityMsgDialogShutdownStart();
// Closes a visible dialog without an answer (button pressed stays 0).
int sceUtilityMsgDialogAbort();
