/*
 * Keeps one shared record of the running utility, its status and the last pad state; a kind that
 * does not own the record reads as not running and cannot change it. begin() claims the record,
 * and a status poll or stepping() moves it on to visible. shutdown() accepts only a status already
 * set to quitting, and the readStatus() after it reports finished once and frees the record for
 * the next begin().
 */
#include "platform/utility/UtilityFrame.h"

#include <cstring>

#include "platform/base/HostAllocator.h"
#include "platform/base/Log.h"
#include "platform/ctrl/Ctrl.h"
#include "platform/kernel/Kernel.h"
#include "platform/utility/SystemParam.h"
#include "platform/utility/UtilityCommon.h"

namespace host::utility {

namespace {

struct Frame {
    Kind kind = Kind::None;
    int status = PSP_UTILITY_DIALOG_NONE;
    uint32_t lastButtons = 0;
    // Outlives the single utility: begin() leaves it alone, and only resetFrame() empties it.
    HostSet<HostString> logged;
};

Frame& frame() {
    static Frame f;
    return f;
}

uint32_t heldButtons() {
    SceCtrlData d{};
    // An error or an empty read counts as no button held.
    if (sceCtrlPeekBufferPositive(&d, 1) < 1)
        return 0;
    return d.Buttons;
}

}  // namespace

int begin(Kind kind) {
    Frame& f = frame();
    if (f.kind != Kind::None)
        return kErrorUtilityInvalidStatus;
    f.kind = kind;
    f.status = PSP_UTILITY_DIALOG_INIT;
    // A button held when the utility opens does not answer it.
    f.lastButtons = heldButtons();
    return 0;
}

int readStatus(Kind kind) {
    Frame& f = frame();
    if (f.kind != kind)
        return PSP_UTILITY_DIALOG_NONE;
    // The old status is returned and the move shows at the next poll: 1 then 2 after begin(), 4
    // then 0 after shutdown().
    const int s = f.status;
    if (s == PSP_UTILITY_DIALOG_INIT) {
        f.status = PSP_UTILITY_DIALOG_VISIBLE;
    } else if (s == PSP_UTILITY_DIALOG_FINISHED) {
        f.kind = Kind::None;
        f.status = PSP_UTILITY_DIALOG_NONE;
    }
    return s;
}

int status(Kind kind) {
    return frame().kind == kind ? frame().status : PSP_UTILITY_DIALOG_NONE;
}

void setStatus(Kind kind, int status) {
    if (frame().kind == kind)
        frame().status = status;
}

int shutdown(Kind kind) {
    Frame& f = frame();
    if (f.kind != kind || f.status != PSP_UTILITY_DIALOG_QUIT)
        return kErrorUtilityInvalidStatus;
    f.status = PSP_UTILITY_DIALOG_FINISHED;
    return 0;
}

bool stepping(Kind kind) {
    Frame& f = frame();
    if (f.kind != kind)
        return false;
    if (f.status == PSP_UTILITY_DIALOG_INIT)
        f.status = PSP_UTILITY_DIALOG_VISIBLE;
    return f.status == PSP_UTILITY_DIALOG_VISIBLE;
}

Pad readPad() {
    Frame& f = frame();
    Pad p;
    p.held = heldButtons();
    // Bits down now but not at the last read: last 0110 and now 0011 give 0001. Each call uses up
    // its edges, so a second read in the same step finds none.
    p.pressed = p.held & ~f.lastButtons;
    f.lastButtons = p.held;
    return p;
}

uint32_t confirmButton() {
    int v = 0;
    sceUtilityGetSystemParamInt(PSP_SYSTEMPARAM_ID_INT_UNKNOWN, &v);
    // Any value but cross, including the initial 0, means circle.
    return v == PSP_SYSTEMPARAM_BUTTON_CROSS ? PSP_CTRL_CROSS : PSP_CTRL_CIRCLE;
}

uint32_t backButton() {
    return confirmButton() == PSP_CTRL_CROSS ? PSP_CTRL_CIRCLE : PSP_CTRL_CROSS;
}

uint64_t padFrame() {
    return vblankCount();
}

int checkBlock(const void* block, uint32_t size) {
    // The size word is read only once the block's head is known to be guest memory.
    if (block == nullptr || !guest::contains(block, sizeof(uint32_t)))
        return kErrorUtilityInvalidAddress;
    uint32_t given = 0;
    std::memcpy(&given, block, sizeof given);
    if (given != size)
        return kErrorUtilityInvalidParamSize;
    return guest::contains(block, size) ? 0 : kErrorUtilityInvalidAddress;
}

void logOnce(const std::string& text) {
    if (frame().logged.insert(HostString(text)).second)
        log(LogLevel::Warning, "%s", text.c_str());
}

std::string fieldString(const char* field, size_t n) {
    // Stops at `n`, so a field filled to its end without a terminator stays in bounds.
    return std::string(field, strnlen(field, n));
}

void resetFrame() {
    Frame& f = frame();
    f.kind = Kind::None;
    f.status = PSP_UTILITY_DIALOG_NONE;
    f.lastButtons = 0;
    f.logged.clear();
}

}  // namespace host::utility
