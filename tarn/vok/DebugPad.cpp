/*
 * Reads input for the debug tools through the global pad manager. A channel has the focus while
 * its name equals that of the manager's selected slot, and the routed pad is handed out on that
 * condition alone. The snapshot reader takes whichever pad the caller obtained.
 */
#include "tarn/vok/DebugPad.h"

#include <cstring>

#include "tarn/framework/BmPad.h"

int DebugHasFocus(const char* channel) {
    const BmPadManager* pads = g_pBmPadManager;
    if (!pads)
        return 0;
    const char* name = pads->GetSlotName(pads->GetSelectedSlot());
    return name && std::strcmp(name, channel) == 0;
}

BmPad* DebugFocusPad(const char* channel) {
    if (!DebugHasFocus(channel))
        return nullptr;
    return g_pBmPadManager->GetSlotPad(0, g_pBmPadManager->GetSelectedSlot());
}

BmPad* DebugGetDebugPad() {
    return g_pBmPadManager ? g_pBmPadManager->GetUnroutedPad(0) : nullptr;
}

void DebugReadPad(BmPad* pad, DebugPadState* out) {
    *out = DebugPadState{};
    // The output is cleared before this test, so a null pad cannot leave an earlier frame's input
    // behind.
    if (!pad)
        return;
    out->held = pad->GetCurrent();
    out->pressed = pad->GetPressed();
    out->repeat = pad->GetRepeat();
    for (int i = 0; i < 6; ++i)
        out->axis[i] = pad->GetAxis(i);
    BmVec4 stick{};
    pad->GetStick(&stick, 1);
    out->stickX = stick.x;
    out->stickY = stick.y;
    // The raw axes are stored crosswise: index 1 is X and index 0 is Y.
    out->rawStickX = pad->GetRawAxis(1);
    out->rawStickY = pad->GetRawAxis(0);
}
