#pragma once
// 2D parts, text and debug tools of tarn_psp: the debug system process with the numbered error
// report, the debug menu widgets and the game-information parameter editor.
// May use tarn/framework, tarn/yq, tarn/sv, tarn/gameinfo and platform/mem.
#include "tarn/vok/BmParamEditor.h"
#include "tarn/vok/DebugMenu.h"
#include "tarn/vok/DebugSelectItem.h"
#include "tarn/vok/DebugSystem.h"
