#pragma once
// The pads the debug tools read: the pad that the pad manager routes to a channel while that
// channel has the focus, and the debug pad that reads the real pad whatever the focus.
#include "tarn/vok/DebugMenuItem.h"

class BmPad;

// The routed pad while the focus of the pad manager is `channel`, else null.
BmPad* DebugFocusPad(const char* channel);
// Whether the pad manager's focus is `channel`.
int DebugHasFocus(const char* channel);
// The debug pad: the real pad, routed or not (null without a pad manager).
BmPad* DebugGetDebugPad();
// The pad's words, virtual axes and left stick; all clear for a null pad.
void DebugReadPad(BmPad* pad, DebugPadState* out);
