#pragma once
// 2D parts, text and debug tools of tarn_psp. So far: the debug system process with the
// numbered error report, the debug widget base and the debug menu. May use tarn/framework and
// tarn/yq.
#include "tarn/vok/DebugMenu.h"
#include "tarn/vok/DebugSystem.h"
#include "tarn/vok/DebugWidget.h"
