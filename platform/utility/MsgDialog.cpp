/*
 * Runs the message dialog on a parameter block that stays in the caller's memory: the start keeps
 * a pointer to it, updates read the texts from it, and the answer is written back into it. An
 * update turns pad presses into a cursor move or an answer, then draws the box. Answering or
 * aborting only moves the status to quit; the overlay's memory is held until shutdown is accepted.
 */
#include "platform/utility/MsgDialog.h"

#include <cstdio>
#include <cstring>

#include "platform/ctrl/Ctrl.h"
#include "platform/utility/DialogOverlay.h"
#include "platform/utility/UtilityFrame.h"

using host::utility::Kind;

namespace {

struct MsgDialog {
    // Not a copy: the caller's block must stay valid while the dialog is updated, answered or
    // aborted.
    SceUtilityMsgDialogParams* params = nullptr;
    bool yesNo = false;
    int cursor = 0;  // 0 yes / OK, 1 no
};

MsgDialog& dialog() {
    static MsgDialog d;
    return d;
}

// Writes the result before the status changes, so a caller that sees the quit status finds the
// button already in its block.
void answer(int button) {
    MsgDialog& d = dialog();
    d.params->buttonPressed = button;
    d.params->base.result = 0;
    host::utility::setStatus(Kind::MsgDialog, PSP_UTILITY_DIALOG_QUIT);
}

}  // namespace

int sceUtilityMsgDialogInitStart(SceUtilityMsgDialogParams* params) {
    if (const int r = host::utility::checkBlock(params, sizeof(SceUtilityMsgDialogParams)))
        return r;
    // Tested before begin, so an unknown mode leaves the utility status untouched.
    if (params->mode != PSP_UTILITY_MSGDIALOG_MODE_ERROR &&
        params->mode != PSP_UTILITY_MSGDIALOG_MODE_TEXT)
        return kErrorUtilityWrongType;
    if (const int r = host::utility::begin(Kind::MsgDialog))
        return r;
    MsgDialog& d = dialog();
    d.params = params;
    d.yesNo = (params->options & PSP_UTILITY_MSGDIALOG_OPTION_YESNO_BUTTONS) != 0;
    // The default-no bit counts only together with the yes/no bit: options 0x110 start on no (1),
    // while 0x100 alone starts at 0.
    d.cursor = d.yesNo && (params->options & PSP_UTILITY_MSGDIALOG_OPTION_DEFAULT_NO) ? 1 : 0;
    params->buttonPressed = PSP_UTILITY_MSGDIALOG_RESULT_NONE;
    params->base.result = 0;
    return 0;
}

int sceUtilityMsgDialogGetStatus() {
    return host::utility::readStatus(Kind::MsgDialog);
}

int sceUtilityMsgDialogUpdate(int /*frames*/) {
    if (!host::utility::stepping(Kind::MsgDialog))
        return host::utility::status(Kind::MsgDialog) == PSP_UTILITY_DIALOG_NONE
                   ? kErrorUtilityInvalidStatus
                   : 0;
    MsgDialog& d = dialog();
    const host::utility::Pad pad = host::utility::readPad();
    // Without the pair the cursor stays at 0, so confirming a plain OK box reports RESULT_YES.
    if (d.yesNo) {
        if (pad.pressed & (PSP_CTRL_LEFT | PSP_CTRL_UP))
            d.cursor = 0;
        if (pad.pressed & (PSP_CTRL_RIGHT | PSP_CTRL_DOWN))
            d.cursor = 1;
    }
    // Confirm is tested first and wins when both buttons are pressed in the same update.
    if (pad.pressed & host::utility::confirmButton()) {
        answer(d.cursor == 0 ? PSP_UTILITY_MSGDIALOG_RESULT_YES : PSP_UTILITY_MSGDIALOG_RESULT_NO);
    } else if (pad.pressed & host::utility::backButton()) {
        answer(PSP_UTILITY_MSGDIALOG_RESULT_BACK);
    }

    // Also reached in the update that gave the answer, so the box is still drawn for that frame.
    host::utility::OverlayContent c;
    const SceUtilityMsgDialogParams& p = *d.params;
    if (p.mode == PSP_UTILITY_MSGDIALOG_MODE_ERROR) {
        char code[48];
        // Eight hex digits with leading zeros: error value 0x1A shows as (0000001A).
        std::snprintf(code, sizeof code, "(%08X)", p.errorValue);
        c.lines = {"An error has occurred.", code};
    } else {
        c.lines = {host::utility::fieldString(p.message, sizeof p.message)};
    }
    if (d.yesNo) {
        const std::string yes = host::utility::fieldString(p.yesText, sizeof p.yesText);
        const std::string no = host::utility::fieldString(p.noText, sizeof p.noText);
        c.buttons = {yes.empty() ? "Yes" : yes, no.empty() ? "No" : no};
        c.selected = d.cursor;
    } else {
        c.buttons = {"OK"};
        c.selected = 0;
    }
    host::utility::drawOverlay(c);
    return 0;
}

int sceUtilityMsgDialogShutdownStart() {
    const int r = host::utility::shutdown(Kind::MsgDialog);
    if (r == 0)
        host::utility::releaseOverlay();
    return r;
}

int sceUtilityMsgDialogAbort() {
    const int s = host::utility::status(Kind::MsgDialog);
    // These statuses follow a successful start, which has set params, so the write below has a
    // block to go to.
    if (s != PSP_UTILITY_DIALOG_INIT && s != PSP_UTILITY_DIALOG_VISIBLE)
        return kErrorUtilityInvalidStatus;
    dialog().params->buttonPressed = PSP_UTILITY_MSGDIALOG_RESULT_NONE;
    host::utility::setStatus(Kind::MsgDialog, PSP_UTILITY_DIALOG_QUIT);
    return 0;
}
